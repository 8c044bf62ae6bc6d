#pragma once

#include "data/listcolumns.h"
#include "data/rights.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The milk registers without their screens: the milk lines of one kind over
// a period, narrowed by milk type, shift, farmer code and name, their totals,
// the list's texts in the plain and the detailed design, and their print.
// Typed texts reach SQL only as bound parameters. Engine failures throw
// platform::DbError.
namespace registers {

// What sets the purchase and the sale registers apart.
struct RegisterKind
{
    const char *transactionType; // Transaction1.TransactionType listed
    data::RightsEntry rightsEntry;
    const char *regionalKey; // the pack's key of the regional title
    const char *designName;  // the external design, without ".rpt"
    const char *printTitle;  // the plain print's heading, before the period
    const char *detailTitle; // the detailed print's heading
    const char *smsKey;      // the SMS templates' screen key
    bool litreWeightedFat;   // average FAT by kilograms over litres, else a plain mean
};

extern const RegisterKind PurchaseKind;
extern const RegisterKind SaleKind;

// The two list designs: the plain one shows values as stored, the detailed
// one every value rounded to its decimals (kilograms three, the rest two).
enum class Design
{
    Plain,
    Detailed,
};

// The period (both days included), the stored milk-type and shift words (""
// for any), the code as typed (matched whole, as text: 12 is not 120) and
// the start of the name. The old engine's pattern characters ("*", "?", "#",
// "[...]") keep their meaning in the code and the name, without regard to
// case in every script; a stored Null counts as the empty text.
struct RegisterFilter
{
    const RegisterKind *kind = &PurchaseKind;
    QDate from, to;
    QString milkType, shift, code, name;
};

// One milk line as stored; a Null number is 0 and a Null text empty, but the
// list shows a Null as an empty cell.
struct RegisterLine
{
    qint64 voucherId = 0;
    QDate date;
    QVariant vchNo, partyCode;
    QString shift, milkType, name;
    // Qty, FatPercentage, CLRPercentage, SNFPercentage, FatKG, SNFKg,
    // MilkRate, Subtotal, FatRate, SNFRate, FATAmt, SNFAmt, in that order.
    enum Figure
    {
        Qty,
        Fat,
        Clr,
        Snf,
        FatKg,
        SnfKg,
        Rate,
        Amount,
        FatRate,
        SnfRate,
        FatAmt,
        SnfAmt,
        FigureCount
    };
    QVariant figures[FigureCount];
    double value(Figure f) const { return figures[f].toDouble(); }
};

// The lines of the filter, ordered by date, Morning before Evening, entry
// number, then id.
QList<RegisterLine> ReadRegister(const platform::Database &db, const RegisterFilter &filter);

// The totals under the list, as their boxes show them. Empty: totalQty with
// no line, the averages with no litres (purchases) or no line (sales).
struct RegisterTotals
{
    QString totalQty, subtotal, avgFat, totalFatKg, avgSnf, totalSnfKg;
};
RegisterTotals TotalsOf(const QList<RegisterLine> &lines, const RegisterKind &kind);

// The list's columns in a design: heading, width, alignment, a line's text
// and the print's slot of each; the first column is the VoucherID, hidden
// on the detailed list.
using RegisterColumn = data::LineColumn<RegisterLine>;
const QList<RegisterColumn> &Columns(Design design);
// A line's texts in a design, by its columns.
QStringList LineTexts(const RegisterLine &line, Design design);
// "M" for a stored "Morning", else "E"; "BM"/"CM" for "Buffalo"/"Cow", else
// the stored word.
QString ShiftLetter(const QString &shift);
QString MilkLetters(const QString &milkType);

// The report a print is shown through: the built-in design of the list's
// design, or the kind's external design when the program folder holds it.
inline constexpr int PlainReportNo = 614;
inline constexpr int DetailedReportNo = 619;

// Fills Printing of `target` with one row per listed line (their texts as
// the list shows them, each in its column's print slot), the heading with
// the period of the fill, the four totals and the company's letterhead read
// from `company`; the old rows go; one transaction.
void FillRegisterPrint(const platform::Database &target, const platform::Database &company,
                       const RegisterKind &kind, Design design, const QList<QStringList> &rows,
                       const RegisterTotals &totals, const QDate &from, const QDate &to);

// Deletes the ticked entries of the kind, each with its deletion log in a
// transaction of its own. An entry a farmer bill holds is skipped, and so is
// an id that is gone or now names an entry of another kind (neither logged
// nor counted). A failure throws; the entries deleted before it stay deleted.
struct BulkDeleteResult
{
    qint64 deleted = 0;
    qint64 held = 0; // held by a bill
};
BulkDeleteResult DeleteEntries(const platform::Database &db, const RegisterKind &kind,
                               const QList<qint64> &voucherIds);
// "n Entries Deleted ", with ", m held by a bill" when some were held.
QString DeletedText(const BulkDeleteResult &result);

// The mobile of the farmer or party of each entry, in the order of the ids
// (empty when the entry or its account is gone, or has none).
struct EntryMobile
{
    qint64 voucherId = 0;
    QString mobile;
};
QList<EntryMobile> MobilesOfEntries(const platform::Database &db, const QList<qint64> &voucherIds);

} // namespace registers
