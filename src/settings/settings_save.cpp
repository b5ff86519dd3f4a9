// SaveSettings: collects three values from the running program, then writes
// vlm.ini whole, sixteen lines each ended by CR LF.
#include "platform/gui/requesters.h"
#include "settings/proxy_password.h"
#include "settings/settings.h"
#include "settings/settings_file_format.h"
#include "settings/settings_file_text.h"
#include "settings/settings_hooks.h"

#include <QFile>
#include <QFileInfo>
#include <initializer_list>

namespace {

SaveSettingsInputs CurrentVariables()
{
    return { SettingsLastStation,
             QRect(SettingsWindowX, SettingsWindowY, SettingsWindowWidth, SettingsWindowHeight),
             SettingsSearchEngines };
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
        return Fields({ N(SettingsListMode), N(SettingsLanguage), SettingsSkin });
    case SettingsLine::BufferVolumeStatus:
        return Fields({ N(SettingsBufferSize), N(SettingsVolume), N(SettingsBufferStatus) });
    case SettingsLine::Station:
        return Fields({ N(SettingsSaveLastStation), SettingsLastStation });
    case SettingsLine::Position:
        return Fields({ N(SettingsSavePosition), N(SettingsWindowX), N(SettingsWindowY), N(SettingsWindowWidth),
                        N(SettingsWindowHeight), N(SettingsAlwaysOnTop) });
    case SettingsLine::MinimisedInstance:
        return Fields({ N(SettingsStartMinimized), N(SettingsSingleInstance) });
    case SettingsLine::Spectrum:
        return Fields({ N(SettingsSpectrumOn), N(SettingsSpectrumStyle) });
    case SettingsLine::Server:
        return OneLine(SettingsServerUrl);
    case SettingsLine::Homepage:
        return OneLine(SettingsHomepageUrl);
    case SettingsLine::AutoLastUpdateMode:
        return Fields({ N(SettingsAutoUpdateCheck), SettingsLastUpdateCheck, N(SettingsUpdateMode) });
    case SettingsLine::Colours:
        return Fields({ N(SettingsUseColours), N(SettingsWindowRed), N(SettingsWindowGreen), N(SettingsWindowBlue),
                        N(SettingsTextRed), N(SettingsTextGreen), N(SettingsTextBlue) });
    case SettingsLine::IndexTab:
        return Fields({ N(SettingsQuickstart), N(SettingsPaneTab) });
    case SettingsLine::TipsHotkeys:
        return Fields({ N(SettingsTipsDisabled), N(SettingsHotkeysDisabled) });
    case SettingsLine::Proxy:
        return Fields({ N(SettingsSaveProxyPassword), SettingsProxyServer, SettingsProxyUser, proxyPasswordField });
    case SettingsLine::Encoder:
        return Fields({ SettingsEncoderFormat, N(SettingsEncoderQuality), SettingsRecordingsFolder });
    case SettingsLine::Search:
        return OneLine(SettingsSearchEngines);
    }
    return {};
}

QString SettingsFileText(const QString& proxyPasswordField)
{
    QString text;
    for (const SettingsLineKey& k : SettingsLineKeys)
        text += k.key.toString() + QString(k.tabs, u'\t') + u'=' + ValueOf(k.line, proxyPasswordField) + QStringLiteral("\r\n");
    return text;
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

} // namespace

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
    // Only a plain file (or a new one) is written: opening a pipe would wait for a reader.
    const QFileInfo existing(path);
    QFile file(path);
    const bool written = (!existing.exists() || existing.isFile())
        && file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError)
        gui::MessageWarning(SettingsWriteFailedText.toString());
    return 0;
}
