// The image buttons of every page, made last in the build in this order, each with
// its built-in picture (the skin gives them theirs afterwards) and tooltip.
#include "shell/window_build.h"

#include "audio/proxy_login.h"
#include "platform/gui/image_button.h"
#include "settings/apply_language.h"
#include "settings/gadget_texts.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "shell/skins.h"
#include "ui/about_page.h"
#include "ui/editor_page.h"
#include "ui/options_page.h"
#include "ui/pages.h"
#include "ui/pictures.h"
#include "ui/player_page.h"
#include "ui/proxy_page.h"
#include "ui/station_list_page.h"
#include "ui/update_page.h"

namespace {

constexpr Locks LeftBottom{1, 0, 0, 1};
constexpr Locks RightBottom{0, 1, 0, 1};
constexpr Locks Bottom{0, 0, 0, 1};
// Every image button is ButtonSide pixels square, so a button at x 246 ends at x 276.
constexpr int ButtonSide = 30;

// Cells of "vlm_c_b_u.png", "vlm_s_o_a.png", "vlm_back_forw.png" and "vlm_mute_stop.png".
constexpr int NewStationCell = 0, BackCell = 1, UpdateCell = 2;
constexpr int StationPlayingCell = 0, OptionsCell = 1, AboutCell = 2;
constexpr int PreviousCell = 0, NextCell = 1;
constexpr int MuteCell = 0, StopCell = 2;

// One row of the build table. handle receives the made button. The image comes from strip with
// cell if strip is set, otherwise from picture, and with neither set the button gets no image.
struct ButtonSpec {
    gui::ImageButton** handle;
    const char* name;
    gui::Gadget* parent;
    int x, y;
    Locks locks;
    const draw::Strip* strip;  // null: a single picture
    int cell;
    const QImage* picture;
    QString tip = {};  // a tooltip of its own; none: the button's row of the texts table
};

gui::ImageButton* Make(const ButtonSpec& b)
{
    gui::ImageButton* button = CreateImageButton(b.name, b.x, b.y, ButtonSide, ButtonSide, b.parent, b.locks);
    if (b.strip)
        button->SetStripCell(*b.strip, b.cell);
    else if (b.picture)
        button->SetPicture(*b.picture);
    // Without a tip of its own, the tooltip is looked up by the handle's address, so each button's
    // text is found from the global it is stored in.
    button->SetTooltip(b.tip.isEmpty() ? GadgetText(b.handle) : b.tip);
    *b.handle = button;
    return button;
}

}  // namespace

void BuildImageButtons()
{
    const draw::Strip newBackUpdate = LoadBuiltInStrip("vlm_c_b_u.png");
    const draw::Strip playingOptionsAbout = LoadBuiltInStrip("vlm_s_o_a.png");
    const draw::Strip backForward = LoadBuiltInStrip("vlm_back_forw.png");
    const QImage login = LoadBuiltInImage("vlm_login.png");
    const QImage download = LoadBuiltInImage("vlm_dl_update.png");
    const QImage save = LoadBuiltInImage("vlm_save.png");

    // The row order is the build order. ListModeButton takes its strip cell from SettingsListMode,
    // so the stored list mode picks its picture. MuteButton starts with TooltipTexts row 1, the
    // tip ApplyPlayerTips gives it while PlaybackMuted is not 1.
    const ButtonSpec buttons[] = {
        {&PlayerBackButton, "PlayerBackButton", PlayerPage, 246, 123, RightBottom, &newBackUpdate, BackCell, nullptr},
        {&NextButton, "NextButton", ControlStrip, 105, 0, Bottom, &backForward, NextCell, nullptr},
        {&StopButton, "StopButton", ControlStrip, 45, 0, Bottom, &MuteStopStrip, StopCell, nullptr},
        {&MuteButton, "MuteButton", ControlStrip, 75, 0, Bottom, &MuteStopStrip, MuteCell, nullptr,
         Txt(TooltipTexts, 1)},
        {&PreviousButton, "PreviousButton", ControlStrip, 15, 0, Bottom, &backForward, PreviousCell, nullptr},
        {&NowPlayingButton, "NowPlayingButton", StationListPage, 2, 123, LeftBottom, &playingOptionsAbout,
         StationPlayingCell, nullptr, "*"},
        {&ListModeButton, "ListModeButton", StationListPage, 186, 123, RightBottom, &ListModeStrip, SettingsListMode,
         nullptr, ListModeButtonTip(SettingsListMode)},
        {&OptionsButton, "OptionsButton", StationListPage, 216, 123, RightBottom, &playingOptionsAbout, OptionsCell,
         nullptr},
        {&AboutButton, "AboutButton", StationListPage, 246, 123, RightBottom, &playingOptionsAbout, AboutCell, nullptr},
        {&NewStationButton, "NewStationButton", OptionsPage, 2, 123, LeftBottom, &newBackUpdate, NewStationCell,
         nullptr},
        {&OptionsBackButton, "OptionsBackButton", OptionsPage, 246, 123, RightBottom, &newBackUpdate, BackCell,
         nullptr},
        {&ProxyLoginButton, "ProxyLoginButton", ProxyPage, 2, 123, RightBottom, nullptr, 0, &login},
        {&ProxyBackButton, "ProxyBackButton", ProxyPage, 246, 123, RightBottom, &newBackUpdate, BackCell, nullptr},
        {&AboutBackButton, "AboutBackButton", AboutPage, 246, 123, RightBottom, &newBackUpdate, BackCell, nullptr},
        {&DatabaseUpdateButton, "DatabaseUpdateButton", AboutPage, 2, 123, LeftBottom, &newBackUpdate, UpdateCell,
         nullptr},
        {&NewVersionButton, "NewVersionButton", AboutPage, 32, 123, RightBottom, nullptr, 0, &download},
        {&ConnectCancelButton, "ConnectCancelButton", PlayerPage, 246, 123, RightBottom, &newBackUpdate, BackCell,
         nullptr},
        {&CreditsBackButton, "CreditsBackButton", CreditsPage, 246, 123, RightBottom, &newBackUpdate, BackCell,
         nullptr},
        {&EditorSaveButton, "EditorSaveButton", EditorPage, 216, 123, RightBottom, nullptr, 0, &save},
        {&EditorCancelButton, "EditorCancelButton", EditorPage, 246, 123, RightBottom, &newBackUpdate, BackCell,
         nullptr},
        {&UpdateBackButton, "UpdateBackButton", UpdatePage, 246, 123, RightBottom, &newBackUpdate, BackCell, nullptr},
    };
    for (const ButtonSpec& b : buttons) {
        Make(b);
        // The proxy login button's visibility follows whether CheckProxySettings returns 1 for the
        // stored user, password and server.
        if (b.handle == &ProxyLoginButton)
            ProxyLoginButton->Show(CheckProxySettings(SettingsProxyUser, SettingsProxyPassword, SettingsProxyServer)
                                   == 1);
    }
    // These two are hidden at the end of the build, whatever state CreateImageButton left them in.
    NewVersionButton->Show(false);
    ConnectCancelButton->Show(false);
}

void LoadBuiltInStrips()
{
    // Sets the SearchIconStrip and SearchPixmap that BuildSearchOptions puts on the options page,
    // so it has to run before BuildOptionsPageRest.
    ReadSharedStrips([](const QString& name) { return LoadBuiltInImage(name); });
    SearchIconStrip = LoadBuiltInStrip("vlm_searchicon_strip.png");
    SearchPixmap = LoadBuiltInImage("vlm_search.png");
}
