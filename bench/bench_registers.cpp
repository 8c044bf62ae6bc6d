// The milk registers and the profitability report on a big centre's company
// (a copy of the scale benchmark's kept folder: the import writes to it),
// offscreen through the real screens: a keystroke in the code box over a
// day and over a month, profitability over a year, and a workbook of 5,000
// milk purchases imported.
#include "data/session.h"
#include "keptcompany.h"
#include "registers/frmmilkregister.h"
#include "registers/frmprofitability.h"
#include "registers/milkregister.h"
#include "registers/milkworkbook.h"
#include "registers/profitability.h"
#include "scale/milksaletopup.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The times of one step over the runs, read back as the median and the worst.
class Timings
{
public:
    Timings() { m_clock.start(); }
    template <class F> void measure(F &&step)
    {
        // A 10 ms heartbeat on the window's thread: its longest gap is how
        // long the windows went unanswered.
        QElapsedTimer sinceTick;
        qint64 gap = 0;
        QTimer heartbeat;
        heartbeat.setInterval(10);
        QObject::connect(&heartbeat, &QTimer::timeout,
                         [&] { gap = std::max(gap, sinceTick.restart()); });
        heartbeat.start();
        sinceTick.start();
        const qint64 start = m_clock.nsecsElapsed();
        step();
        gap = std::max(gap, sinceTick.elapsed());
        QApplication::processEvents();
        m_ms.push_back(double(m_clock.nsecsElapsed() - start) / 1e6);
        m_gap = std::max(m_gap, gap);
    }
    void print(const char *what) const
    {
        std::vector<double> sorted = m_ms;
        std::ranges::sort(sorted);
        std::printf("  %-28s %8.1f / %8.1f ms, unanswered up to %lld ms\n", what,
                    sorted.at(sorted.size() / 2), sorted.back(), static_cast<long long>(m_gap));
    }

private:
    QElapsedTimer m_clock;
    std::vector<double> m_ms;
    qint64 m_gap = 0;
};

void printPlan(const platform::Database &db, const registers::RegisterFilter &filter)
{
    testsupport::StatementLog log(db);
    registers::ReadRegister(db, filter);
    for (const QString &sql : log.statements())
        for (const QString &line : testsupport::queryPlan(db, sql))
            std::printf("  %s\n", qPrintable(line));
}

// Opening, then the code typed digit by digit and cleared, over the period.
template <class Register>
void timeRegister(data::Session &session, const char *name, const QDate &from, const QDate &to,
                  const char *what)
{
    Timings open, code, cleared;
    const QString keys = QStringLiteral("123");
    qsizetype lines = 0;
    for (int i = 0; i < 5; ++i) {
        Register book(session);
        book.show();
        // The window's activation fills it once (today's empty list) before
        // the period is chosen.
        QApplication::processEvents();
        book.template findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(from);
        book.template findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(to);
        open.measure([&] { book.cmdOK_Click(); });
        lines = book.lines().size();
        auto *txtSearch = book.template findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        for (int k = 1; k <= keys.size(); ++k)
            code.measure([&] { txtSearch->setText(keys.left(k)); });
        cleared.measure([&] { txtSearch->clear(); });
    }
    std::printf("%s over %s (%lld lines), median / worst:\n", name, what,
                static_cast<long long>(lines));
    open.print("fill (no search)");
    code.print("a code digit typed");
    cleared.print("the code box cleared");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ScriptedDesktop desktop;
    data::Session session;
    const QString dir =
        bench::argumentValue(app.arguments(), "--dir", QStringLiteral("/var/tmp/scale-1y-reg"));
    if (!bench::OpenKeptCompany(dir, session))
        return 1;
    session.signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
    const platform::Database &db = session.company();
    if (!scale::ensureMilkSalesToppedUp(dir, db))
        return 1;

    const QDate last = QDate::fromString(
        db.scalar(QStringLiteral("SELECT max(\"Date\") FROM Transaction1 WHERE TransactionType = "
                                 "'Milk Purchase'"))
            .toString()
            .left(10),
        Qt::ISODate);
    std::printf("plan of a month's register with a code typed:\n");
    printPlan(
        db, {&registers::PurchaseKind, last.addDays(-29), last, {}, {}, QStringLiteral("12"), {}});

    timeRegister<frmMilkPurchaseRegister>(session, "purchase register", last, last, "a day");
    timeRegister<frmMilkPurchaseRegister>(session, "purchase register", last.addDays(-29), last,
                                          "a month");
    timeRegister<frmMilkSaleRegisterDetailed>(session, "detailed sale register", last.addDays(-29),
                                              last, "a month");
    {
        Timings read;
        for (int i = 0; i < 5; ++i)
            read.measure([&] {
                registers::ReadRegister(
                    db, {&registers::PurchaseKind, last.addDays(-29), last, {}, {}, {}, {}});
            });
        read.print("a month's query alone");
    }

    Timings profit;
    {
        frmProfitability report(session);
        report.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(last.addDays(-364));
        report.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(last);
        for (int i = 0; i < 3; ++i)
            profit.measure([&] { report.cmdOK_Click(); });
    }
    std::printf("profitability over a year, median / worst:\n");
    profit.print("the four lists");
    {
        const QDate from = last.addDays(-364);
        Timings milk, balances;
        for (int i = 0; i < 3; ++i) {
            milk.measure([&] { registers::ReadMilkPeriod(db, from, last); });
            balances.measure([&] { registers::FillBalances(db, from, last); });
        }
        milk.print("the milk lines' read");
        balances.print("balances and cash");
    }

    // 5,000 lines of the last days written out and read back as new
    // entries of the same farmers.
    QTemporaryDir temp;
    const QString file = temp.filePath(QStringLiteral("milk.xlsx"));
    QList<registers::RegisterLine> lines = registers::ReadRegister(
        db, {&registers::PurchaseKind, last.addDays(-4), last, {}, {}, {}, {}});
    lines = lines.mid(0, 5000);
    Timings exported, imported;
    exported.measure([&] { registers::ExportMilkWorkbook(lines, file); });
    // The imported entries and farmers are taken out again afterwards, so
    // that every run finds the company as it was.
    const qint64 lastVoucher =
        db.scalar(QStringLiteral("SELECT max(VoucherID) FROM Voucher")).toLongLong();
    const qint64 lastAccount =
        db.scalar(QStringLiteral("SELECT max(AccountID) FROM Account")).toLongLong();
    registers::MilkImport result;
    imported.measure(
        [&] { result = registers::ImportMilkWorkbook(db, file, QDateTime::currentDateTime()); });
    for (const char *table : {"Voucher", "Transaction1", "Tran"})
        db.execute(QStringLiteral("DELETE FROM %1 WHERE VoucherID > ?").arg(QLatin1String(table)),
                   {lastVoucher});
    db.execute(QStringLiteral("DELETE FROM Account WHERE AccountID > ?"), {lastAccount});
    std::printf("workbook of %lld milk purchases:\n", static_cast<long long>(lines.size()));
    exported.print("export");
    imported.print("import");
    std::printf("  %s\n", qPrintable(registers::ImportResultText(result).left(200)));
    if (!desktop.boxes().isEmpty())
        std::printf("boxes shown: %s\n",
                    qPrintable(desktop.boxTexts().join(QStringLiteral(" | "))));
    return 0;
}
