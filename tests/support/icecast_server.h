#pragma once
// A real icecast2 on a free loopback port, fed by ezstream, for one test or suite
// (tools/servers/icecast.sh does the work). icecast2 can only be told its port: when
// it did not get the port it was told, it is started again on another one.
//   Mp3Url(): MP3 CBR 128 kb/s with ICY titles "Artist N - Tone N", a new one every track
//   OggUrl(): chained mono Ogg Vorbis, each track with ARTIST "Artist N" and TITLE "Tone N"
// The destructor ends icecast2 and its feeders with their process group.
#include "support/server_process.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace testsupport {

class IcecastServer {
public:
    explicit IcecastServer(int trackSeconds = 2);

    // True when both mounts answered before the start-up limit.
    bool Ok() const { return ready; }
    int Port() const { return port; }
    std::string Url(const std::string& path) const;
    std::string Mp3Url() const { return Url("/tone.mp3"); }
    std::string OggUrl() const { return Url("/tone.ogg"); }
    // Ends the feeder of a mount ("mp3" or "ogg"): icecast then drops its listeners.
    bool KillSource(const std::string& mount);
    // The server's folder with its logs, for a failing test to show.
    std::string Folder() const;

private:
    bool StartOnce(int trackSeconds, int attempt);

    QTemporaryDir folder;
    std::string runFolder;  // the folder of the start that came up
    int port = 0;
    bool ready = false;
    std::unique_ptr<ProcessGroup> process;
};

}  // namespace testsupport
