/*
 * Starts the stream script in its temporary folder and builds live URLs on the port it reports;
 * port stays 0 when the folder or the start fails.
 */
#include "support/shaped_stream_server.h"

namespace testsupport {

ShapedStreamServer::ShapedStreamServer()
{
    if (folder.isValid())
        port = StartPortFileServer("shaped_stream.py", Folder(), process);
}

std::string ShapedStreamServer::Url(const std::string& query) const
{
    return "http://127.0.0.1:" + std::to_string(port) + "/live?" + query;
}

}  // namespace testsupport
