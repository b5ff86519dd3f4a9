#include "library/server_update.h"

// The station-server download lands with its own change; until then nothing is fetched.
void UpdateStationsFromServer() {}

void HandleServerUpdateEvent(const gui::Event&) {}
