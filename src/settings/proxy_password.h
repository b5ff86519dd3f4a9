#pragma once
// Where the proxy password lives. vlm.ini never holds it: its field holds the
// placeholder "password" or nothing. While the save flag is 1 the password is kept in
// the installed secret store; without a store that answers it lasts for the run only.
// A plain password found in an old file is still used, and leaves the file at the
// next save. The user is told when a password that should be kept cannot be.
#include <QString>
#include <QStringView>

// Fixed English text: the language files hold no text for it.
inline constexpr QStringView ProxyPasswordRunOnlyText
    = u"No secret service answers: the proxy password is kept for this run only.";

// LoadSettings, before reading: forget what the last load learnt from the store.
void BeginProxyPasswordLoad();

// LoadSettings, on the Proxy line: the password for the file's field and save flag.
QString ProxyPasswordFromFile(QStringView field, int saveFlag);

// SaveSettings: brings the store up to date with the settings and gives the text of
// the file's password field. A password the store could not take is reported in a
// warning box, unless the user was told so already in this run.
QString SaveProxyPasswordAndField();

// The "Save Password" box was ticked: when no store answers, a warning box says that
// the password is kept for this run only.
void TellWhenTheProxyPasswordCannotBeKept();
