/*
 * Scrolls through the pages of a report on one inner widget that holds them all. A new document or
 * zoom runs relayout(), which sizes that widget; its paintEvent then asks pageRect() where each
 * page stands. Both work out size and gaps by the same formula and must change together.
 */
#include "reportpreview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int PageGap = 12; // pixels around and between the pages

} // namespace

class ReportPreview::Pages : public QWidget
{
public:
    explicit Pages(ReportPreview *preview) : QWidget(preview), m_preview(preview)
    {
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), m_preview->palette().color(QPalette::Dark));
        const auto &pages = m_preview->document().pages;
        const qreal dotsPerMm = m_preview->dotsPerMm();
        for (int i = 0; i < pages.size(); ++i) {
            const QRect page = m_preview->pageRect(i);
            if (!page.intersects(event->rect()))
                continue;
            // The shadow goes first, three pixels right and down, so that the page covers all but
            // its edge.
            painter.fillRect(page.translated(3, 3), QColor(0x50, 0x50, 0x50));
            painter.fillRect(page, Qt::white);
            painter.save();
            painter.translate(page.topLeft());
            // Keeps what sticks out of a page from being drawn over the gap; restore() lifts the
            // clip and the shift before the next page.
            painter.setClipRect(QRect(QPoint(0, 0), page.size()));
            platform::report::drawPage(painter, pages.at(i), dotsPerMm);
            painter.restore();
        }
    }

private:
    ReportPreview *m_preview;
};

ReportPreview::ReportPreview(QWidget *parent) : QScrollArea(parent), m_pages(new Pages(this))
{
    setObjectName(QStringLiteral("CRViewer1"));
    setWidget(m_pages);
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Dark);
    relayout();
}

void ReportPreview::setDocument(platform::report::Document document)
{
    m_document = std::move(document);
    relayout();
}

void ReportPreview::setZoom(qreal zoom)
{
    m_zoom = zoom;
    relayout();
}

qreal ReportPreview::dotsPerMm() const
{
    // An inch has 25.4 mm: 96 dots per inch at zoom 1.15 give about 4.35 pixels per millimetre.
    return logicalDpiX() / 25.4 * m_zoom;
}

QRect ReportPreview::pageRect(int index) const
{
    const QSize size = (m_document.pageSize * dotsPerMm()).toSize();
    const int width = m_pages->width();
    // With pages 1000 pixels high, page 0 starts at 12 and page 1 at 12 + 1012 = 1024.
    return QRect(QPoint((width - size.width()) / 2, PageGap + index * (size.height() + PageGap)),
                 size);
}

void ReportPreview::relayout()
{
    const QSize page = (m_document.pageSize * dotsPerMm()).toSize();
    const auto count = static_cast<int>(m_document.pages.size());
    // Two such pages need 12 + 2 * 1012 = 2036 pixels, the gap below the last included.
    m_pages->resize(page.width() + 2 * PageGap, PageGap + count * (page.height() + PageGap));
    // A fortieth of a page for each step; pages under 40 pixels would otherwise give a step of 0.
    verticalScrollBar()->setSingleStep(qMax(1, page.height() / 40));
    m_pages->update();
}
