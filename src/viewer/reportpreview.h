#pragma once

#include "platform/report/report.h"

#include <QScrollArea>

// Shows the pages of a laid-out report one below the other, at a fixed zoom,
// on a grey ground. Only the pages in view are drawn, so a register of many
// pages scrolls as quickly as a slip.
class ReportPreview : public QScrollArea
{
    Q_OBJECT

public:
    explicit ReportPreview(QWidget *parent = nullptr);

    void setDocument(platform::report::Document document);
    const platform::report::Document &document() const { return m_document; }

    // 1.0 shows a page at its paper size on the screen.
    void setZoom(qreal zoom);
    qreal zoom() const { return m_zoom; }

    // Screen pixels per millimetre at the present zoom.
    qreal dotsPerMm() const;
    // Where each page stands on the inner widget, in pixels.
    QRect pageRect(int index) const;

private:
    class Pages;
    void relayout();

    platform::report::Document m_document;
    qreal m_zoom = 1.0;
    Pages *m_pages = nullptr;
};
