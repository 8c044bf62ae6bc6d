#pragma once

#include "ui/widgetsfwd.h"

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMainWindow;

namespace shell {

// The main window's classic menu bar: six top menus whose items keep their
// names, captions, shortcuts and states. The bar stays hidden; F10, or Alt
// pressed and released with no other key, shows it with its first menu
// open, until a command is chosen or the menu is closed (Escape), as a
// program with a hidden menu bar does. Each item's command is the main
// window's slot "<item>_Click" when it has one; items without such a slot
// do nothing. Shortcuts work while the bar and the item are hidden (the
// window carries them), but only while the item and every menu above it are
// enabled.
class ClassicMenu : public QObject
{
    Q_OBJECT

public:
    // Builds the tree into the window's menu bar.
    explicit ClassicMenu(QMainWindow *window);

    // The item (or top menu, or submenu) of that name; nullptr if none.
    QAction *item(const QString &name) const;
    QStringList itemNames() const { return m_order; }
    // The item's parent menu name ("" for a top menu).
    QString parentOf(const QString &name) const { return m_parents.value(name); }

    void setEnabled(const QString &name, bool enabled);
    void setVisible(const QString &name, bool visible);
    // The item's own Enabled flag (a hidden item keeps its flag).
    bool isEnabled(const QString &name) const;
    QKeySequence shortcut(const QString &name) const;
    // True when the item and every menu above it are enabled.
    bool isReachable(const QString &name) const;

    // Runs the items that open a screen (the window's command table); it
    // returns false for an item that is not one of them, which then runs the
    // window's slot of its name.
    void setScreenCommands(std::function<bool(const QString &name)> run)
    {
        m_screenCommands = std::move(run);
    }

    QMenuBar *bar() const { return m_bar; }
    // Shows the bar with its first menu open, for the keyboard.
    void showBar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // An item's command ran (through its shortcut or a click).
    void commandRun(const QString &name);

private:
    // Fills the bar from the table of menus and items.
    void buildTree();
    // Takes an item (or menu) of the tree into the lookups by its name.
    void enter(QAction *action, const QString &name, const QMenu *parent);
    void runCommand(const QString &name);
    void addShortcut(const QString &name, const QKeySequence &keys);
    // Hides the bar once none of its menus is open any more.
    void hideWhenClosed();

    QMainWindow *m_window;
    QMenuBar *m_bar = nullptr;
    // Where the keys were before the bar showed, to give them back.
    QPointer<QWidget> m_returnFocus;
    // Alt is down and no other key or button came since it went down.
    bool m_altAlone = false;
    QHash<QString, QAction *> m_items;
    QHash<QString, QString> m_parents;
    QHash<QString, bool> m_enabled;
    QHash<QString, QAction *> m_shortcuts;
    QStringList m_order;
    std::function<bool(const QString &)> m_screenCommands;
};

} // namespace shell
