#pragma once
// A fresh program folder and the settings variables at their program-start values,
// with no secret store and message boxes answered at once.
#include "platform/gui/requesters.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "support/temp_program_folder.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace settingstest {

// Every settings variable as "name=value", in the order of the file, so that a
// failed comparison names the variable.
QStringList DescribeSettings();

// Every variable set to the value it holds when the program starts.
void RestoreStartValues();

// The lines joined, each ended by CR LF.
QByteArray IniLines(std::initializer_list<const char*> lines);

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RestoreStartValues();
        SetSaveSettingsInputsSource(nullptr);
        SetProxyPasswordStore(nullptr);
        gui::SetRequesterAutoAnswer(true);
    }
    void TearDown() override
    {
        SetSaveSettingsInputsSource(nullptr);
        SetProxyPasswordStore(nullptr);
    }
    void WriteIni(const QByteArray& bytes) { ASSERT_TRUE(folder.WriteFile("vlm.ini", bytes)); }
    QByteArray Ini() const { return folder.ReadFile("vlm.ini"); }

    testsupport::TempProgramFolder folder;
};

}  // namespace settingstest
