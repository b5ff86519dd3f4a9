#pragma once
// Reading vlm.dat into records of its own, apart from the library's collections, so that
// the start-up can read it on a worker thread while the window is built. Only files are
// touched: vlm.dat is read and stations/ counted (through the remembered count of
// station_count.h, which this may write or remove); no global state is.
#include "library/station_record.h"

struct IndexRead {
    // The line count equals the station files' count and every line was taken.
    bool trusted = false;
    StationCollections records;
};

IndexRead ReadStationIndexFile();
