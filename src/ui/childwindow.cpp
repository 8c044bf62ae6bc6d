#include "childwindow.h"

#include "screen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

namespace ui {

namespace {

// The screen's stage inside the scrolling holder: it gives the screen the
// room shown and asks only the screen's minimum. A holder sizes a widget
// whose layout has wrapped labels at its preferred height for the width,
// which would make a screen scroll (its buttons out of sight) although its
// minimum fits.
class ScreenStage : public QWidget
{
public:
    explicit ScreenStage(QWidget *screen) : m_screen(screen)
    {
        setObjectName(QStringLiteral("ScreenStage"));
        setFocusPolicy(Qt::NoFocus);
        screen->setParent(this);
        screen->move(0, 0);
    }

    QSize sizeHint() const override { return m_screen ? m_screen->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override
    {
        return m_screen ? m_screen->minimumSizeHint().expandedTo(m_screen->minimumSize()) : QSize();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (m_screen)
            m_screen->setGeometry(rect());
    }

    bool event(QEvent *event) override
    {
        // The screen's wishes changed (a panel shown): the holder hears it.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(event);
    }

private:
    QPointer<QWidget> m_screen;
};

// The scrolling holder between the child window and its screen.
class ScreenHolder : public QScrollArea
{
public:
    ScreenHolder(QWidget *screen, QMdiSubWindow *opener) : m_screen(screen), m_opener(opener)
    {
        setObjectName(QStringLiteral("ScreenHolder"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        setWidget(new ScreenStage(screen));
        setWindowTitle(screen->windowTitle());
        setWindowIcon(screen->windowIcon());
        screen->installEventFilter(this);
    }

    QWidget *screen() const { return m_screen; }

    // Grows the window, soon, to show what the screen wants to show.
    void askToGrow()
    {
        if (m_growPending)
            return;
        m_growPending = true;
        QMetaObject::invokeMethod(this, &ScreenHolder::growToFit, Qt::QueuedConnection);
    }

    // A list that comes to hold more rows or columns than it shows makes the
    // window grow to show them, as far as the area allows.
    void watchLists()
    {
        if (!m_screen)
            return;
        for (QAbstractItemView *list : m_screen->findChildren<QAbstractItemView *>()) {
            for (QScrollBar *bar : {list->verticalScrollBar(), list->horizontalScrollBar()})
                connect(bar, &QScrollBar::rangeChanged, this, &ScreenHolder::askToGrow);
        }
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_screen && m_screen->isVisible() && !m_screen->close()) {
            event->ignore();
            return;
        }
        giveBackToOpener();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && event->type() == QEvent::WindowTitleChange)
            setWindowTitle(m_screen->windowTitle());
        // A panel that opens makes the screen want more room: the window
        // grows to show it, as far as the area allows, rather than scroll.
        if (watched == m_screen && event->type() == QEvent::LayoutRequest)
            askToGrow();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    void growToFit();
    void giveBackToOpener();

    QPointer<QWidget> m_screen;
    // The window that was the current one when this one opened.
    QPointer<QMdiSubWindow> m_opener;
    bool m_growPending = false;
};

QSize wantedSize(const QWidget *screen)
{
    const QSize wanted =
        screen->testAttribute(Qt::WA_Resized) ? screen->size() : screen->sizeHint();
    return wanted.expandedTo(screen->minimumSizeHint()).expandedTo(screen->minimumSize());
}

// The heading of a list's columns (or rows) where it has one.
const QHeaderView *headerAlong(const QAbstractItemView *list, Qt::Orientation along)
{
    if (auto *table = qobject_cast<const QTableView *>(list))
        return along == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
    if (auto *tree = qobject_cast<const QTreeView *>(list); tree && along == Qt::Horizontal)
        return tree->header();
    return nullptr;
}

// The length of a list's rows (or columns) that it scrolls to show.
int hiddenAlong(const QAbstractItemView *list, Qt::Orientation along)
{
    const bool down = along == Qt::Vertical;
    const QScrollBar *bar = down ? list->verticalScrollBar() : list->horizontalScrollBar();
    const int steps = bar->maximum() - bar->minimum();
    if (steps <= 0)
        return 0;
    const auto mode = down ? list->verticalScrollMode() : list->horizontalScrollMode();
    if (mode == QAbstractItemView::ScrollPerPixel)
        return steps;
    // Scrolled by whole rows or columns: their heading knows their length.
    if (const QHeaderView *header = headerAlong(list, along)) {
        const QSize shown = list->viewport()->size();
        return std::max(0, header->length() - (down ? shown.height() : shown.width()));
    }
    return steps * std::max(1, down ? list->sizeHintForRow(0) : list->sizeHintForColumn(0));
}

// Does the layout (or one nested in it) hold the widget?
bool holds(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || holds(item->layout(), widget))
            return true;
    }
    return false;
}

// Is the list laid out in the screen, so that a bigger window makes it
// bigger? A list that floats over the form (a search list) is not.
bool laidOut(const QWidget *list, const QWidget *screen)
{
    for (const QWidget *w = list; w && w != screen; w = w->parentWidget()) {
        if (!holds(w->parentWidget() ? w->parentWidget()->layout() : nullptr, w))
            return false;
    }
    return true;
}

// What the screen's lists hide of their rows and columns: the window grows
// by as much, so that a list takes the room the area has. Lists standing
// side by side grow together, so the most any list hides is the measure.
QSize hiddenByLists(const QWidget *screen)
{
    QSize hidden(0, 0);
    for (const QAbstractItemView *list : screen->findChildren<QAbstractItemView *>()) {
        if (list->isVisibleTo(screen) && laidOut(list, screen))
            hidden = hidden.expandedTo(
                QSize(hiddenAlong(list, Qt::Horizontal), hiddenAlong(list, Qt::Vertical)));
    }
    return hidden;
}

// The room the screen's lists have, all together.
QSize roomOfLists(const QWidget *screen)
{
    QSize room(0, 0);
    for (const QAbstractItemView *list : screen->findChildren<QAbstractItemView *>()) {
        if (list->isVisibleTo(screen) && laidOut(list, screen))
            room += list->viewport()->size();
    }
    return room;
}

// The place nearest to the one asked at which a window of that size lies
// whole inside the room (its top left corner, where it is larger).
QPoint keptInRoom(QPoint place, QSize size, QSize room)
{
    return {std::clamp(place.x(), 0, std::max(0, room.width() - size.width())),
            std::clamp(place.y(), 0, std::max(0, room.height() - size.height()))};
}

void ScreenHolder::growToFit()
{
    m_growPending = false;
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!m_screen || !area || frame->isMaximized() || frame->isMinimized())
        return;
    const QSize room = area->viewport()->size();
    const QSize want = m_screen->sizeHint().expandedTo(m_screen->minimumSizeHint());
    QSize grow = (want - viewport()->size()).expandedTo(hiddenByLists(m_screen));
    // A list may share what the window gains with the boxes around it: the
    // window grows again while that still shows more of the list.
    for (int round = 0; round < 8 && (grow.width() > 0 || grow.height() > 0); ++round) {
        const QSize size = (frame->size() + grow.expandedTo(QSize(0, 0))).boundedTo(room);
        if (size == frame->size())
            return;
        const QPoint place = keptInRoom(frame->pos(), size, room);
        const QSize listsBefore = roomOfLists(m_screen);
        frame->setGeometry(QRect(place, size));
        const QSize listsNow = roomOfLists(m_screen);
        if (listsNow.width() <= listsBefore.width() && listsNow.height() <= listsBefore.height())
            return;
        grow = hiddenByLists(m_screen);
    }
}

// The window closing was the one the clerk worked in: the window it was
// opened from becomes the current one again and has the keys, rather than
// the one the area would pick by the order the windows were made in. That
// runs once the area has done its own choice.
void ScreenHolder::giveBackToOpener()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!area || !m_opener || m_opener == frame || area->currentSubWindow() != frame)
        return;
    QPointer<QMdiArea> areaGuard(area);
    QPointer<QMdiSubWindow> opener = m_opener;
    QTimer::singleShot(0, area, [areaGuard, opener] {
        if (areaGuard && opener && opener->isVisible() && !opener->isMinimized())
            areaGuard->setActiveSubWindow(opener);
    });
}

// The room the window's title bar needs to show its whole title.
int titleWidth(const QMdiSubWindow *frame, const QString &title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    QStyleOptionTitleBar option;
    option.initFrom(frame);
    option.rect = QRect(0, 0, frame->width(), 30);
    option.titleBarFlags = frame->windowFlags();
    option.subControls = QStyle::SC_All;
    option.titleBarState = Qt::WindowActive;
    const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &option,
                                                       QStyle::SC_TitleBarLabel, frame);
    const int around = frame->width() - label.width();
    return QFontMetrics(font).horizontalAdvance(title) + around + 8;
}

} // namespace

QWidget *screenIn(const QMdiSubWindow *frame)
{
    if (!frame)
        return nullptr;
    if (auto *holder = dynamic_cast<ScreenHolder *>(frame->widget()))
        return holder->screen();
    return frame->widget();
}

namespace {

void bringForward(QMdiArea *area, QWidget *screen, QMdiSubWindow *frame)
{
    screen->show();
    frame->show();
    frame->raise();
    area->setActiveSubWindow(frame);
}

QMdiSubWindow *newFrame(QMdiArea *area, QWidget *screen, ScreenHolder *holder)
{
    QMdiSubWindow *frame = area->addSubWindow(holder);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that closes itself (and is deleted) takes its window with it,
    // so no empty window stays behind in the main window.
    // Held as a plain widget: when the window itself is being deleted, the
    // screen goes down with it, and the window is no sub-window any more.
    QPointer<QWidget> guard(frame);
    QObject::connect(screen, &QObject::destroyed, area, [guard] {
        if (guard)
            QMetaObject::invokeMethod(guard, "close", Qt::QueuedConnection);
    });
    return frame;
}

// The window's size for a screen that wants `wanted`, within the room.
QSize fittedSize(const QMdiSubWindow *frame, const ScreenHolder *holder, const QWidget *screen,
                 QSize wanted, QSize room)
{
    QSize want = wanted + (frame->size() - holder->size());
    // The title is read whole, not cut in its middle.
    want.setWidth(std::max(want.width(), titleWidth(frame, screen->windowTitle())));
    // A form that scrolls one way keeps its room in the other beside the
    // scroll bar.
    if (want.height() > room.height())
        want.rwidth() += holder->verticalScrollBar()->sizeHint().width();
    if (want.width() > room.width())
        want.rheight() += holder->horizontalScrollBar()->sizeHint().height();
    return want.boundedTo(room);
}

} // namespace

QMdiSubWindow *showInArea(QMdiArea *area, QWidget *screen)
{
    if (!area || !screen)
        return nullptr;
    QMdiSubWindow *frame = frameOf(screen);
    if (frame && frame->mdiArea() == area) {
        bringForward(area, screen, frame);
        return frame;
    }
    const QSize wanted = wantedSize(screen);
    auto *holder = new ScreenHolder(screen, area->currentSubWindow());
    frame = newFrame(area, screen, holder);
    screen->show();
    frame->show();

    const QSize room = area->viewport()->size();
    const QSize size = fittedSize(frame, holder, screen, wanted, room);
    frame->resize(size);
    QPoint place(0, 0);
    if (auto *own = qobject_cast<Screen *>(screen); own && own->placement())
        place = *own->placement();
    frame->move(keptInRoom(place, size, room));
    frame->raise();
    area->setActiveSubWindow(frame);
    // Lists filled as the screen opened show their rows once it stands.
    holder->watchLists();
    holder->askToGrow();
    return frame;
}

} // namespace ui
