#include "library/list_batch.h"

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

void AddListItemsBatch::Reserve(size_t more)
{
    items.reserve(items.size() + more);
}

void AddListItemsBatch::Go(gui::Gadget* gadget)
{
    if (auto* list = dynamic_cast<gui::ListBox*>(gadget))
        list->AddRows(std::move(items));
    items = {};
    total = 0;
}
