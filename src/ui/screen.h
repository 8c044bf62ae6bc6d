#pragma once

#include "trap.h"
#include "widgetsfwd.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace ui {

// The base of every screen of the main window. It carries the screen's
// registered name and title, where it stands in the main window, and the
// keyboard every screen shares (see keyboard.h):
// - Enter moves to the next box in visual order from every kind of input,
//   and presses a focused button;
// - Tab and Shift+Tab go round the screen's boxes in visual order;
// - Escape presses the cancel button, when the screen names one, and
//   closes the screen when it names none;
// - an Alt key that no button of the screen answers types nothing;
// - the box with the focus shows the focus colour, the other boxes the
//   field colour (fieldcolours.h); a click into a box selects what it
//   holds, as the keys do;
// - a new window takes the focus in its first box, and the focus comes
//   back into the screen after a box, a save or a cancel.
// A screen's own keys go first through previewKey(). Its handlers end in
// one error box when they fail, the same for the whole screen.
class Screen : public QWidget
{
    Q_OBJECT

public:
    static const QString CancelQuestion; // "Do you want to Cancel Transaction?"

    // name: the screen's registered name (also its object name). errorBox:
    // the box its failing handlers end in; "Information Message No. : "
    // unless the screen names another.
    Screen(const char *name, const QString &title, QWidget *parent = nullptr);
    Screen(const char *name, const QString &title, ErrorBox errorBox, QWidget *parent = nullptr);

    // The box the screen's handlers end in when they fail.
    ErrorBox errorBox() const { return m_errorBox; }
    // Runs a handler of the screen; a failure ends it with the screen's box.
    template <class F> void trapped(F &&handler) const
    {
        Trapped(m_errorBox, std::forward<F>(handler));
    }
    // Shows a failure that a step handed back in the screen's box.
    void showError(const platform::DbError &error) const { ShowError(m_errorBox, error); }

    // Where the screen's window stands in the main window's area; unset
    // means the top-left corner, the same every time.
    std::optional<QPoint> placement() const { return m_placement; }
    void setPlacement(const QPoint &topLeft) { m_placement = topLeft; }

    // The button that Escape presses; none: Escape closes the screen.
    QAbstractButton *cancelButton() const { return m_cancel; }
    void setCancelButton(QAbstractButton *button) { m_cancel = button; }

    // Keys the screen handles in previewKey although a menu command of the
    // main window has them as its shortcut: while the focus is in the
    // screen, the screen gets them.
    void claimKeys(std::initializer_list<int> keys) { m_claimed += QList<int>(keys); }
    bool claims(int key) const { return m_claimed.contains(key); }

    // Boxes whose Enter the screen answers itself in previewKey (a list
    // that opens its chosen row) instead of moving on.
    void setActsOnEnter(QWidget *box) { m_actsOnEnter << box; }
    bool actsOnEnter(const QWidget *box) const
    {
        return std::any_of(m_actsOnEnter.cbegin(), m_actsOnEnter.cend(),
                           [box](const QPointer<QWidget> &w) { return w == box; });
    }

    // A box whose Enter goes on to the given box rather than to the next one
    // in visual order (a list's To date straight to its O.K.).
    void setEnterGoesTo(QWidget *box, QWidget *target)
    {
        m_enterTargets.append(std::make_pair(QPointer<QWidget>(box), QPointer<QWidget>(target)));
    }
    // Where Enter in the box (or in a part of it) goes; none: the next box.
    QWidget *enterGoesTo(const QWidget *box) const
    {
        for (const auto &[from, to] : m_enterTargets)
            if (from && to && (from == box || from->isAncestorOf(box)))
                return to;
        return nullptr;
    }

    // Helper buttons beside a box (the "..." that opens another screen) that
    // Tab reaches but Enter passes over on its way to the next box.
    void setEnterPassesOver(QWidget *button) { m_passedOver << button; }
    bool enterPassesOver(const QWidget *widget) const
    {
        return std::any_of(m_passedOver.cbegin(), m_passedOver.cend(),
                           [widget](const QPointer<QWidget> &w) { return w == widget; });
    }

    // The boxes and buttons that take the focus, in visual order (top to
    // bottom, left to right within a row).
    QList<QWidget *> focusChain() const;
    // The widget that takes the focus when the window opens; the first of
    // the chain unless set.
    QWidget *firstBox() const;
    void setFirstBox(QWidget *box) { m_first = box; }
    // Puts the focus into the screen: on the box that last had it when it is
    // still usable, else on the first box.
    void focusInto();
    // Puts the focus on the box when the screen's window is the active one.
    // Otherwise (a step of the screen opened another window, such as a
    // report, which the clerk is looking at) the box takes the focus when
    // the clerk comes back to this window, and the keys stay where they are.
    void focusBox(QWidget *box);
    // Is the screen's window the active one: its child window in the main
    // window, or the screen itself as a window of its own?
    bool isActiveScreen() const;

    // The screen's own keys, seen before the shared keyboard; true when the
    // key was handled.
    virtual bool previewKey(QWidget *target, QKeyEvent *event);

    // The screen a widget belongs to; nullptr outside every screen.
    static Screen *of(const QWidget *widget);

signals:
    // The screen's window became the active one: its child window in the
    // main window, or the screen itself as a window of its own. Screens that
    // list again on activation listen to it.
    void activated();

protected:
    // Asks the cancel question; true when the clerk answers yes.
    bool askCancel() const;

    // The lists' bulk delete: with the right, asks "Confirm Bulk Delete"
    // and on Yes runs remove (which deletes the ticked entries and says how
    // many went) in the screen's trap. True when the clerk said Yes: the
    // caller then lists again, whatever happened, so that nothing deleted
    // can be counted twice and a failure shows what is still stored.
    bool bulkDelete(bool allowed, const std::function<void()> &remove) const;

    // The screen's Close button ("cmdClose"): it closes the screen, and
    // Escape presses it.
    QPushButton *makeCloseButton(const QString &caption = QStringLiteral("&Close"));

    // The opening most screens share: closing the screen deletes it, its
    // form is built, then loaded in the screen's error trap.
    template <class S> void buildAndLoad(void (S::*build)(), void (S::*load)())
    {
        setAttribute(Qt::WA_DeleteOnClose);
        S *screen = static_cast<S *>(this);
        (screen->*build)();
        trapped([screen, load] { (screen->*load)(); });
    }

    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Is the screen in front within a main window that is not active for
    // the moment (a message box of the program has just closed)?
    bool inFrontOfInactiveWindow() const;
    friend class Keyboard;
    void remember(QWidget *box) { m_last = box; }
    void frameActivated();

    ErrorBox m_errorBox;
    std::optional<QPoint> m_placement;
    QPointer<QAbstractButton> m_cancel;
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_last;
    QPointer<QWidget> m_pendingFocus;
    QList<int> m_claimed;
    QList<QPointer<QWidget>> m_actsOnEnter;
    QList<QPointer<QWidget>> m_passedOver;
    QList<std::pair<QPointer<QWidget>, QPointer<QWidget>>> m_enterTargets;
    bool m_focusedOnce = false;
    // The window was left for the progress bar, which gives it back.
    bool m_behindBar = false;
};

// The child window of the main window that holds the screen; nullptr when
// the screen is a window of its own.
QMdiSubWindow *frameOf(const QWidget *screen);

// Can the widget take part in a screen's focus chain? Visible, enabled,
// taking focus by Tab, not read-only, and not a piece of another input (the
// text part of a combo box or date box, a list's viewport, a scroll bar).
bool takesFocus(const QWidget *widget, const QWidget *screen);

// Orders widgets as they are read on the screen: by rows from the top, and
// from the left within a row. Two widgets share a row when the second starts
// above the middle of the first.
QList<QWidget *> visualOrder(QList<QWidget *> widgets, const QWidget *relativeTo);

} // namespace ui
