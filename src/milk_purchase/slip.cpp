/*
 * Puts one saved milk entry into the single Printing row that the slip designs read, and sends the
 * slip out by one of five roads. Filling and printing are separate calls: FillSlipRows has to
 * return true before PrintSlip runs, because printing takes the row as it stands and receives only
 * the entry number for itself. SlipKind decides which columns the row gets, so the purchase and
 * sale screens share the same code. The road follows from three company options and leads either
 * to the printer or to the viewer, with the external design file or the built-in slip.
 */
#include "slip.h"

#include "data/balances.h"
#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/lookups.h"
#include "data/reports.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "ui/showreport.h"
#include "ui/trap.h"
#include "viewer/reportcontrol.h"

#include <QLocale>

using platform::DbError;
namespace report = platform::report;

namespace milk_purchase {

namespace {

// The number the error box shows for a farmer that is not there, the same
// on every screen: no current record.
constexpr qint64 NoRecordError = 3021;

// A box's text as the number the save stores, written plain.
QString storedNumber(const QString &boxText)
{
    // Reading the text as a number drops its typed form, so "12.50" becomes "12.5". valOf throws
    // on a number that is too large, and fillSlipRows has to catch that.
    return numbers::plainNumber(numbers::valOf(boxText));
}

// The caption a list shows for a stored word (the regional one when the
// language pack has it).
QString shownCaption(const QStringList &captions, const QStringList &words, const QString &word)
{
    // The position links the two lists, so they must be in the same order: "Cow" at index 1 takes
    // captions.at(1). An unknown word gives index -1, and that or a caption list that is too short
    // leaves the column empty.
    const qsizetype at = words.indexOf(word);
    return at >= 0 && at < captions.size() ? captions.at(at) : QString();
}

using SlipColumns = modReportControl::ReportRow;

// The record's texts under the slip's names: {slip column, record column}.
void addTexts(SlipColumns &row, const platform::RecordSet &record,
              std::initializer_list<std::pair<const char *, QStringView>> columns)
{
    for (const auto &[name, column] : columns)
        row.add(name, record.text(column));
}

// A missing account throws instead of leaving the name blank, so fillSlipRows shows the error and
// no row is written.
void addFarmer(SlipColumns &row, const platform::Database &db, qint64 accountId,
               const SlipKind &kind)
{
    const platform::RecordSet farmer = slipFarmer(db, accountId);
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

// Most columns come from the entry as it stands on the screen. The voucher id is needed only for
// the one value that is read back from the database.
void addEntry(SlipColumns &row, const platform::Database &db, const SlipKind &kind,
              const MilkEntry &entry, qint64 voucherId)
{
    using rates::Box;
    const rates::EntryBoxes &boxes = entry.boxes;
    // The sale's slip shows the figures as the clerk typed them.
    const auto figure = [&kind](const QString &text) {
        // The choice is made once here for all figures: "12.50" stays "12.50" on a sale slip and
        // becomes "12.5" on a purchase slip.
        return kind.sale ? text : storedNumber(text);
    };
    // The C locale keeps the month's short name English, such as "Mar", whatever language the
    // system is set to.
    row.add("T9", QLocale::c().toString(entry.date, QStringLiteral("dd-MMM-yyyy")));
    row.add("T10", entry.milkType);
    row.add("T11", entry.shift);
    row.add("T12", figure(entry.vchNo));
    if (!kind.sale) {
        // T10 and T11 keep the stored English words, while T32 and T33 add the words in the
        // language of the lists. The literal lists must keep the order of the captions, because
        // the position is what matches them.
        row.add("T32",
                shownCaption(data::MilkTypeCaptions(),
                             {QStringLiteral("Buffalo"), QStringLiteral("Cow")}, entry.milkType));
        row.add("T33",
                shownCaption(data::ShiftCaptions(),
                             {QStringLiteral("Morning"), QStringLiteral("Evening")}, entry.shift));
    }
    row.add("T15", figure(entry.partyCode));
    // Pairs each slip column with its box. The column names are what the designs look up, so a
    // renamed one would no longer reach its place on the slip.
    const std::pair<const char *, Box> figures[] = {
        {"T16", Box::Qty},           {"T17", Box::FatPercentage}, {"T18", Box::SNFPercentage},
        {"T21", Box::CLRPercentage}, {"T19", Box::MilkRate},      {"T20", Box::FatRate},
        {"T24", Box::SNFRate}};
    for (const auto &[name, box] : figures)
        row.add(name, figure(boxes.text(box)));
    // The column is added even when no added water was recorded, and then holds empty text.
    if (kind.devices)
        row.add("T29", entry.addedWater.value_or(QString()));
    // These two are taken as numbers because they are divided below, so T27 and T28 have two
    // decimals on the sale's slip as well.
    const double amount = boxes.value(Box::Subtotal);
    const double litres = boxes.value(Box::Qty);
    // With an amount of 480 and 12.5 litres, T27 reads "480.00" and T28 reads "38.40".
    row.add("T27", numbers::formatFixed(amount, 2));
    // Without litres there is no rate per litre to show.
    row.add("T28", numbers::formatFixed(
                       litres == 0.0 ? 0.0 : numbers::roundHalfEven(amount / litres, 2), 2));
    // Transport is read from the stored voucher and not from the screen, so the entry must have
    // been saved before its slip is filled.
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
    // The two calls differ only in the last argument, which says whether this voucher is counted.
    // Neither column is added unless both balances could be read.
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
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const modReportControl::DesignSource design =
        modReportControl::FolderDesign(QLatin1String(SlipDesignFile));
    return design;
}

void showInViewer(const platform::Database &db, int reportNo)
{
    // ExternalReportNo is a marker that selects the design file. Other numbers are passed on as
    // the report to show.
    modVoucherModify::ShowReport(db, reportNo == data::ExternalReportNo
                                         ? data::ExternalReport(QLatin1String(SlipDesignFile))
                                         : data::ReportRequest{reportNo});
}

} // namespace

platform::RecordSet slipFarmer(const platform::Database &db, qint64 accountId)
{
    // One query serves two users: the slip takes the name, address and print name, and the
    // WhatsApp upload also needs Mobile. A column removed here has to be unused in both.
    return data::openRecordset(db,
                               QStringLiteral("SELECT AccountName, Address, Address2, City, State, "
                                              "phone, Mobile, PrintName FROM Account "
                                              "WHERE AccountID = ?"),
                               {accountId});
}

SlipKind purchaseSlip(Variant variant)
{
    return {variant == Variant::WithDevices, false};
}

report::Design builtInSlip()
{
    return report::Design::builtIn(SlipReportNo);
}

// Collects all columns in memory first and writes them in one step at the end, so a failure on the
// way returns before writeAsOnlyRow. Callers need only test the result, since the user has already
// been told the reason.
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
        // Balances are read only for purchase slips. No box is raised here on failure, because a
        // second one would follow the one already shown.
        if (!kind.sale && !addBalances(row, db, entry.accountId, voucherId))
            return false;
        row.addLetterhead(session.companyRecord());
        row.writeAsOnlyRow();
        return true;
    } catch (const DbError &error) {
        // A DbError keeps its own number in the box. Other exceptions carry none, so they are
        // wrapped with the generic number.
        ui::ShowError(ui::ErrorBox::Information, error);
    } catch (const std::exception &error) {
        ui::ShowError(ui::ErrorBox::Information,
                      DbError(platform::dberr::Generic, QString::fromLocal8Bit(error.what())));
    }
    return false;
}

// The entry number goes only to the two printer roads. The viewer roads need the database instead,
// to open the report window.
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
        // The function itself is passed, not a finished design, so the report code calls it to
        // obtain the slip.
        modReportControl::Run(builtInSlip, modReportControl::Destination::Printer, {}, entryNo);
        break;
    case SlipRoad::ViewerBuiltIn:
        showInViewer(db, SlipReportNo);
        break;
    }
}

// Not all three options count in each case. With ot3 set and ot19 clear the result is ViewerDesign
// whatever ot4 says, and with ot3 clear ot19 is ignored and ot4 alone chooses between printer and
// viewer.
SlipRoad ChooseSlipRoad(bool ot3, bool ot19, bool ot4)
{
    if (ot3 && ot19)
        return ot4 ? SlipRoad::DesignToPrinter : SlipRoad::DesignPreview;
    if (ot3)
        return SlipRoad::ViewerDesign;
    return ot4 ? SlipRoad::BuiltInToPrinter : SlipRoad::ViewerBuiltIn;
}

bool FillSlipRows(data::Session &session, Variant variant, const MilkEntry &entry, qint64 voucherId)
{
    return fillSlipRows(session, purchaseSlip(variant), entry, voucherId);
}

void PrintSlip(data::Session &session, const QString &entryNo)
{
    const data::Options &options = session.options();
    // The three options are plain booleans, so the compiler would not notice a swap. Their order
    // must match ot3, ot19 and ot4.
    printSlip(session.company(),
              ChooseSlipRoad(options.slipFromDesign(), options.printsDesignDirect(),
                             options.slipToPrinter()),
              entryNo);
}

} // namespace milk_purchase
