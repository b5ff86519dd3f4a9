/*
 * Builds station and rating paths only from names that pass the plain-name check, picks the
 * station files out of a folder listing, counts them without building a list, and reads a station
 * file's header. A name is plain when it is not "", "." or "..", holds no "/", "\", "|" or control
 * character, and takes at most 255 bytes as UTF-8; ASCII names still held as bytes get the same
 * character checks without being decoded. CountStationFiles visits the raw names, keeps the plain
 * ones ending exactly in ".vlm", and counts distinct hashes of their upper-cased forms. Names
 * differing only in letter case therefore count once, and two names with the same hash also count
 * once. Names that are not valid UTF-8 are left out of both listings and counts.
 */
#include "library/station_file.h"

#include "library/folder_listing.h"
#include "library/library_logging.h"
#include "library/simple_case.h"
#include "library/station_record.h"
#include "platform/io/text_codec.h"
#include "platform/io/text_lines.h"
#include "platform/io/text_number.h"
#include "platform/io/zip_reader.h"

#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

constexpr char16_t FirstPrintable = 0x20;
constexpr char16_t Delete = 0x7f;
constexpr int NameLine = 0;
constexpr int GenreLine = 2;
// The size of HashUpperAscii's buffer: 256 bytes, one more than a file name holds.
constexpr qsizetype MaxNameBytes = MaxFileNameBytes + 1;

bool IsControl(char16_t c)
{
    // C0 controls below U+0020, DEL, and the C1 range U+0080 to U+009F.
    return c < FirstPrintable || c == Delete || (c >= 0x80 && c < 0xa0);
}

QStringView Stem(QStringView name, QStringView extension)
{
    // Drops the extension and its dot, so "a.vlm" with "vlm" gives "a"; the caller must already
    // know that the name ends in "." followed by the extension.
    return name.first(name.size() - extension.size() - 1);
}

bool IsForbidden(char16_t u)
{
    return u == u'/' || u == u'\\' || u == u'|' || IsControl(u);
}

// "", "." and "..": no file, the folder itself and its parent.
template <typename Text> bool IsFolderStep(Text name)
{
    return name.isEmpty() || name == QLatin1StringView(".") || name == QLatin1StringView("..");
}

// The rule of IsPlainFileName for ASCII names still held as bytes.
bool IsPlainName(const char* name, qsizetype size)
{
    // The bytes are viewed as Latin-1, and each byte is taken as one UTF-16 unit, which is the
    // same character for the ASCII names passed here.
    if (IsFolderStep(QLatin1StringView(name, size)))
        return false;
    for (qsizetype i = 0; i < size; ++i) {
        if (IsForbidden(char16_t(name[i])))
            return false;
    }
    return true;
}

template <typename Unit> bool HasStationExtension(const Unit* name, qsizetype size)
{
    constexpr char ending[] = ".vlm";
    constexpr qsizetype endingSize = sizeof(ending) - 1;
    // Compared unit by unit with ".vlm", so letter case counts: "A.VLM" is no station file.
    if (size < endingSize)
        return false;
    for (qsizetype i = 0; i < endingSize; ++i) {
        if (name[size - endingSize + i] != Unit(ending[i]))
            return false;
    }
    return true;
}

// A hash of the upper-cased name for counting names that differ only in letter
// case once. Upper-cased names that are all ASCII hash their bytes, whichever path
// made them; any other hashes its UTF-16 bytes and a NUL, which no ASCII name holds.
uint64_t HashBytes(const char* bytes, size_t size)
{
    return std::hash<std::string_view>{}(std::string_view(bytes, size));
}

uint64_t HashUpperAscii(QByteArrayView name)
{
    char upper[MaxNameBytes];
    const qsizetype size = std::min<qsizetype>(name.size(), MaxNameBytes);
    for (qsizetype i = 0; i < size; ++i) {
        const char c = name[i];
        // Only a to z is changed, and only the first MaxNameBytes bytes are hashed.
        upper[i] = (c >= 'a' && c <= 'z') ? char(c - ('a' - 'A')) : c;
    }
    return HashBytes(upper, size_t(size));
}

uint64_t HashUpperText(const QString& name)
{
    const QString upper = SimpleUpper(name);
    bool ascii = true;
    for (QChar c : upper)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        const QByteArray bytes = upper.toLatin1();
        return HashBytes(bytes.constData(), size_t(bytes.size()));
    }
    QByteArray bytes(reinterpret_cast<const char*>(upper.utf16()), upper.size() * qsizetype(sizeof(char16_t)));
    bytes.append('\0');
    return HashBytes(bytes.constData(), size_t(bytes.size()));
}

// Counts distinct hashes: open addressing, the table doubled before it is half full.
class DistinctHashes {
public:
    DistinctHashes()
        : table_(InitialSlots, Empty)
    {
    }

    void Insert(uint64_t hash)
    {
        // 0 marks an empty slot, so a hash of 0 is stored as 1.
        if (hash == Empty)
            hash = 1;  // merging one value with another only ever lowers the count
        // The table holds at most half its slots: 65536 slots take 32768 hashes, and the next
        // insert doubles the table first, even when that hash turns out to be a duplicate.
        if (2 * (count + 1) > table_.size())
            Grow();
        if (Place(table_, hash))
            ++count;
    }
    int Count() const { return int(count); }

private:
    static constexpr uint64_t Empty = 0;
    static constexpr size_t InitialSlots = 65536;

    static bool Place(std::vector<uint64_t>& table, uint64_t hash)
    {
        // Sizes stay powers of two (65536, then doubled), so masking picks the slot, and linear
        // probing wraps around; the loop ends because the table is never full.
        const size_t mask = table.size() - 1;
        for (size_t i = size_t(hash) & mask;; i = (i + 1) & mask) {
            if (table[i] == hash)
                return false;
            if (table[i] == Empty) {
                table[i] = hash;
                return true;
            }
        }
    }

    void Grow()
    {
        // Each hash is placed again, because its slot changes with the larger mask.
        std::vector<uint64_t> bigger(table_.size() * 2, Empty);
        for (uint64_t hash : table_) {
            if (hash != Empty)
                Place(bigger, hash);
        }
        table_.swap(bigger);
    }

    std::vector<uint64_t> table_;
    size_t count = 0;
};

bool IsAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The folder's name as text; nothing when its bytes are not valid UTF-8.
std::optional<QString> DecodeFileName(QByteArrayView name)
{
    // Stateless, so hasError reports invalid bytes of this name alone.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(name);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

// Bytes of a character in UTF-8 (each half of a surrogate pair counts 2 of its 4).
qsizetype Utf8Bytes(QChar c)
{
    const char16_t u = c.unicode();
    // "é" counts 2 and "€" 3; a surrogate counts 2, so a pair counts 4, as its UTF-8 does.
    return u < 0x80 ? 1 : (u < 0x800 || c.isSurrogate()) ? 2 : 3;
}

}  // namespace

bool IsPlainFileName(QStringView name)
{
    // Every character is at least one byte, so a longer name needs no closer look; the
    // rest is one pass, as the index load runs it for every station at every start.
    const qsizetype size = name.size();
    // A character never takes fewer than one byte, so more than 255 characters already means more
    // than 255 bytes.
    if (size > MaxFileNameBytes || IsFolderStep(name))
        return false;
    qsizetype bytes = 0;
    for (const QChar c : name) {
        if (IsForbidden(c.unicode()))
            return false;
        bytes += Utf8Bytes(c);
    }
    return bytes <= MaxFileNameBytes;
}

bool HasExtension(QStringView name, QStringView extension)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last dot counts: "a.tar.vlm" has the extension "vlm", while "vlm" with no dot has
    // none.
    return dot >= 0 && name.sliced(dot + 1) == extension;
}

QString StationFilePath(QStringView file)
{
    return IsPlainFileName(file) ? StationsFolder + file.toString() : QString();
}

QString RatingFilePath(QStringView stationFile)
{
    // Both checks come before Stem, so Stem's precondition holds.
    if (!IsPlainFileName(stationFile) || !HasExtension(stationFile, StationExtension))
        return {};
    return RatingFolder + Stem(stationFile, StationExtension).toString() + u'.' + RatingExtension;
}

QString StationFileForRating(QStringView ratingFile)
{
    if (!HasExtension(ratingFile, RatingExtension))
        return {};
    return Stem(ratingFile, RatingExtension).toString() + u'.' + StationExtension;
}

QStringList ListFolder(const QString& folder)
{
    QStringList entries;
    VisitFolder(folder, [&entries](QByteArrayView name) {
        if (std::optional<QString> text = DecodeFileName(name))
            entries.append(*std::move(text));
    });
    std::sort(entries.begin(), entries.end(), CodeUnitLess());
    return entries;
}

int CountStationFiles(const QString& folder)
{
    FolderReader reader(folder);
    return CountStationFiles(reader);
}

int CountStationFiles(FolderReader& folder)
{
    DistinctHashes keys;
    folder.Visit([&keys](QByteArrayView name) {
        // ASCII names take the byte path with no decoding; others are decoded and skipped when
        // they are not valid UTF-8.
        if (IsAscii(name)) {
            if (HasStationExtension(name.data(), name.size()) && IsPlainName(name.data(), name.size()))
                keys.Insert(HashUpperAscii(name));
            return;
        }
        const std::optional<QString> text = DecodeFileName(name);
        if (text && HasStationExtension(text->utf16(), text->size()) && IsPlainFileName(*text))
            keys.Insert(HashUpperText(*text));
    });
    return keys.Count();
}

QStringList StationFilesOf(const QStringList& listing)
{
    QStringList files;
    QSet<QString> keys;
    keys.reserve(listing.size());
    for (const QString& entry : listing) {
        if (!HasStationExtension(entry.utf16(), entry.size()) || !IsPlainFileName(entry))
            continue;
        // The first of the names that are equal once upper-cased is kept: with "b.vlm" listed
        // before "B.vlm", "b.vlm" stays.
        const QString key = SimpleUpper(entry);
        if (keys.contains(key))
            continue;
        keys.insert(key);
        files.append(entry);
    }
    return files;
}

std::optional<StationHeader> ReadStationHeader(io::ZipReader& reader, QStringView file)
{
    const QString path = StationFilePath(file);
    // A name that is not plain gives "" here, and no archive is opened.
    if (path.isEmpty() || reader.Open(path) != io::ZipStatus::Ok)
        return std::nullopt;
    const io::ZipData entry = reader.Extract(StationIdEntry, StationIdEntryCap);
    // Closed before the entry is checked, so an archive that opened is closed whether its entry
    // was read or not.
    reader.Close();
    if (!entry.ok())
        return std::nullopt;
    const QStringList lines = io::SplitLines(io::DecodeText(entry.data));
    StationHeader header;
    if (lines.size() > NameLine)
        header.name = lines[NameLine];
    // A name that is too long rejects the whole header, genre included.
    if (header.name.size() > MaxStationNameChars) {
        qCDebug(lcLibrary, "station file %s skipped: its name is longer than %d characters", qUtf8Printable(path),
                int(MaxStationNameChars));
        return std::nullopt;
    }
    if (lines.size() > GenreLine)
        header.genre = LowByte(io::ReadLeadingInt(lines[GenreLine]));
    return header;
}
