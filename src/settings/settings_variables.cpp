// The settings variables and their values at program start. The defaults that
// LoadSettings sets itself are in settings_load.cpp; the values here are the start
// values it leaves alone (and the starting point of every other one).
#include "settings/settings.h"
#include "settings/settings_config.h"

const QString ProxyServerPlaceholder = ProxyServerPlaceholderText.toString();
const QString ProxyUserPlaceholder = QStringLiteral("user");
const QString ProxyPasswordPlaceholder = QStringLiteral("password");
const QString BuildText = QStringLiteral("230701 (Quellmark)");

int SettingsListMode = 0;
int SettingsLanguage = 6;
QString SettingsSkin;
int SettingsBufferSize = 0;
int SettingsVolume = 75;
int SettingsBufferStatus = 0;
int SettingsSaveLastStation = 0;
QString SettingsLastStation;
int SettingsSavePosition = 0;
int SettingsWindowX = 0;
int SettingsWindowY = 0;
int SettingsWindowWidth = 278;
int SettingsWindowHeight = 154;
int SettingsAlwaysOnTop = 0;
int SettingsStartMinimized = 0;
int SettingsSingleInstance = 1;
int SettingsSpectrumOn = 1;
int SettingsSpectrumStyle = 0;
QString SettingsServerUrl = DefaultStationServerUrl.toString();
QString SettingsHomepageUrl = DefaultHomepageUrl.toString();
int SettingsAutoUpdateCheck = 1;
QString SettingsLastUpdateCheck;
int SettingsUpdateMode = 0;
int SettingsUseColours = 0;
// Start-up replaces these with the system's window colour before LoadSettings.
int SettingsWindowRed = 240;
int SettingsWindowGreen = 240;
int SettingsWindowBlue = 240;
int SettingsTextRed = -1;
int SettingsTextGreen = -1;
int SettingsTextBlue = -1;
int SettingsQuickstart = 1;
int SettingsPaneTab = 0;
int SettingsTipsDisabled = 0;
int SettingsHotkeysDisabled = 0;
int SettingsSaveProxyPassword = 0;
QString SettingsProxyServer = ProxyServerPlaceholderText.toString();
QString SettingsProxyUser = QStringLiteral("user");
QString SettingsProxyPassword = QStringLiteral("password");
QString SettingsEncoderFormat = QStringLiteral("ogg");
int SettingsEncoderQuality = 10;
QString SettingsRecordingsFolder = QStringLiteral("recordings/");
QString SettingsSearchEngines = QStringLiteral("Dis;Goo;Sta;You;");
