/*
 * Sends the shown report out as a PDF, by mail through the invoice service or as a WhatsApp link
 * to a copy in the cloud store. Both ways read the company row, look up the service's address,
 * write the PDF and upload it; the mail ends there, while WhatsApp goes on to build a link for the
 * caller to open. Steps that can stop a share put the reason into a Stop, which resultOf() turns
 * into the caller's result type. A DbError is caught in the two entry functions and becomes a
 * result too, so the caller does all the showing.
 */
#include "reportsharing.h"

#include "data/dbmodule.h"
#include "data/lookups.h"
#include "data/services.h"
#include "data/session.h"
#include "data/sms.h"
#include "data/texthelpers.h"
#include "data/upload.h"
#include "startup/submain.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <optional>

using platform::DbError;

namespace modReportSharing {

namespace {

// The reason a share stopped before anything was sent, as the viewer shows it.
struct Stop
{
    // A Stop left at its defaults shows nothing, which is how a share without a company row ends
    // silently.
    ShowAs show = ShowAs::Nothing;
    QString text;
    qint64 errorNumber = 0;
};

Stop infoError(qint64 number, const QString &description)
{
    return {ShowAs::InfoError, description, number};
}

Stop message(const QString &text)
{
    return {ShowAs::Message, text, 0};
}

// A service without an address: there is nowhere to send to.
Stop notSet(const char *key)
{
    return message(QStringLiteral("The service's address is not set (%1 in %2).")
                       .arg(QLatin1String(key), QLatin1String(dbModule::SettingsFileName)));
}

// Both result types have these three fields; whatever else they hold keeps its default.
template <typename Result> Result resultOf(const Stop &stop)
{
    Result result;
    result.show = stop.show;
    result.text = stop.text;
    result.errorNumber = stop.errorNumber;
    return result;
}

// Encodes a value for a query, so that a blank, "&" or "=" inside it cannot split the parameters:
// "A & B" becomes "A%20%26%20B". The outcome is plain ASCII, so Latin-1 loses nothing.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

struct CompanyRow
{
    QString name;
    QString city;
    // Filled from the company's fileTag(); it begins the PDF's name for WhatsApp and goes to the
    // cloud service as companyid.
    QString on4;
};

// The company's row; none when the file has no Company row. Throws DbError.
std::optional<CompanyRow> readCompany(const ReportForSharing &report)
{
    // Thrown and not returned as none, because none ends the share silently while this has to
    // reach the clerk.
    if (!report.session)
        throw DbError(platform::dberr::NotOpen, QStringLiteral("No company file is open."));
    const data::CompanyRecord &company = report.session->companyRecord();
    if (!company.found())
        return std::nullopt;
    return CompanyRow{company.name(), company.city(), company.fileTag()};
}

// Writes the PDF to PDFs under the program folder; the path, or the stop.
std::optional<QString> writePdf(const ReportForSharing &report, const QString &fileName, Stop &stop)
{
    const QString folder = dbModule::ProgramPath(QStringLiteral("PDFs"));
    // mkpath also succeeds when the folder is already there, so false means that it could not be
    // made.
    if (!QDir().mkpath(folder)) {
        stop = infoError(PdfExportError,
                         QStringLiteral("The folder %1 cannot be created.").arg(folder));
        return std::nullopt;
    }
    // The name carries the viewer's voucher id text: it must stay one name
    // inside PDFs.
    const QString path = QDir(folder).filePath(data::WithoutRefusedFileCharacters(fileName));
    QString error;
    // Calling an empty std::function throws std::bad_function_call, which the DbError handlers
    // would not catch.
    if (!report.writePdf) {
        error = QStringLiteral("There is no report to export.");
    } else if (report.writePdf(path, &error) && QFileInfo::exists(path)) {
        // Reached only when the writer reports success and the file is really there. The path gets
        // native separators because it is also sent as the part's file name.
        return QDir::toNativeSeparators(path);
    }
    // The error is still empty when the writer gave no reason, or reported success without leaving
    // a file.
    stop = infoError(PdfExportError,
                     QStringLiteral("The report could not be saved as PDF: ") +
                         (error.isEmpty() ? QStringLiteral("the file was not written.") : error));
    return std::nullopt;
}

// The number at the start of a text, as an id: 0 when there is none.
qint64 leadingId(const QString &text)
{
    // " 42-B" gives 42, while "B42" gives 0. Digits too many for a qint64 give 0 as well, since
    // toLongLong then fails.
    const QString s = text.trimmed();
    qsizetype end = 0;
    // isDigit() also accepts the digits of other scripts; the bound of 128 keeps to 0 to 9.
    while (end < s.size() && s[end].isDigit() && s[end].unicode() < 128)
        ++end;
    return s.left(end).toLongLong();
}

// Gives the date of the voucher whose id begins the voucher id text, as yyyyMMdd. Without an id,
// or when the field holds no date, the text is empty and the upload goes on without one.
QString entryDate(const ReportForSharing &report)
{
    const qint64 id = leadingId(report.voucherIdText);
    if (id == 0)
        return {};
    // The session is used unchecked: readCompany() throws when there is none, so it has to run
    // before this.
    const QVariant date =
        modVoucherModify::VoucherField(report.session->company(), id, QStringLiteral("Date"));
    return date.typeId() == QMetaType::QDate ? date.toDate().toString(QStringLiteral("yyyyMMdd"))
                                             : QString();
}

// Only the address is known of the receiver, so it also fills toname and tocity. The date
// parameter is today's date followed by six zeros, fourteen digits in all.
QString emailQuery(const QString &to, const CompanyRow &company, const QString &subject,
                   const QString &website)
{
    // Starts with "&": behind "?slots=1&" two "&" stand together, as the
    // service has always been sent.
    return QStringLiteral("&to=") + encoded(to) + QStringLiteral("&from=") +
           encoded(company.name + QStringLiteral(", ") + company.city) + QStringLiteral("&sub=") +
           encoded(subject) + QStringLiteral("&fromname=") + encoded(company.name) +
           QStringLiteral("&fromcity=") + encoded(company.city) + QStringLiteral("&toname=") +
           encoded(to) + QStringLiteral("&tocity=") + encoded(to) +
           QStringLiteral("&billno=&billdate=&date=") +
           encoded(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
                   QStringLiteral("000000")) +
           QStringLiteral("&website=") + encoded(website);
}

// The number stands for the customer's name, mobile and phone. It arrives already cleaned by
// uploadForWhatsapp(), whereas the names and the website pass through CleanForUrl here, before the
// encoding.
QString cloudQuery(const CompanyRow &company, const QString &number, const QString &date,
                   const QString &website)
{
    using modVoucherModify::CleanForUrl;
    return QStringLiteral("companyid=") + encoded(company.on4) + QStringLiteral("&customername=") +
           encoded(number) + QStringLiteral("&city=&state=&mobile=") + encoded(number) +
           QStringLiteral("&email=&phone=") + encoded(number) + QStringLiteral("&software=") +
           encoded(SubMain::SoftwareId()) + QStringLiteral("&entrydate=") + encoded(date) +
           QStringLiteral("&invoiceno=&fromname=") + encoded(CleanForUrl(company.name)) +
           QStringLiteral("&fromcity=") + encoded(CleanForUrl(company.city)) +
           QStringLiteral("&website=") + encoded(CleanForUrl(website)) +
           QStringLiteral("&uploadpdf=uploadpdf");
}

QString stamp(const QString &format)
{
    return QDateTime::currentDateTime().toString(format);
}

modUpload::UploadFileList onePdf(const QString &path)
{
    // The services take the full local path as the part's file name.
    return {{path, path}};
}

// Uploads the report for WhatsApp; the name the store keeps it under, or the
// stop. `number` comes back cleaned.
std::optional<QString> uploadForWhatsapp(const ReportForSharing &report, QString &number,
                                         const modServices::Dealer &dealer, Stop &stop)
{
    const std::optional<CompanyRow> company = readCompany(report);
    if (!company)
        return std::nullopt; // nothing to share from: the mail ends silently too
    const QString cloud = modServices::CloudServiceAddress();
    // Asked before the PDF is written, so that a missing setting leaves no file behind.
    if (cloud.isEmpty()) {
        stop = notSet(modServices::CloudServiceKey);
        return std::nullopt;
    }
    // Tag, voucher id text and the time to the second are joined by "_", so shares in different
    // seconds get different names. An empty voucher id leaves two underscores together.
    const auto pdf = writePdf(report,
                              company->on4 + u'_' + report.voucherIdText + u'_' +
                                  stamp(QStringLiteral("yyMMddhhmmss")) + QStringLiteral(".pdf"),
                              stop);
    if (!pdf)
        return std::nullopt;
    const QString date = entryDate(report);
    // This changes the caller's variable: the link is later built from the same cleaned number
    // that was uploaded.
    number = modVoucherModify::CleanForUrl(number);
    const modUpload::UploadResult upload = modUpload::UploadFiles(
        onePdf(*pdf), cloud + QStringLiteral("/cloud/cloudpdfupload.php"),
        cloudQuery(*company, number, date, modServices::WebsiteValue(dealer)));
    if (!upload.ok) {
        stop = message(QStringLiteral("The report could not be uploaded: ") + upload.error);
        return std::nullopt;
    }
    // A stray line break around the name would end up inside the link.
    const QString stored = upload.body.trimmed();
    // The link is made from this name, so an empty answer counts as a failure although the upload
    // went through.
    if (stored.isEmpty()) {
        stop = message(QStringLiteral("The cloud service did not name the uploaded report."));
        return std::nullopt;
    }
    return stored;
}

// Takes the running program's file name without folder and last suffix, so the message footer
// follows a renamed program file.
QString programName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

// Cuts the last four characters, the room of an extension such as ".rpt", and then each
// "Reports\": "Reports\Daily.rpt" gives "Daily". A name of four characters or fewer gives an empty
// text; without qMax a negative length would make left() return the whole name.
QString ReportNameFromFile(const QString &reportFileName)
{
    return reportFileName.left(qMax<qsizetype>(0, reportFileName.size() - 4))
        .remove(QStringLiteral("Reports\\"));
}

// An empty address or a company without a row gives a default result. Every later stop carries a
// text for the clerk, and the PDF stays in its folder whether or not the mail goes out.
EmailResult SendReportEmail(const QString &emailAddress, const ReportForSharing &report)
{
    if (emailAddress.isEmpty())
        return {};
    try {
        const std::optional<CompanyRow> company = readCompany(report);
        if (!company)
            return {};
        const QString service = modServices::InvoiceMailAddress();
        // Settled before writePdf(), so that no PDF is made when there is nowhere to send it.
        if (service.isEmpty())
            return resultOf<EmailResult>(notSet(modServices::InvoiceMailKey));
        Stop stop;
        const auto pdf =
            writePdf(report,
                     report.voucherIdText + u'_' + stamp(QStringLiteral("ddMMyyhhmmss")) +
                         QStringLiteral(".pdf"),
                     stop);
        if (!pdf)
            return resultOf<EmailResult>(stop);
        const QString subject = company->name + QStringLiteral(", ") + company->city +
                                QStringLiteral(" has sent you PDF Copy of ") + report.reportName;
        const QString website = modServices::WebsiteValue(modServices::ReadDealer());
        const modUpload::UploadResult upload =
            modUpload::UploadFiles(onePdf(*pdf), service + QStringLiteral("/invoice/index.php"),
                                   emailQuery(emailAddress, *company, subject, website));
        EmailResult result;
        result.sent = upload.ok;
        result.show = ShowAs::Message;
        // On success the box shows the service's answer as it came; `sent` says only that the
        // upload went through.
        result.text =
            upload.ok ? upload.body : QStringLiteral("The mail could not be sent: ") + upload.error;
        return result;
    } catch (const DbError &error) {
        // Brings a missing session or a failed query back as a result with the error's own number.
        return resultOf<EmailResult>(infoError(error.number(), error.description()));
    }
}

WhatsappResult ShareReportOnWhatsapp(const QString &typedNumber, const ReportForSharing &report)
{
    if (typedNumber.isEmpty())
        return {};
    // Ten characters are taken for a number without a country code: "9999999999" becomes
    // "+919999999999". Any other length goes on as typed.
    QString number = typedNumber.size() == 10 ? QStringLiteral("+91") + typedNumber : typedNumber;
    try {
        // Read once for both uses: the website in the upload's query, and the website and call in
        // the footer.
        const modServices::Dealer dealer = modServices::ReadDealer();
        Stop stop;
        const std::optional<QString> stored = uploadForWhatsapp(report, number, dealer, stop);
        // `stop` still has its defaults when there was no company row, so the result then has
        // neither box nor link.
        if (!stored)
            return resultOf<WhatsappResult>(stop);
        const QString text = QStringLiteral("     Download PDF Copy From : ") +
                             modServices::CloudDownloadLink(*stored) + QStringLiteral("     ");
        const QString footer = QStringLiteral("\r\r.....\r Whatsapp message sent from ") +
                               programName() + QStringLiteral(" | ") +
                               modServices::GetWebsite(dealer) + u' ' +
                               modServices::GetCall(dealer);
        // Looked at again because uploadForWhatsapp() has put the cleaned form in place of the
        // typed number.
        if (number.isEmpty())
            return {};
        // The plus is taken out of a copy, as remove() changes the string it works on. Blanks and
        // carriage returns in the text travel as %20 and %0D.
        const QString address = modServices::WhatsAppWebSendAddress() +
                                QStringLiteral("send?phone=") +
                                encoded(QString(number).remove(u'+')) + QStringLiteral("&text=") +
                                encoded(text + QStringLiteral("\r\r") + footer);
        WhatsappResult result;
        result.link = QUrl(address, QUrl::TolerantMode);
        return result;
    } catch (const DbError &error) {
        return resultOf<WhatsappResult>(infoError(error.number(), error.description()));
    }
}

} // namespace modReportSharing
