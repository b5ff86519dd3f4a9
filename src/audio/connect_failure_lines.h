#pragma once
// The diagnostic lines of a connect attempt that failed where the sound library cannot
// see it: an open it refused (often the target of a redirect) and a wait that ran out.
// A failure the library found in a stream it opened has its line from the library.
#include "platform/sound/sound.h"

#include <QString>

// listedUrl is the station's URL; when the redirect probe replaced it, CurrentStreamUrl
// holds the location the server named.
void LogStreamNotOpened(const QString& listedUrl, bool redirected, sound::Result result);

// The wait for CurrentStreamUrl ended after its ticks with the stream in state, its
// buffer percent full.
void LogConnectTimeOut(sound::OpenState state, unsigned int percent, int ticks);
