#include "audio/connect_wait.h"

#include "audio/audio_system.h"
#include "audio/connect_failure_lines.h"
#include "audio/playback.h"
#include "audio/player_looks.h"
#include "library/shell_requests.h"
#include "platform/desktop/open_url.h"
#include "platform/gui/event_queue.h"
#include "settings/language_texts.h"
#include "settings/url_text.h"
#include "ui/main_window.h"
#include "ui/player_page.h"
#include "ui/program_timers.h"
#include "ui/station_list_page.h"

namespace {

constexpr int DarkDotsTick = 50;
constexpr int FirstDotTick = 100;
constexpr int DotTickStep = 50;
constexpr int DotCount = 4;

// One wait, its counters and what it read last.
struct Wait {
    int j;
    int lastUrl;
    ConnectOutcome& outcome;
    int ticks = 0;
    int lastShown = -1;
    ConnectWaitEnd end;
    unsigned int lastPercent = 0;
};

QString UrlNumberText(int j)
{
    return QString::number(j) + "|" + QString::number(CurrentStationUrlCount);
}

void StepDots(int ticks)
{
    if (ticks == DarkDotsTick)
        DarkenConnectDots();
    for (int n = 1; n <= DotCount; ++n)
        if (ticks == FirstDotTick + (n - 1) * DotTickStep)
            LightConnectDot(n);
}

void ShowStateChange(Wait& w, int state)
{
    ShowStatus(UrlNumberText(w.j) + GetOpenStateText(state));
    w.lastShown = state;
    if (state != sound::OpenError)
        return;
    w.ticks = ConnectWaitTicks;
    if (w.j + 1 > w.lastUrl) {
        w.outcome = ConnectOutcome::GivenUp;
        ShowTitle(CurrentStationName);
        ShowStatus(CurrentGenreText);
        ConnectCancelButton->Show(false);
    } else {
        DarkenConnectDots();
    }
}

void OnTick(Wait& w)
{
    UpdateAudioSystem();
    ++w.ticks;
    StepDots(w.ticks);
    sound::OpenState state = sound::OpenError;
    unsigned int percent = 0;
    bool starving = false;
    w.end.lastQueryResult = sound::GetOpenState(StreamSound, state, percent, starving);
    w.lastPercent = percent;
    // A stream the layer no longer knows has failed, whatever it left in state.
    if (w.end.lastQueryResult == sound::ErrBadHandle)
        state = sound::OpenError;
    w.end.lastState = state;
    if (state != w.lastShown)
        ShowStateChange(w, state);
}

void Cancel(Wait& w)
{
    if (SpectrumCanvas) {
        SpectrumCanvas->Surface().Clear();
        SpectrumCanvas->Surface().Present();
    }
    for (gui::Panel* dot : {ConnectDot1, ConnectDot2, ConnectDot3, ConnectDot4})
        dot->ClearPicture();
    NowPlayingButton->SetTooltip(QStringLiteral("*"));
    NowPlayingButton->SetEnabled(false);
    ShowTitle(Txt(StatusTexts, 1) + "...");
    ShowStatus(QString());
    ConnectCancelButton->Show(false);
    // The window shows the new state before the stream goes; an event this takes is lost.
    gui::Event dropped;
    gui::PollEvent(dropped);
    w.ticks = ConnectWaitTicks;
    CurrentStationName.clear();
    w.outcome = ConnectOutcome::Cancelled;
}

// One event of the wait; all but the wait's own are dropped.
void Serve(Wait& w, const gui::Event& e)
{
    using K = gui::EventKind;
    if (e.kind == K::TimerTick && e.source == TimerFast)
        OnTick(w);
    else if (e.kind == K::MouseDown && e.source == SpectrumCanvas)
        OpenStationHomepage();
    else if (e.source != nullptr && e.source == ConnectCancelButton)
        Cancel(w);
    else if ((e.kind == K::WindowClose && e.source == MainWindow) || e.kind == K::AppTerminate)
        Shell().exitApplication();  // the session's request to end must not be lost in the wait
}

bool Ended(const Wait& w)
{
    return w.end.lastState == sound::OpenReady || w.end.lastState == sound::OpenError || w.ticks >= ConnectWaitTicks;
}

}  // namespace

ConnectWaitEnd RunConnectWait(int j, int lastUrl, ConnectOutcome& outcome)
{
    ConnectInProgress = 1;
    const FastTicksHold ticks;  // the wait counts them
    Wait w{j, lastUrl, outcome, 0, -1, {}};
    do {
        Serve(w, gui::WaitEvent());
        UpdateAudioSystem();
    } while (!Ended(w));
    const bool ranOut = w.end.lastState != sound::OpenReady && w.end.lastState != sound::OpenError;
    if (ranOut && outcome == ConnectOutcome::Connecting)
        LogConnectTimeOut(sound::OpenState(w.end.lastState), w.lastPercent, w.ticks);
    return w.end;
}

void ServeEventsBetweenUrls(int j, int lastUrl, ConnectOutcome& outcome)
{
    Wait w{j, lastUrl, outcome, 0, -1, {}};
    gui::Event e;
    while (outcome == ConnectOutcome::Connecting && gui::PollEvent(e)) {
        // A tick paces a wait; between attempts there is no stream to ask.
        if (e.kind != gui::EventKind::TimerTick)
            Serve(w, e);
    }
}

void OpenStationHomepage()
{
    const QString& homepage = CurrentStationHomepage;
    // Only a web address is handed on: a station file is outside input.
    if (homepage.startsWith(QStringLiteral("http://")) || homepage.startsWith(QStringLiteral("https://")))
        desktop::OpenUrl(EscapeUrlSpaces(homepage));
}
