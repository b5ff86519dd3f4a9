/*
 * Checks the gadget wrappers around Qt widgets: picture strips cut into square cells, image
 * buttons, the canvas's repaints, labels and tooltips, combo boxes, check boxes, text fields, list
 * boxes, panel picture placement, active panels and scroll panels. Each fixture test builds its
 * gadgets on a fresh window and an empty event queue. Where a test stands in for the user, it acts
 * on the gadget's Qt widget directly (click, emit a signal, send an event) and then drains the
 * queue with TakeEvents. The tests check that program calls post nothing and that each user action
 * posts exactly the events expected.
 */
#include "platform/draw/strip.h"
#include "platform/gui/application.h"
#include "platform/gui/canvas_gadget.h"
#include "platform/gui/check_box.h"
#include "platform/gui/combo_box.h"
#include "platform/gui/event_queue.h"
#include "platform/gui/image_button.h"
#include "platform/gui/label.h"
#include "platform/gui/list_box.h"
#include "platform/gui/panel.h"
#include "platform/gui/scroll_panel.h"
#include "platform/gui/text_field.h"
#include "platform/gui/window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// A strip of `cells` square cells of `side` pixels, cell k filled with grey k.
QImage StripPicture(int cells, int side)
{
    // Cell k covers x from k*side to k*side+side-1 at full height; for 4 cells of 8 the picture is
    // 32x8, and pixel (24,0) starts cell 3 with grey 3.
    QImage image(cells * side, side, QImage::Format_RGBA8888);
    for (int k = 0; k < cells; ++k)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixelColor(k * side + x, y, QColor(k, k, k));
    return image;
}

// Lets pending window-system work run first, so events posted by widget signals are included, then
// drains the whole queue in posting order and leaves it empty.
std::vector<gui::Event> TakeEvents()
{
    gui::ProcessPendingSystemMessages();
    std::vector<gui::Event> events;
    gui::Event e;
    while (gui::PollEvent(e))
        events.push_back(e);
    return events;
}

// Each fixture test gets a new 278x154 window at (40,40); the tests create their gadgets on it
// with new and never delete them.
class GadgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gui::ApplyToolkitLook();
        // Cleared before and after each test, so events left by an earlier test or by the window's
        // teardown never count in the next test's event totals.
        gui::ClearEventQueue();
        window = std::make_unique<gui::Window>("TestWindow", "test", QRect(40, 40, 278, 154));
    }
    void TearDown() override
    {
        window.reset();
        gui::ClearEventQueue();
    }
    std::unique_ptr<gui::Window> window;
};

// The cell side is the picture height and the count is width divided by height, rounded down:
// 70x30 gives 2 cells and drops the last 10 columns. A picture narrower than it is high, or a null
// picture, gives an empty strip. Indexes outside 0..count-1 give a null image.
TEST(PictureStrip, CellsAreSquaresAsHighAsThePictureAndLookupsAreBounded)
{
    const draw::Strip strip(StripPicture(4, 8));
    EXPECT_EQ(strip.CellCount(), 4);
    EXPECT_EQ(strip.CellSize(), 8);
    EXPECT_EQ(strip.Cell(3).pixelColor(0, 0), QColor(3, 3, 3));
    EXPECT_TRUE(strip.Cell(4).isNull());
    EXPECT_TRUE(strip.Cell(-1).isNull());
    // Only whole squares count; a picture narrower than high or missing gives no strip.
    EXPECT_EQ(draw::Strip(QImage(70, 30, QImage::Format_RGBA8888)).CellCount(), 2);
    EXPECT_TRUE(draw::Strip(QImage(20, 30, QImage::Format_RGBA8888)).IsEmpty());
    EXPECT_TRUE(draw::Strip(QImage()).IsEmpty());
}

TEST_F(GadgetTest, ImageButtonShowsItsCellAtItsOwnSizeAndNothingPastTheStrip)
{
    // The icon takes the strip cell's own size, not the button's: the 15x15 button gets an 8x8
    // icon from the 8-pixel strip, which is neither scaled up nor cut to 15.
    auto* big = new gui::ImageButton(window.get(), "Big", QRect(0, 0, 30, 30));
    auto* small = new gui::ImageButton(window.get(), "Small", QRect(0, 0, 15, 15));
    const draw::Strip thirty(StripPicture(3, 30));
    const draw::Strip eight(StripPicture(4, 8));
    big->SetStripCell(thirty, 2);
    small->SetStripCell(eight, 3);
    auto* bigWidget = static_cast<QToolButton*>(big->Widget());
    EXPECT_EQ(bigWidget->iconSize(), QSize(30, 30));
    EXPECT_EQ(static_cast<QToolButton*>(small->Widget())->iconSize(), QSize(8, 8));
    EXPECT_FALSE(bigWidget->icon().isNull());

    // The strip has 3 cells, so index 3 is past its end; the button's icon and picture are cleared
    // rather than left showing cell 2.
    big->SetStripCell(thirty, 3);  // a skin with too few cells
    EXPECT_TRUE(bigWidget->icon().isNull());
    EXPECT_TRUE(big->Picture().isNull());

    // The Qt click stands in for the user and gives exactly one GadgetAction whose source is the
    // gadget, not its widget.
    bigWidget->click();
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, gui::EventKind::GadgetAction);
    EXPECT_EQ(events[0].source, big);
}

// Records the paint events a widget gets.
class PaintLog : public QObject {
public:
    // Rectangles in the order the paint events arrived.
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        // Returning false lets every paint event still reach the widget; the filter only records
        // them.
        return false;
    }
};

TEST_F(GadgetTest, CanvasRepaintsAtOnceOnlyWhereAFrameChangedSomething)
{
    // The window is shown and its pending messages are processed before the filter goes on, so the
    // first exposure paint is not logged.
    auto* canvas = new gui::CanvasGadget(window.get(), "Canvas", QRect(2, 35, 274, 87));
    window->Show(true);
    gui::ProcessPendingSystemMessages();
    PaintLog log;
    canvas->Widget()->installEventFilter(&log);
    draw::Canvas& surface = canvas->Surface();
    surface.SetColour(250, 0, 0);
    surface.FillRect(10, 20, 5, 3);
    // Without coalescing, Present paints at once and only the changed area: the 5x3 fill at
    // (10,20) is the single logged rectangle.
    surface.Present();
    ASSERT_EQ(log.rects.size(), 1u) << "painted within Present, without waiting for the loop";
    EXPECT_EQ(log.rects[0], QRect(10, 20, 5, 3));
    // The same red fill over the same pixels changes nothing, so this Present gives no paint, even
    // after the loop runs.
    surface.FillRect(10, 20, 5, 3);
    surface.Present();
    gui::ProcessPendingSystemMessages();
    EXPECT_EQ(log.rects.size(), 1u) << "an unchanged frame is not painted";
    EXPECT_EQ(canvas->Widget()->grab().toImage().pixelColor(12, 21), QColor(250, 0, 0));

    // Coalesced (the animation's frames): painted with the loop's next pass, once.
    log.rects.clear();  // grab() painted too
    // With coalescing, changes from several Presents build up until the loop's next pass. The
    // fills at x 40..43 and x 60..63, both on rows 10..13, join into at least QRect(40,10,24,4),
    // and the test checks for containment because the painted area may be larger.
    canvas->SetPresentsCoalesced(true);
    surface.FillRect(40, 10, 4, 4);
    surface.Present();
    surface.FillRect(60, 10, 4, 4);
    surface.Present();
    EXPECT_TRUE(log.rects.empty()) << "nothing painted within Present";
    gui::ProcessPendingSystemMessages();
    ASSERT_EQ(log.rects.size(), 1u) << "both frames' changes in one paint";
    EXPECT_TRUE(log.rects[0].contains(QRect(40, 10, 24, 4)));
    EXPECT_EQ(canvas->Widget()->grab().toImage().pixelColor(61, 11), QColor(250, 0, 0));
    window->Show(false);
}

TEST_F(GadgetTest, TextsAndTooltipsArePlainText)
{
    // The last two arguments give centred, bold text; the checks below read them back from the
    // QLabel.
    auto* label = new gui::Label(window.get(), "Title", QRect(0, 0, 278, 16), gui::Align::Centre, true);
    label->SetText("<b>Rock</b> & Roll");
    auto* q = static_cast<QLabel*>(label->Widget());
    // The plain text format makes the markup show as literal characters, and Text() gives back the
    // string exactly as it was set.
    EXPECT_EQ(q->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->Text(), "<b>Rock</b> & Roll");
    EXPECT_TRUE(q->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(q->font().bold());
    EXPECT_EQ(label->Widget()->objectName(), "Title");

    // Only markup characters are escaped: the ampersand in "Rock & Roll" comes back unchanged,
    // while < and > become &lt; and &gt;. Tooltip() gives the unescaped text that was set.
    EXPECT_EQ(gui::PlainTooltipText("Rock & Roll"), "Rock & Roll");
    const QString escaped = gui::PlainTooltipText("<i>x</i>");
    EXPECT_FALSE(escaped.contains("<i>"));
    EXPECT_TRUE(escaped.contains("&lt;i&gt;x&lt;/i&gt;"));
    label->SetTooltip("<i>x</i>");
    EXPECT_EQ(label->Tooltip(), "<i>x</i>");
}

TEST_F(GadgetTest, ComboRowsAreReplacedInPlaceAndOnlyTheUserRaisesActions)
{
    auto* combo = new gui::ComboBox(window.get(), "Genre", QRect(20, 0, 180, 28));
    combo->SetIconStrip(draw::Strip(StripPicture(3, 16)));
    // AddRow takes the text, the strip cell index and an optional tooltip. The index 7 in a 3-cell
    // strip gives row 2 no icon.
    combo->AddRow("ogg", 1, "tip one");
    combo->AddRow("wav", 2);
    combo->AddRow("mp3", 7);  // past the strip: no icon
    EXPECT_EQ(combo->Selected(), -1) << "adding rows selects nothing";
    combo->Select(1);
    // SetRow replaces row 1 in place, so the row count stays 3 and the selection stays on row 1.
    combo->SetRow(1, "WAV", 0, "tip two");
    EXPECT_EQ(combo->RowCount(), 3);
    EXPECT_EQ(combo->Selected(), 1);
    EXPECT_EQ(combo->RowText(1), "WAV");
    EXPECT_EQ(combo->RowTooltip(1), "tip two");
    auto* box = static_cast<QComboBox*>(combo->Widget());
    EXPECT_FALSE(box->itemIcon(0).isNull());
    EXPECT_TRUE(box->itemIcon(2).isNull());
    // The gadget keeps its 28-pixel rect, but its widget is sized to ClosedHeight.
    EXPECT_EQ(box->height(), gui::ComboBox::ClosedHeight) << "the closed box never overlaps the next row";
    EXPECT_EQ(combo->Rect().height(), 28);
    // An index past the rows clears the selection to -1 instead of keeping row 1.
    combo->Select(9);
    EXPECT_EQ(combo->Selected(), -1);
    EXPECT_TRUE(TakeEvents().empty()) << "program changes raise nothing";

    // Emitting activated stands in for the user choosing a row. The single event carries the row
    // index 2 as its data.
    emit box->activated(2);
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, 2);
}

TEST_F(GadgetTest, EditableComboPostsTypedTextWithoutARow)
{
    // The final true makes the combo editable, so it has a line edit.
    auto* combo = new gui::ComboBox(window.get(), "Filter", QRect(33, 124, 152, 28), true);
    combo->AddRow("(All Genre)");
    combo->Select(0);
    EXPECT_EQ(combo->Text(), "(All Genre)");
    QLineEdit* edit = static_cast<QComboBox*>(combo->Widget())->lineEdit();
    edit->setText("rock");
    // setText alone does not emit the line edit's textEdited signal (that comes only from user
    // typing), so the test emits it by hand. The event carries -1 as its data because the text
    // matches no row, and the cursor stays at the end of the four letters.
    emit edit->textEdited("rock");
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, gui::EventKind::GadgetAction);
    EXPECT_EQ(events[0].data, -1);
    EXPECT_EQ(combo->Text(), "rock");
    EXPECT_EQ(combo->Selected(), -1) << "typed text leaves no row chosen";
    EXPECT_EQ(edit->cursorPosition(), 4);
}

TEST_F(GadgetTest, CheckBoxAndFieldRaiseActionsForTheUserOnly)
{
    auto* check = new gui::CheckBox(window.get(), "Check", QRect(3, 3, 16, 16));
    // The final true opens the field in password echo mode.
    auto* field = new gui::TextField(window.get(), "Password", QRect(3, 25, 191, 22), true);
    check->SetChecked(true);
    field->SetText("secret");
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(static_cast<QLineEdit*>(field->Widget())->echoMode(), QLineEdit::Password);
    field->SetPassword(false);
    EXPECT_FALSE(field->IsPassword());

    // The click flips the box from the program-set true to false. The one event carries the new
    // state, 0.
    static_cast<QCheckBox*>(check->Widget())->click();
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data, 0);
    EXPECT_FALSE(check->IsChecked());
}

TEST_F(GadgetTest, ListTakesTwentyThousandRowsInOneBatch)
{
    auto* list = new gui::ListBox(window.get(), "Stations", QRect(-1, -1, 280, 123));
    list->SetIconStrip(draw::Strip(StripPicture(12, 20)));
    auto* view = static_cast<QListView*>(list->Widget());
    int inserted = 0;
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, [&inserted] { ++inserted; });
    std::vector<gui::ListRow> rows;
    rows.reserve(20000);
    for (int i = 0; i < 20000; ++i)
        rows.push_back({QString("Station %1").arg(i), 0, i % 13, "Rock", QString("s%1.vlm").arg(i)});
    window->Show(true);
    list->AddRows(std::move(rows));
    gui::ProcessPendingSystemMessages();
    window->Show(false);
    EXPECT_EQ(list->RowCount(), 20000);
    // One AddRows call of 20000 rows gives a single rowsInserted signal, not one per row.
    EXPECT_EQ(inserted, 1) << "the rows arrive in one insertion";
    EXPECT_EQ(list->Row(19999).extra, "s19999.vlm");
    // A row index past the end gives an empty row instead of failing.
    EXPECT_EQ(list->Row(20000).text, QString());
    // Row 12 has icon 12 (12 % 13), which lies past cells 0..11, so it has no decoration; row 11
    // has icon 11, so it has one. The tooltip role gives the row's fourth field.
    const QModelIndex twelve = view->model()->index(12, 0);  // icon 12: past the 12 cells
    EXPECT_FALSE(view->model()->data(twelve, Qt::DecorationRole).isValid());
    EXPECT_TRUE(view->model()->data(view->model()->index(11, 0), Qt::DecorationRole).isValid());
    EXPECT_EQ(view->model()->data(twelve, Qt::ToolTipRole).toString(), "Rock");
}

TEST_F(GadgetTest, ListSelectionByTheProgramIsQuietAndByTheUserIsReported)
{
    auto* list = new gui::ListBox(window.get(), "Songs", QRect(0, 0, 200, 100));
    std::vector<gui::ListRow> rows(3);
    rows[0].text = "a";
    rows[1].text = "b";
    rows[2].text = "c";
    list->AddRows(rows);
    list->Select(2);
    EXPECT_EQ(list->SelectedRow(), 2);
    list->SetRow(1, {"B", 0, -1, "tip", "x"});
    EXPECT_EQ(list->RowText(1), "B");
    // Removing row 0 moves the selection from "c" at row 2 to row 1, where "c" now is, and still
    // posts nothing.
    list->RemoveRow(0);
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->SelectedRow(), 1);
    EXPECT_TRUE(TakeEvents().empty());

    auto* view = static_cast<QListView*>(list->Widget());
    // A selection through the view's model, followed by activation, stands in for the user. It
    // gives GadgetSelect first and then GadgetAction with the row index 0.
    view->selectionModel()->select(view->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    emit view->activated(view->model()->index(0, 0));
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, gui::EventKind::GadgetSelect);
    EXPECT_EQ(events[1].kind, gui::EventKind::GadgetAction);
    EXPECT_EQ(events[1].data, 0);
    list->Select(-1);
    EXPECT_EQ(list->SelectedRow(), -1);
}

TEST(PanelPictures, PictureModesPlaceThePicture)
{
    using M = gui::PictureMode;
    // The arguments are the picture size, the area size and the mode. Fit only scales down and
    // keeps the aspect: 100x50 into 20x20 scales by 0.2 to 20x10 and is centred vertically at y
    // (20-10)/2 = 5, while 15x15 in 16x16 stays 15x15 at (0,0). Centred puts 8x8 at (16-8)/2 = 4.
    // Stretched fills the area. TopLeft keeps the picture's own size even when it is larger than
    // the area.
    EXPECT_EQ(gui::PictureTarget({64, 64}, {32, 32}, M::Fit), QRect(0, 0, 32, 32));
    EXPECT_EQ(gui::PictureTarget({100, 50}, {20, 20}, M::Fit), QRect(0, 5, 20, 10));
    EXPECT_EQ(gui::PictureTarget({15, 15}, {16, 16}, M::Fit), QRect(0, 0, 15, 15)) << "never enlarged";
    EXPECT_EQ(gui::PictureTarget({8, 8}, {16, 16}, M::Centred), QRect(4, 4, 8, 8));
    EXPECT_EQ(gui::PictureTarget({8, 8}, {16, 10}, M::Stretched), QRect(0, 0, 16, 10));
    EXPECT_EQ(gui::PictureTarget({15, 15}, {10, 15}, M::TopLeft), QRect(0, 0, 15, 15));
}

TEST_F(GadgetTest, ActivePanelReportsTheMouseAndPlainPanelsDoNot)
{
    auto* active = new gui::Panel(window.get(), "Track", QRect(0, 0, 55, 30), gui::PanelKind::Active);
    auto* plain = new gui::Panel(window.get(), "Plain", QRect(60, 0, 55, 30));
    // The same right-button press at (5,6) goes to both panels, but only the active one posts. The
    // event carries the button number, 2, as its data and the press position in x.
    for (QWidget* w : {active->Widget(), plain->Widget()}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), QPointF(5, 6), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, gui::EventKind::MouseDown);
    EXPECT_EQ(events[0].source, active);
    EXPECT_EQ(events[0].data, 2);
    EXPECT_EQ(events[0].x, 5);
    // IsGadget tells a gadget pointer from any other address, such as the event vector.
    EXPECT_TRUE(gui::Gadget::IsGadget(active));
    EXPECT_FALSE(gui::Gadget::IsGadget(&events));
}

TEST_F(GadgetTest, FittingAScrollClientKeepsItsGadgetsAndTheWheelIsPostedNotScrolled)
{
    auto* scroll = new gui::ScrollPanel(window.get(), "Options", QRect(0, 0, 278, 121), "OptionsClient",
                                        gui::ScrollBars::VerticalOnly);
    gui::Panel* client = scroll->Client();
    auto* box = new gui::CheckBox(client, "Box", QRect(3, 500, 16, 16));
    box->SetLocks(false, false, true, true);
    auto* list = new gui::ListBox(client, "Engines", QRect(3, 546, 126, 120));
    list->SetLocks(false, true, true, true);
    // The client takes the bottom-right extent of its children: the list gives 3+126 = 129 and
    // 546+120 = 666. Fitting leaves every child's rect as it was, whatever its locks.
    scroll->FitClientToContents();
    EXPECT_EQ(client->Rect().size(), QSize(129, 666));
    EXPECT_EQ(box->Rect(), QRect(3, 500, 16, 16));
    EXPECT_EQ(list->Rect(), QRect(3, 546, 126, 120));
    EXPECT_EQ(client->Widget()->size(), QSize(129, 666));

    window->Show(true);
    gui::ProcessPendingSystemMessages();
    // Drops the events that showing the window posted, so only the wheel's events are counted.
    TakeEvents();
    auto* area = static_cast<QScrollArea*>(scroll->Widget());
    QWheelEvent wheel(QPointF(10, 10), area->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // One notch down (delta -120) posts one MouseWheel with data -1 from the scroll panel. The
    // view does not scroll; only ScrollTo moves it.
    QApplication::sendEvent(area->viewport(), &wheel);
    const auto events = TakeEvents();
    window->Show(false);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, gui::EventKind::MouseWheel);
    EXPECT_EQ(events[0].source, scroll);
    EXPECT_EQ(events[0].data, -1);
    EXPECT_EQ(scroll->ScrollY(), 0);
    scroll->ScrollTo(0, 25);
    EXPECT_EQ(scroll->ScrollY(), 25);
}

TEST_F(GadgetTest, AFollowingClientTakesTheViewportWidthAndStretchesItsFields)
{
    auto* scroll = new gui::ScrollPanel(window.get(), "Editor", QRect(0, 22, 278, 99), "EditorClient",
                                        gui::ScrollBars::VerticalOnly, true);
    scroll->SetLocks(true, true, true, true);
    gui::Panel* client = scroll->Client();
    auto* field = new gui::TextField(client, "Name", QRect(21, 3, 235, 22));
    field->SetLocks(true, true, true, false);
    auto* preview = new gui::Panel(client, "Preview", QRect(21, 177, 230, 82));
    preview->SetLocks(true, false, true, false);
    scroll->FitClientToContents();
    // The height is the lowest child's bottom edge, 177+82 = 259.
    EXPECT_EQ(client->Rect().height(), 259);
    const int viewport = scroll->ClientSize().width();
    EXPECT_LT(viewport, 278) << "the vertical bar takes its room";
    EXPECT_EQ(client->Rect().width(), viewport);
    // The field is locked on both sides, so it shrinks by the width the vertical bar takes from
    // the 278-pixel panel.
    EXPECT_EQ(field->Rect().width(), 235 - (278 - viewport));

    // Widening from 278 to 600 adds 322 pixels to the client and the field. The preview keeps its
    // rect, and the client's height stays 259.
    window->SetClientGeometry(QRect(40, 40, 600, 154));
    EXPECT_EQ(client->Rect().width(), viewport + 322);
    EXPECT_EQ(field->Rect().width(), 235 - (278 - viewport) + 322);
    EXPECT_EQ(preview->Rect(), QRect(21, 177, 230, 82));
    EXPECT_EQ(client->Rect().height(), 259);
}

}  // namespace
