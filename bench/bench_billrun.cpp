// A ten-day farmer bill run on a big centre's company (the scale benchmark's
// kept folder): the farmer list of the bill screen, then the bills of every
// listed farmer with their report rows; then the balances of the report rows
// and of the list, read farmer by farmer and all together, timed and
// compared to the unit (a difference fails the bench). The scale
// company posts its milk at entry, so the last full ten-day period is first
// turned back into milk waiting for its bill; afterwards the bills and their
// report rows are deleted and the milk lines' flags put back, also when the
// run fails.
#include "billing/billgeneration.h"
#include "data/balances.h"
#include "data/billperiods.h"
#include "data/dbmodule.h"
#include "data/session.h"
#include "keptcompany.h"
#include "platform/db/transaction.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSettings>

#include <cstdio>

namespace {

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QString iso(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// The last ten-day period that ends before the company's last day.
std::pair<QDate, QDate> lastFullPeriod(const platform::Database &db)
{
    const QDate last = QDate::fromString(
        db.scalar(QStringLiteral("SELECT MAX(\"Date\") FROM Voucher")).toString().left(10),
        Qt::ISODate);
    QDate end = data::BillPeriodEndOf(last);
    if (end > last) // the period of the last day is not over: the one before
        end = last.day() <= 10   ? QDate(last.year(), last.month(), 1).addDays(-1)
              : last.day() <= 20 ? QDate(last.year(), last.month(), 10)
                                 : QDate(last.year(), last.month(), 20);
    const QDate start = end.day() == 10   ? QDate(end.year(), end.month(), 1)
                        : end.day() == 20 ? QDate(end.year(), end.month(), 11)
                                          : QDate(end.year(), end.month(), 21);
    return {start, end};
}

// Puts the company and Companies12.mdb back as they were found.
class Restore
{
public:
    Restore(const platform::Database &db, const QDate &from, const QDate &to) : m_db(db)
    {
        m_firstNewId =
            db.scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong() + 1;
        const platform::RecordSet ids = db.query(
            QStringLiteral("SELECT VoucherID FROM Transaction1 WHERE TransactionType = "
                           "'Milk Purchase' AND \"Date\" >= ? AND \"Date\" < ? AND OT16 = 'Y'"),
            {iso(from), iso(to.addDays(1))});
        for (const QVariantList &row : ids.rows())
            m_unbilled << row.at(0).toLongLong();
        m_printing =
            dbModule::CompanyListDatabase().query(QStringLiteral("SELECT * FROM Printing"));
        // Rows held aside by a run that did not get to put them back.
        if (!db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = ?"),
                      {QLatin1String(HeldTable)})
                 .isEmpty()) {
            platform::WriteTransaction tx(m_db);
            putLedgerRowsBack();
            tx.commit();
        }
    }

    ~Restore()
    {
        try {
            platform::WriteTransaction tx(m_db);
            // Only the run's bills: another program's rows stay.
            m_db.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID >= ? AND "
                                        "TransactionType = 'Bill'"),
                         {m_firstNewId});
            m_db.execute(QStringLiteral("DELETE FROM \"Transaction\" WHERE VoucherID >= ? AND "
                                        "TransactionType = 'Bill'"),
                         {m_firstNewId});
            m_db.execute(QStringLiteral("DELETE FROM \"Tran\" WHERE VoucherID >= ? AND "
                                        "TranType = 'Bill'"),
                         {m_firstNewId});
            setFlags(QStringLiteral("Y"));
            putLedgerRowsBack();
            tx.commit();
            const platform::Database &list = dbModule::CompanyListDatabase();
            platform::WriteTransaction listTx(list);
            list.execute(QStringLiteral("DELETE FROM Printing"));
            if (!m_printing.isEmpty()) {
                QStringList marks;
                for (qsizetype i = 0; i < m_printing.fields().size(); ++i)
                    marks << QStringLiteral("?");
                platform::Statement insert = list.prepare(
                    QStringLiteral("INSERT INTO Printing (") + m_printing.fields().join(u", ") +
                    QStringLiteral(") VALUES (") + marks.join(u", ") + u')');
                for (const QVariantList &row : m_printing.rows())
                    insert.execute(row);
            }
            listTx.commit();
            std::printf("restored: bills deleted, %lld milk lines posted again\n",
                        qint64(m_unbilled.size()));
        } catch (const platform::DbError &error) {
            std::fprintf(stderr, "RESTORE FAILED: %s\n", qPrintable(error.description()));
        }
    }

    // Turns the period's posted milk into milk waiting for its bill, as a
    // centre that pays by bill has it: no ledger row of its own. The rows
    // are held in a table of the company file until the run is over, so a
    // run that dies still leaves them to be put back by the next.
    void unbill()
    {
        platform::WriteTransaction tx(m_db);
        setFlags(QStringLiteral("N"));
        m_db.execute(QStringLiteral("CREATE TABLE %1 AS SELECT rowid AS HeldRowid, * FROM "
                                    "\"Tran\" WHERE 0")
                         .arg(QLatin1String(HeldTable)));
        platform::Statement hold = m_db.prepare(
            QStringLiteral("INSERT INTO %1 SELECT rowid, * FROM \"Tran\" WHERE VoucherID = ? AND "
                           "TranType = 'Milk Purchase'")
                .arg(QLatin1String(HeldTable)));
        platform::Statement remove = m_db.prepare(QStringLiteral(
            "DELETE FROM \"Tran\" WHERE VoucherID = ? AND TranType = 'Milk Purchase'"));
        for (qint64 id : std::as_const(m_unbilled)) {
            hold.execute({id});
            remove.execute({id});
        }
        tx.commit();
    }

    qsizetype lines() const { return m_unbilled.size(); }

private:
    static constexpr auto HeldTable = "BenchBillRunHeldTran";

    void putLedgerRowsBack()
    {
        const platform::RecordSet held =
            m_db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE name = ?"),
                       {QLatin1String(HeldTable)});
        if (held.isEmpty())
            return;
        QStringList columns;
        for (const QString &column : m_db.columns(QStringLiteral("Tran")))
            columns << platform::Database::quoted(column);
        const QString list = columns.join(QStringLiteral(", "));
        m_db.execute(QStringLiteral("INSERT INTO \"Tran\" (rowid, ") + list +
                     QStringLiteral(") SELECT HeldRowid, ") + list + QStringLiteral(" FROM ") +
                     QLatin1String(HeldTable));
        m_db.execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(HeldTable)));
    }

    void setFlags(const QString &flag)
    {
        platform::Statement line =
            m_db.prepare(QStringLiteral("UPDATE Transaction1 SET OT16 = ? WHERE VoucherID = ?"));
        platform::Statement voucher =
            m_db.prepare(QStringLiteral("UPDATE Voucher SET OT16 = ? WHERE VoucherID = ?"));
        for (qint64 id : m_unbilled) {
            line.execute({flag, id});
            voucher.execute({flag, id});
        }
    }

    const platform::Database &m_db;
    qint64 m_firstNewId = 0;
    QList<qint64> m_unbilled;
    platform::RecordSet m_printing;
};

// The balances of the report rows and of the farmer list, read farmer by
// farmer and all together, after the run: the time of each route, and
// whether they agree to the unit on the company's real ledger.
bool compareBalanceRoutes(const platform::Database &db, const billing::BillRun &run,
                          const QDate &billDate)
{
    QList<qint64> accounts;
    for (const billing::FarmerToBill &f : run.farmers)
        accounts << f.accountId;
    QElapsedTimer timer;
    timer.start();
    QList<data::PeriodBalances> around;
    for (qint64 id : std::as_const(accounts))
        around << data::AccountBalancesAround(db, id, run.from, run.to);
    const double aroundOneMs = msSince(timer);
    timer.restart();
    const QHash<qint64, data::PeriodBalances> aroundEach =
        data::AccountBalancesAroundEach(db, accounts, run.from, run.to);
    const double aroundEachMs = msSince(timer);
    timer.restart();
    QList<std::optional<double>> on;
    for (qint64 id : std::as_const(accounts))
        on << modVoucherModify::AccountBalanceOn(db, id, billDate);
    const double onOneMs = msSince(timer);
    timer.restart();
    const QHash<qint64, numbers::ExactSum> onEach =
        data::AccountBalancesOnEach(db, accounts, billDate);
    const double onEachMs = msSince(timer);
    int differ = 0;
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        const data::PeriodBalances each = aroundEach.value(accounts[i]);
        const auto listed = onEach.constFind(accounts[i]);
        const bool listSame = listed == onEach.cend()
                                  ? !on[i].has_value()
                                  : on[i].has_value() && listed->rounded() == *on[i];
        if (each.before != around[i].before || each.on != around[i].on || !listSame)
            ++differ;
    }
    std::printf("%-44s %10.1f\n", "report balances, farmer by farmer", aroundOneMs);
    std::printf("%-44s %10.1f\n", "report balances, all together", aroundEachMs);
    std::printf("%-44s %10.1f\n", "list balances, farmer by farmer", onOneMs);
    std::printf("%-44s %10.1f\n", "list balances, all together", onEachMs);
    std::printf("farmers whose balances differ between the routes: %d\n", differ);
    return differ == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/scale-5y"));
    testsupport::ScriptedDesktop desktop;
    data::Session session;
    if (!bench::OpenKeptCompany(dir, session))
        return 1;
    if (!dbModule::OpenCompanyListDb()) {
        std::fprintf(stderr, "cannot open Companies12.mdb in %s\n", qPrintable(dir));
        return 1;
    }
    const platform::Database &db = session.company();
    const auto [from, to] = lastFullPeriod(db);
    const QDate billDate = to.addDays(2);
    std::printf("period %s to %s\n", qPrintable(iso(from)), qPrintable(iso(to)));

    int status = 0;
    {
        Restore restore(db, from, to);
        restore.unbill();
        std::printf("milk lines of the period made unbilled: %lld\n", qint64(restore.lines()));

        QElapsedTimer timer;
        timer.start();
        const QList<billing::ListedFarmer> listed = billing::FarmersToBill(db, from, to, billDate);
        const double listMs = msSince(timer);

        billing::BillRun run{from, to, billDate, {}};
        for (const billing::ListedFarmer &l : listed)
            run.farmers << l.farmer;
        timer.restart();
        const billing::BillRunResult result = billing::GenerateBills(db, run);
        const double runMs = msSince(timer);
        const qint64 rows = dbModule::CompanyListDatabase()
                                .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing"))
                                .toLongLong();
        qint64 lines = 0;
        for (const billing::MadeBill &bill : result.bills)
            lines += bill.lines;

        std::printf("%-44s %10s\n", "case", "ms");
        std::printf("%-44s %10.1f\n", "farmer list (balances on the bill date)", listMs);
        std::printf("%-44s %10.1f\n", "bill run with report rows (aim < 2000)", runMs);
        std::printf("farmers listed %lld, bills %lld, bill lines %lld, report rows %lld\n",
                    qint64(listed.size()), qint64(result.bills.size()), lines, rows);
        if (result.failure) {
            std::fprintf(stderr, "run failed: %s\n", qPrintable(result.failure->description()));
            status = 1;
        }
        if (!compareBalanceRoutes(db, run, billDate))
            status = 1;
    }
    session.close();
    dbModule::CloseAll();
    if (!desktop.unexpected().isEmpty())
        std::fprintf(stderr, "boxes: %s\n", qPrintable(desktop.unexpected().join(u'\n')));
    return status;
}
