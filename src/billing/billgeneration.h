#pragma once

#include "platform/core/numbers.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The farmer bill run: for each chosen farmer, his unbilled milk purchases of
// a period become one bill (a "Bill" voucher, one bill line per milk line and
// one ledger credit), the milk lines are marked billed, and the bill's report
// rows go to Printing of Companies12.mdb. Widget-free: the screen gathers the
// farmers and dates and shows the outcome.
namespace billing {

// A farmer as the bill screen lists him.
struct FarmerToBill
{
    qint64 accountId = 0;
    QString partyCode;
    QString accountName;
    QString mobile;
};

struct BillRun
{
    QDate from, to; // the period, both days included
    QDate billDate;
    QList<FarmerToBill> farmers; // the ticked farmers, in list order
};

struct MadeBill
{
    qint64 voucherId = 0;
    qint64 billNo = 0;
    qint64 accountId = 0;
    int lines = 0;
    double amount = 0;
};

struct BillRunResult
{
    QList<MadeBill> bills;
    // Printing of Companies12.mdb holds rows of this run: the run's report
    // has something to show.
    bool reportRowsWritten = false;
    // The failure that ended the run early; the bills made before it stand.
    std::optional<platform::DbError> failure;
};

// A farmer of the bill screen's list with his balance on the bill date as
// the list shows it.
struct ListedFarmer
{
    FarmerToBill farmer;
    QString balance;
};

// The farmers with at least one unbilled milk purchase dated from..to (both
// included), each once, by code. Throws platform::DbError; a balance that
// cannot be read shows its box and leaves its text empty.
QList<ListedFarmer> FarmersToBill(const platform::Database &company, const QDate &from,
                                  const QDate &to, const QDate &billDate);

// "1250.50 Dr.", "80.00 Cr.": the size rounded to two decimals, halves to
// the even digit; 0 is " Dr.". No balance gives an empty text.
QString BalanceText(const std::optional<numbers::ExactSum> &balance);

// Called after each committed batch of farmers with the number of farmers
// done, outside any transaction.
using BillProgress = std::function<void(int done)>;

// Empties Printing of Companies12.mdb, then bills each farmer in turn. Each
// bill is written inside its batch's transaction (numbers taken inside it)
// and committed with the batch, so it is whole or absent: a milk line is
// never marked billed without its bill and never billed twice. Bills
// committed before a failure stand, since a run of a thousand farmers should
// not be undone by a fault at the last one; the run stops at the failure and
// says so in the result. A farmer without unbilled milk in the period gets
// nothing and uses no number. Runs its own transactions, so it is called
// outside any on the company file. Never throws for a database failure (see
// BillRunResult::failure).
BillRunResult GenerateBills(const platform::Database &company, const BillRun &run,
                            const BillProgress &progress = {});

} // namespace billing
