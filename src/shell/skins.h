#pragma once
// Skins and the text colour.
#include <QColor>
#include <QImage>
#include <QString>
#include <functional>

namespace gui {
struct Event;
}

// Where the pictures of a look come from, by entry name (a null picture when missing).
using PictureSource = std::function<QImage(const QString& entry)>;
// Replaces the seven shared strips (mute and stop, record, list mode, connection dots,
// station rows, the two meters) by the source's.
void ReadSharedStrips(const PictureSource& source);

// The window colour of the settings, each component's low byte as for the text colour
// (a hand-edited vlm.ini may hold any number).
QColor SettingsWindowColour();
void ApplyTextColour(int red, int green, int blue);
void ListSkins();
void ApplySkin();
// SkinCombo, ColoursCheckBox, WindowColourSwatch, TextColourSwatch.
void HandleSkinEvent(const gui::Event& event);
