#pragma once
// The wait for one stream URL to open: a nested event loop on the GUI thread, paced by
// TimerFast, that serves only its own events (TimerFast ticks, the cancel button, a
// mouse-down on the canvas, the window's close) and drops every other one, so nothing
// else of the program runs while a station connects.

enum class ConnectOutcome { Connecting, GivenUp, Cancelled };

// 300 ticks of the 30 Hz TimerFast: about ten seconds per URL.
inline constexpr int ConnectWaitTicks = 300;

struct ConnectWaitEnd {
    int lastQueryResult = -1;  // result code of the last open-state query; -1 when none ran
    int lastState = -1;        // the last open state read; -1 when none was read
};

// Waits for StreamSound, the attempt on URL number j of the station; lastUrl is the
// number of the station's last URL (an error there gives up the connect at once).
ConnectWaitEnd RunConnectWait(int j, int lastUrl, ConnectOutcome& outcome);

// Between two URLs: serves what was queued meanwhile by the wait's rules (the cancel,
// the window's close and the session's end act; the rest is dropped), so that a station
// whose URLs fail before any wait still answers them.
void ServeEventsBetweenUrls(int j, int lastUrl, ConnectOutcome& outcome);

// The homepage, when it is a web address, goes to the desktop's handler.
void OpenStationHomepage();
