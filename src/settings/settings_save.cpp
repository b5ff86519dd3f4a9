// SaveSettings: collects three values from the running program, then writes
// vlm.ini whole, sixteen lines each ended by CR LF.
#include "platform/gui/requesters.h"
#include "platform/io/atomic_file.h"
#include "settings/proxy_password.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "settings/settings_file_text.h"
#include "settings/settings_hooks.h"
#include "settings/settings_logging.h"

#include <QFileInfo>
#include <initializer_list>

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

// Every field followed by ";".
QString Fields(std::initializer_list<QString> fields)
{
    QString value;
    for (const QString& field : fields)
        value += OneLine(field) + u';';
    return value;
}

QString N(int number)
{
    return QString::number(number);
}

QString ValueOf(SettingsLine line, const QString& proxyPasswordField)
{
    switch (line) {
    case SettingsLine::Build:
        return BuildText;
    case SettingsLine::ListLangSkin:
        return Fields({N(SettingsListMode), N(SettingsLanguage), SettingsSkin});
    case SettingsLine::BufferVolumeStatus:
        return Fields({N(SettingsBufferSize), N(SettingsVolume), N(SettingsBufferStatus)});
    case SettingsLine::Station:
        return Fields({N(SettingsSaveLastStation), SettingsLastStation});
    case SettingsLine::Position:
        return Fields({N(SettingsSavePosition), N(SettingsWindowX), N(SettingsWindowY), N(SettingsWindowWidth),
                       N(SettingsWindowHeight), N(SettingsAlwaysOnTop)});
    case SettingsLine::MinimisedInstance:
        return Fields({N(SettingsStartMinimized), N(SettingsSingleInstance)});
    case SettingsLine::Spectrum:
        return Fields({N(SettingsSpectrumOn), N(SettingsSpectrumStyle)});
    case SettingsLine::Server:
        return OneLine(SettingsServerUrl);
    case SettingsLine::Homepage:
        return OneLine(SettingsHomepageUrl);
    case SettingsLine::AutoLastUpdateMode:
        return Fields({N(SettingsAutoUpdateCheck), SettingsLastUpdateCheck, N(SettingsUpdateMode)});
    case SettingsLine::Colours:
        return Fields({N(SettingsUseColours), N(SettingsWindowRed), N(SettingsWindowGreen), N(SettingsWindowBlue),
                       N(SettingsTextRed), N(SettingsTextGreen), N(SettingsTextBlue)});
    case SettingsLine::IndexTab:
        return Fields({N(SettingsQuickstart), N(SettingsPaneTab)});
    case SettingsLine::TipsHotkeys:
        return Fields({N(SettingsTipsDisabled), N(SettingsHotkeysDisabled)});
    case SettingsLine::Proxy:
        return Fields({N(SettingsSaveProxyPassword), SettingsProxyServer, SettingsProxyUser, proxyPasswordField});
    case SettingsLine::Encoder:
        return Fields({SettingsEncoderFormat, N(SettingsEncoderQuality), SettingsRecordingsFolder});
    case SettingsLine::Search:
        return OneLine(SettingsSearchEngines);
    }
    return {};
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
