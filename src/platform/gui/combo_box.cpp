/*
 * Wraps a QComboBox as a gadget. Each row keeps its icon's strip cell and its unescaped tooltip in
 * custom item roles beside Qt's shown tooltip, so the Row getters read back what the program set.
 * User choices and typing become gadget-action events through Qt signals that fire on user input.
 * Replacing the icon strip rebuilds every row's icon from its stored cell index.
 */
#include "platform/gui/combo_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

namespace gui {
namespace {

constexpr int IconRole = Qt::UserRole + 1;
constexpr int PlainTipRole = Qt::UserRole + 2;

class ComboWidget : public QComboBox {
protected:
    void wheelEvent(QWheelEvent* e) override
    {
        // An unfocused combo lets the wheel scroll the page it sits on instead of
        // changing the choice under the pointer.
        if (!hasFocus()) {
            e->ignore();
            return;
        }
        QComboBox::wheelEvent(e);
    }
};

QComboBox* Box(QWidget* w)
{
    return static_cast<QComboBox*>(w);
}

// Typed text is no row: the box selects nothing from then on, as a chosen row would
// otherwise still count as chosen under text that no longer shows it.
void DeselectKeepingText(QComboBox* box)
{
    if (box->currentIndex() == -1)
        return;
    QLineEdit* edit = box->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    // Resetting the index raises signals and can replace the field's text, so signals are blocked,
    // and the typed text and cursor are put back afterwards.
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

}  // namespace

ComboBox::ComboBox(Gadget* parent, const QString& name, const QRect& rect, bool editable)
    : Gadget(parent, name, rect, new ComboWidget)
{
    QComboBox* box = Box(Widget());
    box->setEditable(editable);
    box->setFocusPolicy(Qt::StrongFocus);
    box->setMaxVisibleItems(12);
    if (editable) {
        // Pressing Enter never adds the typed text as a row, and no completer fills in row texts
        // while the user types.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, [this, box] {
            DeselectKeepingText(box);
            Post(EventKind::GadgetAction, -1);
        });
    }
    QObject::connect(box, &QComboBox::activated, [this](int row) { Post(EventKind::GadgetAction, row); });
    // Needed again after the base constructor: there the virtual WidgetGeometry still resolved to
    // Gadget's own, so the closed-height limit only takes effect here.
    ApplyGeometry();
}

QRect ComboBox::WidgetGeometry(const QRect& logical) const
{
    QRect g = logical;
    // Keeps position and width only. A rectangle asked 200 high becomes 22 high; one asked 18 high
    // stays 18.
    g.setHeight(std::min(logical.height(), ClosedHeight));
    return g;
}

void ComboBox::AddRow(const QString& text, int icon, const QString& tooltip)
{
    QComboBox* box = Box(Widget());
    // Read before addItem, because adding to an empty drop-down combo makes the new row current.
    const int wasSelected = box->currentIndex();
    box->addItem(text);
    SetRow(box->count() - 1, text, icon, tooltip);
    // Adding to an empty combo must not select the new row by itself.
    if (wasSelected == -1 && box->currentIndex() != -1)
        box->setCurrentIndex(-1);
}

void ComboBox::SetRow(int row, const QString& text, int icon, const QString& tooltip)
{
    QComboBox* box = Box(Widget());
    if (row < 0 || row >= box->count())
        return;
    box->setItemText(row, text);
    box->setItemData(row, icon, IconRole);
    box->setItemData(row, tooltip, PlainTipRole);
    box->setItemData(row, tooltip.isEmpty() ? QVariant() : QVariant(PlainTooltipText(tooltip)), Qt::ToolTipRole);
    RefreshIcon(row);
    // An editable combo shows the selected row's text in its field.
    if (row == box->currentIndex() && box->isEditable())
        box->setEditText(text);
}

void ComboBox::RefreshIcon(int row)
{
    QComboBox* box = Box(Widget());
    const QImage cell = strip.Cell(box->itemData(row, IconRole).toInt());
    box->setItemIcon(row, cell.isNull() ? QIcon() : QIcon(QPixmap::fromImage(cell)));
}

void ComboBox::RemoveRow(int row)
{
    Box(Widget())->removeItem(row);
}

void ComboBox::ClearRows()
{
    Box(Widget())->clear();
}

int ComboBox::RowCount() const
{
    return Box(Widget())->count();
}

QString ComboBox::RowText(int row) const
{
    return Box(Widget())->itemText(row);
}

int ComboBox::RowIcon(int row) const
{
    const QVariant v = Box(Widget())->itemData(row, IconRole);
    // A row index out of range has no data and reads -1, the same as a row given no icon.
    return v.isValid() ? v.toInt() : -1;
}

QString ComboBox::RowTooltip(int row) const
{
    return Box(Widget())->itemData(row, PlainTipRole).toString();
}

void ComboBox::Select(int row)
{
    QComboBox* box = Box(Widget());
    // Out-of-range rows map to -1: for example, Select(5) on three rows clears the selection.
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
}

int ComboBox::Selected() const
{
    return Box(Widget())->currentIndex();
}

QString ComboBox::Text() const
{
    return Box(Widget())->currentText();
}

void ComboBox::SetText(const QString& text)
{
    QComboBox* box = Box(Widget());
    // A drop-down combo has no field, so the call is ignored there.
    if (box->isEditable())
        box->setEditText(text);
}

void ComboBox::SetIconStrip(const draw::Strip& value)
{
    strip = value;
    QComboBox* box = Box(Widget());
    // An empty strip keeps the current icon size; the rows still refresh, each from its stored
    // cell index.
    if (!strip.IsEmpty())
        box->setIconSize(QSize(strip.CellSize(), strip.CellSize()));
    for (int row = 0; row < box->count(); ++row)
        RefreshIcon(row);
}

}  // namespace gui
