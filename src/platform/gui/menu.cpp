/*
 * Menu owns a QMenu and the MenuItems it creates; each item wraps a QAction parented to that QMenu
 * and, when triggered, posts a menu-action event with its tag and itself as source. Every setter
 * stores the value and calls Refresh, which rewrites the whole action from the item's fields.
 * Clear deletes the items and their actions, so pointers AddItem returned no longer hold
 * afterwards.
 */
#include "platform/gui/menu.h"

#include "platform/gui/event_queue.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>

namespace gui {

MenuItem::MenuItem(Menu* owner, int itemTag, const QString& itemText)
    : menu(owner)
    , tag(itemTag)
    , text(itemText)
{
    action = new QAction(owner->Widget());
    QObject::connect(action, &QAction::triggered, [this] {
        Event e;
        e.kind = EventKind::MenuAction;
        e.source = this;
        e.data = this->tag;
        PostEvent(e);
    });
    Refresh();
}

void MenuItem::Refresh()
{
    // Empty text makes the action a separator; it is checkable only while checked, so an unchecked
    // item shows no check mark.
    action->setSeparator(text.isEmpty());
    action->setText(text);
    action->setCheckable(checked);
    action->setChecked(checked);
    action->setEnabled(enabled);
    action->setIcon(icon.isNull() ? QIcon() : QIcon(QPixmap::fromImage(icon)));
}

void MenuItem::SetText(const QString& value)
{
    text = value;
    Refresh();
}

void MenuItem::SetChecked(bool on)
{
    checked = on;
    Refresh();
}

bool MenuItem::IsChecked() const
{
    return checked;
}

void MenuItem::SetEnabled(bool on)
{
    enabled = on;
    Refresh();
}

bool MenuItem::IsEnabled() const
{
    return enabled;
}

void MenuItem::SetIcon(const QImage& value)
{
    icon = value;
    Refresh();
}

Menu::Menu(const QString& name)
    : menu(new QMenu)
{
    menu->setObjectName(name);
    setObjectName(name);
}

Menu::~Menu()
{
    // Clear must run before the QMenu is deleted, since it deletes the actions the QMenu is parent
    // of.
    Clear();
    delete menu;
}

MenuItem* Menu::AddItem(int tag, const QString& text, const QImage& icon)
{
    auto* item = new MenuItem(this, tag, text);
    if (!icon.isNull())
        item->SetIcon(icon);
    menu->addAction(item->action);
    items.push_back(item);
    return item;
}

void Menu::Popup(int globalX, int globalY)
{
    menu->popup(QPoint(globalX, globalY));
}

void Menu::Clear()
{
    for (MenuItem* item : items) {
        menu->removeAction(item->action);
        delete item->action;
        delete item;
    }
    items.clear();
}

}  // namespace gui
