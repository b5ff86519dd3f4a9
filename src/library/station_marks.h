#pragma once
// The station menu's rating and favourite items and their check marks.
#include <QString>

#include <cstdint>

// Choosing the station's current rating again clears it. Edits the selected row in
// place and writes the rating file.
void SetStationRating(const QString& file, uint8_t rating, uint8_t fav);
// Sets the favourite mark; with favourites only shown, an unmarked station's row goes.
void SetStationFavourite(const QString& file, uint8_t rating, uint8_t fav);
// Checks the item of rating 1..5 (none for -1 or 0), stores the rating in DbRating and
// checks the favourite item when DbFavourite is set.
void UpdateStationMenuChecks(int rating);
