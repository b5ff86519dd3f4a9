#pragma once
// Configuration values of this build: where the station server and the homepage are,
// and the example host of the unconfigured proxy.
#include <QStringView>

// Base URL of the station server; fetched with plain HTTP, so "http://", and
// ending with "/".
inline constexpr QStringView DefaultStationServerUrl = u"http://stations.velmora.example/";
// The product homepage opened from the about page.
inline constexpr QStringView DefaultHomepageUrl = u"https://www.velmora.example/";
// Host and port of the proxy-server placeholder; the placeholder means "not configured".
inline constexpr QStringView ProxyServerPlaceholderText = u"proxy.example.com:8888";
