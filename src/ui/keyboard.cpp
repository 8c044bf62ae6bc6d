#include "keyboard.h"

#include "fieldcolours.h"
#include "screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace ui {

bool leftForAnotherBox(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isPlainEnter(const QKeyEvent *event)
{
    return isEnter(event->key()) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

namespace {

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

// The editor of a list's or grid's cell: Escape there drops the typing.
bool editsCell(const QWidget *screen, const QWidget *target)
{
    for (const QWidget *w = target->parentWidget(); w && w != screen; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    return false;
}

bool insideChildWindow(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(w))
            return true;
    return false;
}

// A key that would type a character while Alt is held: a mnemonic that no
// button of the screen answers. Ctrl+Alt stays a typing key (AltGr on some
// keyboards); Alt with an arrow or a function key types nothing.
bool typesWithAlt(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & Qt::ControlModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint();
}

// A click into a box puts the cursor where the mouse was; once the click is
// done, what the box holds is selected, as when the keys bring the focus.
void selectAfterClick(QWidget *box)
{
    QPointer<QWidget> guard(box);
    QTimer::singleShot(0, box, [guard] {
        if (!guard || !guard->hasFocus())
            return;
        if (auto *edit = qobject_cast<QLineEdit *>(guard.data()); edit && !edit->isReadOnly())
            edit->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(guard.data()))
            spin->selectAll();
        else if (auto *combo = qobject_cast<QComboBox *>(guard.data()); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
    });
}

// The screen whose window is the current one in the main window of widget;
// nullptr when there is none (no child window, or one without a screen).
Screen *currentScreenOf(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    const auto areas = widget->window()->findChildren<QMdiArea *>();
    for (const QMdiArea *area : areas) {
        if (const QMdiSubWindow *frame = area->currentSubWindow(); frame && frame->isVisible())
            if (auto *screen = frame->findChild<Screen *>())
                return screen;
    }
    return nullptr;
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
    if (type == QEvent::Show || type == QEvent::FocusIn) {
        boxEvent(qobject_cast<QWidget *>(watched), event);
        return false;
    }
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

void Keyboard::boxEvent(QWidget *box, QEvent *event)
{
    const Screen *screen = box ? Screen::of(box) : nullptr;
    if (!screen || !isColouredBox(box, screen))
        return;
    if (event->type() == QEvent::Show) {
        paintField(box);
        return;
    }
    if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
        selectAfterClick(box);
}

namespace {

// Enter presses the button that has the keys and moves on from a box; a
// box that types lines, or shows its completions, keeps it.
bool enterPressed(Screen *screen, QWidget *target)
{
    if (completionShown(target) || typesLines(target))
        return false;
    auto *button = qobject_cast<QAbstractButton *>(target);
    if (button && !qobject_cast<QCheckBox *>(button) && !qobject_cast<QRadioButton *>(button)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (QWidget *to = screen->enterGoesTo(target); to && takesFocus(to, screen))
        to->setFocus(Qt::TabFocusReason);
    else
        moveFocus(screen, target, Move::NextBox);
    return true;
}

bool escapePressed(Screen *screen, const QWidget *target)
{
    if (editsCell(screen, target))
        return false;
    // A screen that names no cancel button is closed, as its Close button
    // would close it.
    QAbstractButton *cancel = screen->cancelButton();
    if (!cancel) {
        screen->close();
        return true;
    }
    if (cancel->isEnabled() && cancel->isVisible()) {
        cancel->click();
        return true;
    }
    return false;
}

} // namespace

bool Keyboard::keyPress(Screen *screen, QWidget *target, QKeyEvent *event)
{
    if (screen->previewKey(target, event))
        return true;
    // An Alt key that no button took never types into a box.
    if (typesWithAlt(event))
        return true;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = event->key();
    if (isEnter(key))
        return enterPressed(screen, target);
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool back = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        moveFocus(screen, target, back ? Move::Previous : Move::Next);
        return true;
    }
    if (key == Qt::Key_Escape)
        return escapePressed(screen, target);
    return false;
}

void Keyboard::focusChanged(QWidget *old, QWidget *now)
{
    moveFocusColour(old, now);
    if (Screen *screen = Screen::of(now)) {
        screen->remember(now);
        scrollTo(screen, now);
        return;
    }
    if (now && insideChildWindow(now))
        return;
    // The focus fell out of the screen onto the main window (the ribbon) or
    // nowhere: the box that had it was disabled, hidden or closed by the
    // screen's own handler. Or the main window, active again after a box,
    // gave it to the ribbon because that handler disabled the box while the
    // box was open. It goes back into the screen once the handler is done,
    // unless a box or another window has it by then.
    Screen *left = Screen::of(old);
    if (!left && !old)
        left = currentScreenOf(now);
    if (!left)
        return;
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

namespace {

// Where a scroll bar stands to show a stretch (start, length) of what it
// scrolls in a view of the given size: with some room around it where the
// view has that room, and from its start when it is longer than the view.
int showing(const QScrollBar *bar, int view, int start, int length)
{
    const int margin = std::clamp((view - length) / 2, 0, 50);
    int value = bar->value();
    if (start + length + margin > value + view)
        value = start + length + margin - view;
    if (start - margin < value)
        value = start - margin;
    return value;
}

} // namespace

void scrollTo(Screen *screen, QWidget *box)
{
    for (QWidget *w = screen->parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(box))
            continue;
        // The whole box, not only its text cursor as the holder would do
        // for a text box.
        const QRect at(box->mapTo(area->widget(), QPoint(0, 0)), box->size());
        const QSize view = area->viewport()->size();
        QScrollBar *across = area->horizontalScrollBar();
        QScrollBar *down = area->verticalScrollBar();
        across->setValue(showing(across, view.width(), at.left(), at.width()));
        down->setValue(showing(down, view.height(), at.top(), at.height()));
        return;
    }
}

} // namespace ui
