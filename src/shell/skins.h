#pragma once
// Skins and the text colour.
namespace gui { struct Event; }

void ApplyTextColour(int red, int green, int blue);
void ListSkins();
void ApplySkin();
// SkinCombo, ColoursCheckBox, WindowColourSwatch, TextColourSwatch.
void HandleSkinEvent(const gui::Event& event);
