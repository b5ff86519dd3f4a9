#pragma once
// The player page's looks that playing changes: the two status lines, the connect
// dots, the mute button and its menu item, the meters. One place, so that every write
// of the status lines can be watched (tests follow a connect through them).
#include <QString>

#include <functional>

namespace gui {
class Label;
}

// TitleLabel and StatusLabel, through the watcher when one is set.
void ShowTitle(const QString& text);
void ShowStatus(const QString& text);
// The first 45 characters of the station name, as the title shows it while connecting.
QString ShortStationName();

using PlayerLabelWatcher = std::function<void(const gui::Label* label, const QString& text)>;
// Called after each write by ShowTitle and ShowStatus; an empty function stops it.
void SetPlayerLabelWatcher(PlayerLabelWatcher watcher);

// All four dots dark, or dot n (1..4) lit.
void DarkenConnectDots();
void LightConnectDot(int n);
// The mute button's look: audible (mute picture, tooltip T1) or muted (unmute picture, T2).
void ShowMuteButtonAudible();
void ShowMuteButtonMuted();
// The meters at rest (picture 0 of their strips), or without a picture.
void ShowMetersAtRest();
void ClearMeters();
