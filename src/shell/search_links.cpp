/*
 * Turns a song text into a web-search link for one of 18 fixed engines, and builds the mail link
 * that reports a broken station server. The engine table is reached by menu tag, by its
 * three-letter settings code, or in icon-cell order, and a settings text of codes is turned into
 * engines; the returned pointers point into the constant table and stay valid for the program's
 * life. SearchLink escapes the song text in a fixed order, picks Amazon's shop by language, and
 * joins address, path and text, with endings for Qwant and Discogs.
 */
#include "shell/search_links.h"

#include "settings/settings_text.h"
#include "settings/url_text.h"
#include "shell/web_search_config.h"

#include <QUrl>
#include <algorithm>

namespace {

constexpr int DiscogsShortenAbove = 30;  // characters
// Each '&' becomes this, so "A&B" is sent as "A+%26+B" and cannot start a new query parameter.
const QString AmpersandEscape = QStringLiteral("+%26+");
const QString QwantEnding = QStringLiteral("&t=videos");
const QString DiscogsEnding = QStringLiteral("&type=all");
// Song texts come from the stream: these would end or change the query, or make the
// link invalid, so they are sent percent-encoded.
const QString QueryBreakers = QStringLiteral("#?\"<>\\^`{|}");

const std::vector<SearchEngine> engines = {
    {701, u"Discogs", u"Dis", 5, DiscogsAddress, u"/search/?q="},
    {702, u"DuckDuckGo", u"Duc", 7, DuckDuckGoAddress, u"/?q="},
    {703, u"Google", u"Goo", 9, GoogleAddress, u"/search?q="},
    {704, u"SongLyrics", u"Son", 12, SongLyricsAddress, u"/index.php?section=search&searchW="},
    {705, u"Vimeo", u"Vim", 14, VimeoAddress, u"/search?q="},
    {706, u"Yahoo", u"Yah", 16, YahooAddress, u"/search?p="},
    {707, u"YouTube", u"You", 17, YouTubeAddress, u"/results?search_query="},
    {708, u"Bing", u"Bin", 3, BingAddress, u"/search?q="},
    {709, u"Ecosia", u"Eco", 8, EcosiaAddress, u"/search?q="},
    {710, u"Dailymotion", u"Dai", 4, DailymotionAddress, u"/search/"},
    {711, u"Baidu", u"Bai", 2, BaiduAddress, u"/s?ie=utf-8&f=8&rsv_bp=0&rsv_idx=1&tn=baidu&wd="},
    {712, u"Dogpile", u"Dog", 6, DogpileAddress, u"/search/video?fcoid=417&fcop=topnav&fpid=27&om_nextpage=True&q="},
    {713, u"Amazon", u"Ama", 0, AmazonInternationalShop, u"/s?k="},
    {714, u"Ask", u"Ask", 1, AskAddress, u"/web?q="},
    {715, u"MetaGer", u"Met", 10, MetaGerAddress, u"/meta/meta.ger3?eingabe="},
    {716, u"Qwant", u"Qwa", 11, QwantAddress, u"/?q="},
    {717, u"StartPage", u"Sta", 13, StartPageAddress, u"/do/search?lui=english&language=english&cat=web&query="},
    {718, u"Web", u"Web", 15, WebAddress, u"/web/result?q="},
};

struct Shop {
    QStringView languageCode;
    QStringView address;
};
const Shop shops[] = {
    {u"Cat", AmazonSpanishShop}, {u"Spa", AmazonSpanishShop}, {u"Dut", AmazonDutchShop},   {u"Eng", AmazonBritishShop},
    {u"Fre", AmazonFrenchShop},  {u"Ger", AmazonGermanShop},  {u"Ita", AmazonItalianShop}, {u"Tur", AmazonTurkishShop},
};

// Two upper-case hex digits after '%': '#' (0x23) gives "%23" and 0x7F gives "%7F".
QString PercentByte(uint byte)
{
    return QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// "%" goes first, so that no escape made afterwards is escaped again.
QString EscapePercentAndAmpersand(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == u'%')
            out += PercentByte('%');
        else if (c == u'&')
            out += AmpersandEscape;
        else
            out += c;
    }
    return out;
}

QString EscapeQueryBreakers(const QString& text, bool slashToo)
{
    QString out;
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Control characters below 0x20, DEL and the QueryBreakers are escaped; '/' only when
        // slashToo, as Dailymotion takes the text as a path segment after "/search/".
        if (u < 0x20 || u == 0x7f || QueryBreakers.contains(c) || (slashToo && c == u'/'))
            out += PercentByte(u);
        else
            out += c;
    }
    return out;
}

QString Encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

}  // namespace

const std::vector<SearchEngine>& SearchEngineTable()
{
    return engines;
}

std::vector<const SearchEngine*> SearchEnginesByIconCell()
{
    std::vector<const SearchEngine*> byCell;
    byCell.reserve(engines.size());
    for (const SearchEngine& e : engines)
        byCell.push_back(&e);
    // The icon cells 0..17 are each used once, so the order is total and entry i is the engine of
    // cell i.
    std::sort(byCell.begin(), byCell.end(), [](auto* a, auto* b) { return a->iconCell < b->iconCell; });
    return byCell;
}

const SearchEngine* SearchEngineByTag(int tag)
{
    for (const SearchEngine& e : engines)
        if (e.tag == tag)
            return &e;
    return nullptr;
}

const SearchEngine* SearchEngineByCode(const QString& code)
{
    for (const SearchEngine& e : engines)
        if (e.code == code)
            return &e;
    return nullptr;
}

std::vector<const SearchEngine*> SearchEnginesOfCodes(const QString& codes)
{
    std::vector<const SearchEngine*> found;
    QString rest = codes;
    // Example: "Goo;You;xx;;Bin" gives Google and YouTube; "xx" and the empty code match no
    // engine, and "Bin" lacks its ';'. A repeated code is listed each time.
    for (qsizetype end = rest.indexOf(u';'); end >= 0; end = rest.indexOf(u';')) {
        if (const SearchEngine* e = SearchEngineByCode(rest.left(end)))
            found.push_back(e);
        rest = rest.mid(end + 1);
    }
    return found;
}

// Exact, case-sensitive match; Catalan and Spanish both get the Spanish shop, any other code the
// international one.
QStringView AmazonShopFor(const QString& languageCode)
{
    for (const Shop& s : shops)
        if (s.languageCode == languageCode)
            return s.address;
    return AmazonInternationalShop;
}

QString SearchLink(const SearchEngine& engine, const QString& songText, const QString& languageCode)
{
    QString text = TrimLowCodes(EscapePercentAndAmpersand(songText)).toString();
    // Cuts after the first '-' and the character after it: "Some Artist Name - A Song Title" (31
    // characters) keeps "A Song Title". The length is taken after the escaping above, so each '&'
    // counts five.
    if (engine.tag == DiscogsTag && text.size() > DiscogsShortenAbove && text.contains(u'-'))
        text = text.mid(text.indexOf(u'-') + 2);
    text = EscapeQueryBreakers(text, engine.tag == DailymotionTag);
    const QStringView address = engine.tag == AmazonTag ? AmazonShopFor(languageCode) : engine.address;
    QString link = address.toString() + engine.path.toString() + text;
    if (engine.tag == QwantTag)
        link += QwantEnding;
    // The Qwant ending goes through EscapeUrlSpaces with the link; the Discogs ending is added
    // after it.
    link = EscapeUrlSpaces(link);
    if (engine.tag == DiscogsTag)
        link += DiscogsEnding;
    return link;
}

// The server number is shown 1-based: row 0 of 3 URLs appears as "1%7C3".
QString ProblemReportLink(const QString& stationName, const QString& stationFile, int row, int urlCount,
                          const QString& url)
{
    const QString lineBreak = QStringLiteral("%0D%0A%0D");
    // Station name, file and URL are percent-encoded as UTF-8 with only unreserved characters
    // left; the name is used in both subject and body.
    const QString name = Encoded(stationName);
    // The blank after "mailto:" and in "(insert here)", and the "|", are escaped too:
    // a strict URL parse refuses them as they stand.
    return QStringLiteral("mailto:%20") + EscapeUrlSpaces(QStringLiteral("Velmora")) + "%20%3c"
        + ProblemReportAddress.toString() + "%3e" + "?subject=[VLM]%20Update:%20" + name
        + "&body=Station%20name=" + name + lineBreak + "File%20name=" + Encoded(stationFile) + lineBreak
        + "Broken%20server%20no.=" + QString::number(row + 1) + "%7C" + QString::number(urlCount) + lineBreak
        + "Broken%20server%20url=" + Encoded(url) + lineBreak + "New%20server%20url=(insert%20here)" + lineBreak
        + "User%20comment=(insert%20here)" + lineBreak;
}
