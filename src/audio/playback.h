#pragma once
// Playing a station: the current-station state, connect, volume, mute, stop, next and
// previous station. Everything here runs on the GUI thread; PlayStation's connect wait
// is a nested event loop (connect_wait.h) and is never entered twice.
#include "library/current_station.h"
#include "platform/sound/sound.h"

#include <QImage>
#include <QString>

namespace gui {
struct Event;
class Gadget;
}  // namespace gui

// The stream of the latest connect attempt. It "exists" from the first attempt whose
// open call gave a sound until an open call gives none; a release empties the handle
// but the stream still exists (a second release does nothing).
extern sound::SoundHandle StreamSound;
// The channel of the playing stream; empty when stopped or not connected.
extern sound::ChannelHandle StreamChannel;
// 0 when a connect starts, then the playing flag read right after a start.
extern int StreamPlaying;
// 1 while a connect wait runs (the Stop and Next hotkeys do nothing then).
extern int ConnectInProgress;
// 1 muted or stopped (channel volume 0), 0 audible.
extern int PlaybackMuted;

extern int CurrentGenre;
extern QString CurrentGenreText;
extern QString CurrentStationHomepage;
extern QString CurrentStationHost;
extern int CurrentStationUrlCount;
// The URL being opened or played; a "302" answer of the redirect probe replaces it.
extern QString CurrentStreamUrl;
// " - " + bit rate + " kb/s", or empty.
extern QString CurrentBitrateText;
// The "icy-br" tag last read at a start, as text.
extern QString LastStreamTag;
extern int VolumeKnobDragging;
extern int VolumeKnobGrabX;

// Whether a stream and its channel exist.
bool HaveStreamSound();
bool HaveStreamChannel();
// Drops both without releasing the sound (it goes with the system at exit).
void DropStreamAndChannel();
// Releases the stream (it keeps existing with an empty handle) and drops its channel.
void ReleaseStreamSound();

// The selected row's station file when file is empty and a row is selected, else file;
// remembered as CurrentStationFile.
QString PickStationFile(const QString& file);
// Plays stations/<file>: server 0 tries its URLs in order, server n >= 1 URL n only.
// Always 0.
int PlayStation(const QString& file, int server);
void StopPlayback();
// Mute, unmute, or play the selected station again after a stop.
void ToggleMute();
// The stall watchdog's restart after StopPlayback: ToggleMute, but it plays the station
// that was playing (CurrentStationFile), whichever row the list has selected.
void RestartStoppedStation();
void PlayNextStation();
void PlayPreviousStation();

// Sets VolumeKnob's tooltip and gives the gain for a volume 0..100.
float VolumeToGain(int volume);
// 0 -> 16384, 1 -> 32768, 2 -> 65536 bytes of stream buffer, any other choice 16384.
void ApplyStreamBufferSize(int choice);
unsigned int StreamBufferBytes(int choice);
// The suffix shown after the URL number while connecting (" - Buffering!" ...).
QString GetOpenStateText(int state);
// Sets the picture of a panel (from its top-left corner) or an image button. Always 0.
int ApplyGadgetPixmap(gui::Gadget* gadget, const QImage& pixmap, int flags);

// NextButton, PreviousButton, StopButton, MuteButton, PlayerPage, TitleLabel, StatusLabel,
// MeterLeft, MeterRight, VolumeTrack, VolumeKnob.
void HandlePlayerEvent(const gui::Event& event);
