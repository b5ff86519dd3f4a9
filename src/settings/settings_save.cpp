// SaveSettings: collects three values from the running program, then writes
// vlm.ini whole, sixteen lines each ended by CR LF.
#include "platform/gui/requesters.h"
#include "platform/io/atomic_file.h"
#include "settings/proxy_password.h"
#include "settings/settings.h"
#include "settings/settings_fields.h"
#include "settings/settings_file_format.h"
#include "settings/settings_file_text.h"
#include "settings/settings_hooks.h"
#include "settings/settings_logging.h"

#include <QFileInfo>

namespace {

SaveSettingsInputs CurrentVariables()
{
    return {SettingsLastStation, QRect(SettingsWindowX, SettingsWindowY, SettingsWindowWidth, SettingsWindowHeight),
            SettingsSearchEngines};
}

SaveSettingsInputsSource inputsSource = CurrentVariables;

// A line break inside a value would start a line of its own when the file is read
// back (a station name could rewrite the proxy line): it is written as a blank.
QString OneLine(const QString& text)
{
    QString line = text;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

QString FieldText(const SettingsField& field, const QString& proxyPasswordField)
{
    if (field.number)
        return QString::number(*field.number);
    return field.read.kind == FieldKind::ProxyPassword ? proxyPasswordField : *field.text;
}

// The line's fields, each followed by ";", or its whole-line field.
QString ValueOf(SettingsLine line, const QString& proxyPasswordField)
{
    if (line == SettingsLine::Build)
        return BuildText;
    QString value;
    for (const SettingsField& field : SettingsFields) {
        if (field.line != line)
            continue;
        value += OneLine(FieldText(field, proxyPasswordField));
        if (!IsWholeLine(field.read.kind))
            value += u';';
    }
    return value;
}

QString SettingsFileText(const QString& proxyPasswordField)
{
    QString text;
    for (const SettingsLineKey& k : SettingsLineKeys)
        text += k.key.toString() + QString(k.tabs, u'\t') + u'=' + ValueOf(k.line, proxyPasswordField)
            + QStringLiteral("\r\n");
    return text;
}

// What vlm.ini may be replaced: nothing yet, a plain file the user may write, or a
// symbolic link (the link goes, whatever it points at). A write-protected file stays as
// it is, as LoadSettings did not read it either; a folder or pipe is no settings file.
bool MayReplaceSettingsFile(const QString& path)
{
    const QFileInfo existing(path);
    if (existing.isSymLink() || !existing.exists())
        return true;
    const bool replaceable = existing.isFile() && existing.isWritable();
    if (!replaceable)
        qCDebug(lcSettings, "%s not saved: not a writable file", qUtf8Printable(path));
    return replaceable;
}

void TakeRunningValues()
{
    const SaveSettingsInputs inputs = inputsSource();
    if (SettingsSaveLastStation == 1)
        SettingsLastStation = inputs.currentStationName;
    if (SettingsSavePosition == 1) {
        SettingsWindowX = inputs.windowGeometry.x();
        SettingsWindowY = inputs.windowGeometry.y();
        SettingsWindowWidth = inputs.windowGeometry.width();
        SettingsWindowHeight = inputs.windowGeometry.height();
    }
    SettingsSearchEngines = inputs.searchCodes;
}

}  // namespace

void SetSaveSettingsInputsSource(SaveSettingsInputsSource source)
{
    inputsSource = source ? source : CurrentVariables;
}

int SaveSettings()
{
    TakeRunningValues();
    const QString passwordField = SaveProxyPasswordAndField();
    const QString path = SettingsFileName.toString();
    const QByteArray bytes = EncodeSettingsText(SettingsFileText(passwordField));
    // Written beside the old file and renamed over it, so a kill, a full disk or a size
    // limit leaves the old file or the new one whole, and a link at vlm.ini is replaced,
    // never followed.
    if (!MayReplaceSettingsFile(path) || !io::WriteFileAtomically(path, bytes))
        gui::MessageWarning(SettingsWriteFailedText.toString());
    return 0;
}
