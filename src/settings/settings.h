#pragma once
// Every user setting of vlm.ini, one variable each. LoadSettings fills them once at
// start-up; the options and other subsystems change them in memory; SaveSettings
// writes them back once at exit. What SaveSettings takes from the running program,
// and the store of the proxy password, are installed through settings_hooks.h.
#include <QString>

extern int SettingsListMode;
extern int SettingsLanguage;
extern QString SettingsSkin;
extern int SettingsBufferSize;
extern int SettingsVolume;
extern int SettingsBufferStatus;
extern int SettingsSaveLastStation;
extern QString SettingsLastStation;
extern int SettingsSavePosition;
extern int SettingsWindowX;
extern int SettingsWindowY;
extern int SettingsWindowWidth;
extern int SettingsWindowHeight;
extern int SettingsAlwaysOnTop;
extern int SettingsStartMinimized;
extern int SettingsSingleInstance;
extern int SettingsSpectrumOn;
extern int SettingsSpectrumStyle;
extern QString SettingsServerUrl;
extern QString SettingsHomepageUrl;
extern int SettingsAutoUpdateCheck;
extern QString SettingsLastUpdateCheck;
extern int SettingsUpdateMode;
extern int SettingsUseColours;
extern int SettingsWindowRed;
extern int SettingsWindowGreen;
extern int SettingsWindowBlue;
extern int SettingsTextRed;
extern int SettingsTextGreen;
extern int SettingsTextBlue;
extern int SettingsQuickstart;
extern int SettingsPaneTab;
extern int SettingsTipsDisabled;
extern int SettingsHotkeysDisabled;
extern int SettingsSaveProxyPassword;
extern QString SettingsProxyServer;
extern QString SettingsProxyUser;
extern QString SettingsProxyPassword;
extern QString SettingsEncoderFormat;
extern int SettingsEncoderQuality;
extern QString SettingsRecordingsFolder;
extern QString SettingsSearchEngines;

// The placeholders that mean "proxy not configured".
extern const QString ProxyServerPlaceholder;
extern const QString ProxyUserPlaceholder;
extern const QString ProxyPasswordPlaceholder;

// The program's build text, written on the Build line.
extern const QString BuildText;

int LoadSettings();
int SaveSettings();
