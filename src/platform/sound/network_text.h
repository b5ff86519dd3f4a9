#pragma once
// The two texts that reach the network from outside: stream URLs and the proxy text.
#include <string>
#include <string_view>

namespace sound {

// An http:// or https:// URL with a host, scheme in lower case, blanks and non-ASCII
// bytes percent-encoded; false for any other scheme, no host or a control character.
bool NormaliseStreamUrl(std::string_view url, std::string& normalised);

struct ProxySettings {
    std::string uri;  // "http://host:port", empty for none
    std::string user;
    std::string password;
    bool IsSet() const { return !uri.empty(); }
};

// "user:password@host:port", "user@host:port" or "host:port": split at the last "@"
// and the credentials at their first ":". False unless host:port is a plain host
// name, IPv4 or [IPv6] address and a port from 1 to 65535.
bool ParseProxyText(std::string_view text, ProxySettings& proxy);

}  // namespace sound
