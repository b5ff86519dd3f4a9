/*
 * Makes a top-level gadget whose private QWidget subclass turns Qt events into posted events.
 * Close, minimise and file drops post WindowClose, AppSuspend and WindowAccept. Every resize, from
 * Qt or from SetClientGeometry, goes through ResizedByQt, which records the new rectangle and
 * re-lays out the children only when the size changed. Stays-on-top is changed in place on an
 * existing native window.
 */
#include "platform/gui/window.h"

#include "platform/gui/event_queue.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPalette>
#include <QWidget>
#include <QWindow>

namespace gui {
namespace {

class WindowWidget : public QWidget {
public:
    // Set by the Window constructor right after the widget is made; null before that.
    Window* owner = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Ignored, so the window stays open; the handler of WindowClose decides.
        e->ignore();
        PostEvent(EventKind::WindowClose, owner);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (owner)
            owner->ResizedByQt(size());
    }
    void changeEvent(QEvent* e) override
    {
        QWidget::changeEvent(e);
        // Posts only when the new state includes minimised, not on restore or maximise.
        if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
            PostEvent(EventKind::AppSuspend, owner);
    }
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // Only drags that carry URLs are accepted; others are refused.
        if (e->mimeData()->hasUrls())
            e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        Event event;
        event.kind = EventKind::WindowAccept;
        event.source = owner;
        const auto urls = e->mimeData()->urls();
        // Only the first URL is used; toLocalFile gives an empty string for a URL that is not a
        // local file.
        if (!urls.isEmpty())
            event.extra = urls.first().toLocalFile();
        PostEvent(event);
        e->acceptProposedAction();
    }
};

QWidget* MakeWidget()
{
    auto* w = new WindowWidget;
    w->setAcceptDrops(true);
    return w;
}

}  // namespace

Window::Window(const QString& name, const QString& title, const QRect& clientRect)
    : Gadget(nullptr, name, clientRect, MakeWidget())
{
    // Set before setGeometry, so the resize that follows already reaches ResizedByQt.
    static_cast<WindowWidget*>(Widget())->owner = this;
    Widget()->setWindowTitle(title);
    Widget()->setGeometry(clientRect);
}

void Window::SetClientGeometry(const QRect& r)
{
    // setGeometry places the client area; move() would place the frame and drift.
    Widget()->setGeometry(r);
    // Updates the gadget's rectangle and layout now instead of waiting for Qt's resize event; when
    // that event comes with the same size and position, ResizedByQt returns early.
    ResizedByQt(Widget()->size());
}

QRect Window::ClientGeometry() const
{
    return Widget()->geometry();
}

void Window::SetMinimumClientSize(int w, int h)
{
    Widget()->setMinimumSize(w, h);
}

void Window::SetMaximumClientSize(int w, int h)
{
    Widget()->setMaximumSize(w, h);
}

void Window::SetBackground(const QColor& colour)
{
    QPalette p = Widget()->palette();
    p.setColor(QPalette::Window, colour);
    Widget()->setPalette(p);
    // Without autoFillBackground the widget would not paint the palette's Window colour.
    Widget()->setAutoFillBackground(true);
}

bool Window::IsMinimized() const
{
    return Widget()->isMinimized();
}

void Window::Restore()
{
    // Clears only the minimised bit, so a maximised window returns maximised.
    Widget()->setWindowState(Widget()->windowState() & ~Qt::WindowMinimized);
}

void Window::Activate()
{
    Widget()->activateWindow();
}

void Window::SetStaysOnTop(bool on)
{
    QWidget* w = Widget();
    Qt::WindowFlags flags = w->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (QWindow* native = w->windowHandle()) {
        // Changed on the native window in place (on X11 the window manager's state):
        // setWindowFlags would destroy it and make a new one, and the window flickers.
        w->overrideWindowFlags(flags);
        // The widget's flags are changed too, so StaysOnTop reads the new value.
        native->setFlags(flags);
    } else {
        w->setWindowFlags(flags);  // no native window yet: nothing to re-create
    }
}

bool Window::StaysOnTop() const
{
    return Widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void Window::ResizedByQt(const QSize& size)
{
    const QRect old = Rect();
    // Nothing changed: no layout and no event.
    if (old.size() == size && old.topLeft() == Widget()->pos())
        return;
    const bool sizeChanged = old.size() != size;
    // The position comes from Qt's geometry; a move alone is recorded here without re-layout.
    SetRectQuietly(QRect(Widget()->geometry().topLeft(), size));
    if (sizeChanged) {
        // Only a size change re-places the children and posts WindowSize.
        LayoutChildren();
        PostEvent(EventKind::WindowSize, this);
    }
}

}  // namespace gui
