// The sums the company file keeps beside its postings. A balance is the
// postings added up; on a file of years that is thousands of rows a farmer,
// read on every save. The engine itself keeps each account's monthly net in
// TranMonthTotal, by triggers that run on every insert, update and delete
// of Tran in the same transaction, whichever program writes it, so a kept
// sum cannot fall behind its rows; checkKeptSums computes them afresh to
// prove it.

#include "schema.h"

#include "balances.h"
#include "keptstock.h"

#include "platform/db/transaction.h"

namespace schema {

QString monthKeySql(const QString &row)
{
    const QString date = row.isEmpty() ? QStringLiteral("\"Date\"") : row + u".\"Date\"";
    return QLatin1String("COALESCE(substr(") + date + QLatin1String(", 1, 7), X'')");
}

namespace {

// The bound a posting without a VoucherID gives its month: no entry is
// below it, so every read below an entry reads that month's rows.
constexpr auto NoVoucherBound = "9223372036854775807";

// The row's amount added to (or, with minus, taken from) its month's sum;
// the month's bounds only ever widen, so they hold after any change.
QString count(const char *row, bool minus)
{
    const QString r = QLatin1String(row);
    return QLatin1String("INSERT INTO TranMonthTotal (AccountID, Month, Units, TopVoucherID, "
                         "LowDate, HighDate) VALUES (") +
           r + QLatin1String(".AccountID, ") + monthKeySql(r) + QLatin1String(", ") +
           QLatin1String(minus ? "-" : "") + QLatin1String("COALESCE(") + data::SignedUnitsSql(r) +
           QLatin1String(", 0), COALESCE(") + r + QLatin1String(".VoucherID, ") +
           QLatin1String(NoVoucherBound) + QLatin1String("), ") + r + QLatin1String(".\"Date\", ") +
           r +
           QLatin1String(".\"Date\") ON CONFLICT (AccountID, Month) DO UPDATE SET Units = "
                         "Units + excluded.Units, TopVoucherID = max(TopVoucherID, "
                         "excluded.TopVoucherID), LowDate = min(LowDate, excluded.LowDate), "
                         "HighDate = max(HighDate, excluded.HighDate);");
}

Trigger trigger(const char *name, const char *event, const char *row, bool minus)
{
    const QString n = QLatin1String(name);
    return Trigger{n, QStringLiteral("Tran"), QStringLiteral("TranMonthTotal"),
                   QLatin1String("CREATE TRIGGER IF NOT EXISTS ") + n + QLatin1String(" AFTER ") +
                       QLatin1String(event) + QLatin1String(" ON \"Tran\" WHEN ") +
                       QLatin1String(row) + QLatin1String(".AccountID IS NOT NULL BEGIN ") +
                       count(row, minus) + QLatin1String(" END")};
}

// The columns a kept sum depends on; an update of any other leaves it.
constexpr auto Counted = "UPDATE OF AccountID, \"Date\", DC, Amount, VoucherID";

// The kept sums as the postings give them now.
QString computedSums()
{
    return QLatin1String("SELECT AccountID, ") + monthKeySql({}) +
           QLatin1String(" AS Month, SUM(COALESCE(") + data::SignedUnitsSql() +
           QLatin1String(", 0)) AS Units, MAX(COALESCE(VoucherID, ") +
           QLatin1String(NoVoucherBound) +
           QLatin1String(
               ")) AS TopVoucherID, MIN(\"Date\") AS LowDate, MAX(\"Date\") AS "
               "HighDate FROM \"Tran\" WHERE AccountID IS NOT NULL GROUP BY AccountID, ") +
           monthKeySql({});
}

void makeKeptSums(const platform::Database &db)
{
    platform::WriteTransaction tx(db);
    db.execute(QStringLiteral("DELETE FROM TranMonthTotal"));
    db.execute(QLatin1String("INSERT INTO TranMonthTotal (AccountID, Month, Units, TopVoucherID, "
                             "LowDate, HighDate) ") +
               computedSums());
    tx.commit();
}

} // namespace

const QList<Trigger> &triggers(DataFile file)
{
    static const QList<Trigger> company =
        QList<Trigger>{
            trigger("TranMonthTotal_Insert", "INSERT", "NEW", false),
            trigger("TranMonthTotal_Delete", "DELETE", "OLD", true),
            trigger("TranMonthTotal_UpdateFrom", Counted, "OLD", true),
            trigger("TranMonthTotal_UpdateTo", Counted, "NEW", false),
        } +
        itemStockTriggers();
    static const QList<Trigger> none;
    return file == DataFile::Company ? company : none;
}

namespace {

bool checkMonthTotals(const platform::Database &db)
{
    if (!db.tableExists(QStringLiteral("TranMonthTotal")))
        return true;
    // Kept sums that start on a file of years are made, not compared.
    if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM TranMonthTotal)")).toBool()) {
        if (!db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM \"Tran\" WHERE AccountID IS "
                                      "NOT NULL)"))
                 .toBool())
            return true;
        makeKeptSums(db);
        return false;
    }
    // Each month of postings kept with its sum and bounds that hold its
    // entries and dates; a kept month without postings left sums to 0.
    const qint64 differing =
        db.scalar(QLatin1String("WITH c AS MATERIALIZED (") + computedSums() +
                  QLatin1String(") SELECT (SELECT count(*) FROM c LEFT JOIN TranMonthTotal k "
                                "ON k.AccountID = c.AccountID AND k.Month = c.Month WHERE "
                                "k.Units IS NOT c.Units OR NOT COALESCE(k.TopVoucherID >= "
                                "c.TopVoucherID, 0) OR (c.LowDate IS NOT NULL AND NOT "
                                "COALESCE(k.LowDate <= c.LowDate, 0)) OR (c.HighDate IS NOT "
                                "NULL AND NOT COALESCE(k.HighDate >= c.HighDate, 0))) + "
                                "(SELECT count(*) FROM TranMonthTotal k LEFT JOIN c ON "
                                "c.AccountID = k.AccountID AND c.Month = k.Month WHERE "
                                "c.Month IS NULL AND k.Units IS NOT 0)"))
            .toLongLong();
    if (differing == 0)
        return true;
    makeKeptSums(db);
    return false;
}

} // namespace

bool checkKeptSums(const platform::Database &db)
{
    const bool stockHeld = checkKeptStock(db);
    return checkMonthTotals(db) && stockHeld;
}

} // namespace schema
