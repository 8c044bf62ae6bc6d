#pragma once

#include "platform/db/database.h"

namespace data {
class Session;
}

#include <QString>
#include <QUrl>

#include <functional>

// Sharing the report a viewer shows, as a PDF: by e-mail through the
// vendor's invoice-mail service, or by WhatsApp through the vendor's cloud
// PDF store and a download link. The viewer asks for the address or number
// and shows what comes back; everything else happens here, without a window.
//
// Every value put into a service's address is percent-encoded (UTF-8), so a
// name or a typed address holding "&", "#" or "=" cannot cut a value short
// or add a key. A failed upload never yields a link.
namespace modReportSharing {

// Writes the PDF of the report as the viewer shows it to the path; false
// with the reason when it cannot.
using PdfWriter = std::function<bool(const QString &path, QString *error)>;

struct ReportForSharing
{
    QString reportName;    // named in the mail's subject (ReportNameFromFile)
    QString voucherIdText; // the viewer's txtVoucherID, usually empty
    PdfWriter writePdf;
    const data::Session *session = nullptr; // the open company's session
};

// A design file name as the subject names the report: without its last
// four characters (".rpt") and without any "Reports\".
QString ReportNameFromFile(const QString &reportFileName);

// What the viewer shows once a share is done.
enum class ShowAs
{
    Nothing,
    Message,   // text in an OK box with the program's title
    InfoError, // the "Info No. : " box with errorNumber and text
};

// The error number of a report that could not be saved as PDF (the
// file-access error).
inline constexpr qint64 PdfExportError = 75;

struct EmailResult
{
    bool sent = false; // the invoice-mail service took the mail
    ShowAs show = ShowAs::Nothing;
    QString text; // the service's answer, or what went wrong
    qint64 errorNumber = 0;
};

struct WhatsappResult
{
    QUrl link; // the WhatsApp send address to open; empty: open nothing
    ShowAs show = ShowAs::Nothing;
    QString text;
    qint64 errorNumber = 0;
};

// Mails the report's PDF to the typed address. Nothing happens for an
// empty address or when the company file has no Company row. The PDF is
// written to PDFs under the program folder as <voucher id>_<ddMMyyhhmmss>.pdf.
// The service's answer is shown whatever it says; a failed upload shows its
// reason instead.
EmailResult SendReportEmail(const QString &emailAddress, const ReportForSharing &report);

// Uploads the report's PDF to the cloud store and gives the WhatsApp send
// address for the number, with a download link (shortened when the
// shortening service answers, else the store's direct address). A 10-digit
// number gets "+91" in front. Nothing happens for an empty number or when
// the company file has no Company row. The PDF is written to PDFs as
// <company ON4>_<voucher id>_<yyMMddhhmmss>.pdf. A failed upload gives a
// message and no link.
WhatsappResult ShareReportOnWhatsapp(const QString &typedNumber, const ReportForSharing &report);

} // namespace modReportSharing
