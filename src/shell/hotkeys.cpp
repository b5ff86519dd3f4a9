/*
 * Keeps a list of global hotkeys, grabs them from the desktop by X11 key symbol, maps each press
 * back to a virtual key and acts on it. RegisterHotkeys adds Alt+X and six unmodified media and
 * volume keys through THotkeyCreate, which overwrites an entry with the same key and modifier
 * instead of adding a second one. UnregisterHotkeys releases the grabs but leaves HotkeyList as it
 * is. InstallHotkeyWindowProc routes presses to HotkeyWindowProc, which posts player button
 * actions or a window close into the event queue, or changes the volume directly.
 */
#include "shell/hotkeys.h"

#include "audio/playback.h"
#include "platform/desktop/global_hotkeys.h"
#include "platform/gui/event_queue.h"
#include "settings/settings.h"
#include "ui/main_window.h"
#include "ui/player_page.h"

std::vector<THotkey> HotkeyList;

namespace {

constexpr int HotkeyId = 1;
constexpr int MaximumVolume = 100;
constexpr int KnobY = 4;
constexpr int KnobWidth = 5;
constexpr int KnobHeight = 22;

// The virtual keys and the X11 key symbols that carry them.
struct KeySymbols {
    int key;
    std::vector<uint32_t> keysyms;
};
// A virtual key can carry several symbols: play/pause has both the play and the pause symbol, so
// both are grabbed and either press arrives as VkMediaPlayPause.
const KeySymbols keySymbols[] = {
    {VkX, {desktop::KeySymLowerX}},
    {VkMediaNext, {desktop::KeySymAudioNext}},
    {VkMediaPrevious, {desktop::KeySymAudioPrev}},
    {VkMediaStop, {desktop::KeySymAudioStop}},
    {VkMediaPlayPause, {desktop::KeySymAudioPlay, desktop::KeySymAudioPause}},
    {VkVolumeUp, {desktop::KeySymAudioRaiseVolume}},
    {VkVolumeDown, {desktop::KeySymAudioLowerVolume}},
};

const std::vector<uint32_t>* SymbolsOf(int key)
{
    for (const KeySymbols& k : keySymbols)
        if (k.key == key)
            return &k.keysyms;
    return nullptr;
}

// A key missing from keySymbols is skipped without a grab. Each symbol's grab carries the Alt flag
// only when the modifier is HotkeyModAlt.
void GrabOrRelease(int key, int modifier, bool grab)
{
    if (const std::vector<uint32_t>* symbols = SymbolsOf(key))
        for (uint32_t keysym : *symbols) {
            if (grab)
                desktop::GrabHotkey(keysym, modifier == HotkeyModAlt);
            else
                desktop::UngrabHotkey(keysym, modifier == HotkeyModAlt);
        }
}

void THotkeyCreate(const void* window, int id, int modifier, int key)
{
    bool found = false;
    for (THotkey& h : HotkeyList)
        if (h.key == key && h.modifier == modifier) {
            h = THotkey{window, id, key, modifier};
            found = true;
            break;
        }
    if (!found)
        HotkeyList.push_back(THotkey{window, id, key, modifier});
    // Registration results are not looked at: a key held elsewhere simply never comes.
    GrabOrRelease(key, modifier, true);
}

void SetHotkey(const void* window, int id, int modifier, int key)
{
    THotkeyCreate(window, id, modifier, key);
}

// Moves the volume by one within 0 to 100, whatever the size of step, since only its sign counts.
// The knob's x is half the volume: 37 gives 18 and 100 gives 50.
void ChangeVolume(int step)
{
    if (step > 0 && SettingsVolume < MaximumVolume)
        ++SettingsVolume;
    else if (step < 0 && SettingsVolume >= 1)
        --SettingsVolume;
    // While muted, only the setting and the knob move, and the channel's gain is left alone.
    if (HaveStreamChannel() && PlaybackMuted == 0)
        sound::SetChannelVolume(StreamChannel, VolumeToGain(SettingsVolume));
    if (VolumeKnob)
        VolumeKnob->SetRect(QRect(SettingsVolume / 2, KnobY, KnobWidth, KnobHeight));
}

void PostAction(const void* button)
{
    gui::PostEvent(gui::EventKind::GadgetAction, button, 0);
}

}  // namespace

void InstallHotkeyWindowProc()
{
    desktop::SetHotkeyHandler([](uint32_t keysym, bool alt) {
        // A symbol counts only with the Alt state it was grabbed for: X only with Alt, and the
        // media and volume keys only without it.
        for (const KeySymbols& k : keySymbols)
            for (uint32_t s : k.keysyms)
                if (s == keysym && (k.key == VkX) == alt)
                    HotkeyWindowProc(k.key, alt ? HotkeyModAlt : 0);
    });
}

int RegisterHotkeys()
{
    const void* window = MainWindow;
    SetHotkey(window, HotkeyId, HotkeyModAlt, VkX);
    for (int key : {VkMediaNext, VkMediaPrevious, VkMediaStop, VkMediaPlayPause, VkVolumeUp, VkVolumeDown})
        SetHotkey(window, HotkeyId, 0, key);
    return 0;
}

// Every entry RegisterHotkeys makes has id 1, so all of them are released here.
int UnregisterHotkeys()
{
    for (const THotkey& h : HotkeyList)
        if (h.id != 0)
            GrabOrRelease(h.key, h.modifier, false);
    return 0;
}

void HotkeyWindowProc(int key, int modifier)
{
    if (SettingsHotkeysDisabled != 0)
        return;
    // Alt+X posts a close of the main window and X without Alt does nothing. Every other key acts
    // only with no modifier.
    if (key == VkX) {
        if (modifier == HotkeyModAlt)
            gui::PostEvent(gui::EventKind::WindowClose, MainWindow, 0);
        return;
    }
    if (modifier != 0)
        return;
    switch (key) {
    case VkVolumeUp:
        ChangeVolume(1);
        break;
    case VkVolumeDown:
        ChangeVolume(-1);
        break;
    // Stop and next are ignored while a connection is under way. Previous and play/pause are not.
    case VkMediaStop:
        if (ConnectInProgress == 0)
            PostAction(StopButton);
        break;
    case VkMediaPlayPause:
        PostAction(MuteButton);
        break;
    case VkMediaNext:
        if (ConnectInProgress == 0)
            PostAction(NextButton);
        break;
    case VkMediaPrevious:
        PostAction(PreviousButton);
        break;
    default:
        break;
    }
}
