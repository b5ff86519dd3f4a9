/*
 * Shows text nodes through a QStandardItemModel and gives them numbers. Each item's number is also
 * its index in the items vector. Item maps a number to an item (Root to the invisible root), and
 * NodeOf maps an item back through the stored role. programChange is set around every programmatic
 * change, so the selection handler only posts for user selections.
 */
#include "platform/gui/tree_view.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

namespace gui {
namespace {

// Custom roles on each item: its number and its extra text.
constexpr int NodeRole = Qt::UserRole + 1;
constexpr int ExtraRole = Qt::UserRole + 2;

QTreeView* View(QWidget* w)
{
    return static_cast<QTreeView*>(w);
}

}  // namespace

TreeView::TreeView(Gadget* parent, const QString& name, const QRect& rect)
    : Gadget(parent, name, rect, new QTreeView)
    , model(new QStandardItemModel)
{
    QTreeView* view = View(Widget());
    // The view owns the model and deletes it with itself.
    model->setParent(view);
    view->setModel(model);
    view->setHeaderHidden(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setUniformRowHeights(true);
    view->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(view, &QTreeView::activated, [this](const QModelIndex& index) {
        // An activated row posts a gadget action with that row's node number as data.
        Post(EventKind::GadgetAction, NodeOf(model->itemFromIndex(index)));
    });
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, [this] {
        // Skipped while the program itself is changing the tree or the selection.
        if (!programChange)
            Post(EventKind::GadgetSelect, SelectedNode());
    });
}

QStandardItem* TreeView::Item(int node) const
{
    // Root is -1, so it is handled before the range check below.
    if (node == Root)
        return model->invisibleRootItem();
    // Unknown numbers, including any after a Clear, give nullptr, which every caller treats as "no
    // node".
    if (node < 0 || node >= int(items.size()))
        return nullptr;
    return items[node];
}

int TreeView::NodeOf(const QStandardItem* item) const
{
    // Both null and the invisible root map to Root.
    if (!item || item == model->invisibleRootItem())
        return Root;
    return item->data(NodeRole).toInt();
}

int TreeView::AddNode(int parent, const QString& text, const QString& extra)
{
    QStandardItem* parentItem = Item(parent);
    if (!parentItem)
        return -1;
    auto* item = new QStandardItem(text);
    // Numbers count up from 0 in the order nodes are added and are not reused until Clear.
    const int node = int(items.size());
    item->setData(node, NodeRole);
    item->setData(extra, ExtraRole);
    items.push_back(item);
    // Appending a row can change the selection; the flag keeps that from posting a select event.
    programChange = true;
    parentItem->appendRow(item);
    programChange = false;
    return node;
}

void TreeView::SetNodeText(int node, const QString& text)
{
    // Root has no text of its own, so it is skipped.
    if (node != Root)
        if (QStandardItem* item = Item(node))
            item->setText(text);
}

QString TreeView::NodeText(int node) const
{
    QStandardItem* item = node == Root ? nullptr : Item(node);
    return item ? item->text() : QString();
}

QString TreeView::NodeExtra(int node) const
{
    QStandardItem* item = node == Root ? nullptr : Item(node);
    return item ? item->data(ExtraRole).toString() : QString();
}

int TreeView::ChildCount(int node) const
{
    QStandardItem* item = Item(node);
    return item ? item->rowCount() : 0;
}

int TreeView::Child(int node, int index) const
{
    QStandardItem* item = Item(node);
    // -1 for an unknown node or an index outside 0..rowCount-1.
    if (!item || index < 0 || index >= item->rowCount())
        return -1;
    return NodeOf(item->child(index));
}

void TreeView::Expand(int node, bool expanded)
{
    // Root cannot be expanded or collapsed; unknown nodes are ignored.
    if (QStandardItem* item = node == Root ? nullptr : Item(node))
        View(Widget())->setExpanded(item->index(), expanded);
}

void TreeView::Clear()
{
    programChange = true;
    // model->clear deletes every item, so the items vector is emptied too, and numbering restarts
    // at 0.
    model->clear();
    items.clear();
    programChange = false;
}

void TreeView::SelectNode(int node)
{
    QTreeView* view = View(Widget());
    programChange = true;
    QStandardItem* item = node == Root ? nullptr : Item(node);
    // Root, or any number that is not a node, clears the selection.
    if (!item) {
        view->selectionModel()->clearSelection();
    } else {
        // ClearAndSelect together with setCurrentIndex leaves exactly this node selected and
        // current.
        view->selectionModel()->setCurrentIndex(item->index(), QItemSelectionModel::ClearAndSelect);
        view->scrollTo(item->index());
    }
    programChange = false;
}

int TreeView::SelectedNode() const
{
    const QModelIndexList selected = View(Widget())->selectionModel()->selectedIndexes();
    // With nothing selected this gives -1, the same number as Root.
    if (selected.isEmpty())
        return -1;
    // Single selection, so the first selected index is the one node.
    return NodeOf(model->itemFromIndex(selected.first()));
}

}  // namespace gui
