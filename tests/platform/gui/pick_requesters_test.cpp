// The folder requester and the colour dialog open with open() and wait in our own
// loop; a dialog closed by the user (here a timer) gives its answer back.
#include "platform/gui/pick_requesters.h"

#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Closes the modal dialog as soon as it shows, after letting the test touch it.
template <class Dialog> void AnswerSoon(std::function<void(Dialog*)> answer)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

TEST(PickRequesters, ColourDialogGivesTheChosenColourAndNothingWhenCancelled)
{
    AnswerSoon<QColorDialog>([](QColorDialog* d) {
        EXPECT_EQ(d->currentColor(), QColor(10, 20, 30));
        d->setCurrentColor(QColor(200, 100, 50));
        static_cast<QDialog*>(d)->accept();
    });
    const gui::ColourChoice chosen = gui::ChooseColour(QColor(10, 20, 30));
    EXPECT_TRUE(chosen.chosen);
    EXPECT_EQ(chosen.colour, QColor(200, 100, 50));

    AnswerSoon<QColorDialog>([](QColorDialog* d) { d->reject(); });
    EXPECT_FALSE(gui::ChooseColour(Qt::white).chosen);
}

TEST(PickRequesters, FolderRequesterStartsAtTheFolderAndGivesTheChosenOneOrEmpty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath("chosen");
    ASSERT_TRUE(QDir().mkdir(chosen));
    AnswerSoon<QFileDialog>([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Select Folder");
        EXPECT_EQ(d->directory().absolutePath(), folder.path());
        // The user goes into the folder and takes it, the name field left empty. (Not
        // selectFile: once the dialog's window is active its name field has the focus,
        // and selectFile leaves a focused field alone, so the answer would be the
        // folder shown, the parent.)
        d->setDirectory(chosen);
        static_cast<QDialog*>(d)->accept();
    });
    EXPECT_EQ(gui::ChooseFolder("Select Folder", folder.path()), chosen);

    AnswerSoon<QFileDialog>([](QFileDialog* d) { d->reject(); });
    EXPECT_EQ(gui::ChooseFolder("Select Folder", folder.path()), "");
}

TEST(PickRequesters, ATerminateRequestCancelsTheDialogAndStaysQueuedForTheExit)
{
    gui::ClearEventQueue();
    gui::PostEvent(gui::EventKind::AppTerminate, gui::ApplicationSource());
    EXPECT_FALSE(gui::ChooseColour(Qt::white).chosen);
    EXPECT_EQ(gui::ChooseFolder("Select Folder", "/"), "");
    EXPECT_TRUE(gui::HasQueuedEvent(gui::EventKind::AppTerminate));
    gui::ClearEventQueue();
}

TEST(PickRequesters, FakesAnswerInsteadOfTheDialogs)
{
    gui::SetFolderRequesterFake([](const QString& title, const QString& start) { return title + "|" + start; });
    gui::SetColourRequesterFake([](const QColor& start) { return gui::ColourChoice{true, start.darker()}; });
    EXPECT_EQ(gui::ChooseFolder("T", "/s"), "T|/s");
    EXPECT_EQ(gui::ChooseColour(QColor(100, 100, 100)).colour, QColor(100, 100, 100).darker());
    gui::SetFolderRequesterFake(nullptr);
    gui::SetColourRequesterFake(nullptr);
}

}  // namespace
