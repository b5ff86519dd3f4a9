#pragma once
// A tree view of text nodes, each with an extra text. Nodes are named by the number
// AddNode gives them (-1 is the invisible root); Clear forgets every number.
// Events, from the user only: a node selected posts a gadget select, a node
// activated (double click, Enter) a gadget action; data is the node's number.
#include "platform/gui/gadget.h"

#include <vector>

class QStandardItem;
class QStandardItemModel;

namespace gui {

class TreeView : public Gadget {
public:
    static constexpr int Root = -1;

    TreeView(Gadget* parent, const QString& name, const QRect& rect);

    // The new node's number, or -1 when the parent is not a node of the tree.
    int AddNode(int parent, const QString& text, const QString& extra = QString());
    void SetNodeText(int node, const QString& text);
    QString NodeText(int node) const;
    QString NodeExtra(int node) const;
    int ChildCount(int node) const;
    int Child(int node, int index) const;
    void Expand(int node, bool expanded);
    void Clear();

    // -1 clears the selection.
    void SelectNode(int node);
    int SelectedNode() const;

private:
    QStandardItem* Item(int node) const;
    int NodeOf(const QStandardItem* item) const;

    QStandardItemModel* model;
    std::vector<QStandardItem*> items;
    bool programChange = false;
};

}  // namespace gui
