// Style 4 "Digital Clock": the local time in big digits over a striped, dimmed logo,
// drawn only when the time text changes.
#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "platform/draw/strip.h"
#include "settings/time_text.h"
#include "ui/pictures.h"
#include "visualiser/styles.h"

namespace {

// Cell 10 of the 11-cell big strip is the colon, and cells 0 to 9 are digits.
constexpr int ColonCell = 10;
constexpr int StripeGrey = 205;
constexpr float StripeAlpha = 0.4f;
constexpr int White = 255;

draw::Strip ClockDigitsStrip;
draw::Strip ClockSecondsStrip;
QString ClockTimeText;
// This is the text last drawn; an equal new text skips the redraw. ForgetClockText clears it to
// force the next frame.
QString ClockDrawnText;
// When set, DrawClockFrame shows this source's text instead of the local time.
ClockSource clockSource = nullptr;

QString LocalTimeText()
{
    // "%H:%M:%S" puts the hour digits at positions 0-1, minutes at 3-4 and seconds at 6-7, which
    // are the positions DrawDigitalClock reads.
    return FormatCurrentTime("%H:%M:%S");
}

// The digit at position (from 0) of the text; a character that is no digit gives no cell.
int DigitAt(const QString& text, int position)
{
    // A text shorter than the position also gives -1.
    if (position >= text.size())
        return -1;
    const int digit = text[position].digitValue();
    return digit;
}

}  // namespace

void LoadClockStrips()
{
    const int flags = draw::LoadMasked | draw::LoadFiltered;
    // Each strip is cut only while empty, so repeated calls keep the first strips.
    if (ClockDigitsStrip.IsEmpty())
        ClockDigitsStrip = LoadBuiltInCells("vlm_dig_clock.png", 32, 56, 11, flags);
    if (ClockSecondsStrip.IsEmpty())
        ClockSecondsStrip = LoadBuiltInCells("vlm_dig_clock_sm.png", 16, 28, 10, flags);
}

void ForgetClockText()
{
    ClockDrawnText.clear();
}

void SetClockSource(ClockSource source)
{
    clockSource = source;
}

void DrawDigitalClock(draw::Canvas& canvas, const QString& text)
{
    // The colon at x 108 sits between the hours (25, 67) and minutes (125, 167). The small seconds
    // cells at y 44 are 28 tall, so their bottom at 72 matches the big digits' 16 + 56.
    canvas.DrawStripCell(ClockDigitsStrip, ColonCell, 108, 16);
    const int bigPositions[4] = {0, 1, 3, 4};
    const float bigX[4] = {25, 67, 125, 167};
    for (int i = 0; i < 4; ++i)
        canvas.DrawStripCell(ClockDigitsStrip, DigitAt(text, bigPositions[i]), bigX[i], 16);
    canvas.DrawStripCell(ClockSecondsStrip, DigitAt(text, 6), 209, 44);
    canvas.DrawStripCell(ClockSecondsStrip, DigitAt(text, 7), 233, 44);
}

void DrawClockFrame()
{
    // The text is read every frame but drawn only on change, so the local-time source redraws
    // about once a second.
    ClockTimeText = clockSource ? clockSource() : LocalTimeText();
    if (ClockTimeText == ClockDrawnText)
        return;
    draw::Canvas* canvas = CanvasCurrent();
    // Returning here leaves ClockDrawnText unchanged, so the next frame tries again.
    if (!canvas)
        return;
    canvas->SetColour(White, White, White);
    canvas->DrawPicture(StationLogoImage, 0, 0);
    canvas->SetBlend(draw::Blend::Alpha);
    canvas->SetAlpha(StripeAlpha);
    canvas->SetColour(StripeGrey, StripeGrey, StripeGrey);
    // Stripes 4 tall are spaced every 3 rows from y 12 to 72, which makes 21 of them. Each
    // overlaps the next by one row, and that row is blended twice.
    for (int y = 12; y <= 72; y += 3)
        canvas->FillRect(1, float(y), 272, 4);
    canvas->SetBlend(draw::Blend::Solid);
    // Recorded before drawing, so the comparison above matches on the next frame.
    ClockDrawnText = ClockTimeText;
    DrawDigitalClock(*canvas, ClockTimeText);
    canvas->Present();
}
