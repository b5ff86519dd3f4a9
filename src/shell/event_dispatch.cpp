/*
 * Maps each gadget's name to the function that handles its events. The routes table lists name and
 * handler pairs grouped by area. HandlerForGadget builds a hash from that table on its first call
 * and answers every lookup from that hash. A name that is not in the table gives nullptr, so a
 * caller has to check the result before calling it. Several gadgets share one handler, which tells
 * them apart itself; HandleAboutEvent, for example, compares the event's source with each of its
 * gadgets.
 */
#include "shell/event_dispatch.h"

#include "audio/now_playing.h"
#include "audio/playback.h"
#include "audio/proxy_login.h"
#include "audio/recording.h"
#include "library/server_update.h"
#include "library/station_editor.h"
#include "library/station_list.h"
#include "shell/about_page_events.h"
#include "shell/main_window_events.h"
#include "shell/options_page_events.h"
#include "shell/page_switch.h"
#include "shell/skins.h"
#include "shell/web_search.h"
#include "visualiser/visualiser.h"

#include <QHash>

namespace {

// Pairs one gadget name with the handler that receives that gadget's events.
struct Route {
    // Matched against the name each page builder gives its gadget, such as "CreditsScrollPanel" in
    // BuildCreditsPageFrame. Renaming a gadget there therefore means renaming it here as well, or
    // its events find no handler.
    const char* gadget;
    GadgetHandler handler;
};

// Every gadget that has a handler stands here once.
const Route routes[] = {
    // station list
    {"StationListBox", HandleStationListEvent},
    {"GenreFilterCombo", HandleStationListEvent},
    {"NowPlayingButton", HandleStationListEvent},
    {"ListModeButton", HandleStationListEvent},
    // station-server update
    {"UpdateTreeView", HandleServerUpdateEvent},
    {"DatabaseUpdateButton", HandleServerUpdateEvent},
    {"UpdateBackButton", HandleServerUpdateEvent},
    // station editor
    {"EditorScrollPanel", HandleStationEditorEvent},
    {"NewStationButton", HandleStationEditorEvent},
    {"EditorLogoCombo", HandleStationEditorEvent},
    {"EditorSaveButton", HandleStationEditorEvent},
    {"EditorCancelButton", HandleStationEditorEvent},
    {"EditorFileNameField", HandleStationEditorEvent},
    {"EditorNameClearIcon", HandleStationEditorEvent},
    {"EditorHomepageClearIcon", HandleStationEditorEvent},
    {"EditorFileNameClearIcon", HandleStationEditorEvent},
    {"EditorUrlAddIcon", HandleStationEditorEvent},
    {"EditorUrlRemoveIcon", HandleStationEditorEvent},
    {"EditorLogoSelectIcon", HandleStationEditorEvent},
    // playing
    {"NextButton", HandlePlayerEvent},
    {"PreviousButton", HandlePlayerEvent},
    {"StopButton", HandlePlayerEvent},
    {"MuteButton", HandlePlayerEvent},
    {"PlayerPage", HandlePlayerEvent},
    {"TitleLabel", HandlePlayerEvent},
    {"StatusLabel", HandlePlayerEvent},
    {"MeterLeft", HandlePlayerEvent},
    {"MeterRight", HandlePlayerEvent},
    {"VolumeTrack", HandlePlayerEvent},
    {"VolumeKnob", HandlePlayerEvent},
    // proxy login
    {"ProxyBackButton", HandleProxyLoginEvent},
    {"ProxyShowPasswordCheckBox", HandleProxyLoginEvent},
    {"ProxySavePasswordCheckBox", HandleProxyLoginEvent},
    {"ProxyLoginButton", HandleProxyLoginEvent},
    {"ProxyUserField", HandleProxyLoginEvent},
    {"ProxyPasswordField", HandleProxyLoginEvent},
    {"ProxyServerField", HandleProxyLoginEvent},
    {"ProxyUserClearIcon", HandleProxyLoginEvent},
    {"ProxyPasswordClearIcon", HandleProxyLoginEvent},
    {"ProxyServerClearIcon", HandleProxyLoginEvent},
    // now playing and song history
    {"PaneToggleButton", HandleNowPlayingEvent},
    {"SongHistoryBox", HandleNowPlayingEvent},
    {"ServerListBox", HandleNowPlayingEvent},
    // recording
    {"RecordButton", HandleRecordingEvent},
    // page switching
    {"PlayerBackButton", HandleNavigationEvent},
    {"OptionsButton", HandleNavigationEvent},
    {"OptionsBackButton", HandleNavigationEvent},
    {"AboutBackButton", HandleNavigationEvent},
    // about and credits
    {"CreditsScrollPanel", HandleAboutEvent},
    {"AboutButton", HandleAboutEvent},
    {"NewVersionButton", HandleAboutEvent},
    {"CreditsBackButton", HandleAboutEvent},
    {"AboutLogoIcon", HandleAboutEvent},
    {"AboutCreditsIcon", HandleAboutEvent},
    {"AboutSocialIcon", HandleAboutEvent},
    // skins and colours
    {"SkinCombo", HandleSkinEvent},
    {"ColoursCheckBox", HandleSkinEvent},
    {"WindowColourSwatch", HandleSkinEvent},
    {"TextColourSwatch", HandleSkinEvent},
    // web search
    {"SearchEngineList", HandleWebSearchEvent},
    {"ChosenEngineList", HandleWebSearchEvent},
    // options
    {"OptionsScrollPanel", HandleOptionsEvent},
    {"LanguageCombo", HandleOptionsEvent},
    {"BufferSizeCombo", HandleOptionsEvent},
    {"EncoderQualityCombo", HandleOptionsEvent},
    {"EncoderFormatCombo", HandleOptionsEvent},
    {"UpdateModeCombo", HandleOptionsEvent},
    {"SavePositionCheckBox", HandleOptionsEvent},
    {"SaveLastStationCheckBox", HandleOptionsEvent},
    {"StartMinimizedCheckBox", HandleOptionsEvent},
    {"QuickstartCheckBox", HandleOptionsEvent},
    {"TipsDisabledCheckBox", HandleOptionsEvent},
    {"HotkeysDisabledCheckBox", HandleOptionsEvent},
    {"AlwaysOnTopCheckBox", HandleOptionsEvent},
    {"SingleInstanceCheckBox", HandleOptionsEvent},
    {"AutoUpdateCheckBox", HandleOptionsEvent},
    {"RecordingsOpenIcon", HandleOptionsEvent},
    {"RecordingsFolderIcon", HandleOptionsEvent},
    {"ProxyOptionIcon", HandleOptionsEvent},
    // visualiser
    {"SpectrumCanvas", HandleVisualiserEvent},
    {"SpectrumStyleCombo", HandleVisualiserEvent},
    {"SpectrumCheckBox", HandleVisualiserEvent},
    // the window itself
    {"MainWindow", HandleMainWindowEvent},
};

}  // namespace

// The lookup uses the full gadget name, so gadgets that share a handler can only be told apart
// inside that handler.
GadgetHandler HandlerForGadget(const QString& gadgetName)
{
    // Built once, on the first call. Static initialisation in C++ runs only once even when several
    // threads make the first call together.
    static const QHash<QString, GadgetHandler> table = [] {
        QHash<QString, GadgetHandler> t;
        for (const Route& r : routes)
            t.insert(QString::fromLatin1(r.gadget), r.handler);
        return t;
    }();
    // The name must match exactly, case included; any other name yields nullptr.
    return table.value(gadgetName, nullptr);
}
