#pragma once
// Recording the playing station.
namespace gui { struct Event; }

#include <QString>

extern int RecordingActive;
// The station being recorded (its name when the recording started).
extern QString RecordingStationName;
// 1 while the recording-log pane is the lower pane shown.
extern int RecordPaneShown;
void StopRecording();
void LogRecordingTitle();
// Lets the recorder's own sound system handle what is pending.
void UpdateRecorderSystem();
// RecordButton.
void HandleRecordingEvent(const gui::Event& event);
