/*
 * Checks and rewrites the two texts from outside before they reach the network. NormaliseStreamUrl
 * matches a scheme from the table without regard to case, refuses a remainder that is empty,
 * starts with '/' or holds a control byte, and copies the rest with spaces and bytes of 0x80 and
 * up percent-encoded. ParseProxyText splits off the credentials, checks host and port with
 * IsHostName and IsPort, and writes the proxy only when every check passes.
 */
#include "platform/sound/network_text.h"

#include <cctype>

namespace sound {

namespace {

// Lower case is required here, because StartsWithNoCase lowers only the text's side.
constexpr std::string_view kSchemes[] = {"http://", "https://"};
constexpr unsigned long kHighestPort = 65535;

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

void AppendEncoded(std::string& out, unsigned char c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Only these bytes are encoded, so a '%' already in the URL passes through and an existing
    // escape stays as it is; byte 0xE9 becomes "%E9".
    if (c == ' ' || c >= 0x80) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0xf];
    } else {
        out += static_cast<char>(c);
    }
}

bool IsHostName(std::string_view host)
{
    if (host.empty())
        return false;
    // Bracketed hosts need at least one character between the brackets, made only of hex digits,
    // ':' and '.', so "[::1]" passes.
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return false;
        for (char c : host.substr(1, host.size() - 2)) {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return false;
        }
        return true;
    }
    for (char c : host) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-')
            return false;
    }
    return true;
}

bool IsPort(std::string_view port)
{
    // At most five digits, so the value cannot overflow before the range check; "0" and "65536"
    // both fail it.
    if (port.empty() || port.size() > 5)
        return false;
    unsigned long value = 0;
    for (char c : port) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value >= 1 && value <= kHighestPort;
}

}  // namespace

bool NormaliseStreamUrl(std::string_view url, std::string& normalised)
{
    for (std::string_view scheme : kSchemes) {
        if (!StartsWithNoCase(url, scheme))
            continue;
        std::string_view rest = url.substr(scheme.size());
        if (rest.empty() || rest.front() == '/')
            return false;
        std::string out(scheme);
        for (char c : rest) {
            if (IsControl(static_cast<unsigned char>(c)))
                return false;
            AppendEncoded(out, static_cast<unsigned char>(c));
        }
        normalised = std::move(out);
        return true;
    }
    return false;
}

bool ParseProxyText(std::string_view text, ProxySettings& proxy)
{
    std::string_view hostPort = text;
    std::string_view credentials;
    // The last '@' is used, so one inside the password stays in the credentials: "u:p@ss@h:8080"
    // gives "u:p@ss".
    const std::size_t at = text.rfind('@');
    if (at != std::string_view::npos) {
        credentials = text.substr(0, at);
        hostPort = text.substr(at + 1);
    }
    // The last ':' is used, so "[::1]:3128" splits into host "[::1]" and port "3128".
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string_view::npos || !IsHostName(hostPort.substr(0, colon))
        || !IsPort(hostPort.substr(colon + 1)))
        return false;

    ProxySettings parsed;
    parsed.uri = "http://" + std::string(hostPort);
    // With no ':', the whole of the credentials is the user and the password stays empty.
    const std::size_t split = credentials.find(':');
    parsed.user = std::string(credentials.substr(0, split));
    if (split != std::string_view::npos)
        parsed.password = std::string(credentials.substr(split + 1));
    proxy = std::move(parsed);
    return true;
}

}  // namespace sound
