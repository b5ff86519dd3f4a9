/*
 * Rows wait in items, with their number in total, until Go hands the whole vector to a list box in
 * one AddRows call and resets both. StationListBatch is the one shared batch.
 */
#include "library/list_batch.h"

#include <iterator>

AddListItemsBatch StationListBatch;

void AddListItemsBatch::Add(const QString& text, int flags, int icon, const QString& tip, const QString& extra)
{
    Add(gui::ListRow{text, flags, icon, tip, extra});
}

void AddListItemsBatch::Add(gui::ListRow row)
{
    items.push_back(std::move(row));
    ++total;
}

void AddListItemsBatch::Add(std::vector<gui::ListRow> rows)
{
    // Counted before the rows are moved away.
    total += int(rows.size());
    if (items.empty()) {
        items = std::move(rows);
        return;
    }
    items.insert(items.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

void AddListItemsBatch::Go(gui::Gadget* gadget)
{
    if (auto* list = dynamic_cast<gui::ListBox*>(gadget))
        list->AddRows(std::move(items));
    // Reset even when the gadget was not a list box, so the rows never carry over to the next
    // fill.
    items = {};
    total = 0;
}
