#pragma once
// The station logo on the player page's canvas.
#include <QImage>

// The logo at the canvas size (bilinear); the built-in "vlm_noico.png" stands in for a
// null picture.
QImage StationLogoForCanvas(const QImage& logo);
// Draws StationLogoImage at 0,0 in white with solid blending and presents the canvas.
void DrawStationLogo();
