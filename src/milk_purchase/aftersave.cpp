#include "aftersave.h"

#include "purchasesms.h"

#include "data/balances.h"
#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/entrysms.h"
#include "data/entrytypes.h"
#include "data/lookups.h"
#include "data/reports.h"
#include "data/services.h"
#include "data/session.h"
#include "data/sms.h"
#include "data/texthelpers.h"
#include "data/upload.h"
#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"
#include "platform/report/report.h"
#include "sms/savedentrysms.h"
#include "startup/submain.h"
#include "ui/showreport.h"
#include "ui/trap.h"
#include "viewer/reportcontrol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QUrl>

using platform::DbError;
namespace desktop = platform::desktop;
namespace report = platform::report;

namespace milk_purchase {

namespace {

constexpr auto SlipQuestionTitle = "Slip Print...?";
// The numbers the error boxes show for these failures, the same on every
// screen: no current record, file not found.
constexpr qint64 NoRecordError = 3021;
constexpr qint64 FileNotFoundError = 53;

// The first row of a table with its columns, afresh; empty without a row.
platform::RecordSet firstRow(const platform::Database &db, const QString &sql,
                             const QVariantList &values = {})
{
    return data::openRecordset(db, sql, values);
}

// A box's text as the number the save stores, written plain.
QString storedNumber(const QString &boxText)
{
    return numbers::plainNumber(numbers::valOf(boxText));
}

// The caption a list shows for a stored word (the regional one when the
// language pack has it).
QString shownCaption(const QStringList &captions, const QStringList &words, const QString &word)
{
    const qsizetype at = words.indexOf(word);
    return at >= 0 && at < captions.size() ? captions.at(at) : QString();
}

// What the slip row of each screen holds beyond the common columns.
struct SlipKind
{
    bool devices = false; // the analyzer's added water and the rate settings
    // The milk sale's slip: the boxes copied as shown, and no print name,
    // regional words or balances.
    bool sale = false;
};

SlipKind purchaseSlip(Variant variant)
{
    return {variant == Variant::WithDevices, false};
}

constexpr SlipKind SaleSlip{false, true};

using SlipColumns = modReportControl::ReportRow;

// The record's texts under the slip's names: {slip column, record column}.
void addTexts(SlipColumns &row, const platform::RecordSet &record,
              std::initializer_list<std::pair<const char *, QStringView>> columns)
{
    for (const auto &[name, column] : columns)
        row.add(name, record.text(column));
}

void addFarmer(SlipColumns &row, const platform::Database &db, qint64 accountId,
               const SlipKind &kind)
{
    const platform::RecordSet farmer =
        firstRow(db,
                 QStringLiteral("SELECT AccountName, Address, Address2, City, State, phone, "
                                "PrintName FROM Account WHERE AccountID = ?"),
                 {accountId});
    if (farmer.isEmpty())
        throw DbError(NoRecordError,
                      QStringLiteral("No current record: the farmer's account %1 is not there.")
                          .arg(accountId));
    addTexts(row, farmer,
             {{"t1", u"AccountName"},
              {"T2", u"Address"},
              {"T3", u"Address2"},
              {"T4", u"City"},
              {"T5", u"State"},
              {"T6", u"phone"}});
    if (!kind.sale)
        addTexts(row, farmer, {{"T31", u"PrintName"}});
}

void addEntry(SlipColumns &row, const platform::Database &db, const SlipKind &kind,
              const MilkEntry &entry, qint64 voucherId)
{
    using rates::Box;
    const rates::EntryBoxes &boxes = entry.boxes;
    // The sale's slip shows the figures as the clerk typed them.
    const auto figure = [&kind](const QString &text) {
        return kind.sale ? text : storedNumber(text);
    };
    row.add("T9", QLocale::c().toString(entry.date, QStringLiteral("dd-MMM-yyyy")));
    row.add("T10", entry.milkType);
    row.add("T11", entry.shift);
    row.add("T12", figure(entry.vchNo));
    if (!kind.sale) {
        row.add("T32",
                shownCaption(data::MilkTypeCaptions(),
                             {QStringLiteral("Buffalo"), QStringLiteral("Cow")}, entry.milkType));
        row.add("T33",
                shownCaption(data::ShiftCaptions(),
                             {QStringLiteral("Morning"), QStringLiteral("Evening")}, entry.shift));
    }
    row.add("T15", figure(entry.partyCode));
    const std::pair<const char *, Box> figures[] = {
        {"T16", Box::Qty},           {"T17", Box::FatPercentage}, {"T18", Box::SNFPercentage},
        {"T21", Box::CLRPercentage}, {"T19", Box::MilkRate},      {"T20", Box::FatRate},
        {"T24", Box::SNFRate}};
    for (const auto &[name, box] : figures)
        row.add(name, figure(boxes.text(box)));
    if (kind.devices)
        row.add("T29", entry.addedWater.value_or(QString()));
    const double amount = boxes.value(Box::Subtotal);
    const double litres = boxes.value(Box::Qty);
    row.add("T27", numbers::formatFixed(amount, 2));
    // Without litres there is no rate per litre to show.
    row.add("T28", numbers::formatFixed(
                       litres == 0.0 ? 0.0 : numbers::roundHalfEven(amount / litres, 2), 2));
    row.add("T30", platform::textOf(
                       modVoucherModify::VoucherField(db, voucherId, QStringLiteral("Transport"))));
}

// The rate settings the device screen's slip shows.
void addRateSettings(SlipColumns &row, const data::Options &options)
{
    row.add("T22", options.buffaloFatRateText());
    row.add("T23", options.buffaloSnfRateText());
    row.add("T25", options.cowFatRateText());
    row.add("T26", options.cowSnfRateText());
    row.add("N1", options.buffaloMilkRate());
    row.add("N2", options.cowMilkRate());
}

// False when a balance could not be read (its box has been shown).
bool addBalances(SlipColumns &row, const platform::Database &db, qint64 accountId, qint64 voucherId)
{
    const auto before = modVoucherModify::AccountBalanceAtVoucher(db, accountId, voucherId, false);
    const auto after = modVoucherModify::AccountBalanceAtVoucher(db, accountId, voucherId, true);
    if (!before || !after)
        return false;
    row.add("N3", *before);
    row.add("N4", *after);
    return true;
}

// The slip's design for the roads that read the external file.
const modReportControl::DesignSource &externalDesign()
{
    static const modReportControl::DesignSource design =
        modReportControl::FolderDesign(QLatin1String(SlipDesignFile));
    return design;
}

report::Design builtInSlip()
{
    return report::Design::builtIn(SlipReportNo);
}

void showInViewer(const platform::Database &db, int reportNo)
{
    modVoucherModify::ShowReport(db, reportNo == data::ExternalReportNo
                                         ? data::ExternalReport(QLatin1String(SlipDesignFile))
                                         : data::ReportRequest{reportNo});
}

// ---- WhatsApp ----

QString setting(const char *key, const char *fallback)
{
    const QSettings settings(dbModule::ProgramPath(QLatin1String(dbModule::SettingsFileName)),
                             QSettings::IniFormat);
    return settings.value(QLatin1String(key), QLatin1String(fallback)).toString().trimmed();
}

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
    text += QStringLiteral("\r\n Date : ") + entry.date.toString(QStringLiteral("dd-MM-yyyy")) +
            QStringLiteral(" (") + firstLetter(entry.shift) + QStringLiteral(") Milk : ") +
            firstLetter(entry.milkType) + QStringLiteral("M  ");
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
    return modVoucherModify::CleanForUrl(text);
}

// The PDF of the slip row: MilkSlip.rpt when the program folder has it,
// else the built-in slip, which reads the same row.
QString exportSlipPdf(const MilkEntry &entry, qint64 voucherId)
{
    const QString folder = dbModule::ProgramPath(QStringLiteral("PDFs"));
    if (!QDir().mkpath(folder))
        throw DbError(FileNotFoundError,
                      QStringLiteral("The folder %1 cannot be created.").arg(folder));
    const report::Document document = modReportControl::LayOut(
        modReportControl::FolderDesign(QLatin1String(SlipDesignFile), builtInSlip));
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

// The name the cloud store keeps the slip under; empty after the box that
// says why nothing was uploaded.
QString uploadSlipPdf(const data::Session &session, const MilkEntry &entry, qint64 voucherId,
                      const QString &website)
{
    const QString cloud = modServices::CloudServiceAddress();
    if (cloud.isEmpty()) {
        desktop::message(QStringLiteral("The service's address is not set (%1 in %2).")
                             .arg(QLatin1String(modServices::CloudServiceKey),
                                  QLatin1String(dbModule::SettingsFileName)));
        return {};
    }
    QString pdf;
    platform::RecordSet farmer;
    try {
        pdf = exportSlipPdf(entry, voucherId);
        farmer = firstRow(session.company(),
                          QStringLiteral("SELECT AccountName, Address, City, Mobile FROM Account "
                                         "WHERE AccountID = ?"),
                          {entry.accountId});
    } catch (const DbError &error) {
        ui::ShowError(ui::ErrorBox::InfoProgramTitle, error);
        return {};
    }
    if (farmer.isEmpty())
        return {};
    using modVoucherModify::CleanForUrl;
    const auto field = [](const QString &value) { return encoded(CleanForUrl(cleaned(value))); };
    const QVariant name = farmer.value(u"AccountName");
    const data::CompanyRecord &company = session.companyRecord();
    const QString query =
        QStringLiteral("companyid=&customername=") +
        field(name.isNull() ? QStringLiteral("Customer") : name.toString()) +
        QStringLiteral("&city=") + field(farmer.text(u"Address")) + QStringLiteral("&state=") +
        field(farmer.text(u"City")) + QStringLiteral("&mobile=") + field(farmer.text(u"Mobile")) +
        QStringLiteral("&email=&phone=&software=") + encoded(SubMain::SoftwareId()) +
        QStringLiteral("&entrydate=") + encoded(entry.date.toString(QStringLiteral("yyyyMMdd"))) +
        QStringLiteral("&invoiceno=") + encoded(entry.vchNo) + QStringLiteral("&fromname=") +
        encoded(CleanForUrl(company.name())) + QStringLiteral("&fromcity=") +
        encoded(CleanForUrl(company.city())) + QStringLiteral("&website=") +
        encoded(CleanForUrl(website)) + QStringLiteral("&uploadpdf=uploadpdf");
    const modUpload::UploadResult upload = modUpload::UploadFiles(
        {{pdf, pdf}}, cloud + QStringLiteral("/cloud/cloudpdfupload.php"), query);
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
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// The party's SMS of a saved entry by the enabled template of the key.
QString sendSms(data::Session &session, const QString &templateKey, data::EntrySmsRoute route,
                qint64 voucherId)
{
    const platform::Database &db = session.company();
    const qint64 userId = session.user().id;
    return sms::SendSavedEntrySms(
        db, voucherId,
        [&db, &templateKey, voucherId, userId] {
            return GetSmsTemplate(db, templateKey, voucherId, userId);
        },
        route);
}

bool fillSlipRows(data::Session &session, const SlipKind &kind, const MilkEntry &entry,
                  qint64 voucherId)
{
    if (!dbModule::OpenCompanyListDb())
        return false; // the opener has shown why
    try {
        const platform::Database &db = session.company();
        SlipColumns row;
        addFarmer(row, db, entry.accountId, kind);
        addEntry(row, db, kind, entry, voucherId);
        if (kind.devices)
            addRateSettings(row, session.options());
        if (!kind.sale && !addBalances(row, db, entry.accountId, voucherId))
            return false;
        row.addLetterhead(session.companyRecord());
        row.writeAsOnlyRow();
        return true;
    } catch (const DbError &error) {
        ui::ShowError(ui::ErrorBox::Information, error);
    } catch (const std::exception &error) {
        ui::ShowError(ui::ErrorBox::Information,
                      DbError(platform::dberr::Generic, QString::fromLocal8Bit(error.what())));
    }
    return false;
}

void printSlip(const platform::Database &db, SlipRoad road, const QString &entryNo)
{
    switch (road) {
    case SlipRoad::DesignToPrinter:
        modReportControl::Run(externalDesign(), modReportControl::Destination::Printer, {},
                              entryNo);
        break;
    case SlipRoad::DesignPreview:
        // Our viewer is the report engine's preview window.
    case SlipRoad::ViewerDesign:
        showInViewer(db, data::ExternalReportNo);
        break;
    case SlipRoad::BuiltInToPrinter:
        modReportControl::Run(builtInSlip, modReportControl::Destination::Printer, {}, entryNo);
        break;
    case SlipRoad::ViewerBuiltIn:
        showInViewer(db, SlipReportNo);
        break;
    }
}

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
    const QString stored = uploadSlipPdf(session, entry, voucherId,
                                         dealer ? modServices::WebsiteValue(*dealer) : QString());
    if (stored.isEmpty())
        return; // nothing was uploaded: there is no link to send
    text += QStringLiteral("\r\n       Download PDF Copy of Milk Slip From : ") +
            modServices::CloudDownloadLink(stored) + QStringLiteral("     ");
    text += QStringLiteral("\r\n.....\r\n Whatsapp message sent from ") + programName();
    text += dealer ? QStringLiteral(" | ") + modServices::GetWebsite(*dealer) + u' ' +
                         modServices::GetCall(*dealer)
                   : QStringLiteral(" ");
    const std::optional<QString> answer =
        desktop::input(QStringLiteral("Enter Mobile No. with country code (Without + sign and 0)"),
                       desktop::programTitle(), entry.mobile);
    if (!answer || answer->isEmpty())
        return;
    QString number = answer->size() == 10 ? QStringLiteral("91") + *answer : *answer;
    number.remove(u'+');
    const QString chat = setting(ClickToChatKey, DefaultClickToChat);
    desktop::openLink(QUrl(chat + QStringLiteral("send?phone=") + encoded(number) +
                               QStringLiteral("&text=") + encoded(text),
                           QUrl::StrictMode));
}

// May the signed-in user print slips of the entry? A failed read shows its
// box and answers no.
bool mayPrint(data::Session &session, data::RightsEntry entry)
{
    bool allowed = false;
    ui::Trapped(ui::ErrorBox::Information,
                [&] { allowed = session.may(entry, data::Action::Print); });
    return allowed;
}

// Yes when the settings ask nothing before a slip, else the clerk's answer.
bool slipWanted(const data::Options &options, const char *question)
{
    return !options.asksBeforeSlip() ||
           desktop::askYesNo(QLatin1String(question), QLatin1String(SlipQuestionTitle));
}

constexpr auto PrintQuestion = "Do you wish to print Slip";
constexpr auto WhatsAppQuestion = "Do you wish to Whatsapp this slip";

} // namespace

SlipRoad ChooseSlipRoad(bool ot3, bool ot19, bool ot4)
{
    if (ot3 && ot19)
        return ot4 ? SlipRoad::DesignToPrinter : SlipRoad::DesignPreview;
    if (ot3)
        return SlipRoad::ViewerDesign;
    return ot4 ? SlipRoad::BuiltInToPrinter : SlipRoad::ViewerBuiltIn;
}

QString SendEntrySms(data::Session &session, Variant variant, qint64 voucherId)
{
    return sendSms(session, QLatin1String(entrytypes::of(entrytypes::Type::MilkPurchase).smsKey),
                   variant == Variant::WithDevices ? data::EntrySmsRoute::Queued
                                                   : data::EntrySmsRoute::Direct,
                   voucherId);
}

bool FillSlipRows(data::Session &session, Variant variant, const MilkEntry &entry, qint64 voucherId)
{
    return fillSlipRows(session, purchaseSlip(variant), entry, voucherId);
}

void PrintSlip(data::Session &session, const QString &entryNo)
{
    const data::Options &options = session.options();
    printSlip(session.company(),
              ChooseSlipRoad(options.slipFromDesign(), options.printsDesignDirect(),
                             options.slipToPrinter()),
              entryNo);
}

void SendSlipWhatsApp(data::Session &session, const MilkEntry &entry, qint64 voucherId)
{
    sendSlipWhatsApp(session, purchaseSlip(Variant::WithDevices), entry, voucherId);
}

void RunAfterSave(data::Session &session, Variant variant, const MilkEntry &entry, qint64 voucherId)
{
    SendEntrySms(session, variant, voucherId);
    if (!mayPrint(session, data::rights::MilkPurchase) ||
        !FillSlipRows(session, variant, entry, voucherId))
        return; // without the slip row there is nothing to print or send
    ui::Trapped(ui::ErrorBox::Information, [&] {
        const data::Options &options = session.options();
        if (options.printsSlip() && slipWanted(options, PrintQuestion))
            PrintSlip(session, entry.vchNo);
    });
    ui::Trapped(ui::ErrorBox::Information, [&] {
        const data::Options &options = session.options();
        if (options.sharesSlip() && slipWanted(options, WhatsAppQuestion))
            SendSlipWhatsApp(session, entry, voucherId);
    });
}

void RunSaleAfterSave(data::Session &session, const MilkEntry &entry, qint64 voucherId)
{
    sendSms(session, QLatin1String(entrytypes::of(entrytypes::Type::MilkSale).smsKey),
            data::EntrySmsRoute::Queued, voucherId);
    const platform::Database &db = session.company();
    bool wanted = false;
    ui::Trapped(ui::ErrorBox::Information, [&] {
        wanted = mayPrint(session, data::rights::MilkSale) && session.options().printsSlip() &&
                 slipWanted(session.options(), PrintQuestion);
    });
    if (!wanted || !fillSlipRows(session, SaleSlip, entry, voucherId))
        return;
    // The sale's slip has no road of its own through the viewer with the
    // external design: OT3 alone picks MilkSlip.rpt.
    SlipRoad road = SlipRoad::ViewerBuiltIn;
    bool shown = false;
    ui::Trapped(ui::ErrorBox::Information, [&] {
        road = ChooseSlipRoad(session.options().slipFromDesign(), true,
                              session.options().slipToPrinter());
        printSlip(db, road, entry.vchNo);
        shown = true;
    });
    // The share follows a slip that was printed or shown, except the
    // built-in slip sent straight to the printer.
    if (!shown || road == SlipRoad::BuiltInToPrinter)
        return;
    ui::Trapped(ui::ErrorBox::Information, [&] {
        if (session.options().sharesSlip() && slipWanted(session.options(), WhatsAppQuestion))
            sendSlipWhatsApp(session, SaleSlip, entry, voucherId);
    });
}

} // namespace milk_purchase
