#pragma once
// Recording the playing station: the record button, start, stop and the song log.
//
// A recording opens a second, muted connection to the stream in a sound system of its
// own (recording_controller.h) and feeds its sound to the recorder (recorder/), which
// writes an Ogg Vorbis, MP3 or WAV file chosen in the options. Beside it a UTF-8 log
// gets a header, one line per song with its start time and length, and the stop line;
// the recording-log pane shows the same events. GUI thread only.
namespace gui {
struct Event;
}

#include <QString>

#include <memory>

class TFMODController;

extern int RecordingActive;
// The station being recorded (its name when the recording started).
extern QString RecordingStationName;
// 1 while the recording-log pane is the lower pane shown.
extern int RecordPaneShown;
// The controller of the running or last recording; the next start replaces it.
extern std::unique_ptr<TFMODController> RecordingController;
// Folder + file base of the running recording, without extension; empty when none runs.
extern QString RecordingBasePath;
// Song text read from the recorded stream in the current second.
extern QString RecordingSongText;
// Song text of the log's last song line.
extern QString LoggedRecordingSong;
// Millisecond clock when that song line began; 0 = no song line yet.
extern long long RecordingSongStart;

// The first log line, the build's own.
inline constexpr char RecordingLogTitle[] = "Velmora - Build #230701 (Quellmark)";

void StartRecording();
void StopRecording();
// Once a second: a new song of the recorded stream gets its log line.
void LogRecordingTitle();
// Lets the recorder's own sound system handle what is pending.
void UpdateRecorderSystem();
// RecordButton.
void HandleRecordingEvent(const gui::Event& event);
