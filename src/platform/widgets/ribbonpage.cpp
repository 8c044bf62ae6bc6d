// A ribbon's tab page: its categories fitted to the room, scrolled where
// they still do not fit.
#include "ribbon_p.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

RibbonPage::RibbonPage(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    m_row = new QWidget;
    m_row->setProperty("ribbonRole", QStringLiteral("row"));
    m_layout = new QHBoxLayout(m_row);
    m_layout->setContentsMargins(4, 4, 4, 2);
    m_layout->setSpacing(2);
    setWidget(m_row);
    m_back = makeArrow(Qt::LeftArrow, QStringLiteral("ribbonScrollLeft"), -1);
    m_on = makeArrow(Qt::RightArrow, QStringLiteral("ribbonScrollRight"), 1);
    // An arrow at an end of the row has nothing more to show.
    const auto ends = [this] {
        const QScrollBar *bar = horizontalScrollBar();
        m_back->setEnabled(bar->value() > bar->minimum());
        m_on->setEnabled(bar->value() < bar->maximum());
    };
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, ends);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, ends);
}

void RibbonPage::addGroup(RibbonGroup *group)
{
    m_groups << group;
    m_layout->addWidget(group);
}

// Call once, after the last group: the stretch keeps the groups together at the left, and a group
// added later would stand beyond it.
void RibbonPage::finish()
{
    m_layout->addStretch(1);
}

QSize RibbonPage::sizeHint() const
{
    return m_row->sizeHint();
}

QSize RibbonPage::minimumSizeHint() const
{
    return QSize(0, m_row->minimumSizeHint().height());
}

// Starts from the width with every group large and exchanges large for compact widths from the
// right until the row fits. With margins of 8, two gaps of 2, large widths 200, 150 and 100 and
// compact widths 120, 90 and 60, a room of 400 gives 462, 422, then 362, so only the first group
// stays large.
void RibbonPage::fit()
{
    // Taken from the frame's contents and not from the viewport, whose width depends on the arrows
    // this method shows or hides.
    const int room = contentsRect().width();
    const QMargins margins = m_layout->contentsMargins();
    const int spacing = m_layout->spacing() * int(std::max<qsizetype>(0, m_groups.size() - 1));
    int need = margins.left() + margins.right() + spacing;
    for (RibbonGroup *group : std::as_const(m_groups))
        need += group->widthWhen(false);
    qsizetype large = m_groups.size();
    while (need > room && large > 0) {
        --large;
        need += m_groups.at(large)->widthWhen(true) - m_groups.at(large)->widthWhen(false);
    }
    for (qsizetype i = 0; i < m_groups.size(); ++i)
        m_groups.at(i)->setCompact(i >= large);
    const bool scrolls = need > room;
    const int arrow = scrolls ? ArrowWidth : 0;
    setViewportMargins(arrow, 0, arrow, 0);
    m_back->setVisible(scrolls);
    m_on->setVisible(scrolls);
    placeArrows();
}

void RibbonPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fit();
}

void RibbonPage::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    fit();
}

void RibbonPage::wheelEvent(QWheelEvent *event)
{
    // The axis that moved more counts. One notch of a usual wheel is 120, so it scrolls 60 pixels;
    // a positive delta goes left, and the scroll bar keeps the value within its range.
    const QPoint delta = event->angleDelta();
    const int steps = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - steps / 2);
    event->accept();
}

QToolButton *RibbonPage::makeArrow(Qt::ArrowType type, const QString &name, int direction)
{
    // A child of the page and not of the row, so it stays in place while the row scrolls. It is
    // hidden until fit() finds the row too wide.
    auto *arrow = new QToolButton(this);
    arrow->setObjectName(name);
    arrow->setArrowType(type);
    arrow->setAutoRaise(true);
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->hide();
    connect(arrow, &QToolButton::clicked, this, [this, direction] {
        QScrollBar *bar = horizontalScrollBar();
        // A quarter of the visible width, but at least 40 pixels: 800 gives 200, 120 gives 40.
        bar->setValue(bar->value() + direction * std::max(40, viewport()->width() / 4));
    });
    return arrow;
}

void RibbonPage::placeArrows()
{
    const QRect inside = contentsRect();
    m_back->setGeometry(inside.left(), inside.top(), ArrowWidth, inside.height());
    // right() is the last column inside the rectangle, hence the + 1: contents 400 wide put this
    // arrow at 386 to 399.
    m_on->setGeometry(inside.right() - ArrowWidth + 1, inside.top(), ArrowWidth, inside.height());
}

} // namespace platform
