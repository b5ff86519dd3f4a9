#pragma once
// A live-stream server of our own on a free loopback port (tools/servers/shaped_stream.py)
// whose answer each URL shapes: the medium (a looped tone as MP3, AAC or Ogg), the
// Content-Type, ICY metadata or none, the byte it begins on, a start that begins with "["
// or trickles in small pieces, and the rate once it runs. The destructor ends the server
// with its process group.
#include "support/server_process.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

namespace testsupport {

class ShapedStreamServer {
public:
    ShapedStreamServer();

    bool Ok() const { return port > 0; }
    // The stream's URL with the script's query ("media=aac&type=audio/mpeg"; "" for a
    // plain ICY MP3 at real time).
    std::string Url(const std::string& query) const;
    std::string Folder() const { return folder.path().toStdString(); }

private:
    QTemporaryDir folder;
    int port = 0;
    std::unique_ptr<ProcessGroup> process;
};

}  // namespace testsupport
