#pragma once
// The station editor and playlist import: the editor's state, opening a file into it,
// its URL and logo lists, and saving a station file from it.
#include <QByteArray>
#include <QString>
namespace gui {
struct Event;
}

extern QString EditorName;
extern QString EditorHomepage;
extern QString EditorFileName;
extern QString EditorLogoFile;
extern int EditorCustomStation;
// The entry count last read from a .pls file, kept from one import to the next.
extern int EditorPlsEntryCount;
// The logo of the station file being edited when it could not be put in creator/ (a
// full disk): saving with no logo row chosen keeps it. Empty otherwise.
extern QByteArray EditorUnshownLogo;

inline const QString EditorPlaceholderFile = QStringLiteral("!!!_vlm_station.vlm");
inline const QString EditorHomepageStart = QStringLiteral("http://www.");
inline const QString CreatorFolder = QStringLiteral("creator/");
inline const QString EditorStationLogo = QStringLiteral("vlm_station_ico.png");

// The save button's tooltip: T14 + " (" + EditorFileName + ")".
void ShowEditorSaveTip();
inline constexpr int EditorSaveTip = 14;

// Resets the editor, fills it from the file ("" for a new station) and shows page 6;
// a file without any usable URL leaves the page closed.
void OpenEditorFile(const QString& path);
// The generic importer: every "http://" URL of the file as the URL list; 0 when at least
// one was found, 1 when none.
int ImportPlaylistUrls(const QString& path);

// The URL list: row 0 is the count row, rows 1..n the URLs.
void SetEditorUrls(const QStringList& urls);
QStringList EditorUrls();
void AddEditorUrl();
void RemoveEditorUrl();

void ChooseEditorLogo();
void ListEditorLogos();
// creator/<file> in the preview, fitted; the built-in "no logo" picture for "".
void ShowEditorLogo(const QString& file);
// A row of the logo combo chosen: its picture resized to 253 x 82 from the corner.
void ShowChosenLogoRow(int row);
// Selects the first logo row with this text.
void SelectEditorLogoRow(const QString& text);

QString StripTrailingSlash(const QString& text);
// The text without its control characters (C0, DEL, C1), a TAB turned into a blank: what
// a field of the editor shows and saves never holds one.
QString WithoutControlCharacters(QStringView text);
// The station file name the editor saves under: trimmed, lower-cased, blanks as "_",
// without "/", "\", "|" or control characters, ending in ".vlm", at most 255 bytes: always
// a name the library lists; the placeholder when nothing is left.
QString SafeStationFileName(const QString& typed);
// What the file-name field shows while typing: lower-cased, each blank as "_".
QString TypedStationFileName(const QString& typed);
// station_id.txt's bytes: Latin-1, or UTF-8 with a byte-order mark when a character
// lies beyond U+00FF.
QByteArray EncodeStationId(const QString& text);
void SaveEditorStation(int custom);

// EditorScrollPanel, NewStationButton, EditorLogoCombo, EditorSaveButton, EditorCancelButton,
// EditorFileNameField, the editor's clear, URL and logo icons.
void HandleStationEditorEvent(const gui::Event& event);
