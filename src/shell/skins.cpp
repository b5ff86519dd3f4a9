/*
 * Gives the window its look, from the built-in pictures or from a skin archive in the skins
 * folder, and keeps the window and text colours chosen on the options page. At start-up ListSkins
 * fills SkinCombo; ApplySkin reads the chosen look through a PictureSource, built-in or from
 * SharedZipReader, which is open only while reading, and PutPictures hands the pictures to the
 * buttons, slider and list. The shared strips are globals written as soon as they are read. The
 * colours live as separate red, green and blue settings, where a red of -1 stands for no own
 * colour; HandleSkinEvent sends the options page's events to them.
 */
#include "shell/skins.h"

#include "audio/playback.h"
#include "audio/recording.h"
#include "library/shared_zip_reader.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/pick_requesters.h"
#include "platform/gui/system_colours.h"
#include "platform/io/picture.h"
#include "settings/settings.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/main_window.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/pictures.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

#include <QDir>

namespace {

// Always row 0 of SkinCombo; choosing it reads the built-in pictures instead of an archive.
const QString DefaultSkinName = QStringLiteral("Default");
const QString SkinExtension = QStringLiteral(".skn");
// A relative path, so it is found from the current working directory.
const QString SkinFolder = QStringLiteral("skins");
// A skin picture is outside input: no entry beyond this is inflated.
constexpr qint64 SkinEntryCap = 8 * 1024 * 1024;
// A skin follows the built-in layout; a picture more than this many times the built-in
// picture's width or height is no skin's (a few kilobytes of flat PNG can declare
// 4096 x 4096, 64 MB decoded) and is read as a picture that does not load.
constexpr int SkinSideFactor = 4;

// Reads an entry of the archive SharedZipReader has open; an extract that is not ok, or a picture
// that does not decode within the bounds, gives a null image. The bounds come from the built-in
// picture of the same name: a 48 x 16 built-in allows at most 192 x 64.
QImage PictureFromSkin(const QString& entry)
{
    const io::ZipData bytes = SharedZipReader.Extract(entry, SkinEntryCap);
    if (!bytes.ok())
        return QImage();
    const QSize builtIn = LoadBuiltInImage(entry).size();
    io::PictureOptions options;
    options.maxWidth = SkinSideFactor * builtIn.width();
    options.maxHeight = SkinSideFactor * builtIn.height();
    const std::optional<io::Picture> picture = io::DecodePicture(bytes.data, options);
    return picture ? io::ToQImage(*picture) : QImage();
}

struct SkinPictures {
    draw::Strip backForward, newBackUpdate, playingOptionsAbout;
    QImage login, download, save, knob, track;
};

// Reads the table's entries: every shared strip and every other picture.
SkinPictures ReadSkin(const PictureSource& source)
{
    auto strip = [&](const char* name) { return draw::Strip(source(QString::fromLatin1(name))); };
    // The shared strips go straight into their globals here; the rest are only returned for
    // PutPictures.
    ReadSharedStrips(source);
    SkinPictures p;
    p.backForward = strip("vlm_back_forw.png");
    p.newBackUpdate = strip("vlm_c_b_u.png");
    p.playingOptionsAbout = strip("vlm_s_o_a.png");
    p.login = source("vlm_login.png");
    p.download = source("vlm_dl_update.png");
    p.save = source("vlm_save.png");
    p.knob = source("vlm_volumeslider.png");
    p.track = source("vlm_volumeslider_bg.png");
    return p;
}

// Cells follow state as well as look: mute is cell 1 when muted, record 3 while recording else 2,
// the pane toggle 0 when SettingsPaneTab is 1, list mode 0 when SettingsListMode is 0. The eight
// back and cancel buttons share cell 1 of one strip.
void PutPictures(const SkinPictures& p)
{
    PreviousButton->SetStripCell(p.backForward, 0);
    NextButton->SetStripCell(p.backForward, 1);
    MuteButton->SetStripCell(MuteStopStrip, PlaybackMuted == 1 ? 1 : 0);
    StopButton->SetStripCell(MuteStopStrip, 2);
    RecordButton->SetStripCell(RecordIconStrip, RecordingActive == 1 ? 3 : 2);
    PaneToggleButton->SetStripCell(RecordIconStrip, SettingsPaneTab == 1 ? 0 : 1);
    ProxyLoginButton->SetPicture(p.login);
    NewVersionButton->SetPicture(p.download);
    NewStationButton->SetStripCell(p.newBackUpdate, 0);
    for (gui::ImageButton* back : {OptionsBackButton, ProxyBackButton, AboutBackButton, PlayerBackButton,
                                   ConnectCancelButton, CreditsBackButton, EditorCancelButton, UpdateBackButton})
        back->SetStripCell(p.newBackUpdate, 1);
    DatabaseUpdateButton->SetStripCell(p.newBackUpdate, 2);
    NowPlayingButton->SetStripCell(p.playingOptionsAbout, 0);
    OptionsButton->SetStripCell(p.playingOptionsAbout, 1);
    AboutButton->SetStripCell(p.playingOptionsAbout, 2);
    ListModeButton->SetStripCell(ListModeStrip, SettingsListMode == 0 ? 0 : 1);
    EditorSaveButton->SetPicture(p.save);
    // The list is given the StationRowIconStrip just read by ReadSharedStrips.
    StationListBox->SetIconStrip(StationRowIconStrip);
    VolumeKnob->SetPicture(p.knob, gui::PictureMode::Tiled);
    VolumeTrack->SetPicture(p.track, gui::PictureMode::Tiled);
}

// Each component's low byte, that is taken modulo 256 (-1 is 255): how the window, the
// labels and the colour dialogs take the settings' colours.
QColor LowByteColour(int red, int green, int blue)
{
    // Example: (300, -1, 256) gives (44, 255, 0).
    return QColor(red & 255, green & 255, blue & 255);
}

void StoreWindowColour(const QColor& c)
{
    SettingsWindowRed = c.red();
    SettingsWindowGreen = c.green();
    SettingsWindowBlue = c.blue();
}

void StoreTextColour(const QColor& c)
{
    SettingsTextRed = c.red();
    SettingsTextGreen = c.green();
    SettingsTextBlue = c.blue();
}

// Turning colours off resets the window to the system colour, stores that colour in the settings,
// and sets the text colour to -1 so the system text colour is used. Turning them on applies each
// stored colour whose red is not -1; only the red is checked.
void ColoursToggled()
{
    SettingsUseColours = ColoursCheckBox->IsChecked() ? 1 : 0;
    if (SettingsUseColours == 0) {
        const QColor system = gui::SystemWindowColour();
        MainWindow->SetBackground(system);
        WindowColourSwatch->SetBackgroundColour(system);
        StoreWindowColour(system);
        SettingsTextRed = SettingsTextGreen = SettingsTextBlue = -1;
        ApplyTextColour(-1, -1, -1);
        return;
    }
    if (SettingsWindowRed != -1)
        MainWindow->SetBackground(SettingsWindowColour());
    if (SettingsTextRed != -1)
        ApplyTextColour(SettingsTextRed, SettingsTextGreen, SettingsTextBlue);
}

// The dialog opens on the stored colour; a cancel changes nothing. A chosen colour is stored and
// shown in the swatch even while colours are off, and reaches the window only when they are on.
void PickWindowColour()
{
    const gui::ColourChoice choice
        = gui::ChooseColour(LowByteColour(SettingsWindowRed, SettingsWindowGreen, SettingsWindowBlue));
    if (!choice.chosen)
        return;
    StoreWindowColour(choice.colour);
    WindowColourSwatch->SetBackgroundColour(choice.colour);
    if (SettingsUseColours == 1)
        MainWindow->SetBackground(choice.colour);
}

// As for the window colour, but for the labels' text.
void PickTextColour()
{
    const gui::ColourChoice choice
        = gui::ChooseColour(LowByteColour(SettingsTextRed, SettingsTextGreen, SettingsTextBlue));
    if (!choice.chosen)
        return;
    StoreTextColour(choice.colour);
    TextColourSwatch->SetBackgroundColour(choice.colour);
    if (SettingsUseColours == 1)
        ApplyTextColour(SettingsTextRed, SettingsTextGreen, SettingsTextBlue);
}

}  // namespace

void ReadSharedStrips(const PictureSource& source)
{
    auto strip = [&](const char* name) { return draw::Strip(source(QString::fromLatin1(name))); };
    MuteStopStrip = strip("vlm_mute_stop.png");
    RecordIconStrip = strip("vlm_hist_rec.png");
    ListModeStrip = strip("vlm_fav_list.png");
    ConnectDotsStrip = strip("vlm_load_all.png");
    StationRowIconStrip = strip("vlm_favstation_listbox.png");
    MeterLeftStrip = strip("vlm_spec_left.png");
    MeterRightStrip = strip("vlm_spec_right.png");
}

QColor SettingsWindowColour()
{
    return LowByteColour(SettingsWindowRed, SettingsWindowGreen, SettingsWindowBlue);
}

// A red of -1 picks the system text colour and ignores green and blue. TextColourSwatch is used
// unchecked and must exist; a null entry in the list is passed over.
void ApplyTextColour(int red, int green, int blue)
{
    const QColor colour = red == -1 ? gui::SystemTextColour() : LowByteColour(red, green, blue);
    TextColourSwatch->SetBackgroundColour(colour);
    gui::Gadget* const coloured[] = {WaitLabel,
                                     TitleLabel,
                                     StatusLabel,
                                     AboutFreewareLabel,
                                     AboutRiskLabel,
                                     LanguageLabel,
                                     BufferSizeLabel,
                                     SkinLabel,
                                     RecordingsLabel,
                                     RecordingsFolderLabel,
                                     EncoderFormatLabel,
                                     EncoderQualityLabel,
                                     SavePositionLabel,
                                     SaveLastStationLabel,
                                     StartMinimizedLabel,
                                     SingleInstanceLabel,
                                     SpectrumLabel,
                                     QuickstartLabel,
                                     AlwaysOnTopLabel,
                                     TipsDisabledLabel,
                                     HotkeysDisabledLabel,
                                     ProxyOptionLabel,
                                     ProxyHintLabel,
                                     AutoUpdateLabel,
                                     SearchLabel,
                                     UpdateStatusLabel,
                                     UpdateDetailLabel,
                                     EditorLogoSelectIcon,
                                     EditorUrlAddIcon,
                                     EditorUrlRemoveIcon};
    for (gui::Gadget* g : coloured)
        if (g)
            g->SetTextColour(colour);
}

// Row 0 is always Default and stays selected unless a listed file matches SettingsSkin, which
// holds the full file name, such as "Dark.skn".
void ListSkins()
{
    SkinCombo->AddRow(DefaultSkinName);
    SkinCombo->Select(0);
    // In name order without regard to case, as the desktop's own folder view lists them.
    const QDir folder(SkinFolder);
    if (!folder.exists())
        return;
    const QStringList names
        = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // The row is the name before the first ".skn": "Dark.skn" gives "Dark", "x.skn.old" gives
        // "x", and ".skn" or a name without it is skipped. Folders are listed too and follow the
        // same rule.
        const qsizetype at = name.indexOf(SkinExtension);
        if (at < 1)
            continue;
        SkinCombo->AddRow(name.left(at));
        if (name == SettingsSkin)
            SkinCombo->Select(SkinCombo->RowCount() - 1);
    }
}

// Reads the look named by the combo's text; the archive is closed as soon as its pictures are
// read, since PictureFromSkin needs it open only then.
void ApplySkin()
{
    const QString name = SkinCombo->Text();
    SkinPictures pictures;
    if (name == DefaultSkinName) {
        pictures = ReadSkin([](const QString& entry) { return LoadBuiltInImage(entry); });
    } else if (SharedZipReader.Open(SkinFolder + "/" + name + SkinExtension) == io::ZipStatus::Ok) {
        pictures = ReadSkin(PictureFromSkin);
        SharedZipReader.Close();
    }
    // An archive that does not open reads nothing: the shared strips stay, the rest is empty.
    PutPictures(pictures);
    OptionsPage->Redraw();
    // Stored as a file name even for the built-in look: "Default" becomes "Default.skn".
    SettingsSkin = name + SkinExtension;
}

// The combo applies on any of its events and then hands focus to OptionsScrollPanel; the check box
// reacts only to its action, the swatches only to a mouse press.
void HandleSkinEvent(const gui::Event& e)
{
    using K = gui::EventKind;
    if (e.source == SkinCombo) {
        ApplySkin();
        OptionsScrollPanel->SetFocus();
    } else if (e.source == ColoursCheckBox && e.kind == K::GadgetAction) {
        ColoursToggled();
    } else if (e.kind == K::MouseDown && e.source == WindowColourSwatch) {
        PickWindowColour();
    } else if (e.kind == K::MouseDown && e.source == TextColourSwatch) {
        PickTextColour();
    }
}
