#pragma once
// A list box over a model of its own: rows with a text, an icon (a cell of the list's
// icon strip, -1 for none), a tooltip and an extra text (the station file name of a
// station row). A whole batch of rows goes in with one insertion, so tens of
// thousands of rows fill in milliseconds.
//
// Events, from the user only: a row activated (double click, Enter) posts a gadget
// action with the row as data; a row selected posts a gadget select; a right click
// posts a gadget menu with the row under the pointer as data and the pointer's
// global position as x, y. Rows and selections set by the program post nothing.
#include "platform/gui/gadget.h"

#include "platform/draw/strip.h"

#include <vector>

namespace gui {

struct ListRow {
    QString text;
    int flags = 0;
    int icon = -1;
    QString tooltip;
    QString extra;
};

class ListModel;

class ListBox : public Gadget {
public:
    ListBox(Gadget* parent, const QString& name, const QRect& rect);
    ~ListBox() override;

    void AddRow(const ListRow& row);
    void AddRows(std::vector<ListRow> rows);
    // Replaces a row; a row the list does not have is ignored.
    void SetRow(int index, const ListRow& row);
    void RemoveRow(int index);
    void Clear();
    int RowCount() const;
    // A copy of the row, or an empty row for an index the list does not have.
    ListRow Row(int index) const;
    QString RowText(int index) const { return Row(index).text; }

    // -1 clears the selection; the selected row is scrolled into view.
    void Select(int index);
    int SelectedRow() const;

    void SetIconStrip(const draw::Strip& strip);
    const draw::Strip& IconStrip() const;

private:
    ListModel* model;
    bool programChange = false;  // selection changes made by the program post nothing
};

}  // namespace gui
