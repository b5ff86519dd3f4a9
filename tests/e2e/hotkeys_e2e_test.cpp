// The real program on a bare X server: its hotkeys answer keys sent by another client,
// Alt+X ends it through the full exit, and a key that another client holds does not
// stop it from starting or answering the others.
#include "support/program_runner.h"
#include "support/xvfb_server.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

using testsupport::ProgramRunner;

class HotkeysE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Started());
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(QDir(folder.path()).mkdir("stations"));
    }
    // Started on the X server; true once its window is there (the keys are grabbed before it shows).
    bool StartProgram(ProgramRunner& program)
    {
        program.SetEnvironment("DISPLAY", x.Name());
        program.SetEnvironment("QT_QPA_PLATFORM", "xcb");
        if (!program.Start())
            return false;
        for (int waited = 0; waited < 20000; waited += 100) {
            if (x.XdoTool({"search", "--onlyvisible", "--name", "Velmora"}))
                return true;
            QThread::msleep(100);
        }
        return false;
    }
    QByteArray Settings() const
    {
        QFile f(folder.path() + "/vlm.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testsupport::XvfbServer x;
    QTemporaryDir folder;
    QTemporaryDir runtime;
};

TEST_F(HotkeysE2E, VolumeKeysAndAltXFromAnotherClientEndTheProgramWithTheSettingsWritten)
{
    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(StartProgram(program)) << program.Output().toStdString();
    ASSERT_TRUE(x.XdoTool(
        {"key", "XF86AudioRaiseVolume", "XF86AudioRaiseVolume", "XF86AudioLowerVolume", "XF86AudioRaiseVolume"}));
    ASSERT_TRUE(x.XdoTool({"key", "alt+x"}));
    ASSERT_TRUE(program.WaitForExit(15000)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(Settings().contains("Buff/Vol/Stat\t=0;77;0;\r\n"))
        << Settings().toStdString() << program.Output().toStdString();
}

TEST_F(HotkeysE2E, AKeyHeldByAnotherClientLeavesTheProgramRunningAndTheOtherKeysWorking)
{
    xcb_connection_t* other = xcb_connect(x.Name().toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // XF86AudioRaiseVolume sits on keycode 123 in Xvfb's map.
    xcb_grab_key(other, 1, root, XCB_MOD_MASK_ANY, 123, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    ProgramRunner program(folder.path(), runtime.path());
    ASSERT_TRUE(StartProgram(program)) << program.Output().toStdString();
    ASSERT_TRUE(x.XdoTool({"key", "XF86AudioRaiseVolume", "XF86AudioLowerVolume"}));
    QThread::msleep(300);
    EXPECT_EQ(program.Process().state(), QProcess::Running);
    ASSERT_TRUE(x.XdoTool({"key", "alt+x"}));
    ASSERT_TRUE(program.WaitForExit(15000)) << program.Output().toStdString();
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_TRUE(Settings().contains("Buff/Vol/Stat\t=0;74;0;\r\n"))
        << "only the free key reached it: " << Settings().toStdString() << program.Output().toStdString();
    xcb_disconnect(other);
}

}  // namespace
