// The categories of a ribbon's pages and the buttons in them.
#include "ribbon_p.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

RibbonGroup::RibbonGroup(QWidget *parent) : QFrame(parent)
{
    setProperty("ribbonRole", QStringLiteral("category"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(3, 2, 3, 1);
    column->setSpacing(1);
    m_grid = new QGridLayout;
    m_grid->setSpacing(1);
    column->addLayout(m_grid);
}

void RibbonGroup::addButton(QToolButton *button)
{
    m_buttons << button;
    // Noted before place(), which sets the minimum width to 0 while the group is compact.
    m_large << button->minimumWidth();
    place();
}

void RibbonGroup::addFooter(QLayout *footer)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addStretch(1);
    column->addLayout(footer);
}

void RibbonGroup::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    place();
}

int RibbonGroup::widthWhen(bool compact)
{
    if (m_largeWidth < 0)
        measure();
    return compact ? m_compactWidth : m_largeWidth;
}

void RibbonGroup::changeEvent(QEvent *event)
{
    // Marks both widths as stale, since widthWhen() measures the two together when this one is
    // negative.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        m_largeWidth = -1;
    QFrame::changeEvent(event);
}

// Finds the widths by really laying the group out both ways and asking for its size hint, then
// puts back the way it stood. Large comes first, because place() needs the height of the tallest
// large button to work out the compact rows.
void RibbonGroup::measure()
{
    // Fonts and paddings of the style sheet count in the size hints only once they are applied.
    ensurePolished();
    const bool was = m_compact;
    m_compact = false;
    place();
    m_largeHeight = 0;
    for (const QToolButton *button : std::as_const(m_buttons))
        m_largeHeight = std::max(m_largeHeight, button->sizeHint().height());
    m_largeWidth = sizeHint().width();
    m_compact = true;
    place();
    m_compactWidth = sizeHint().width();
    m_compact = was;
    place();
}

void RibbonGroup::place()
{
    for (QToolButton *button : std::as_const(m_buttons)) {
        m_grid->removeWidget(button);
        button->setToolButtonStyle(m_compact ? Qt::ToolButtonTextBesideIcon
                                             : Qt::ToolButtonTextUnderIcon);
        button->setIconSize(m_compact ? QSize(16, 16) : QSize(32, 32));
    }
    // As many compact buttons stand one over another as the height of a
    // large one holds, so that the ribbon keeps its height.
    int rows = 1;
    if (m_compact && !m_buttons.isEmpty()) {
        const int spacing = m_grid->verticalSpacing();
        // With n rows the buttons take n heights and n - 1 gaps, so n is (large height + gap) /
        // (small height + gap): 70, 22 and a gap of 1 give 71 / 23 = 3. The first button stands
        // for them all, and the loop above must have made it small already.
        const int small = std::max(1, m_buttons.first()->sizeHint().height()) + spacing;
        rows = std::clamp((m_largeHeight + spacing) / small, 1, 3);
    }
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        QToolButton *button = m_buttons.at(i);
        const int at = int(i);
        button->setMinimumWidth(m_compact ? 0 : m_large.at(i));
        // Compact buttons fill column by column: with 3 rows, button 4 (counted from 0) goes to
        // row 1, column 1.
        if (m_compact)
            m_grid->addWidget(button, at % rows, at / rows);
        else
            m_grid->addWidget(button, 0, at);
    }
}

void RibbonButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void RibbonButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!m_more)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::ButtonText));
    // A small triangle pointing down: in a button of 64 x 70 its corners are (53, 62), (60, 62)
    // and (56.5, 66).
    const QPointF corner(width() - 4.0, height() - 4.0);
    const QPointF mark[3] = {corner + QPointF(-7, -4), corner + QPointF(0, -4),
                             corner + QPointF(-3.5, 0)};
    painter.drawPolygon(mark, 3);
}

void RibbonButton::focusInEvent(QFocusEvent *event)
{
    QToolButton::focusInEvent(event);
    // The page is several levels up, above the group, the row and the viewport. RibbonPage has no
    // Q_OBJECT macro, hence dynamic_cast and not qobject_cast.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *page = dynamic_cast<RibbonPage *>(w)) {
            page->ensureWidgetVisible(this, 0, 0);
            return;
        }
    }
}

} // namespace platform
