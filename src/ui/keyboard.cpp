#include "keyboard.h"

#include "screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>

namespace ui {

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keys the screens answer themselves, whatever shortcut the main window's
// menu gives them.
bool isScreenKey(int key)
{
    return isEnter(key) || key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// A completion list open under the box: Enter belongs to it.
bool completionShown(const QWidget *target)
{
    const QCompleter *completer = nullptr;
    if (auto *edit = qobject_cast<const QLineEdit *>(target))
        completer = edit->completer();
    else if (auto *combo = qobject_cast<const QComboBox *>(target))
        completer = combo->completer();
    return completer && completer->popup() && completer->popup()->isVisible();
}

// A multi-line box that types Enter as a new line.
bool typesLines(const QWidget *target)
{
    if (auto *text = qobject_cast<const QTextEdit *>(target))
        return !text->isReadOnly();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(target))
        return !text->isReadOnly();
    return false;
}

bool insideChildWindow(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(w))
            return true;
    return false;
}

} // namespace

void Keyboard::install()
{
    static QPointer<Keyboard> installed;
    if (installed || !qApp)
        return;
    installed = new Keyboard(qApp);
    qApp->installEventFilter(installed);
    connect(qApp, &QApplication::focusChanged, installed, &Keyboard::focusChanged);
}

Keyboard::Keyboard(QObject *parent) : QObject(parent) {}

bool Keyboard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    // A key travels up from the box that has it to the box's parents; it is
    // handled at the box, not again at a frame or at the screen.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || (target != QApplication::focusWidget() && target->focusPolicy() == Qt::NoFocus))
        return false;
    Screen *screen = Screen::of(target);
    if (!screen || target->window() != screen->window())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::ShortcutOverride) {
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
            (isScreenKey(key->key()) || screen->claims(key->key()))) {
            event->accept();
            return true;
        }
        return false;
    }
    return keyPress(screen, target, key);
}

bool Keyboard::keyPress(Screen *screen, QWidget *target, QKeyEvent *event)
{
    if (screen->previewKey(target, event))
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = event->key();
    if (isEnter(key)) {
        if (completionShown(target) || typesLines(target))
            return false;
        auto *button = qobject_cast<QAbstractButton *>(target);
        if (button && !qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        moveFocus(screen, target, Move::NextBox);
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool back = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        moveFocus(screen, target, back ? Move::Previous : Move::Next);
        return true;
    }
    if (key == Qt::Key_Escape) {
        QAbstractButton *cancel = screen->cancelButton();
        if (cancel && cancel->isEnabled() && cancel->isVisible()) {
            cancel->click();
            return true;
        }
    }
    return false;
}

void Keyboard::focusChanged(QWidget *old, QWidget *now)
{
    if (Screen *screen = Screen::of(now)) {
        screen->remember(now);
        scrollTo(screen, now);
        return;
    }
    Screen *left = Screen::of(old);
    if (!left || (now && insideChildWindow(now)))
        return;
    // The focus fell out of the screen onto the main window (the ribbon) or
    // nowhere: the box that had it was disabled, hidden or closed by the
    // screen's own handler. It goes back into the screen once the handler
    // is done, unless a box or another window has it by then.
    QPointer<Screen> guard(left);
    QTimer::singleShot(0, left, [guard] {
        if (!guard || !guard->isVisible() || QApplication::activeModalWidget() ||
            QApplication::activePopupWidget())
            return;
        QWidget *focus = QApplication::focusWidget();
        if (focus &&
            (Screen::of(focus) || insideChildWindow(focus) || focus->window() != guard->window()))
            return;
        guard->focusInto();
    });
}

void moveFocus(Screen *screen, QWidget *current, Move move)
{
    QList<QWidget *> chain = screen->focusChain();
    if (move == Move::NextBox)
        chain.removeIf([screen, current](QWidget *w) {
            return w != current && !w->isAncestorOf(current) && screen->enterPassesOver(w);
        });
    const bool forward = move != Move::Previous;
    if (chain.isEmpty())
        return;
    qsizetype at = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        if (chain.at(i) == current || chain.at(i)->isAncestorOf(current)) {
            at = i;
            break;
        }
    }
    qsizetype next = 0;
    if (at < 0)
        next = forward ? 0 : chain.size() - 1;
    else
        next = (at + (forward ? 1 : chain.size() - 1)) % chain.size();
    chain.at(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Also where the window is not the active one (no focus change is
    // announced then), the box the keys now go to is shown.
    scrollTo(screen, chain.at(next));
}

void scrollTo(Screen *screen, QWidget *box)
{
    for (QWidget *w = screen->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            area->ensureWidgetVisible(box);
            return;
        }
    }
}

} // namespace ui
