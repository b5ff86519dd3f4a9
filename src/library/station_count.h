#pragma once
// The number of station files that vlm.dat's line count is checked against, without
// listing stations/ at every start: the count of the last listing is remembered in
// vlm_count.txt beside vlm.dat and used while the folder's stamp shows that no name
// was added, removed or renamed since (the rule of station_count_file.h). The result
// is always the number that listing the folder would give.
struct StationFileCount {
    int count = 0;
    bool remembered = false;  // taken from vlm_count.txt; the folder was not listed
};

// Lists the folder only when the remembered count cannot be trusted, and then remembers
// the new count when a later start could trust it.
StationFileCount CountStationFilesRemembering();

// Removes vlm_count.txt: it is kept only while vlm.dat is.
void ForgetStationCount();
