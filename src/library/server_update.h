#pragma once
// Bringing the station library up to date from the station server.
#include <QString>

namespace gui { struct Event; }

// Fetches the URL whole and saves it in the program folder as file: 1 when the server
// answered (whatever it sent is saved), -1 when the connection or the request failed.
int DownloadToFile(const QString& url, const QString& file);

void UpdateStationsFromServer();
// UpdateTreeView, DatabaseUpdateButton, UpdateBackButton.
void HandleServerUpdateEvent(const gui::Event& event);
