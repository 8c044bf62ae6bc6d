#include "childwindow.h"

#include "screen.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace ui {

namespace {

// The scrolling holder between the child window and its screen.
class ScreenHolder : public QScrollArea
{
public:
    explicit ScreenHolder(QWidget *screen) : m_screen(screen)
    {
        setObjectName(QStringLiteral("ScreenHolder"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
        setWidget(screen);
        setWindowTitle(screen->windowTitle());
        setWindowIcon(screen->windowIcon());
        screen->installEventFilter(this);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (m_screen && m_screen->isVisible() && !m_screen->close())
            event->ignore();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && event->type() == QEvent::WindowTitleChange)
            setWindowTitle(m_screen->windowTitle());
        // A panel that opens makes the screen want more room: the window
        // grows to show it, as far as the area allows, rather than scroll.
        if (watched == m_screen && event->type() == QEvent::LayoutRequest && !m_growPending) {
            m_growPending = true;
            QMetaObject::invokeMethod(this, &ScreenHolder::growToFit, Qt::QueuedConnection);
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    void growToFit();

    QPointer<QWidget> m_screen;
    bool m_growPending = false;
};

QSize wantedSize(const QWidget *screen)
{
    const QSize wanted =
        screen->testAttribute(Qt::WA_Resized) ? screen->size() : screen->sizeHint();
    return wanted.expandedTo(screen->minimumSizeHint()).expandedTo(screen->minimumSize());
}

void ScreenHolder::growToFit()
{
    m_growPending = false;
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QMdiArea *area = frame ? frame->mdiArea() : nullptr;
    if (!m_screen || !area || frame->isMaximized() || frame->isMinimized())
        return;
    const QSize want = m_screen->sizeHint().expandedTo(m_screen->minimumSizeHint());
    const QSize shown = viewport()->size();
    if (want.width() <= shown.width() && want.height() <= shown.height())
        return;
    const QSize room = area->viewport()->size();
    const QSize size = (frame->size() + (want - shown).expandedTo(QSize(0, 0))).boundedTo(room);
    QPoint place = frame->pos();
    place.setX(std::clamp(place.x(), 0, std::max(0, room.width() - size.width())));
    place.setY(std::clamp(place.y(), 0, std::max(0, room.height() - size.height())));
    frame->setGeometry(QRect(place, size));
}

} // namespace

QWidget *screenIn(const QMdiSubWindow *frame)
{
    if (!frame)
        return nullptr;
    if (auto *holder = qobject_cast<QScrollArea *>(frame->widget()))
        return holder->widget();
    return frame->widget();
}

QMdiSubWindow *showInArea(QMdiArea *area, QWidget *screen)
{
    if (!area || !screen)
        return nullptr;
    QMdiSubWindow *frame = frameOf(screen);
    if (frame && frame->mdiArea() == area) {
        screen->show();
        frame->show();
        frame->raise();
        area->setActiveSubWindow(frame);
        return frame;
    }
    const QSize wanted = wantedSize(screen);
    auto *holder = new ScreenHolder(screen);
    frame = area->addSubWindow(holder);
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
    screen->show();
    frame->show();

    const QSize room = area->viewport()->size();
    const QSize decoration = frame->size() - holder->size();
    QSize want = wanted + decoration;
    // A form that scrolls down keeps its width beside the scroll bar.
    if (want.height() > room.height())
        want.rwidth() += holder->verticalScrollBar()->sizeHint().width();
    const QSize size = want.boundedTo(room);
    frame->resize(size);
    QPoint place(0, 0);
    if (auto *own = qobject_cast<Screen *>(screen); own && own->placement())
        place = *own->placement();
    place.setX(std::clamp(place.x(), 0, std::max(0, room.width() - size.width())));
    place.setY(std::clamp(place.y(), 0, std::max(0, room.height() - size.height())));
    frame->move(place);
    frame->raise();
    area->setActiveSubWindow(frame);
    return frame;
}

} // namespace ui
