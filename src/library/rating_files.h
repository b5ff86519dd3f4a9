#pragma once
// The rating files db/<station>.db (two lines: rating 0..5, favourite 0 or 1, each ended
// by CR LF; no file for a station that is neither rated nor a favourite), and the
// station in hand for the station menu.
#include <QString>

#include <cstdint>

// The station file of the list row whose menu is open.
extern QString ContextStationFile;
// Rating and favourite mark of that station (also loaded by ReadStationDb).
extern uint8_t DbRating;
extern uint8_t DbFavourite;

// Loads DbRating and DbFavourite from a rating file; 0 and 0 when it cannot be read.
void ReadStationDb(const QString& path);
// Writes the two lines, or deletes the file when both are 0, in either case so that a
// power cut keeps it. False when that failed: the file holds what it held. Each write
// also clears the temporary files that cut-off writes left in db/.
bool WriteStationDb(const QString& path, uint8_t rating, uint8_t fav);
// With read not 0, ReadStationDb on the rating file of CurrentStationFile.
void LoadPlayingStationDb(int read);

// The two values of a rating file's text.
struct RatingMarks {
    uint8_t rating = 0;
    uint8_t fav = 0;
};
RatingMarks ParseRatingFile(const QByteArray& bytes);
// The marks a rating file holds; 0 and 0 when it cannot be read.
RatingMarks ReadRatingFile(const QString& path);
QByteArray RatingFileText(uint8_t rating, uint8_t fav);
