#pragma once
// Bringing the station library up to date from the station server.
#include <QString>

namespace gui {
struct Event;
}

// Fetches an "http://host[:port]/path" URL whole with a plain HTTP/1.0 GET (no proxy,
// no redirects) and saves it in the program folder as file: 1 when the server answered
// (whatever it sent is saved, an error page too), -1 when the connection or the request
// failed, the answer stalled past the limit, ended short of its declared length or held
// more than bodyCap bytes; then the old file stays as it was.
inline constexpr qint64 DownloadBodyCap = 64 * 1024 * 1024;
int DownloadToFile(const QString& url, const QString& file, qint64 bodyCap = DownloadBodyCap);
// The whole download's limit in milliseconds (tests shorten it).
extern int DownloadToFileLimitMs;

// 1 while the first-run download runs: cancelling it leaves the update page up.
extern int AutoDownloadActive;

// Brings stations/ up to date from SettingsServerUrl and refills the list.
void UpdateStationsFromServer();
// UpdateTreeView, DatabaseUpdateButton, UpdateBackButton.
void HandleServerUpdateEvent(const gui::Event& event);
