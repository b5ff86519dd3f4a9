/*
 * Test helpers that list every settings variable as text, put every variable back to its
 * program-start value and build CR LF ini text.
 */
#include "settings_fixture.h"

#include "settings/settings_start_values.h"

namespace settingstest {

QStringList DescribeSettings()
{
    QStringList d;
    auto add = [&d](const char* name, const auto& value) {
        // A QString value is written between quotes so that blanks at its ends show in a failed
        // comparison; every other type goes through QString::number.
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
            d << QString::fromLatin1(name) + QStringLiteral("=\"") + value + u'"';
        else
            d << QString::fromLatin1(name) + u'=' + QString::number(value);
    };
// Each entry of the start-values table passes only its variable to add, and the macro argument's
// spelling becomes the name.
#define VELMORA_DESCRIBE_SETTING(type, variable, start, onLoad, line, read) add(#variable, variable);
    VELMORA_SETTINGS_START_VALUES(VELMORA_DESCRIBE_SETTING)
#undef VELMORA_DESCRIBE_SETTING
    return d;
}

void RestoreStartValues()
{
    RestoreSettingsStartValues(true);
}

QByteArray IniLines(std::initializer_list<const char*> lines)
{
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

}  // namespace settingstest
