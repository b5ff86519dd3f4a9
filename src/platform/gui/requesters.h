#pragma once
// Message boxes and the yes/no question. They are window-modal and wait in a loop of
// their own that keeps Qt (painting, timers posting into our queue) alive; the
// program's queued events wait until the box is closed.
#include <QString>

namespace gui {

void MessageWarning(const QString& text);
void MessageInfo(const QString& text);
// true for Yes.
bool AskYesNo(const QString& text);

// Tests answer requesters without a user: the next boxes close at once with this answer.
void SetRequesterAutoAnswer(bool enabled, bool yes = true);
// The text of the last box shown (tests).
QString LastRequesterText();

}  // namespace gui
