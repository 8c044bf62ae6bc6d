#include "screen.h"

#include "buttons.h"
#include "fieldcolours.h"
#include "keyboard.h"

#include "platform/desktop/background.h"
#include "platform/desktop/desktop.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace ui {

const QString Screen::CancelQuestion = QStringLiteral("Do you want to Cancel Transaction?");

Screen::Screen(const char *name, const QString &title, QWidget *parent)
    : Screen(name, title, ErrorBox::Information, parent)
{
}

Screen::Screen(const char *name, const QString &title, ErrorBox errorBox, QWidget *parent)
    : QWidget(parent), m_errorBox(errorBox)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(title);
    Keyboard::install();
    // A box left waiting by focusBox takes the focus once the window is
    // active again (after the child window has put back its own focus).
    connect(this, &Screen::activated, this, [this] {
        if (!m_pendingFocus)
            return;
        QTimer::singleShot(0, this, [this] {
            QPointer<QWidget> box = std::exchange(m_pendingFocus, nullptr);
            if (box && takesFocus(box, this))
                box->setFocus(Qt::OtherFocusReason);
        });
    });
}

bool Screen::askCancel() const
{
    return platform::desktop::askYesNo(CancelQuestion, QString(""));
}

bool Screen::bulkDelete(bool allowed, const std::function<void()> &remove) const
{
    bool confirmed = false;
    trapped([&] {
        if (!allowed)
            return;
        if (!platform::desktop::askYesNo(
                QStringLiteral("Are you sure to delete these selected Account"),
                QStringLiteral("Confirm Bulk Delete")))
            return;
        confirmed = true;
        remove();
    });
    return confirmed;
}

QPushButton *Screen::makeCloseButton(const QString &caption)
{
    QPushButton *button = NamedButton(this, "cmdClose", caption);
    connect(button, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(button);
    return button;
}

bool Screen::previewKey(QWidget *, QKeyEvent *)
{
    return false;
}

Screen *Screen::of(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *screen = qobject_cast<const Screen *>(w))
            return const_cast<Screen *>(screen);
    return nullptr;
}

QList<QWidget *> Screen::focusChain() const
{
    if (layout())
        layout()->activate();
    QList<QWidget *> boxes;
    const auto children = findChildren<QWidget *>();
    for (QWidget *child : children)
        if (takesFocus(child, this))
            boxes << child;
    return visualOrder(boxes, this);
}

QWidget *Screen::firstBox() const
{
    if (m_first && takesFocus(m_first, this))
        return m_first;
    const QList<QWidget *> chain = focusChain();
    const auto input = std::find_if(chain.cbegin(), chain.cend(),
                                    [](QWidget *w) { return !qobject_cast<QAbstractButton *>(w); });
    if (input != chain.cend())
        return *input;
    return chain.isEmpty() ? nullptr : chain.first();
}

void Screen::focusInto()
{
    QWidget *box = (m_last && takesFocus(m_last, this)) ? m_last.data() : firstBox();
    if (!box)
        return;
    if (QMdiSubWindow *frame = frameOf(this))
        if (QMdiArea *area = frame->mdiArea(); area && area->activeSubWindow() != frame)
            area->setActiveSubWindow(frame);
    box->setFocus(Qt::TabFocusReason);
    // As Tab does: what the box holds is selected, so typing replaces it
    // (also when the box had the focus already).
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->selectAll();
    scrollTo(this, box);
}

bool Screen::isActiveScreen() const
{
    if (const QMdiSubWindow *frame = frameOf(this)) {
        const QMdiArea *area = frame->mdiArea();
        return area && area->activeSubWindow() == frame && isActiveWindow();
    }
    return isActiveWindow();
}

void Screen::focusBox(QWidget *box)
{
    if (!box)
        return;
    m_last = box;
    if (isActiveScreen() || inFrontOfInactiveWindow()) {
        // In front of a window that a message has just left: the window
        // gives its focus to this box when it is active again.
        m_pendingFocus = nullptr;
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_pendingFocus = box;
}

bool Screen::inFrontOfInactiveWindow() const
{
    if (isActiveWindow())
        return false;
    if (const QMdiSubWindow *frame = frameOf(this)) {
        const QMdiArea *area = frame->mdiArea();
        return area && area->activeSubWindow() == frame;
    }
    return true;
}

bool Screen::event(QEvent *event)
{
    // The progress bar takes the activation while work runs and gives it
    // back when done: the clerk never left the window, and a screen that
    // lists again on activation would start its work once more, without end.
    if (event->type() == QEvent::WindowDeactivate)
        m_behindBar = platform::desktop::IsProgressBar(QApplication::activeModalWidget());
    if (event->type() == QEvent::WindowActivate) {
        if (isWindow() && !m_behindBar)
            emit activated();
        // The child window's own activation comes in the same turn.
        if (m_behindBar)
            QTimer::singleShot(0, this, [this] { m_behindBar = false; });
    }
    return QWidget::event(event);
}

void Screen::frameActivated()
{
    if (!m_behindBar)
        emit activated();
}

void Screen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The screen stands in its child window by now (it is held a few levels
    // down, in the frame's scrolling holder).
    if (QMdiSubWindow *frame = frameOf(this))
        connect(frame, &QMdiSubWindow::aboutToActivate, this, &Screen::frameActivated,
                Qt::UniqueConnection);
    if (m_focusedOnce)
        return;
    m_focusedOnce = true;
    // Once the window stands in the main window and its layout is done, the
    // first box takes the focus, whatever the window's activation gave it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        m_last = nullptr;
        focusInto();
    });
}

QMdiSubWindow *frameOf(const QWidget *screen)
{
    for (QWidget *w = screen->parentWidget(); w; w = w->parentWidget())
        if (auto *frame = qobject_cast<QMdiSubWindow *>(w))
            return frame;
    return nullptr;
}

bool takesFocus(const QWidget *widget, const QWidget *screen)
{
    if (!widget || widget == screen || !widget->isVisibleTo(screen) || !widget->isEnabled())
        return false;
    if ((widget->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        return false;
    if (qobject_cast<const QScrollBar *>(widget) || qobject_cast<const QTabBar *>(widget) ||
        qobject_cast<const QScrollArea *>(widget))
        return false;
    if (auto *edit = qobject_cast<const QLineEdit *>(widget); edit && edit->isReadOnly())
        return false;
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(widget); spin && spin->isReadOnly())
        return false;
    if (auto *text = qobject_cast<const QTextEdit *>(widget); text && text->isReadOnly())
        return false;
    if (auto *text = qobject_cast<const QPlainTextEdit *>(widget); text && text->isReadOnly())
        return false;
    return !isPartOfCompoundInput(widget, screen);
}

QList<QWidget *> visualOrder(QList<QWidget *> widgets, const QWidget *relativeTo)
{
    auto rectOf = [relativeTo](const QWidget *w) {
        return QRect(w->mapTo(relativeTo, QPoint(0, 0)), w->size());
    };
    std::stable_sort(widgets.begin(), widgets.end(), [&](const QWidget *a, const QWidget *b) {
        return rectOf(a).top() < rectOf(b).top();
    });
    QList<QWidget *> ordered;
    qsizetype rowStart = 0;
    while (rowStart < widgets.size()) {
        const QRect first = rectOf(widgets.at(rowStart));
        const int rowLimit = first.top() + std::max(1, first.height() / 2);
        qsizetype rowEnd = rowStart + 1;
        while (rowEnd < widgets.size() && rectOf(widgets.at(rowEnd)).top() < rowLimit)
            ++rowEnd;
        QList<QWidget *> row = widgets.mid(rowStart, rowEnd - rowStart);
        std::stable_sort(row.begin(), row.end(), [&](const QWidget *a, const QWidget *b) {
            return rectOf(a).left() < rectOf(b).left();
        });
        ordered += row;
        rowStart = rowEnd;
    }
    return ordered;
}

} // namespace ui
