#pragma once
// What the settings code takes from the running program, installed by the shell at
// start-up: the three values SaveSettings collects, and the secret store that keeps
// the proxy password.
#include <QRect>
#include <QString>

namespace desktop {
class ISecretStore;
}

struct SaveSettingsInputs {
    QString currentStationName;  // the playing station's name ("" when none was played)
    QRect windowGeometry;        // the main window's position and size
    QString searchCodes;         // the chosen web-search engines' codes
};

using SaveSettingsInputsSource = SaveSettingsInputs (*)();

// nullptr restores the default, which gives back the settings variables as they are.
void SetSaveSettingsInputsSource(SaveSettingsInputsSource source);

// The store that keeps the proxy password between runs. Without one (nullptr, the
// default) the password lives for the run only.
void SetProxyPasswordStore(desktop::ISecretStore* store);

// The name under which the proxy password is filed in the store.
inline constexpr QStringView ProxyPasswordSecretName = u"proxy-password";
