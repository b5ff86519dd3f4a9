#pragma once
// The station index vlm.dat: loading it at start-up (or rebuilding the library from the
// station files when it cannot be trusted) and writing it at exit. The rating files and
// the station menu's marks are declared beside it for the shell.
#include "library/rating_files.h"
#include "library/station_marks.h"

#include <QString>

// 1 once ratings, favourites or the set of stations changed in this run; never reset.
extern int StationDataDirty;
// Every change of the records in a run: sets StationDataDirty and removes vlm.dat with
// its remembered count at once. The exit writes the index anew; a run that ends
// without the exit leaves none, so the next start rebuilds from the station and rating
// files instead of showing the records of the last normal exit. Callers mark before
// their first write, so a kill in between leaves no index either.
void MarkStationDataChanged();

// Fills the collections from vlm.dat when its line count equals the number of station
// files (an entry of no lines with no station files too; the count as station_count.h
// gives it), else from the station files (RebuildStationIndex). Returns 1 when the
// index was used, 0 when the library was rebuilt.
int LoadStationIndex();
// Begins LoadStationIndex's reading of vlm.dat and counting of the station files on a
// worker thread (only files are read; the collections are filled by LoadStationIndex,
// which then waits for the read). Without it LoadStationIndex reads for itself.
void StartStationIndexReadInBackground();
// Waits for a read begun above: an end of the program before the start-up's load must
// not run the exit's clean-up beside it.
void FinishStationIndexRead();
// Refills the collections from stations/*.vlm and db/*.db; MarkStationDataChanged.
void RebuildStationIndex();
// Writes vlm.dat; 1 on success, 0 after showing "Couldn't write to vlm.dat!".
int SaveStationIndex();
