// The settings variables, defined with their start values from settings_start_values.h.
#include "settings/settings.h"
#include "settings/settings_config.h"
#include "settings/settings_start_values.h"

// Placeholders for the proxy fields, equal to the start values of the proxy rows in the settings
// table.
const QString ProxyServerPlaceholder = ProxyServerPlaceholderText.toString();
const QString ProxyUserPlaceholder = QStringLiteral("user");
const QString ProxyPasswordPlaceholder = QStringLiteral("password");
const QString BuildText = QStringLiteral("230701 (Quellmark)");

// Expands each table row into a global definition that starts with that row's start value.
#define VELMORA_DEFINE_SETTING(type, variable, start, onLoad, line, read) type variable = start;
VELMORA_SETTINGS_START_VALUES(VELMORA_DEFINE_SETTING)
#undef VELMORA_DEFINE_SETTING

void RestoreSettingsStartValues(bool allOfThem)
{
// A KeptOnLoad row is restored only when allOfThem is set, while a ResetOnLoad row is restored on
// every call.
#define VELMORA_RESTORE_SETTING(type, variable, start, onLoad, line, read)                                             \
    if (allOfThem || (onLoad))                                                                                         \
        (variable) = (start);
    VELMORA_SETTINGS_START_VALUES(VELMORA_RESTORE_SETTING)
#undef VELMORA_RESTORE_SETTING
}
