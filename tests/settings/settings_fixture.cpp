#include "settings_fixture.h"

namespace settingstest {

QStringList DescribeSettings()
{
    QStringList d;
    auto add = [&d](const char* name, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
            d << QString::fromLatin1(name) + QStringLiteral("=\"") + value + u'"';
        else
            d << QString::fromLatin1(name) + u'=' + QString::number(value);
    };
#define ADD(v) add(#v, v)
    ADD(SettingsListMode); ADD(SettingsLanguage); ADD(SettingsSkin);
    ADD(SettingsBufferSize); ADD(SettingsVolume); ADD(SettingsBufferStatus);
    ADD(SettingsSaveLastStation); ADD(SettingsLastStation);
    ADD(SettingsSavePosition); ADD(SettingsWindowX); ADD(SettingsWindowY);
    ADD(SettingsWindowWidth); ADD(SettingsWindowHeight); ADD(SettingsAlwaysOnTop);
    ADD(SettingsStartMinimized); ADD(SettingsSingleInstance);
    ADD(SettingsSpectrumOn); ADD(SettingsSpectrumStyle);
    ADD(SettingsServerUrl); ADD(SettingsHomepageUrl);
    ADD(SettingsAutoUpdateCheck); ADD(SettingsLastUpdateCheck); ADD(SettingsUpdateMode);
    ADD(SettingsUseColours); ADD(SettingsWindowRed); ADD(SettingsWindowGreen); ADD(SettingsWindowBlue);
    ADD(SettingsTextRed); ADD(SettingsTextGreen); ADD(SettingsTextBlue);
    ADD(SettingsQuickstart); ADD(SettingsPaneTab);
    ADD(SettingsTipsDisabled); ADD(SettingsHotkeysDisabled);
    ADD(SettingsSaveProxyPassword); ADD(SettingsProxyServer); ADD(SettingsProxyUser); ADD(SettingsProxyPassword);
    ADD(SettingsEncoderFormat); ADD(SettingsEncoderQuality); ADD(SettingsRecordingsFolder);
    ADD(SettingsSearchEngines);
#undef ADD
    return d;
}

void RestoreStartValues()
{
    SettingsListMode = 0;
    SettingsLanguage = 6;
    SettingsSkin.clear();
    SettingsBufferSize = 0;
    SettingsVolume = 75;
    SettingsBufferStatus = 0;
    SettingsSaveLastStation = 0;
    SettingsLastStation.clear();
    SettingsSavePosition = 0;
    SettingsWindowX = 0;
    SettingsWindowY = 0;
    SettingsWindowWidth = 278;
    SettingsWindowHeight = 154;
    SettingsAlwaysOnTop = 0;
    SettingsStartMinimized = 0;
    SettingsSingleInstance = 1;
    SettingsSpectrumOn = 1;
    SettingsSpectrumStyle = 0;
    SettingsServerUrl = QStringLiteral("http://stations.velmora.example/");
    SettingsHomepageUrl = QStringLiteral("https://www.velmora.example/");
    SettingsAutoUpdateCheck = 1;
    SettingsLastUpdateCheck.clear();
    SettingsUpdateMode = 0;
    SettingsUseColours = 0;
    SettingsWindowRed = 240;
    SettingsWindowGreen = 240;
    SettingsWindowBlue = 240;
    SettingsTextRed = -1;
    SettingsTextGreen = -1;
    SettingsTextBlue = -1;
    SettingsQuickstart = 1;
    SettingsPaneTab = 0;
    SettingsTipsDisabled = 0;
    SettingsHotkeysDisabled = 0;
    SettingsSaveProxyPassword = 0;
    SettingsProxyServer = ProxyServerPlaceholder;
    SettingsProxyUser = ProxyUserPlaceholder;
    SettingsProxyPassword = ProxyPasswordPlaceholder;
    SettingsEncoderFormat = QStringLiteral("ogg");
    SettingsEncoderQuality = 10;
    SettingsRecordingsFolder = QStringLiteral("recordings/");
    SettingsSearchEngines = QStringLiteral("Dis;Goo;Sta;You;");
}

QByteArray IniLines(std::initializer_list<const char*> lines)
{
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

} // namespace settingstest
