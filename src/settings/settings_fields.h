#pragma once
// The fields of vlm.ini in file order, made from the rows of settings_start_values.h:
// LoadSettings reads a line's fields and SaveSettings writes them from this one table.
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "settings/settings_start_values.h"

#include <array>

struct SettingsField {
    SettingsLine line;
    FieldRead read;
    int* number;    // a number field's variable, or null
    QString* text;  // a text field's variable, or null
};

// A number is read into an int, everything else into a QString: a row that mixes them
// does not compile.
consteval SettingsField FieldOf(SettingsLine line, FieldRead read, int& variable)
{
    if (read.kind != FieldKind::Number)
        throw "a number variable needs a number field";
    return {line, read, &variable, nullptr};
}

consteval SettingsField FieldOf(SettingsLine line, FieldRead read, QString& variable)
{
    if (read.kind == FieldKind::Number)
        throw "a text variable needs a text field";
    return {line, read, nullptr, &variable};
}

// Made inside fieldread, where the rows' ways of reading are named.
namespace fieldread {
#define VELMORA_SETTINGS_FIELD(type, variable, start, onLoad, line, read) FieldOf(SettingsLine::line, read, variable),
inline constexpr std::array SettingsFields{VELMORA_SETTINGS_START_VALUES(VELMORA_SETTINGS_FIELD)};
#undef VELMORA_SETTINGS_FIELD
}  // namespace fieldread
using fieldread::SettingsFields;

// Every line but Build holds fields, and a whole-line field is the only one on its line.
consteval bool EveryLineIsWellFormed()
{
    for (const SettingsLineKey& key : SettingsLineKeys) {
        int fields = 0;
        bool whole = false;
        for (const SettingsField& field : SettingsFields) {
            if (field.line == key.line) {
                ++fields;
                whole = whole || IsWholeLine(field.read.kind);
            }
        }
        if ((key.line == SettingsLine::Build) != (fields == 0) || (whole && fields != 1))
            return false;
    }
    return true;
}
static_assert(EveryLineIsWellFormed());
