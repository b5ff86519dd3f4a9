#pragma once
// Putting the loaded UI texts on every gadget, tooltip and menu item of the window.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// Sets the texts of the current language; the language number itself is not used.
void ApplyLanguage(int language);

// The texts that follow run-time state owned by later subsystems (the proxy login
// button, the player's state-dependent tooltips, the station rows' genre tips, the
// status line's genre) are put on by a step that the shell installs; ApplyLanguage
// runs it last, after every fixed text.
void SetLanguageStateStep(std::function<void()> step);

// The tooltip of ListModeButton in list mode `mode` (0: all stations), which names the
// mode it switches to.
QString ListModeButtonTip(int mode);

// The rows of UpdateModeCombo: "Default", the same in every language, then the user's.
QStringList UpdateModeRowTexts();

// The 29 filter rows of the station list: B1, B3 to B6, then the genres B7 to B30.
QStringList GenreFilterRowTexts();
// The editor's 25 genre rows, each with its tooltip (the genre number a station file
// stores): B2 with "0", then B7 to B30 with "1" to "24".
std::vector<std::pair<QString, QString>> EditorGenreRows();
