/*
 * Prepares the station logo and draws it. StationLogoForCanvas scales a picture, or the built-in
 * fallback, to the canvas size, ignoring the aspect ratio. DrawStationLogo then paints
 * StationLogoImage on the spectrum canvas.
 */
#include "audio/station_logo.h"

#include "audio/playback.h"
#include "platform/draw/canvas.h"
#include "ui/pictures.h"
#include "ui/player_page.h"

namespace {

const QString NoLogoPicture = QStringLiteral("vlm_noico.png");
constexpr int White = 255;

}  // namespace

QImage StationLogoForCanvas(const QImage& logo)
{
    const QImage source = logo.isNull() ? LoadBuiltInImage(NoLogoPicture) : logo;
    // The result is null when the fallback picture cannot be loaded either.
    if (source.isNull())
        return QImage();
    return source.scaled(draw::CanvasWidth, draw::CanvasHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void DrawStationLogo()
{
    if (!SpectrumCanvas)
        return;
    draw::Canvas& canvas = SpectrumCanvas->Surface();
    canvas.SetColour(White, White, White);
    canvas.SetBlend(draw::Blend::Solid);
    if (!StationLogoImage.isNull())
        canvas.DrawPicture(StationLogoImage, 0, 0);
    canvas.Present();
}
