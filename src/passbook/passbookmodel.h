#pragma once

#include "data/ledgerwalk.h"
#include "platform/core/numbers.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One farmer's pass book for a period, without a widget: the milk bought
// from the farmer and the milk sold to the farmer (day by day, or entry by
// entry), the items sold to and bought from the farmer, the ledger and the
// strip of totals, each as the texts the screen shows and the prints copy.
// The screen shows it; the pass book print, the daily slip and the bulk
// print of the farmer summary print from it.
namespace passbook {

// The columns of a milk table: date, BC, the morning's six values, the
// evening's six, the two line totals, the two CLRs and the evening label.
inline constexpr int MilkColumns = 19;
// The columns of the item list: Date, Bill No., Item, Qty, Rate, Amt, Type.
inline constexpr int ItemColumns = 7;

struct Farmer
{
    qint64 accountId = 0;
    QString code; // the code as the clerk typed it ("007")
    QString name; // Account.AccountName
    QString printName;
    QString mobile;
};

// The farmer whose PartyCode is the code text read as a number (its leading
// number, 0 without one); the code keeps the text as typed. No value when
// no account has the code. Throws platform::DbError.
std::optional<Farmer> FindFarmerByCode(const platform::Database &db, const QString &codeText);
// The farmer of the account, the code being its stored PartyCode. No value
// for an id that names no account. Throws platform::DbError.
std::optional<Farmer> FarmerById(const platform::Database &db, qint64 accountId);

struct MilkLine
{
    QStringList cells; // MilkColumns texts
    QDate date;        // the line's own day, also on a date's further lines
    // The entries a detail line holds (0: none); summary lines hold none.
    qint64 morningVoucherId = 0;
    qint64 eveningVoucherId = 0;
    // The entry the line opens: its morning one, else its evening one.
    qint64 entryToOpen() const { return morningVoucherId ? morningVoucherId : eveningVoucherId; }
};

struct MilkTable
{
    QList<MilkLine> lines;
    // Run totals of the lines listed, unrounded; the amount an exact sum.
    double litres = 0, fatKg = 0, snfKg = 0;
    numbers::ExactSum amount;
};

struct ItemRow
{
    QStringList cells;    // ItemColumns texts
    qint64 voucherId = 0; // item rows; 0 on headings, rules and totals
};

// The sixteen values of the totals strip, as shown. A period sum without
// rows, an average without litres and a balance that could not be read
// stay empty.
struct Panel
{
    QString averageRate;    // txtAverageRate "Avg. Rate"
    QString stockSale;      // txtTotal3 "Stock Sale"
    QString cashPayment;    // txtTotal4 "Cash Payment"
    QString cashReceipt;    // txtTotalReceipt "Cash Receipt"
    QString oldBalance;     // txtTotal6 "Old Balance", with " Dr."/" Cr."
    QString closingBalance; // txtTotal5 "Closing Balance"
    QString purchaseQty;    // txtTotal1 "Milk Purchase Qty"
    QString purchaseAmount; // txtTotal2 "Milk Purchase Amt"
    QString saleQty;        // txtTotal11 "Milk Sale Qty"
    QString saleAmount;     // txtTotal12 "Milk Sale Amt"
    // Kept for the print only.
    QString averageFat;  // txtAvgFat, litre-weighted
    QString averageSnf;  // txtAvgSNF
    QString fatKg;       // txtFATKg
    QString snfKg;       // txtSNFKg
    QString itemsBought; // txtTotalPurchase
    QString milkSold;    // txtMilkSale
};

struct PassBook
{
    Farmer farmer;
    QDate from, to;
    bool detailed = false;
    MilkTable purchases; // LV1 "MILK PURCHASE DETAILS"
    MilkTable sales;     // LV3 "MILK SALE DETAILS"
    QList<ItemRow> items;
    data::LedgerWalk ledger;
    Panel panel;

    bool hasMilk() const { return !purchases.lines.isEmpty() || !sales.lines.isEmpty(); }
    // "dd-MM-yy To dd-MM-yy"
    QString periodText() const;
};

// Reads the farmer's pass book for from..to (from not after to): the day
// summary, or with `detailed` one line per entry. A query that fails throws
// platform::DbError; a balance that cannot be read shows its box and leaves
// its texts empty (the ledger then lists nothing).
PassBook ReadPassBook(const platform::Database &db, const Farmer &farmer, const QDate &from,
                      const QDate &to, bool detailed);

// Cell texts as the pass book writes them.
// Rounded half to even to two decimals, "0.00".
QString Money(double value);
// The same with thousands grouped, "#,##0.00".
QString GroupedMoney(double value);

} // namespace passbook
