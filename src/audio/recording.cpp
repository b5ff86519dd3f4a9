#include "audio/recording.h"

// Recording lands with its own change; until then no recording ever runs.
int RecordingActive = 0;
QString RecordingStationName;
int RecordPaneShown = 0;

void StopRecording() {}
void LogRecordingTitle() {}
void UpdateRecorderSystem() {}
void HandleRecordingEvent(const gui::Event&) {}
