#pragma once
// Every settings variable with its value at program start and its field of vlm.ini, in
// the order of the file: the one table behind the variables' definitions, the defaults
// LoadSettings puts back before it reads the file, the reading and the writing of the
// file (settings_fields.h), and the tests' fresh start. A new setting is one row.
//
// A row is X(type, variable, start value, OnLoad, line, read):
// - OnLoad is ResetOnLoad when LoadSettings puts the start value back, KeptOnLoad when
//   it leaves the variable as it is (the window colour that start-up took from the
//   system, the server addresses, the proxy login and the colours that only their own
//   lines set);
// - line is the SettingsLine the field is on; its place on that line is its order among
//   the line's rows;
// - read is how the field is read (FieldRead below); it is written as it stands.
#include "settings/settings_config.h"
#include "settings/settings_file_format.h"
#include "ui/spectrum_styles.h"

#include <QString>
#include <climits>

inline constexpr bool ResetOnLoad = true;
inline constexpr bool KeptOnLoad = false;

// The largest coordinate or size a screen can hold (X11 keeps them in 16 bits): the
// window's position and size stay inside it, so that x + width and the like never
// overflow however the file was edited.
inline constexpr int MaxScreenCoordinate = 32767;
inline constexpr int MaxEncoderQuality = 10;

namespace fieldread {

inline constexpr FieldRead AnyNumber{FieldKind::Number};
inline constexpr FieldRead OnScreen = Clamped(-MaxScreenCoordinate, MaxScreenCoordinate);
inline constexpr FieldRead ScreenSize = Clamped(0, MaxScreenCoordinate);
inline constexpr FieldRead AsWritten{FieldKind::Text};
inline constexpr FieldRead Trimmed{FieldKind::TrimmedText};
inline constexpr FieldRead FolderPath{FieldKind::Folder};
inline constexpr FieldRead PasswordOrStore{FieldKind::ProxyPassword};
inline constexpr FieldRead WholeLine{FieldKind::Line};
inline constexpr FieldRead WholeLineUnlessEmpty{FieldKind::LineUnlessEmpty};

}  // namespace fieldread

#define VELMORA_SETTINGS_START_VALUES(X)                                                                               \
    X(int, SettingsListMode, 0, ResetOnLoad, ListLangSkin, AnyNumber)                                                  \
    X(int, SettingsLanguage, 6, ResetOnLoad, ListLangSkin, AnyNumber)                                                  \
    X(QString, SettingsSkin, QString(), ResetOnLoad, ListLangSkin, AsWritten)                                          \
    X(int, SettingsBufferSize, 0, ResetOnLoad, BufferVolumeStatus, AnyNumber)                                          \
    X(int, SettingsVolume, 75, ResetOnLoad, BufferVolumeStatus, AnyNumber)                                             \
    X(int, SettingsBufferStatus, 0, KeptOnLoad, BufferVolumeStatus, AnyNumber)                                         \
    X(int, SettingsSaveLastStation, 0, ResetOnLoad, Station, AnyNumber)                                                \
    X(QString, SettingsLastStation, QString(), ResetOnLoad, Station, AsWritten)                                        \
    X(int, SettingsSavePosition, 0, ResetOnLoad, Position, AnyNumber)                                                  \
    X(int, SettingsWindowX, 0, ResetOnLoad, Position, OnScreen)                                                        \
    X(int, SettingsWindowY, 0, ResetOnLoad, Position, OnScreen)                                                        \
    X(int, SettingsWindowWidth, 278, ResetOnLoad, Position, ScreenSize)                                                \
    X(int, SettingsWindowHeight, 154, ResetOnLoad, Position, ScreenSize)                                               \
    X(int, SettingsAlwaysOnTop, 0, ResetOnLoad, Position, AnyNumber)                                                   \
    X(int, SettingsStartMinimized, 0, ResetOnLoad, MinimisedInstance, AnyNumber)                                       \
    X(int, SettingsSingleInstance, 1, ResetOnLoad, MinimisedInstance, AnyNumber)                                       \
    X(int, SettingsSpectrumOn, 1, ResetOnLoad, Spectrum, AnyNumber)                                                    \
    X(int, SettingsSpectrumStyle, 0, ResetOnLoad, Spectrum, OneOf(SpectrumStyleCount, 0))                              \
    X(QString, SettingsServerUrl, DefaultStationServerUrl.toString(), KeptOnLoad, Server, WholeLineUnlessEmpty)        \
    X(QString, SettingsHomepageUrl, DefaultHomepageUrl.toString(), KeptOnLoad, Homepage, WholeLineUnlessEmpty)         \
    X(int, SettingsAutoUpdateCheck, 1, ResetOnLoad, AutoLastUpdateMode, AnyNumber)                                     \
    X(QString, SettingsLastUpdateCheck, QString(), ResetOnLoad, AutoLastUpdateMode, Trimmed)                           \
    X(int, SettingsUpdateMode, 0, ResetOnLoad, AutoLastUpdateMode, AnyNumber)                                          \
    X(int, SettingsUseColours, 0, KeptOnLoad, Colours, AnyNumber)                                                      \
    /* start-up replaces the window colour with the system's before LoadSettings */                                    \
    X(int, SettingsWindowRed, 240, KeptOnLoad, Colours, AnyNumber)                                                     \
    X(int, SettingsWindowGreen, 240, KeptOnLoad, Colours, AnyNumber)                                                   \
    X(int, SettingsWindowBlue, 240, KeptOnLoad, Colours, AnyNumber)                                                    \
    X(int, SettingsTextRed, -1, KeptOnLoad, Colours, AnyNumber)                                                        \
    X(int, SettingsTextGreen, -1, KeptOnLoad, Colours, AnyNumber)                                                      \
    X(int, SettingsTextBlue, -1, KeptOnLoad, Colours, AnyNumber)                                                       \
    X(int, SettingsQuickstart, 1, ResetOnLoad, IndexTab, AnyNumber)                                                    \
    X(int, SettingsPaneTab, 0, ResetOnLoad, IndexTab, OneOf(2, 1))                                                     \
    X(int, SettingsTipsDisabled, 0, ResetOnLoad, TipsHotkeys, Clamped(0, 1))                                           \
    X(int, SettingsHotkeysDisabled, 0, ResetOnLoad, TipsHotkeys, Clamped(0, INT_MAX))                                  \
    X(int, SettingsSaveProxyPassword, 0, KeptOnLoad, Proxy, Clamped(0, 1))                                             \
    X(QString, SettingsProxyServer, ProxyServerPlaceholderText.toString(), KeptOnLoad, Proxy, AsWritten)               \
    X(QString, SettingsProxyUser, QStringLiteral("user"), KeptOnLoad, Proxy, AsWritten)                                \
    X(QString, SettingsProxyPassword, QStringLiteral("password"), KeptOnLoad, Proxy, PasswordOrStore)                  \
    X(QString, SettingsEncoderFormat, QStringLiteral("ogg"), ResetOnLoad, Encoder, AsWritten)                          \
    X(int, SettingsEncoderQuality, 10, ResetOnLoad, Encoder, Clamped(0, MaxEncoderQuality))                            \
    X(QString, SettingsRecordingsFolder, QStringLiteral("recordings/"), ResetOnLoad, Encoder, FolderPath)              \
    X(QString, SettingsSearchEngines, QStringLiteral("Dis;Goo;Sta;You;"), ResetOnLoad, Search, WholeLine)

// Puts back the start value of every variable marked ResetOnLoad (LoadSettings' first
// step), or of every variable.
void RestoreSettingsStartValues(bool allOfThem);
