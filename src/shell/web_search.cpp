#include "shell/web_search.h"

#include "settings/settings.h"

// Web search lands with its own change; the chosen engines are kept as they were read.
void FillSearchEngineList(const QString&) {}

QString CollectSearchCodes()
{
    return SettingsSearchEngines;
}

void RunWebSearch(int) {}
void SendProblemReport() {}
void HandleWebSearchEvent(const gui::Event&) {}
