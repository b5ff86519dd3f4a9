#pragma once
// A combo box: a drop-down list, or editable (the user may type). Rows carry a text,
// an icon (a cell of the combo's icon strip, -1 for none) and a tooltip, and can be
// replaced in place. Choosing a row posts a gadget-action event with the row as data;
// typing into an editable combo posts one with data -1 and leaves no row selected (the
// typed text stays). Rows and selections set by the program post nothing.
#include "platform/gui/gadget.h"

#include "platform/draw/strip.h"

namespace gui {

class ComboBox : public Gadget {
public:
    // The closed box is at most this high, whatever height the program asks for: the
    // taller heights are the open list's on other platforms and would overlap here.
    static constexpr int ClosedHeight = 22;

    ComboBox(Gadget* parent, const QString& name, const QRect& rect, bool editable = false);

    void AddRow(const QString& text, int icon = -1, const QString& tooltip = QString());
    // Replaces a row's text, icon and tooltip; a row the combo does not have is ignored.
    void SetRow(int row, const QString& text, int icon = -1, const QString& tooltip = QString());
    void RemoveRow(int row);
    void ClearRows();
    int RowCount() const;
    QString RowText(int row) const;
    int RowIcon(int row) const;
    QString RowTooltip(int row) const;

    // -1 selects nothing; a row the combo does not have selects nothing either.
    void Select(int row);
    int Selected() const;

    // The typed text of an editable combo, else the selected row's text.
    QString Text() const override;
    void SetText(const QString& text) override;

    void SetIconStrip(const draw::Strip& strip);

protected:
    QRect WidgetGeometry(const QRect& logical) const override;

private:
    void RefreshIcon(int row);
    draw::Strip strip;
};

}  // namespace gui
