#pragma once
// The first stream of a process loads GStreamer's network, parsing and decoding plugins
// while its connect is timed; on a busy machine that alone can outlast the connect's
// time-out, and the station fails over or gives up. A live test opens one stream of its
// server first, with a generous bound, so that its own connects time only the network.
#include <string>

namespace audiotest {

// Opens the URL on AudioSystem until it is ready or failed, at most limitMs, and
// releases it; once a stream was ready in this process it returns at once. True when
// the streams are warm.
bool WarmUpStreams(const std::string& url, int limitMs = 60000);

}  // namespace audiotest
