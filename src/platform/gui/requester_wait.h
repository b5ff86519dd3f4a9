#pragma once
// What every box and requester does once it is made: it opens over the requesters'
// owner (requesters.h) with the keyboard focus, and is waited for in a loop of our own
// that keeps Qt (painting, timers posting into our queue) alive, never with exec().
class QDialog;

namespace gui {

// The dialog's result, or -1 when a terminate request in the queue ended the wait (the
// request stays queued), or with endsOnWindowClose a queued window close. The wait hook
// runs on every pass, at least every RequesterHookPeriodMs.
int OpenAndWait(QDialog* dialog, bool endsOnWindowClose = false);

}  // namespace gui
