#pragma once
// The search engines and the links the web search and the problem report open.
#include <QString>
#include <QStringView>
#include <vector>

struct SearchEngine {
    int tag;  // the menu item's tag, 701..718
    QStringView name;
    QStringView code;     // the first three letters of the name, as stored in the settings
    int iconCell;         // cell of SearchIconStrip and row of SearchEngineList
    QStringView address;  // scheme and host; Amazon's is the language's shop
    QStringView path;     // path and query before the song text
};

inline constexpr int DiscogsTag = 701;
inline constexpr int AmazonTag = 713;
inline constexpr int QwantTag = 716;
inline constexpr int DailymotionTag = 710;

// The 18 engines in tag order.
const std::vector<SearchEngine>& SearchEngineTable();
// The engines in icon-cell order (the rows of SearchEngineList).
std::vector<const SearchEngine*> SearchEnginesByIconCell();
const SearchEngine* SearchEngineByTag(int tag);
// The engine whose code this is (exact, case-sensitive), or null.
const SearchEngine* SearchEngineByCode(const QString& code);
// The codes of a codes text in order: each code is followed by ";"; text after the
// last ";" is not a code. Codes of no engine are skipped.
std::vector<const SearchEngine*> SearchEnginesOfCodes(const QString& codes);

// The Amazon shop for a language code ("Ger", "Eng", ...).
QStringView AmazonShopFor(const QString& languageCode);

// The search link of an engine for a song text; languageCode chooses Amazon's shop.
QString SearchLink(const SearchEngine& engine, const QString& songText, const QString& languageCode);

// The problem-report mail link for server row n (0-based) of count stream URLs.
QString ProblemReportLink(const QString& stationName, const QString& stationFile, int row, int urlCount,
                          const QString& url);
