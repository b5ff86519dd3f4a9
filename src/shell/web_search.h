#pragma once
// Web search for a song and the problem report.
#include <QString>
namespace gui { struct Event; }

void FillSearchEngineList(const QString& codes);
QString CollectSearchCodes();
// Menu tags 701 to 718.
void RunWebSearch(int tag);
// Menu tag 700.
void SendProblemReport();
// SearchEngineList, ChosenEngineList.
void HandleWebSearchEvent(const gui::Event& event);
