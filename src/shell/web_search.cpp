#include "shell/web_search.h"

#include "platform/desktop/clipboard.h"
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

// The search menu lands with web search; until then the song history has no menu.
void RebuildSearchMenu(const QString&) {}
void PopUpSearchMenu(int, int) {}

int SetClipboardText(const QString& text)
{
    return desktop::CopyToClipboard(text) ? 1 : 0;
}
