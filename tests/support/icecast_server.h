#pragma once
// A real icecast2 on a free loopback port, fed by ezstream, for one test or suite
// (tools/servers/icecast.sh does the work):
//   Mp3Url(): MP3 CBR 128 kb/s with ICY titles "Artist N - Tone N", a new one every track
//   OggUrl(): chained mono Ogg Vorbis, each track with ARTIST "Artist N" and TITLE "Tone N"
// The destructor ends icecast2 and its feeders with their process group.
#include "support/server_process.h"

#include <string>

namespace testsupport {

// Ok() once both mounts answer.
class IcecastServer : public LocalServer {
public:
    explicit IcecastServer(int trackSeconds = 2);

    std::string Url(const std::string& path) const;
    std::string Mp3Url() const { return Url("/tone.mp3"); }
    std::string OggUrl() const { return Url("/tone.ogg"); }
    // Ends the feeder of a mount ("mp3" or "ogg"): icecast then drops its listeners.
    bool KillSource(const std::string& mount);
};

}  // namespace testsupport
