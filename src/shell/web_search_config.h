/*
 * Fixed web addresses of this build: the base address of each search engine and each Amazon shop,
 * given as scheme and host with no path, and the mailbox that problem reports go to. Each one is
 * an inline constexpr QStringView over a UTF-16 literal, so every file that includes this header
 * shares the same constant. The views refer to string literals, which live for the whole program,
 * so they can be kept and copied freely.
 */
#pragma once
// Configuration values of this build: the search addresses (scheme and host) of the
// search engines and of the Amazon shops, and where problem reports go.
#include <QStringView>

// None of these addresses ends in '/'.
inline constexpr QStringView DiscogsAddress = u"https://www.discogs.com";
inline constexpr QStringView DuckDuckGoAddress = u"https://duckduckgo.com";
inline constexpr QStringView GoogleAddress = u"https://www.google.com";
inline constexpr QStringView SongLyricsAddress = u"https://www.songlyrics.com";
inline constexpr QStringView VimeoAddress = u"https://vimeo.com";
inline constexpr QStringView YahooAddress = u"https://search.yahoo.com";
inline constexpr QStringView YouTubeAddress = u"https://www.youtube.com";
inline constexpr QStringView BingAddress = u"https://www.bing.com";
inline constexpr QStringView EcosiaAddress = u"https://www.ecosia.org";
inline constexpr QStringView DailymotionAddress = u"https://www.dailymotion.com";
inline constexpr QStringView BaiduAddress = u"https://www.baidu.com";
inline constexpr QStringView DogpileAddress = u"https://www.dogpile.com";
inline constexpr QStringView AskAddress = u"https://www.ask.com";
inline constexpr QStringView MetaGerAddress = u"https://metager.de";
inline constexpr QStringView QwantAddress = u"https://www.qwant.com";
inline constexpr QStringView StartPageAddress = u"https://www.startpage.com";
inline constexpr QStringView WebAddress = u"https://suche.web.de";

// Each shop is a country's Amazon host; the international shop is amazon.com.
inline constexpr QStringView AmazonSpanishShop = u"https://www.amazon.es";
inline constexpr QStringView AmazonDutchShop = u"https://www.amazon.nl";
inline constexpr QStringView AmazonBritishShop = u"https://www.amazon.co.uk";
inline constexpr QStringView AmazonFrenchShop = u"https://www.amazon.fr";
inline constexpr QStringView AmazonGermanShop = u"https://www.amazon.de";
inline constexpr QStringView AmazonItalianShop = u"https://www.amazon.it";
inline constexpr QStringView AmazonTurkishShop = u"https://www.amazon.com.tr";
inline constexpr QStringView AmazonInternationalShop = u"https://www.amazon.com";

// The mailbox that problem reports about broken stream URLs go to.
inline constexpr QStringView ProblemReportAddress = u"stations@velmora.example";
