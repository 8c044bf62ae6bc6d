/*
 * Sends a milk slip as a WhatsApp message that holds the entry's figures and a link to its PDF.
 * The slip is laid out from the Printing row, so fillSlipRows must have run for the same entry
 * beforehand. The PDF is saved locally, uploaded to the cloud service, and the name the service
 * answers with becomes the link. Only then is the user asked for the mobile number and the chat
 * link opened. If no stored name comes back, the sending stops before that question.
 */
#include "slip.h"

#include "data/dbmodule.h"
#include "data/lookups.h"
#include "data/services.h"
#include "data/session.h"
#include "data/sms.h"
#include "data/texthelpers.h"
#include "data/upload.h"
#include "platform/desktop/desktop.h"
#include "platform/report/report.h"
#include "startup/submain.h"
#include "ui/trap.h"
#include "viewer/reportcontrol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

using platform::DbError;
namespace desktop = platform::desktop;
namespace report = platform::report;

namespace milk_purchase {

namespace {

// The number the error boxes show for a PDF that cannot be written, the
// same on every screen: file not found.
constexpr qint64 FileNotFoundError = 53;

// ---- WhatsApp ----

QString setting(const char *key, const char *fallback)
{
    // The fallback applies only when the key is absent. A key that is present with nothing after
    // it gives empty text.
    const QSettings settings(dbModule::ProgramPath(QLatin1String(dbModule::SettingsFileName)),
                             QSettings::IniFormat);
    return settings.value(QLatin1String(key), QLatin1String(fallback)).toString().trimmed();
}

// Percent-encoding yields ASCII only, so the Latin-1 conversion loses nothing. It turns a space
// into %20 and an ampersand into %26, which keeps a value from ending its own parameter.
QString encoded(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// The farmer's field as the cloud service takes it: without the symbols
// that break its form.
QString cleaned(const QString &value)
{
    return modVoucherModify::StripAllSymbols(value).remove(u'"');
}

QString firstLetter(const QString &word)
{
    // An empty word gives an empty result, so no check is needed before the call.
    return word.left(1);
}

// The message up to the link: the farmer, the date line and the entry.
QString messageStart(const MilkEntry &entry, const QString &name, const QString &address,
                     const SlipKind &kind)
{
    using rates::Box;
    const rates::EntryBoxes &boxes = entry.boxes;
    QString text = QStringLiteral("Dear ") + modVoucherModify::CleanForUrl(name) +
                   QStringLiteral(", ") + modVoucherModify::StripQuotes(address) +
                   (kind.sale ? QStringLiteral("\r\n Milk Sale Details are ")
                              : QStringLiteral("\r\n Your Milk Details are "));
    // Shift and milk type are cut to their initials, so a morning entry of buffalo milk reads "(M)
    // Milk : BM".
    text += QStringLiteral("\r\n Date : ") + entry.date.toString(QStringLiteral("dd-MM-yyyy")) +
            QStringLiteral(" (") + firstLetter(entry.shift) + QStringLiteral(") Milk : ") +
            firstLetter(entry.milkType) + QStringLiteral("M  ");
    // The figures are the box texts as shown on the screen, for purchase and sale alike. They are
    // not reformatted as the purchase slip's columns are.
    const std::pair<const char *, QString> lines[] = {
        {" Entry No. : ", entry.vchNo},
        {" Code : ", entry.partyCode},
        {" Ltr : ", boxes.text(Box::Qty)},
        {" FAT : ", boxes.text(Box::FatPercentage)},
        {" SNF : ", boxes.text(Box::SNFPercentage)},
        {" CLR : ", boxes.text(Box::CLRPercentage)},
        {" Milk Rate : ", boxes.text(Box::MilkRate)},
        {" Amt. : ", boxes.text(Box::Subtotal)},
    };
    for (const auto &[label, value] : lines)
        text += QStringLiteral("\r\n") + QLatin1String(label) + value + u' ';
    // The cleaning covers the text built so far. The caller appends the download link afterwards,
    // so the link does not pass through it.
    return modVoucherModify::CleanForUrl(text);
}

// The PDF of the slip row: MilkSlip.rpt when the program folder has it,
// else the built-in slip, which reads the same row.
QString exportSlipPdf(const MilkEntry &entry, qint64 voucherId)
{
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // throws.
    const QString folder = dbModule::ProgramPath(QStringLiteral("PDFs"));
    if (!QDir().mkpath(folder))
        throw DbError(FileNotFoundError,
                      QStringLiteral("The folder %1 cannot be created.").arg(folder));
    // The layout reads whatever row Printing holds at this moment. The entry and voucher given to
    // this function serve only to name the file.
    const report::Document document = modReportControl::LayOut(
        modReportControl::FolderDesign(QLatin1String(SlipDesignFile), builtInSlip));
    // Account 12 and voucher 345 give "12_345_" followed by the time to the second, so exporting
    // the same slip again later does not replace the earlier file.
    const QString path = QDir(folder).filePath(
        QString::number(entry.accountId) + u'_' + QString::number(voucherId) + u'_' +
        QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss")) +
        QStringLiteral(".pdf"));
    QString error;
    if (!report::writePdf(document, path, &error))
        throw DbError(FileNotFoundError,
                      QStringLiteral("The slip could not be saved as PDF: ") + error);
    return QDir::toNativeSeparators(path);
}

// The upload's form: the farmer, the entry and the sending company.
QString uploadQuery(const data::Session &session, const MilkEntry &entry,
                    const platform::RecordSet &farmer, const QString &website)
{
    using modVoucherModify::CleanForUrl;
    // The encoding comes last, so the percent signs it writes are not handed to the two cleaning
    // steps.
    const auto field = [](const QString &value) { return encoded(CleanForUrl(cleaned(value))); };
    const QVariant name = farmer.value(u"AccountName");
    const data::CompanyRecord &company = session.companyRecord();
    // "Customer" stands in only for a Null name; a name that is stored but empty is sent empty.
    // Some keys are sent without a value.
    return QStringLiteral("companyid=&customername=") +
           field(name.isNull() ? QStringLiteral("Customer") : name.toString()) +
           QStringLiteral("&city=") + field(farmer.text(u"Address")) + QStringLiteral("&state=") +
           field(farmer.text(u"City")) + QStringLiteral("&mobile=") +
           field(farmer.text(u"Mobile")) + QStringLiteral("&email=&phone=&software=") +
           encoded(SubMain::SoftwareId()) + QStringLiteral("&entrydate=") +
           encoded(entry.date.toString(QStringLiteral("yyyyMMdd"))) +
           QStringLiteral("&invoiceno=") + encoded(entry.vchNo) + QStringLiteral("&fromname=") +
           encoded(CleanForUrl(company.name())) + QStringLiteral("&fromcity=") +
           encoded(CleanForUrl(company.city())) + QStringLiteral("&website=") +
           encoded(CleanForUrl(website)) + QStringLiteral("&uploadpdf=uploadpdf");
}

// The name the cloud store keeps the slip under; empty after the box that
// says why nothing was uploaded.
QString uploadSlipPdf(const data::Session &session, const MilkEntry &entry, qint64 voucherId,
                      const QString &website)
{
    // Checked before anything is exported, so no PDF is left behind when there is no service to
    // send it to.
    const QString cloud = modServices::CloudServiceAddress();
    if (cloud.isEmpty()) {
        desktop::message(QStringLiteral("The service's address is not set (%1 in %2).")
                             .arg(QLatin1String(modServices::CloudServiceKey),
                                  QLatin1String(dbModule::SettingsFileName)));
        return {};
    }
    QString pdf;
    platform::RecordSet farmer;
    // A PDF that cannot be written and an account that cannot be read both arrive as DbError and
    // share one box.
    try {
        pdf = exportSlipPdf(entry, voucherId);
        farmer = slipFarmer(session.company(), entry.accountId);
    } catch (const DbError &error) {
        ui::ShowError(ui::ErrorBox::InfoProgramTitle, error);
        return {};
    }
    if (farmer.isEmpty())
        return {};
    const modUpload::UploadResult upload =
        modUpload::UploadFiles({{pdf, pdf}}, cloud + QStringLiteral("/cloud/cloudpdfupload.php"),
                               uploadQuery(session, entry, farmer, website));
    // The body of the service's answer is the stored file's name. A request can succeed and still
    // name no file, so both the status and the text are tested, each with its own message.
    const QString stored = upload.body.trimmed();
    if (!upload.ok || stored.isEmpty()) {
        desktop::message(
            QStringLiteral("The slip could not be uploaded: ") +
            (upload.ok ? QStringLiteral("the cloud service named no file.") : upload.error));
        return {};
    }
    return stored;
}

QString programName()
{
    // completeBaseName cuts only the last extension, so "milk.v2.exe" would give "milk.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace

// Returns without a result: the user learns of failures from message boxes, and a cancelled
// question simply ends the call.
void sendSlipWhatsApp(data::Session &session, const SlipKind &kind, const MilkEntry &entry,
                      qint64 voucherId)
{
    const platform::Database &db = session.company();
    const QString name =
        modVoucherModify::AccountField(db, entry.accountId, QStringLiteral("AccountName"))
            .toString();
    const QString address =
        modVoucherModify::AccountField(db, entry.accountId, QStringLiteral("Address")).toString();
    QString text = messageStart(entry, name, address, kind);
    // The sale's message carries no dealer's details.
    const std::optional<modServices::Dealer> dealer =
        kind.sale ? std::nullopt : std::optional(modServices::ReadDealer());
    // Without a dealer, as for a sale, the upload gets an empty website. The upload comes before
    // the question for the number because the message needs its link.
    const QString stored = uploadSlipPdf(session, entry, voucherId,
                                         dealer ? modServices::WebsiteValue(*dealer) : QString());
    if (stored.isEmpty())
        return; // nothing was uploaded: there is no link to send
    text += QStringLiteral("\r\n       Download PDF Copy of Milk Slip From : ") +
            modServices::CloudDownloadLink(stored) + QStringLiteral("     ");
    text += QStringLiteral("\r\n.....\r\n Whatsapp message sent from ") + programName();
    // The closing line names the dealer's website and call details for a purchase and ends with a
    // single space for a sale.
    text += dealer ? QStringLiteral(" | ") + modServices::GetWebsite(*dealer) + u' ' +
                         modServices::GetCall(*dealer)
                   : QStringLiteral(" ");
    // The entry's mobile number is only a suggestion that the user can change. Cancelling or
    // clearing it opens no chat, but the PDF has already been uploaded by then.
    const std::optional<QString> answer =
        desktop::input(QStringLiteral("Enter Mobile No. with country code (Without + sign and 0)"),
                       desktop::programTitle(), entry.mobile);
    if (!answer || answer->isEmpty())
        return;
    // An answer of ten characters is taken as a number without a country code and gets 91 in
    // front, which makes twelve. Other lengths are kept as typed, apart from plus signs.
    QString number = answer->size() == 10 ? QStringLiteral("91") + *answer : *answer;
    number.remove(u'+');
    const QString chat = setting(ClickToChatKey, DefaultClickToChat);
    // Strict mode does not repair malformed input, so number and text are encoded before they join
    // the link. This also carries the message's line breaks through.
    desktop::openLink(QUrl(chat + QStringLiteral("send?phone=") + encoded(number) +
                               QStringLiteral("&text=") + encoded(text),
                           QUrl::StrictMode));
}

// Serves both collection screens, although it names the one with devices: the sending looks only
// at the kind's sale flag, which is false for either.
void SendSlipWhatsApp(data::Session &session, const MilkEntry &entry, qint64 voucherId)
{
    sendSlipWhatsApp(session, purchaseSlip(Variant::WithDevices), entry, voucherId);
}

} // namespace milk_purchase
