#pragma once
// The row batch through which every fill of the station list goes: rows are queued,
// then handed to the list in one insertion.
#include "platform/gui/list_box.h"

#include <vector>

class AddListItemsBatch {
public:
    void Add(const QString& text, int flags, int icon, const QString& tip, const QString& extra);
    void Add(gui::ListRow row);
    // Room for that many more rows at once: grown row by row, a list of tens of
    // thousands is copied over and over into memory the process has never touched.
    void Reserve(size_t more);
    // Inserts the queued rows into a list box and empties the queue. The queue is
    // emptied also when there is no list box to take it.
    void Go(gui::Gadget* gadget);
    int total = 0;
    std::vector<gui::ListRow> items;
};

extern AddListItemsBatch StationListBatch;
