/*
 * Writes and reads the remembered station count as a small text file. It holds a header line, six
 * labelled decimal values (folder device, inode, modified and changed times, listing time, count)
 * and a check line. The check is a CRC-32 over everything before it. Parsing refuses any file that
 * differs in size, line count, label order, spelling of digits or check. CanTrustCount then
 * decides whether a parsed count still holds for the folder's stamp now.
 */
#include "library/station_count_file.h"

#include <QList>

#include <array>
#include <limits>
#include <zlib.h>

namespace {

constexpr const char* Header = "velmora station count 1";
constexpr std::array<const char*, 6> Labels = {"device", "inode", "modified", "changed", "listed", "count"};
constexpr const char* CheckLabel = "check";
// Written as 8 lower-case hex digits padded with zeros on the left. The parser compares the check
// as text, so any other spelling fails.
constexpr int CheckDigits = 8;
// The longest file: the header, six 20-digit values and the check, with their labels.
constexpr qsizetype MaxFileBytes = 256;

uint32_t Crc32(QByteArrayView bytes)
{
    // zlib's CRC-32, started from the initial value zlib itself gives.
    return uint32_t(::crc32(::crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

QByteArray CheckText(QByteArrayView checked)
{
    return QByteArray::number(Crc32(checked), 16).rightJustified(CheckDigits, '0');
}

QByteArray Line(const char* label, const QByteArray& value)
{
    return QByteArray(label) + ' ' + value + '\n';
}

// Plain decimal digits without sign, blank or leading zero, at most `max`.
std::optional<uint64_t> ParseNumber(QByteArrayView text, uint64_t max)
{
    // More than 20 digits cannot fit in uint64_t. A leading zero is refused so that each value has
    // exactly one spelling.
    if (text.isEmpty() || text.size() > 20 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const uint64_t digit = uint64_t(c - '0');
        // Tests for overflow before multiplying. For example, with max 2147483647 (the count),
        // value 214748364 and digit 8 give (2147483647-8)/10 = 214748363, so the value is refused.
        // Digit 7 passes.
        if (value > (max - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// The value of "<label> <value>"; nothing when the label differs.
std::optional<QByteArrayView> ValueOf(QByteArrayView line, const char* label)
{
    const QByteArrayView prefix(label);
    // The label must be followed by exactly one space. "label " gives an empty value, which
    // ParseNumber then refuses.
    if (line.size() <= prefix.size() || !line.startsWith(prefix) || line[prefix.size()] != ' ')
        return std::nullopt;
    return line.sliced(prefix.size() + 1);
}

}  // namespace

QByteArray FormatRememberedCount(const RememberedCount& remembered)
{
    const std::array<QByteArray, 6> values
        = {QByteArray::number(remembered.folder.device),     QByteArray::number(remembered.folder.inode),
           QByteArray::number(remembered.folder.modifiedNs), QByteArray::number(remembered.folder.changedNs),
           QByteArray::number(remembered.listedNs),          QByteArray::number(remembered.count)};
    QByteArray text = QByteArray(Header) + '\n';
    for (size_t i = 0; i < Labels.size(); ++i)
        text += Line(Labels[i], values[i]);
    // The check covers the header and all six value lines, line feeds included.
    text += Line(CheckLabel, CheckText(text));
    return text;
}

std::optional<RememberedCount> ParseRememberedCount(const QByteArray& bytes)
{
    // The size cap stops a large stray file before it is split. The final LF is cut first so that
    // splitting adds no empty last line.
    if (bytes.size() > MaxFileBytes || !bytes.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.first(bytes.size() - 1).split('\n');
    // Exactly eight lines: the header, the six values and the check.
    if (lines.size() != qsizetype(Labels.size()) + 2 || lines.front() != Header)
        return std::nullopt;
    const std::optional<QByteArrayView> check = ValueOf(lines.back(), CheckLabel);
    // The checked bytes are the whole file less the check line and its LF.
    const qsizetype checked = bytes.size() - lines.back().size() - 1;
    if (!check || *check != CheckText(bytes.first(checked)))
        return std::nullopt;
    // Times must fit int64_t and the count must fit int, so the casts at the end keep their
    // values. Device and inode may use the full uint64_t range.
    constexpr uint64_t maxTime = uint64_t(std::numeric_limits<int64_t>::max());
    constexpr uint64_t maxCount = uint64_t(std::numeric_limits<int>::max());
    const std::array<uint64_t, 6> limits = {std::numeric_limits<uint64_t>::max(),
                                            std::numeric_limits<uint64_t>::max(),
                                            maxTime,
                                            maxTime,
                                            maxTime,
                                            maxCount};
    std::array<uint64_t, 6> values{};
    for (size_t i = 0; i < Labels.size(); ++i) {
        const std::optional<QByteArrayView> text = ValueOf(lines[qsizetype(i) + 1], Labels[i]);
        const std::optional<uint64_t> value = text ? ParseNumber(*text, limits[i]) : std::nullopt;
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    return RememberedCount{FolderStamp{values[0], values[1], int64_t(values[2]), int64_t(values[3])},
                           int64_t(values[4]), int(values[5])};
}

bool CanTrustCount(const RememberedCount& remembered, const FolderStamp& now)
{
    // Times before 1970 are not written (the file holds no sign), so never trusted.
    const FolderStamp& folder = remembered.folder;
    // Trusted only when the stored stamp equals the folder's stamp now and the listing started at
    // least CountTrustMarginNs after the stamp's LastChangeNs.
    return folder == now && folder.modifiedNs >= 0 && folder.changedNs >= 0
        && remembered.listedNs - folder.LastChangeNs() >= CountTrustMarginNs;
}
