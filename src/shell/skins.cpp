#include "shell/skins.h"

// Skins and colours land with their own change; the built-in look stays until then.
void ApplyTextColour(int, int, int) {}
void ListSkins() {}
void ApplySkin() {}
void HandleSkinEvent(const gui::Event&) {}
