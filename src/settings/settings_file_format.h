#pragma once
// The layout of vlm.ini: sixteen lines in a fixed order, each the key, one or two
// TABs, "=" and the value; every field of a list value is followed by ";".
#include <QStringView>
#include <array>
#include <climits>
#include <optional>

inline constexpr QStringView SettingsFileName = u"vlm.ini";
inline constexpr QStringView StationIndexFileName = u"vlm.dat";
inline constexpr QStringView SettingsWriteFailedText = u"Couldn't write to vlm.ini!";

enum class SettingsLine {
    Build,
    ListLangSkin,
    BufferVolumeStatus,
    Station,
    Position,
    MinimisedInstance,
    Spectrum,
    Server,
    Homepage,
    AutoLastUpdateMode,
    Colours,
    IndexTab,
    TipsHotkeys,
    Proxy,
    Encoder,
    Search,
};

struct SettingsLineKey {
    SettingsLine line;
    QStringView key;
    int tabs;
};

// In file order.
inline constexpr std::array<SettingsLineKey, 16> SettingsLineKeys{{
    {SettingsLine::Build, u"Build", 2},
    {SettingsLine::ListLangSkin, u"List/Lang/Skn", 1},
    {SettingsLine::BufferVolumeStatus, u"Buff/Vol/Stat", 1},
    {SettingsLine::Station, u"Station", 2},
    {SettingsLine::Position, u"Position", 1},
    {SettingsLine::MinimisedInstance, u"SMin/Instance", 1},
    {SettingsLine::Spectrum, u"Spectrum", 1},
    {SettingsLine::Server, u"Server", 2},
    {SettingsLine::Homepage, u"Homepage", 1},
    {SettingsLine::AutoLastUpdateMode, u"Auto/Last/UpdM", 1},
    {SettingsLine::Colours, u"Colors", 2},
    {SettingsLine::IndexTab, u"Index/Tab", 1},
    {SettingsLine::TipsHotkeys, u"Tips/Hotkeys", 1},
    {SettingsLine::Proxy, u"Proxy", 2},
    {SettingsLine::Encoder, u"Encoder", 2},
    {SettingsLine::Search, u"Search", 2},
}};

// How a field of a line is read. The fields of a list line are each followed by ";"; a
// missing field reads as "" or 0. A whole-line field is the line's only field.
enum class FieldKind {
    Number,           // leading digits, kept inside low..high
    Text,             // as it stands
    TrimmedText,      // without the blanks and control codes around it
    Folder,           // a folder, made to end with "/" ("\" at the end stands for it)
    ProxyPassword,    // the password, or with the save flag set and the field empty, the secret store's
    Line,             // the whole value, trimmed
    LineUnlessEmpty,  // the whole value, trimmed; an empty one leaves the variable alone
};

constexpr bool IsWholeLine(FieldKind kind)
{
    return kind == FieldKind::Line || kind == FieldKind::LineUnlessEmpty;
}

struct FieldRead {
    FieldKind kind;
    int low = INT_MIN;
    int high = INT_MAX;
    // A number outside low..high reads as this; without it, as the nearer end.
    std::optional<int> outside = std::nullopt;
};

// The ways of reading that the rows of settings_start_values.h name.
namespace fieldread {

// A number kept inside low..high by the nearer end.
constexpr FieldRead Clamped(int low, int high)
{
    return {FieldKind::Number, low, high};
}

// One of 0..count-1, or `fallback` for any other number.
constexpr FieldRead OneOf(int count, int fallback)
{
    return {FieldKind::Number, 0, count - 1, fallback};
}

}  // namespace fieldread
