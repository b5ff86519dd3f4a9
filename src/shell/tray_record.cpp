#include "shell/tray_record.h"

#include "audio/playback.h"
#include "platform/desktop/tray_icon.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/gadget.h"
#include "settings/settings.h"
#include "ui/pictures.h"

#include <optional>

int TrayIconShown = 0;

namespace {

const QString ProductName = QStringLiteral("Velmora");
const QString ProgramIconPicture = QStringLiteral("vlm32.png");

// What the icon shows; a new record holds empty texts.
struct TrayRecord {
    gui::Gadget* owner = nullptr;
    QString tip;
    QString info;       // the balloon text
    QString infoTitle;  // the balloon title
    int infoFlags = 0;
};

std::optional<TrayRecord> TrayIconData;
std::unique_ptr<desktop::ITrayIcon> backend;
// Whether the desktop holds the icon: it refuses to add it again and to change an
// icon it does not hold.
bool iconInArea = false;

desktop::ITrayIcon& Backend(gui::Gadget* owner)
{
    if (!backend)
        backend = desktop::MakeSystemTrayIcon(LoadBuiltInImage(ProgramIconPicture), owner ? owner->Widget() : nullptr);
    return *backend;
}

void ListenForClicks(gui::Gadget* owner)
{
    Backend(owner).SetClickHandler([owner](int button) {
        if (gui::Gadget::IsGadget(owner))
            gui::PostEvent(gui::EventKind::MouseDown, owner, button);
    });
}

void ShowBalloonOf(const TrayRecord& record)
{
    // A balloon staged while tips were on does not show once they are off.
    if (!record.info.isEmpty() && SettingsTipsDisabled == 0)
        Backend(record.owner).ShowBalloon(record.infoTitle, record.info, record.infoFlags == TrayBalloonUserIcon);
}

// The add request: refused while the desktop holds the icon.
void SendAdd(const TrayRecord& record)
{
    if (iconInArea)
        return;
    iconInArea = true;
    desktop::ITrayIcon& icon = Backend(record.owner);
    icon.SetTip(record.tip);
    icon.Show();
    ShowBalloonOf(record);
}

void SendModify(const TrayRecord& record)
{
    if (!iconInArea)
        return;
    Backend(record.owner).SetTip(record.tip);
    ShowBalloonOf(record);
}

void SendDelete(const TrayRecord& record)
{
    iconInArea = false;
    Backend(record.owner).Hide();
}

}  // namespace

QString CopyToWideBuffer(const QString& text, int n)
{
    if (n <= 0)
        return QString();
    if (text.size() < n)
        return text;
    QString field = text.left(n - 1);
    if (!field.isEmpty() && field.back().isHighSurrogate())
        field.chop(1);
    return field;
}

int AddTrayIcon(gui::Gadget* owner, const QString& tip)
{
    if (!TrayIconData) {
        TrayIconData = TrayRecord{};
        TrayIconData->owner = owner;
        ListenForClicks(owner);
    }
    if (!tip.isEmpty())
        TrayIconData->tip = CopyToWideBuffer(tip, TrayTipUnits);
    SendAdd(*TrayIconData);
    // Showing again changes nothing where the icon already is; where the window stands
    // in for it, it brings the window back on the task bar.
    Backend(TrayIconData->owner).Show();
    TrayIconShown = 1;
    return 0;
}

int UpdateTrayIcon()
{
    if (TrayIconData)
        SendModify(*TrayIconData);
    return 0;
}

int SetTrayTip(const QString& tip)
{
    if (!TrayIconData)
        return 0;  // callers only call it while the icon is shown
    if (!tip.isEmpty())
        TrayIconData->tip = CopyToWideBuffer(tip, TrayTipUnits);
    SendAdd(*TrayIconData);
    return 0;
}

int SetTrayBalloon(const QString& text, const QString& title, int flags)
{
    if (!TrayIconData)
        return 0;
    TrayIconData->infoFlags = flags;
    TrayIconData->info = CopyToWideBuffer(text, TrayBalloonTextUnits);
    TrayIconData->infoTitle = CopyToWideBuffer(title, TrayBalloonTitleUnits);
    return 0;
}

int RemoveTrayIcon()
{
    if (!TrayIconData)
        return 0;
    SendDelete(*TrayIconData);
    TrayIconShown = 0;
    return 0;
}

void DropTrayIconData()
{
    TrayIconData.reset();
}

QString TrayTipText()
{
    if (CurrentStationName.isEmpty() || SettingsTipsDisabled == 1)
        return ProductName;
    return CurrentStationName;
}

void SetTrayIconBackend(std::unique_ptr<desktop::ITrayIcon> icon)
{
    backend = std::move(icon);
    iconInArea = false;
    TrayIconData.reset();
    TrayIconShown = 0;
}
