#include "library/server_update.h"

// The station-server download lands with its own change; until then nothing is fetched.
void UpdateStationsFromServer() {}

int DownloadToFile(const QString&, const QString&)
{
    return -1;
}

void HandleServerUpdateEvent(const gui::Event&) {}
