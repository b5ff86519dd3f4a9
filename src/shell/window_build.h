#pragma once
// The window build: its two entries for start-up, then the pieces of the build, each
// making the gadgets of one step, and the small helpers they share (only the build
// itself uses those).
#include "platform/gui/gadget.h"

#include <QString>

namespace gui {
class ImageButton;
class Label;
class Panel;
}  // namespace gui

// Makes MainWindow hidden at 278 x 154 (at the saved position when it is saved, else
// centred on the desktop), with its minimum and maximum client size.
void CreateMainWindow();
// Builds every page, gadget, popup menu and image button once, in the order that
// decides their stacking. PlayerPage is the one page panel left visible.
void BuildWindowContent();

// Edge locks as (left, right, top, bottom).
using Locks = gui::EdgeLocks;
inline constexpr Locks AllLocks{true, true, true, true};
inline constexpr Locks NoLocks{false, false, false, false};

template <class G> G* Locked(G* gadget, Locks locks)
{
    gadget->SetLocks(locks.left, locks.right, locks.top, locks.bottom);
    return gadget;
}

// A push button of that shape with no text whose face will show a picture.
gui::ImageButton* CreateImageButton(const QString& name, int x, int y, int width, int height, gui::Gadget* parent,
                                    Locks locks);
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
