#pragma once
// Building the popup menus and acting on their choices.

// Creates the tray, station and server-list menus once (inside the window build).
void BuildPopupMenus();
// The action of a chosen menu item, by its tag.
void RunMenuAction(int tag);
