#pragma once
// Every settings variable with its value at program start, in the order of vlm.ini: the
// one table behind the variables' definitions, the defaults LoadSettings puts back
// before it reads the file, and the tests' fresh start.
//
// A row is X(type, variable, start value, OnLoad): OnLoad is ResetOnLoad when
// LoadSettings puts the start value back, KeptOnLoad when it leaves the variable as it
// is (the window colour that start-up took from the system, the server addresses, the
// proxy login and the colours that only their own lines set).
#include "settings/settings_config.h"

#include <QString>

inline constexpr bool ResetOnLoad = true;
inline constexpr bool KeptOnLoad = false;

#define VELMORA_SETTINGS_START_VALUES(X)                                                                               \
    X(int, SettingsListMode, 0, ResetOnLoad)                                                                           \
    X(int, SettingsLanguage, 6, ResetOnLoad)                                                                           \
    X(QString, SettingsSkin, QString(), ResetOnLoad)                                                                   \
    X(int, SettingsBufferSize, 0, ResetOnLoad)                                                                         \
    X(int, SettingsVolume, 75, ResetOnLoad)                                                                            \
    X(int, SettingsBufferStatus, 0, KeptOnLoad)                                                                        \
    X(int, SettingsSaveLastStation, 0, ResetOnLoad)                                                                    \
    X(QString, SettingsLastStation, QString(), ResetOnLoad)                                                            \
    X(int, SettingsSavePosition, 0, ResetOnLoad)                                                                       \
    X(int, SettingsWindowX, 0, ResetOnLoad)                                                                            \
    X(int, SettingsWindowY, 0, ResetOnLoad)                                                                            \
    X(int, SettingsWindowWidth, 278, ResetOnLoad)                                                                      \
    X(int, SettingsWindowHeight, 154, ResetOnLoad)                                                                     \
    X(int, SettingsAlwaysOnTop, 0, ResetOnLoad)                                                                        \
    X(int, SettingsStartMinimized, 0, ResetOnLoad)                                                                     \
    X(int, SettingsSingleInstance, 1, ResetOnLoad)                                                                     \
    X(int, SettingsSpectrumOn, 1, ResetOnLoad)                                                                         \
    X(int, SettingsSpectrumStyle, 0, ResetOnLoad)                                                                      \
    X(QString, SettingsServerUrl, DefaultStationServerUrl.toString(), KeptOnLoad)                                      \
    X(QString, SettingsHomepageUrl, DefaultHomepageUrl.toString(), KeptOnLoad)                                         \
    X(int, SettingsAutoUpdateCheck, 1, ResetOnLoad)                                                                    \
    X(QString, SettingsLastUpdateCheck, QString(), ResetOnLoad)                                                        \
    X(int, SettingsUpdateMode, 0, ResetOnLoad)                                                                         \
    X(int, SettingsUseColours, 0, KeptOnLoad)                                                                          \
    /* start-up replaces the window colour with the system's before LoadSettings */                                    \
    X(int, SettingsWindowRed, 240, KeptOnLoad)                                                                         \
    X(int, SettingsWindowGreen, 240, KeptOnLoad)                                                                       \
    X(int, SettingsWindowBlue, 240, KeptOnLoad)                                                                        \
    X(int, SettingsTextRed, -1, KeptOnLoad)                                                                            \
    X(int, SettingsTextGreen, -1, KeptOnLoad)                                                                          \
    X(int, SettingsTextBlue, -1, KeptOnLoad)                                                                           \
    X(int, SettingsQuickstart, 1, ResetOnLoad)                                                                         \
    X(int, SettingsPaneTab, 0, ResetOnLoad)                                                                            \
    X(int, SettingsTipsDisabled, 0, ResetOnLoad)                                                                       \
    X(int, SettingsHotkeysDisabled, 0, ResetOnLoad)                                                                    \
    X(int, SettingsSaveProxyPassword, 0, KeptOnLoad)                                                                   \
    X(QString, SettingsProxyServer, ProxyServerPlaceholderText.toString(), KeptOnLoad)                                 \
    X(QString, SettingsProxyUser, QStringLiteral("user"), KeptOnLoad)                                                  \
    X(QString, SettingsProxyPassword, QStringLiteral("password"), KeptOnLoad)                                          \
    X(QString, SettingsEncoderFormat, QStringLiteral("ogg"), ResetOnLoad)                                              \
    X(int, SettingsEncoderQuality, 10, ResetOnLoad)                                                                    \
    X(QString, SettingsRecordingsFolder, QStringLiteral("recordings/"), ResetOnLoad)                                   \
    X(QString, SettingsSearchEngines, QStringLiteral("Dis;Goo;Sta;You;"), ResetOnLoad)

// Puts back the start value of every variable marked ResetOnLoad (LoadSettings' first
// step), or of every variable.
void RestoreSettingsStartValues(bool allOfThem);
