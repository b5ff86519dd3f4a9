/*
 * Runs the program from start-up to the event loop, and its exit. ProgramEntry starts the GUI
 * once, keeps the first argument as CommandLineFile and calls MainProgram. MainProgram installs
 * hooks, timers and the settings sources, loads the settings, checks the drawing driver and the
 * single-instance lock, and then starts the index read and the audio system on background workers.
 * Next it builds the still hidden window, finishes the sound system and fills the station list. A
 * command line naming a .vlm, .pls or m3u file opens that file in the editor; otherwise
 * NormalStart restores the last station, may ask for the proxy login, may hide into the tray and
 * starts playback. ExitApplication saves settings, keeps or deletes vlm.dat by the quick-start
 * setting, releases sound and ends the process.
 */
#include "shell/program.h"

#include "audio/audio_system.h"
#include "audio/playback.h"
#include "audio/proxy_login.h"
#include "audio/recording.h"
#include "library/station_editor.h"
#include "library/station_index.h"
#include "library/station_list.h"
#include "platform/desktop/instance_lock.h"
#include "platform/desktop/libsecret_store.h"
#include "platform/draw/driver.h"
#include "platform/gui/application.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/requesters.h"
#include "platform/gui/system_colours.h"
#include "platform/gui/timers.h"
#include "platform/io/picture.h"
#include "settings/apply_language.h"
#include "settings/embedded_files.h"
#include "settings/language_texts.h"
#include "settings/random_numbers.h"
#include "settings/settings.h"
#include "settings/settings_hooks.h"
#include "shell/event_loop.h"
#include "shell/first_run.h"
#include "shell/hotkeys.h"
#include "shell/page_switch.h"
#include "shell/shell_logging.h"
#include "shell/shell_requests_install.h"
#include "shell/skins.h"
#include "shell/tray_record.h"
#include "shell/web_search.h"
#include "shell/window_build.h"
#include "ui/main_window.h"
#include "visualiser/visualiser.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

// The first command-line argument, empty when there is none.
QString CommandLineFile;

namespace {

const QString ApplicationTitleText = QStringLiteral(" Velmora");
const QString ProductName = QStringLiteral("Velmora");

// A fatal start-up error: the message, then the end, saving nothing.
[[noreturn]] void FatalStartupError(const QString& text)
{
    gui::MessageWarning(text);
    FinishStationIndexRead();
    std::exit(1);
}

void InitialiseParts()
{
    // A message box must not starve the sound layer (its bus fills memory while it waits).
    gui::SetRequesterWaitHook(UpdateSoundSystems);
    InitInstanceUnit();
    RegisterEmbeddedFiles();
}

// Read when the settings are saved; before the window exists, the geometry is left at its default.
SaveSettingsInputs CollectSaveSettingsInputs()
{
    SaveSettingsInputs inputs;
    inputs.currentStationName = CurrentStationName;
    if (MainWindow)
        inputs.windowGeometry = MainWindow->ClientGeometry();
    inputs.searchCodes = CollectSearchCodes();
    return inputs;
}

void InstallSettingsSources()
{
    // Static, because its address is handed on and must stay valid after this call.
    static desktop::LibsecretStore secretStore;
    SetProxyPasswordStore(&secretStore);
    SetSaveSettingsInputsSource(CollectSaveSettingsInputs);
}

void TakeSystemWindowColour()
{
    const QColor c = gui::SystemWindowColour();
    SettingsWindowRed = c.red();
    SettingsWindowGreen = c.green();
    SettingsWindowBlue = c.blue();
}

// A failure ends start-up with the error text appended. The proxy is used only when
// CheckProxySettings returns 1, as user:password@server, and ProxyApplied = 1 then keeps
// ProxyPromptDue false.
void CreateTheSoundSystem()
{
    QString errorText;
    if (CreateAudioSystem(errorText) != 0)
        FatalStartupError(Txt(ErrorTexts, 0) + "\r\r(" + errorText + ")");
    if (CheckProxySettings(SettingsProxyUser, SettingsProxyPassword, SettingsProxyServer) == 1) {
        SetAudioSystemProxy(SettingsProxyUser + ":" + SettingsProxyPassword + "@" + SettingsProxyServer);
        ProxyApplied = 1;
    }
    ApplyStreamBufferSize(SettingsBufferSize);
}

// The hotkey window procedure is installed before any hotkey is registered, and the content is
// built before a saved geometry is applied; a saved height below 154, such as 120, is raised to
// 154.
void BuildTheWindow()
{
    CreateMainWindow();
    if (SettingsAlwaysOnTop == 1)
        SetAlwaysOnTop(1);
    InstallHotkeyWindowProc();
    if (SettingsHotkeysDisabled == 0)
        RegisterHotkeys();
    if (SettingsUseColours == 1)
        MainWindow->SetBackground(SettingsWindowColour());
    BuildWindowContent();
    if (SettingsSavePosition == 1) {
        if (SettingsWindowHeight < MainWindowHeight)
            SettingsWindowHeight = MainWindowHeight;
        MainWindow->SetClientGeometry(
            QRect(SettingsWindowX, SettingsWindowY, SettingsWindowWidth, SettingsWindowHeight));
    }
    // The player's controls start hidden.
    ShowPlayerButtons(1);
    ApplyTextColour(SettingsTextRed, SettingsTextGreen, SettingsTextBlue);
    ApplyLanguage(SettingsLanguage);
    ListSkins();
    RedrawPlayerPage();
    gui::ProcessPendingSystemMessages();
    ApplySkin();
}

void FillTheLibrary()
{
    LoadStationIndex();
    SetStatusText(QString());
    // The window is grown to its taller shape only when no position is saved, so a saved geometry
    // is kept.
    if (SettingsSavePosition == 0)
        ExpandMainWindow();
    MainWindow->Redraw();
    FillStationList(SettingsListMode, 0);
}

bool CommandLineNamesEditorFile()
{
    // Case-sensitive, and the last has no dot, as it always was.
    return CommandLineFile.contains(".vlm") || CommandLineFile.contains(".pls") || CommandLineFile.contains("m3u");
}

// The file path is printed to standard output before the list page is shown and the file is opened
// in the editor.
void EditorStart()
{
    std::printf("%s\n", CommandLineFile.toLocal8Bit().constData());
    std::fflush(stdout);
    ShowStationListPage();
    MainWindow->Show(true);
    MainWindow->Redraw();
    OpenEditorFile(CommandLineFile);
}

void HideIntoTrayAtStart(const QString& tip)
{
    MainWindow->Show(false);
    AddTrayIcon(TrayOwnerPanel, tip);
}

// Due when no proxy was applied, the user and server are not placeholders, and the password is
// empty or the placeholder.
bool ProxyPromptDue()
{
    return ProxyApplied == 0 && SettingsProxyUser != ProxyUserPlaceholder
        && SettingsProxyServer != ProxyServerPlaceholder
        && (SettingsProxyPassword.isEmpty() || SettingsProxyPassword == ProxyPasswordPlaceholder);
}

void ShowListPageWithFocus()
{
    ShowStationListPage();
    MainWindow->Redraw();
    FocusStationList();
}

void NormalStart()
{
    // When the last station is not found in list mode 1, the list is refilled in mode 0 and the
    // search repeated.
    if (SettingsSaveLastStation == 1 && !SelectStationRowByText(SettingsLastStation) && SettingsListMode == 1) {
        SettingsListMode = 0;
        FillStationList(0, 0);
        SelectStationRowByText(SettingsLastStation);
    }
    // A due proxy prompt ends NormalStart here, so nothing is played and no page is shown yet.
    if (ProxyPromptDue()) {
        if (SettingsProxyPassword == ProxyPasswordPlaceholder)
            SettingsProxyPassword.clear();
        ShowProxyPrompt();
        return;
    }
    if (SettingsStartMinimized == 1)
        HideIntoTrayAtStart(ProductName);
    // When started minimized, the page panel depends on whether playing set CurrentStationName:
    // the player page if so, the list page otherwise.
    if (HasSelectedStationRow()) {
        if (SettingsStartMinimized == 0) {
            MainWindow->Show(true);
            MainWindow->Redraw();
            PlayStation(PickStationFile(""), 0);
        } else {
            PlayStation(PickStationFile(""), 0);
            if (CurrentStationName.isEmpty()) {
                LoadPlayingStationDb(0);
                ShowListPageWithFocus();
            } else {
                LoadPlayingStationDb(1);
                ShowPlayerPagePanel();
                MainWindow->Redraw();
            }
        }
    } else {
        ShowListPageWithFocus();
        if (SettingsStartMinimized == 0) {
            MainWindow->Show(true);
            MainWindow->Redraw();
        } else {
            LoadPlayingStationDb(0);
        }
    }
    // While the icon is in the notification area, ShowPage switches the page but leaves the window
    // hidden.
    ShowPage(StreamPlaying != 0 ? PagePlayer : PageStationList);
}

}  // namespace

int ProgramEntry(int argc, char** argv)
{
    // A second call returns 0 at once.
    static bool ran = false;
    if (ran)
        return 0;
    ran = true;
    gui::InitGui(argc, argv);
    if (argc > 1)
        CommandLineFile = QString::fromLocal8Bit(argv[1]);
    MainProgram();
}

void MainProgram()
{
    InstallShellRequests();
    InitialiseParts();
    gui::AddEventHook(CanvasPaintHook);
    gui::SetApplicationTitle(ApplicationTitleText);
    TakeSystemWindowColour();
    TimerSlow = new gui::Timer(TimerSlowPeriodMs);
    TimerFast = new gui::Timer(TimerFastPeriodMs);
    InstallSettingsSources();
    LoadSettings();
    if (!draw::ChooseDriver())
        FatalStartupError("DirectX Driver failure!");
    // With the driver comes the mask colour of every later picture load: (255, 0, 255)
    // loads as transparent (logos now, the skins' and the visualiser's strips).
    io::SetMagentaMaskForLoads(true);
    // The db folder is created in the working directory when it is missing.
    if (!QFileInfo::exists("db"))
        QDir().mkdir("db");
    LoadLanguageTexts(SettingsLanguage);
    // The texts are loaded first, so the second-instance message comes in the chosen language.
    if (SettingsSingleInstance == 1 && AcquireInstanceMutex(ProductName) == 0)
        FatalStartupError(Txt(OptionTexts, 29));
    // The window is built, still hidden, while two workers read vlm.dat for FillTheLibrary
    // and start GStreamer (its plugin registry, the sink's plugins) for
    // CreateTheSoundSystem, whose failure is still the first thing shown. Not earlier:
    // reading the settings may delete vlm.dat, and a second copy must touch neither. The
    // index's worker goes first: a thread cannot be made while another loads a library.
    StartStationIndexReadInBackground();
    StartAudioSystemInBackground();
    BuildTheWindow();
    CreateTheSoundSystem();
    FillTheLibrary();
    const bool editorStart = CommandLineNamesEditorFile();
    if (editorStart)
        EditorStart();
    else
        NormalStart();
    FirstRunCheck(editorStart);
    // The millisecond time is cut to 32 bits for the seed.
    SeedRandom(quint32(QDateTime::currentMSecsSinceEpoch()));
    qCDebug(lcShell) << "start-up done";
    RunEventLoop();
}

// Settings are saved first, while MainWindow still exists for its geometry. With quick-start on,
// the index is written only when dirty; without it, vlm.dat is removed. Recording stops before the
// stream and channel are dropped, and the audio system is released last, before exit(0).
void ExitApplication()
{
    SaveSettings();
    if (MainWindow)
        MainWindow->Show(false);
    if (SettingsQuickstart == 1) {
        if (StationDataDirty == 1)
            SaveStationIndex();
    } else {
        QFile::remove("vlm.dat");
    }
    if (TrayIconShown == 1)
        RemoveTrayIcon();
    if (RecordingActive == 1)
        StopRecording();
    if (HaveStreamSound() && HaveStreamChannel())
        DropStreamAndChannel();
    if (TimerSlow)
        TimerSlow->Stop();
    if (TimerFast)
        TimerFast->Stop();
    ReleaseAudioSystem();
    std::exit(0);
}
