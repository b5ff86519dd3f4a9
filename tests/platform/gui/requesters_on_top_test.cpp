// Under a window manager, every box and requester opens above the always-on-top main
// window that owns it and takes the keyboard focus: none waits unseen beneath it.
#include "platform/gui/pick_requesters.h"
#include "platform/gui/requesters.h"
#include "platform/gui/window.h"
#include "under_window_manager.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

using wmtest::WaitFor;

// Gives the first visible QDialog among the top-level widgets, or null when none is visible. The
// test opens only one requester at a time.
QDialog* ShownDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Where the manager put the dialog: above the owner in the stacking order, and active.
struct Placement {
    bool above = false;
    bool active = false;
};

// Judges "above" by the stacking order of the manager's frames, and "active" by the root's
// active-window value naming the dialog itself.
Placement PlacementOf(const wmtest::ManagerView& wm, xcb_window_t dialog, xcb_window_t owner)
{
    return {wm.ShowsAbove(dialog, owner), wm.Active() == dialog};
}

TEST(RequestersOverTheMainWindow, EachOpensAboveTheOnTopWindowWithTheFocus)
{
    // In the first process this runs the test again in a child under a window manager and returns
    // false, so only the child goes on.
    if (!wmtest::InChildUnderWindowManager("RequestersOverTheMainWindow.EachOpensAboveTheOnTopWindowWithTheFocus"))
        return;
    gui::Window window("OnTopOwner", "Owner", QRect(100, 100, 278, 231));
    window.SetStaysOnTop(true);
    window.Show(true);
    const wmtest::ManagerView wm;
    const auto owner = xcb_window_t(window.Widget()->winId());
    // Waits until the manager has the owner marked above and active, so each dialog is judged
    // against an owner that is already on top.
    ASSERT_TRUE(WaitFor([&] { return wm.Above(owner) && wm.Active() == owner; }));
    gui::SetRequesterOwner(&window);
    // With auto-answer off, each requester really shows and waits for an answer.
    gui::SetRequesterAutoAnswer(false);

    const struct {
        const char* what;
        std::function<void()> open;
    } requesters[] = {
        {"warning", [] { gui::MessageWarning(QStringLiteral("Couldn't write to vlm.ini!")); }},
        {"information", [] { gui::MessageInfo(QStringLiteral("Build 131")); }},
        {"question", [] { gui::AskOkCancel(QStringLiteral("Delete this station?")); }},
        {"open file",
         [] { gui::AskOpenFile(QStringLiteral("Select A Logo File"), QStringLiteral("Png (*.png):png")); }},
        {"folder", [] { gui::ChooseFolder(QStringLiteral("Select Folder"), QDir::tempPath()); }},
        {"colour", [] { gui::ChooseColour(Qt::darkCyan); }},
    };
    for (const auto& r : requesters) {
        // Watches from inside the requester's wait, then closes it.
        Placement seen;
        bool found = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Once its wait ends the dialog may already be closed and deleted, so a QPointer
            // guards the reject below.
            QPointer<QDialog> dialog = ShownDialog();
            // A dialog counts as shown only once its window is exposed, which means the manager
            // has mapped it.
            if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
                return;
            watch.stop();
            found = true;
            const auto id = xcb_window_t(dialog->winId());
            WaitFor([&] {
                seen = PlacementOf(wm, id, owner);
                return seen.above && seen.active;
            });
            if (dialog)
                dialog->reject();
        });
        // r.open() blocks in the requester's own wait, and the timer fires inside that wait.
        watch.start(20);
        r.open();
        EXPECT_TRUE(found) << r.what << ": never shown";
        EXPECT_TRUE(seen.above) << r.what << ": under the main window";
        EXPECT_TRUE(seen.active) << r.what << ": without the focus";
    }

    // While the window is hidden (the tray icon shows instead) a box opens on its own.
    window.Show(false);
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QDialog* dialog = ShownDialog();
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed())
            return;
        watch.stop();
        // The owner is hidden, so only the dialog's focus is checked and not its stacking.
        shown = WaitFor([&] { return wm.Active() == xcb_window_t(dialog->winId()); });
        dialog->reject();
    });
    watch.start(20);
    gui::MessageWarning(QStringLiteral("Recording failed"));
    EXPECT_TRUE(shown) << "a box over the hidden window";
    gui::SetRequesterOwner(nullptr);
}

}  // namespace
