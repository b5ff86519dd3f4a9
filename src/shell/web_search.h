#pragma once
// Web search for a song and the problem report.
#include <QString>
namespace gui {
struct Event;
}

// 1 when the search menu must be built again before its next use; starts at 1.
extern int SearchMenuDirty;

void FillSearchEngineList(const QString& codes);
QString CollectSearchCodes();
// Menu tags 701 to 718.
void RunWebSearch(int tag);
// Menu tag 700.
void SendProblemReport();
// Builds the search menu from the codes when the chosen engines changed since it was built.
void RebuildSearchMenu(const QString& codes);
// Pops the search menu up at a global position; its commands act on the song history.
void PopUpSearchMenu(int globalX, int globalY);
// Puts the text on the clipboard: 1 done, 0 when there is no clipboard.
int SetClipboardText(const QString& text);
// SearchEngineList, ChosenEngineList.
void HandleWebSearchEvent(const gui::Event& event);
