"""The serving loop the test servers share: a threaded HTTP server on a free loopback
port (port 0) that writes its port to a file once it listens."""
import http.server
import os


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64


def serve(handler, port_file):
    """Serves handler for ever; port_file appears (whole) once the port listens."""
    server = Server(("127.0.0.1", 0), handler)
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, port_file)
    server.serve_forever()
