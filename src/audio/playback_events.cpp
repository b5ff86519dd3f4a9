// The volume knob and track, and the player page's events.
#include "audio/playback.h"

#include "platform/gui/event_queue.h"
#include "settings/language_texts.h"
#include "settings/settings.h"
#include "ui/pages.h"
#include "ui/player_page.h"

#include <algorithm>

namespace {

constexpr int VolumeTip = 11;   // T11, "Volume"
constexpr int KnobTravel = 50;  // knob x runs 0..50; the volume is twice that
constexpr int KnobY = 4;
constexpr int KnobWidth = 5;
constexpr int KnobHeight = 22;
constexpr int TrackX = 2;  // the track's x inside PlayerPage

// Clamps the knob to 0..50 and stores twice that as the volume, e.g. 60 gives 50 and volume 100;
// the gain goes to the channel only while one exists and sound is not muted.
void PlaceKnob(int x)
{
    x = std::clamp(x, 0, KnobTravel);
    VolumeKnob->SetRect(QRect(x, KnobY, KnobWidth, KnobHeight));
    SettingsVolume = 2 * x;
    const float gain = VolumeToGain(SettingsVolume);
    if (HaveStreamChannel() && PlaybackMuted == 0)
        sound::SetChannelVolume(StreamChannel, gain);
}

int KnobX()
{
    return VolumeKnob->Rect().x();
}

bool IsWheelSource(const void* s)
{
    return s == PlayerPage || s == TitleLabel || s == StatusLabel || s == MeterLeft || s == MeterRight
        || s == VolumeTrack;
}

void HandleVolumeEvent(const gui::Event& e)
{
    using K = gui::EventKind;
    const void* s = e.source;
    if (e.kind == K::MouseWheel && IsWheelSource(s))
        PlaceKnob(e.data < 0 ? KnobX() - 1 : KnobX() + 1);
    else if (e.kind == K::MouseDown && s == VolumeTrack)
        PlaceKnob(TrackX + e.x - VolumeKnobGrabX);
    else if (e.kind == K::MouseDown && s == VolumeKnob) {
        VolumeKnobDragging = 1;
        VolumeKnobGrabX = e.x;
    } else if (e.kind == K::MouseMove && s == VolumeKnob && VolumeKnobDragging == 1)
        PlaceKnob(KnobX() + e.x - VolumeKnobGrabX);
    else if (e.kind == K::MouseUp && s == VolumeKnob)
        VolumeKnobDragging = 0;
}

}  // namespace

float VolumeToGain(int volume)
{
    if (VolumeKnob)
        VolumeKnob->SetTooltip(Txt(TooltipTexts, VolumeTip) + " " + QString::number(volume) + "%");
    // Volume 50 gives 0.5; zero and negatives give 0.
    return volume > 0 ? float(volume) / 100.0f : 0.0f;
}

void HandlePlayerEvent(const gui::Event& e)
{
    if (e.kind == gui::EventKind::GadgetAction) {
        if (e.source == NextButton)
            PlayNextStation();
        else if (e.source == PreviousButton)
            PlayPreviousStation();
        else if (e.source == StopButton)
            StopPlayback();
        else if (e.source == MuteButton)
            ToggleMute();
        return;
    }
    HandleVolumeEvent(e);
}
