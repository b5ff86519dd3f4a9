#pragma once
// Popup menus whose items carry a tag; choosing an item posts a menu-action event
// with the tag as data and the item as source. An item with empty text shows as a
// separator.
#include <QImage>
#include <QObject>
#include <QString>
#include <vector>

class QMenu;
class QAction;

namespace gui {

class Menu;

class MenuItem {
public:
    int Tag() const { return tag; }
    void SetText(const QString& text);
    QString Text() const { return text; }
    void SetChecked(bool on);
    bool IsChecked() const;
    void SetEnabled(bool on);
    bool IsEnabled() const;
    void SetIcon(const QImage& icon);
    QAction* Action() const { return action; }

private:
    friend class Menu;
    MenuItem(Menu* owner, int itemTag, const QString& itemText);
    void Refresh();

    Menu* menu;
    int tag;
    QString text;
    bool checked = false;
    bool enabled = true;
    QImage icon;
    QAction* action = nullptr;
};

class Menu : public QObject {
    Q_OBJECT
public:
    explicit Menu(const QString& name);
    ~Menu() override;

    MenuItem* AddItem(int tag, const QString& text, const QImage& icon = QImage());
    const std::vector<MenuItem*>& Items() const { return items; }
    // Shows the menu at a global position; the choice arrives later as an event.
    void Popup(int globalX, int globalY);
    QMenu* Widget() const { return menu; }

    // Removes every item (the search menu is rebuilt).
    void Clear();

private:
    QMenu* menu;
    std::vector<MenuItem*> items;
};

}  // namespace gui
