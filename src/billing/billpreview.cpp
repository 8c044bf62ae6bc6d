/*
 * Shows laid-out farmer bills in a window of their own and sends them to the printer. The document
 * handed to the window goes into the preview control, and the Print button prints what that
 * control holds.
 */
#include "billpreview.h"

#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/trap.h"
#include "viewer/frmcrviewer.h"
#include "viewer/reportpreview.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace billing {

namespace {
constexpr qint64 PrinterError = 482;
} // namespace

void PrintBills(const platform::report::Document &document)
{
    // The printer's own message is kept when it gives one; the fixed sentence stands in for an
    // empty one.
    QString error;
    if (!frmCRViewer::PrintDocument(document, &error))
        throw platform::DbError(
            PrinterError, error.isEmpty() ? QStringLiteral("The bill was not printed.") : error);
}

FarmerBillPreview::FarmerBillPreview(platform::report::Document document)
    : ui::Screen("FarmerBillPreview", QStringLiteral("Farmer Bill"))
{
    // The window frees itself when closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *preview = ui::make<ReportPreview>(this, "CrystalReport1");
    preview->setZoom(frmCRViewer::Zoom);
    preview->setDocument(document);
    auto *print = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *close = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(preview, 1);
    // PrintBills throws when printing fails, and Qt does not support an exception leaving a slot,
    // so the call runs inside ui::Trapped.
    connect(print, &QPushButton::clicked, this, [preview] {
        ui::Trapped(ui::ErrorBox::Information, [preview] { PrintBills(preview->document()); });
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    setCancelButton(close);
    resize(1000, 680);
}

} // namespace billing
