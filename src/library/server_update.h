#pragma once
// Bringing the station library up to date from the station server.
namespace gui { struct Event; }

void UpdateStationsFromServer();
// UpdateTreeView, DatabaseUpdateButton, UpdateBackButton.
void HandleServerUpdateEvent(const gui::Event& event);
