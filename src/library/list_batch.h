#pragma once
// The row batch through which every fill of the station list goes: rows are queued,
// then handed to the list in one insertion.
#include "platform/gui/list_box.h"

#include <vector>

class AddListItemsBatch {
public:
    void Add(const QString& text, int flags, int icon, const QString& tip, const QString& extra);
    void Add(gui::ListRow row);
    // Queues a whole set of rows (library/station_list_rows.h); into an empty queue
    // they go as they are, with no copy and no allocation.
    void Add(std::vector<gui::ListRow> rows);
    // Inserts the queued rows into a list box and empties the queue. The queue is
    // emptied also when there is no list box to take it.
    void Go(gui::Gadget* gadget);
    int total = 0;
    std::vector<gui::ListRow> items;
};

extern AddListItemsBatch StationListBatch;
