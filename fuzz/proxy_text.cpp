// The proxy text and stream URLs from outside: the sound layer's proxy and URL
// parsers, the proxy settings check, and what the probe and the player take from a
// URL (its request, its host, its escaped form).
#include "fuzz_support.h"

#include "audio/now_playing.h"
#include "audio/proxy_login.h"
#include "audio/redirect_probe.h"
#include "platform/sound/network_text.h"
#include "settings/url_text.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    sound::ProxySettings proxy;
    sound::ParseProxyText(text, proxy);
    std::string normalised;
    sound::NormaliseStreamUrl(text, normalised);

    const QList<QByteArray> fields = fuzz::Pieces(data, size, 3);
    const QString user = QString::fromUtf8(fields[0]);
    const QString password = QString::fromUtf8(fields[1]);
    const QString server = QString::fromUtf8(fields[2]);
    if (CheckProxySettings(user, password, server) == 1)
        sound::ParseProxyText(ProxyText(user, password, server).toStdString(), proxy);

    const QString url = QString::fromUtf8(fuzz::Bytes(data, size));
    BuildRedirectRequest(url);
    GetUrlHost(url);
    EscapeUrlSpaces(url);
    return 0;
}
