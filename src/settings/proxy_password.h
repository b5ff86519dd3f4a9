#pragma once
// Where the proxy password lives. vlm.ini never holds it: its field holds the
// placeholder "password" or nothing. While the save flag is 1 the password is kept in
// the installed secret store; without a store that answers it lasts for the run only.
// A plain password found in an old file is still used, and leaves the file at the
// next save.
#include <QString>
#include <QStringView>

// LoadSettings, before reading: forget what the last load learnt from the store.
void BeginProxyPasswordLoad();

// LoadSettings, on the Proxy line: the password for the file's field and save flag.
QString ProxyPasswordFromFile(QStringView field, int saveFlag);

// SaveSettings: brings the store up to date with the settings and gives the text of
// the file's password field.
QString SaveProxyPasswordAndField();
