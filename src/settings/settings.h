#pragma once
// Every user setting of vlm.ini, one variable each. LoadSettings fills them once at
// start-up; the options and other subsystems change them in memory; SaveSettings
// writes them back once at exit. What SaveSettings takes from the running program,
// and the store of the proxy password, are installed through settings_hooks.h.
#include "settings/settings_start_values.h"

#include <QString>

// One variable per row of settings_start_values.h: SettingsListMode, SettingsLanguage,
// SettingsSkin and so on, in the order of the file.
#define VELMORA_DECLARE_SETTING(type, variable, start, onLoad, line, read) extern type variable;
VELMORA_SETTINGS_START_VALUES(VELMORA_DECLARE_SETTING)
#undef VELMORA_DECLARE_SETTING

// The placeholders that mean "proxy not configured".
extern const QString ProxyServerPlaceholder;
extern const QString ProxyUserPlaceholder;
extern const QString ProxyPasswordPlaceholder;

// The program's build text, written on the Build line.
extern const QString BuildText;

int LoadSettings();
int SaveSettings();
