#pragma once
// Message boxes and the OK/Cancel question. They are window-modal and wait in a loop of
// their own that keeps Qt (painting, timers posting into our queue) alive; the
// program's queued events wait until the box is closed, with two exceptions:
// - an application-terminate request in the queue closes the box as its negative
//   answer (Cancel; OK for a message) and stays queued, so the program goes on to end;
//   once a signal or the session's end has asked the program to end, every box gives
//   that answer at once, its text only on standard error ("message box: <text>");
// - the wait hook runs on every pass of the wait, at least every RequesterHookPeriodMs,
//   so that what must keep running under a box (the sound layer) is served.
// Every box and requester opens over the requesters' owner while it shows: transient
// for it, on top of it when it stays on top, and with the keyboard focus.
#include <QString>

#include <functional>

namespace gui {

class Window;

// The program's main window, set once it is made (nullptr: none). While it is hidden or
// minimised the requesters open on their own.
void SetRequesterOwner(Window* window);

inline constexpr int RequesterHookPeriodMs = 50;
// Set by the program; nothing runs when it is empty.
void SetRequesterWaitHook(std::function<void()> hook);
// Runs the installed hook once (the waits of the other requesters call it).
void RunRequesterWaitHook();

void MessageWarning(const QString& text);
void MessageInfo(const QString& text);
// A question with a warning icon; true for OK.
bool AskOkCancel(const QString& text);

// Asks for a file to open; "" when cancelled. The filter has the form
// "All Logos (*.jpg *.png):png,jpg; Png (*.png):png". The requester is window-modal and
// waits like the boxes (the hook runs under it too); it closes as cancelled when the
// session asks the program to end or the main window is closed, so that the end is not
// held up.
QString AskOpenFile(const QString& title, const QString& filter);
// Tests: the next open-file requesters answer at once with this path ("" = cancelled).
void SetOpenFileAutoAnswer(bool enabled, const QString& path = QString());

// Tests answer requesters without a user: the next boxes close at once with this answer
// (yes: OK; no: Cancel, or OK where the box has only that).
void SetRequesterAutoAnswer(bool enabled, bool yes = true);
// The text of the last box shown (tests).
QString LastRequesterText();

}  // namespace gui
