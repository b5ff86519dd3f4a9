/*
 * Makes the main window and fills it. The window is placed at the saved position or centred on the
 * primary screen, and BuildWindowContent then calls each page builder in a fixed order, later
 * gadgets lying over earlier ones. The helpers here make gadgets that are already parented and
 * edge-locked through Locked, so a builder needs one call per gadget. CreateMainWindow must run
 * first, because MakePage and BuildWindowContent take MainWindow as the parent.
 */
#include "shell/window_build.h"
#include "shell/page_switch.h"

#include "platform/gui/image_button.h"
#include "platform/gui/panel.h"
#include "platform/gui/requesters.h"
#include "settings/settings.h"
#include "shell/language_state_texts.h"
#include "shell/popup_menus.h"
#include "ui/main_window.h"
#include "ui/pictures.h"
#include "visualiser/visualiser.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

const QString WindowTitle = QStringLiteral(" Velmora");
const QColor HeaderWhite(255, 255, 255);

QRect InitialWindowRect()
{
    // Any non-zero setting uses the stored corner; the size is always the fixed minimum.
    if (SettingsSavePosition != 0)
        return QRect(SettingsWindowX, SettingsWindowY, MainWindowWidth, MainWindowHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, a 1024 x 768 desktop is assumed. On a 1920 x 1040 area at 0,0, a
    // 278 x 154 window is placed at (1920 - 278) / 2 = 821 and (1040 - 154) / 2 = 443.
    const QRect desktop = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return QRect(desktop.x() + (desktop.width() - MainWindowWidth) / 2,
                 desktop.y() + (desktop.height() - MainWindowHeight) / 2, MainWindowWidth, MainWindowHeight);
}

int DesktopHeight()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The full screen height, not the available area, caps the window's height; it is 768 when
    // there is no screen.
    return screen ? screen->geometry().height() : 768;
}

}  // namespace

gui::ImageButton* CreateImageButton(const QString& name, int x, int y, int width, int height, gui::Gadget* parent,
                                    Locks locks)
{
    return Locked(new gui::ImageButton(parent, name, QRect(x, y, width, height)), locks);
}

gui::Panel* MakePage(const QString& name, bool active)
{
    auto* page = new gui::Panel(MainWindow, name, QRect(0, 0, MainWindowWidth, MainWindowHeight),
                                active ? gui::PanelKind::Active : gui::PanelKind::Plain);
    return Locked(page, AllLocks);
}

gui::Panel* MakeHeader(gui::Gadget* page, const QString& name, int height)
{
    // Locked to the left, right and top edges but not the bottom.
    auto* header = Locked(new gui::Panel(page, name, QRect(0, 0, MainWindowWidth, height)), Locks{1, 1, 1, 0});
    header->SetBackgroundColour(HeaderWhite);
    return header;
}

gui::Panel* MakeIcon(gui::Gadget* parent, const QString& name, const QRect& rect, Locks locks, const QString& tip)
{
    auto* icon = Locked(new gui::Panel(parent, name, rect), locks);
    // Button reports make clicks on the icon arrive as events.
    icon->SetMouseReport(gui::MouseReport::Buttons);
    if (!tip.isEmpty())
        icon->SetTooltip(tip);
    return icon;
}

void CreateMainWindow()
{
    MainWindow = new gui::Window("MainWindow", WindowTitle, InitialWindowRect());
    MainWindow->SetMinimumClientSize(MainWindowWidth, MainWindowHeight);
    // The width is capped by MaximumWindowWidth and the height by the screen.
    MainWindow->SetMaximumClientSize(MaximumWindowWidth, DesktopHeight());
    // Requesters opened later are owned by this window.
    gui::SetRequesterOwner(MainWindow);
}

void BuildWindowContent()
{
    LoadBuiltInStrips();
    // Made before any page, so it lies beneath them all; its zero size keeps it from showing.
    TrayOwnerPanel = new gui::Panel(MainWindow, "TrayOwnerPanel", QRect(0, 0, 0, 0));
    BuildStationListPage();
    BuildPlayerPage();
    BuildWaitLabelAndConnectDots();
    BuildAboutPage();
    BuildProxyPage();
    BuildOptionsPageStart();
    PrepareVisualiser();
    BuildPlayerMeterAndVolume();
    BuildOptionsPageRest();
    BuildCreditsPageFrame();
    BuildEditorPage();
    BuildUpdatePage();
    BuildPopupMenus();
    BuildImageButtons();
    // The wait line is shown over whatever page is up.
    WaitLabel->Raise();
    // Language texts are installed last, once every gadget they name exists.
    InstallLanguageStateTexts();
}
