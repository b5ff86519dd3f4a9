#pragma once
// The station last picked for playing. The list marks and rates it, playback sets it.
#include <QImage>
#include <QString>

extern QString CurrentStationFile;  // the station file last picked: name with ".vlm", no folder
extern QString CurrentStationName;  // empty after a cancelled connect
// The station logo (or the built-in "vlm_noico.png") at 274 x 87; the rebuild shows it.
extern QImage StationLogoImage;
