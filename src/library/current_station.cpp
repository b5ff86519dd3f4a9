/*
 * Definitions of the globals for the current station's file, name and logo.
 */
#include "library/current_station.h"

QString CurrentStationFile;
QString CurrentStationName;
QImage StationLogoImage;
