#pragma once
// The layout of vlm.ini: sixteen lines in a fixed order, each the key, one or two
// TABs, "=" and the value; every field of a list value is followed by ";".
#include <QStringView>
#include <array>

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
