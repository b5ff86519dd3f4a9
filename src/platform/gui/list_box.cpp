/*
 * ListBox keeps its rows in a ListModel that it creates and hands to a QListView, so changes reach
 * the view through Qt's model signals. User actions on the view (activation, right click,
 * selection change) become posted gadget events. Adding, removing, clearing and selecting set
 * programChange around the model call, so the selection handler posts nothing for them. Row icons
 * are pixmaps made from the cells of an icon strip and rebuilt whenever the strip is set.
 */
#include "platform/gui/list_box.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPixmap>

namespace gui {

// Rows, icons and strip are public so ListBox reads them directly; icons holds one pixmap per
// strip cell, in cell order.
class ListModel : public QAbstractListModel {
public:
    std::vector<ListRow> rows;
    std::vector<QPixmap> icons;
    draw::Strip strip;

    // A flat list: only the invalid root index has children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(rows.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= int(rows.size()))
            return {};
        const ListRow& row = rows[index.row()];
        switch (role) {
        case Qt::DisplayRole:
            return row.text;
        case Qt::DecorationRole:
            // An icon number outside the strip's cells, -1 included, shows no icon.
            if (row.icon >= 0 && row.icon < int(icons.size()))
                return icons[row.icon];
            return {};
        case Qt::ToolTipRole:
            // An empty tooltip gives no tooltip at all.
            return row.tooltip.isEmpty() ? QVariant() : QVariant(PlainTooltipText(row.tooltip));
        default:
            return {};
        }
    }

    void Append(std::vector<ListRow> more)
    {
        if (more.empty())
            return;
        const int first = int(rows.size());
        // The whole batch is announced as one insertion: with 3 rows present and 2 added, rows 3
        // to 4.
        beginInsertRows(QModelIndex(), first, first + int(more.size()) - 1);
        // An empty list takes the batch's storage by move instead of moving element by element.
        if (rows.empty())
            rows = std::move(more);
        else
            rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
        endInsertRows();
    }

    // No bounds check here; ListBox::SetRow checks the index before calling.
    void Set(int i, const ListRow& row)
    {
        rows[i] = row;
        emit dataChanged(index(i), index(i));
    }

    void Remove(int i)
    {
        beginRemoveRows(QModelIndex(), i, i);
        rows.erase(rows.begin() + i);
        endRemoveRows();
    }

    void Clear()
    {
        beginResetModel();
        rows.clear();
        endResetModel();
    }

    void SetStrip(const draw::Strip& value)
    {
        strip = value;
        // Icons are rebuilt from scratch; rows keep their icon numbers, which now index the new
        // strip's cells.
        icons.clear();
        for (int i = 0; i < strip.CellCount(); ++i)
            icons.push_back(QPixmap::fromImage(strip.Cell(i)));
        // Only the decoration role is refreshed, and only when there are rows, since index(0) to
        // index(-1) is no range.
        if (!rows.empty())
            emit dataChanged(index(0), index(int(rows.size()) - 1), {Qt::DecorationRole});
    }
};

namespace {

QListView* View(QWidget* w)
{
    return static_cast<QListView*>(w);
}

}  // namespace

ListBox::ListBox(Gadget* parent, const QString& name, const QRect& rect)
    : Gadget(parent, name, rect, new QListView)
    , model(new ListModel)
{
    QListView* view = View(Widget());
    // Parented to the view, the model is deleted with it.
    model->setParent(view);
    view->setModel(model);
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setFocusPolicy(Qt::StrongFocus);

    QObject::connect(view, &QListView::activated,
                     [this](const QModelIndex& index) { Post(EventKind::GadgetAction, index.row()); });
    // The point is in viewport coordinates: it is mapped to global for the menu, and indexAt gives
    // row -1 below the last row.
    QObject::connect(view, &QListView::customContextMenuRequested, [this, view](const QPoint& at) {
        const QPoint global = view->viewport()->mapToGlobal(at);
        Post(EventKind::GadgetMenu, view->indexAt(at).row(), global.x(), global.y());
    });
    // The view has a selection model only after setModel, so this connection must follow it.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
        // The posted row is read back after the change, -1 when the selection became empty.
        if (!programChange)
            Post(EventKind::GadgetSelect, SelectedRow());
    });
}

ListBox::~ListBox() = default;

void ListBox::AddRow(const ListRow& row)
{
    // A single row takes the batch path, so both share the programChange guard.
    AddRows({row});
}

void ListBox::AddRows(std::vector<ListRow> rows)
{
    // Inserting rows may change the selection; the flag keeps that from posting a select event.
    programChange = true;
    model->Append(std::move(rows));
    programChange = false;
}

void ListBox::SetRow(int index, const ListRow& row)
{
    // Indices outside the rows are ignored, which the model's Set relies on.
    if (index < 0 || index >= RowCount())
        return;
    model->Set(index, row);
}

void ListBox::RemoveRow(int index)
{
    if (index < 0 || index >= RowCount())
        return;
    // Removing the selected row changes the selection; the flag keeps that from posting.
    programChange = true;
    model->Remove(index);
    programChange = false;
}

void ListBox::Clear()
{
    programChange = true;
    model->Clear();
    programChange = false;
}

int ListBox::RowCount() const
{
    return int(model->rows.size());
}

ListRow ListBox::Row(int index) const
{
    if (index < 0 || index >= RowCount())
        return {};
    return model->rows[index];
}

void ListBox::Select(int index)
{
    QListView* view = View(Widget());
    programChange = true;
    // Any index outside the rows, not only -1, clears both the selection and the current index.
    if (index < 0 || index >= RowCount()) {
        view->selectionModel()->clearSelection();
        view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex at = model->index(index);
        // ClearAndSelect makes the row current and the only one selected.
        view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(at);
    }
    programChange = false;
}

int ListBox::SelectedRow() const
{
    const QModelIndexList selected = View(Widget())->selectionModel()->selectedIndexes();
    // Single selection gives at most one index; none selected gives -1.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBox::SetIconStrip(const draw::Strip& strip)
{
    model->SetStrip(strip);
    // An empty strip leaves the view's icon size as it was; otherwise icons are shown square,
    // CellSize on each side.
    if (!strip.IsEmpty())
        View(Widget())->setIconSize(QSize(strip.CellSize(), strip.CellSize()));
}

const draw::Strip& ListBox::IconStrip() const
{
    return model->strip;
}

}  // namespace gui
