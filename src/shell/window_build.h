#pragma once
// The pieces of the window build, each making the gadgets of one step, and the small
// helpers they share. Only the build itself uses this header.
#include "platform/gui/gadget.h"

#include <QString>

namespace gui {
class ImageButton;
class Label;
class Panel;
}  // namespace gui

// Edge locks as (left, right, top, bottom).
struct Locks {
    bool left, right, top, bottom;
};
inline constexpr Locks AllLocks{true, true, true, true};
inline constexpr Locks NoLocks{false, false, false, false};

template <class G> G* Locked(G* gadget, Locks locks)
{
    gadget->SetLocks(locks.left, locks.right, locks.top, locks.bottom);
    return gadget;
}

// A push button of that shape with no text whose face will show a picture.
gui::ImageButton* CreateImageButton(
    const QString& name, int x, int y, int width, int height, gui::Gadget* parent, Locks locks);
// A page panel filling the window, all four edges locked.
gui::Panel* MakePage(const QString& name, bool active);
// The white title band of a page.
gui::Panel* MakeHeader(gui::Gadget* page, const QString& name, int height);
// A small picture panel that reacts to the mouse.
gui::Panel* MakeIcon(gui::Gadget* parent, const QString& name, const QRect& rect, Locks locks, const QString& tip);

void LoadBuiltInStrips();
void BuildStationListPage();
void BuildPlayerPage();
void BuildWaitLabelAndConnectDots();
void BuildAboutPage();
void BuildProxyPage();
void BuildOptionsPageStart();
void BuildPlayerMeterAndVolume();
void BuildOptionsPageRest();
void BuildCreditsPageFrame();
void BuildEditorPage();
void BuildUpdatePage();
void BuildImageButtons();
