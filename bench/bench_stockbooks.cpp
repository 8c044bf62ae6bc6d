// The stock books on a year of item trade, offscreen through the real
// screens: the stock register and an item ledger over the year, and what one
// keystroke in the sale book costs. It reads a kept scale folder (--dir),
// topped up with item trade once; otherwise it fills a company of its own in
// /var/tmp/stockbench once (a sale per farmer every ten days, a weekly
// purchase of each item) and keeps it for the next run.
#include "data/dbmodule.h"
#include "data/schema.h"
#include "data/session.h"
#include "keptcompany.h"
#include "platform/db/transaction.h"
#include "scale/itemtopup.h"
#include "stock/itemledger.h"
#include "stock/itemledgerform.h"
#include "stock/salebook.h"
#include "stock/salebookform.h"
#include "stock/stockregister.h"
#include "stock/stockregisterform.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "timings.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Codes run from 1 to this number. Keep it a multiple of ten, so that each of the ten sale days in
// fillYear gets the same share: 100 farmers a day here.
constexpr int Farmers = 1000;
constexpr int ItemCount = 20;
// Farmers' accounts follow the accounts a new company holds.
constexpr int FirstFarmer = 1000;
// Both ends count, which makes 365 days. Both are Mondays, so the year holds 53 purchase days:
// 36,500 sales and 1,060 purchases, 37,560 item lines in all.
const QDate YearStart(2024, 4, 1);
const QDate YearEnd(2025, 3, 31);

// Zero here means a company without item trade: openOwnCompany then fills it, and main turns away
// a kept folder. The table name is quoted because TRANSACTION is an SQL keyword.
qint64 itemLines(const platform::Database &db)
{
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM \"Transaction\" "
                               "WHERE TransactionType IN ('Sale', 'Purchase')"))
        .toLongLong();
}

// The rows an item entry stores: its header, its item line and its posting.
void fillYear(const platform::Database &db)
{
    // The whole year goes in under one transaction. openOwnCompany takes even a single item line
    // as proof of a finished fill, so part of a year must not be committed.
    platform::WriteTransaction tx(db);
    platform::Statement account = db.prepare(QStringLiteral(
        "INSERT INTO Account (AccountID, PartyCode, AccountName, OPBal) VALUES (?, ?, ?, 0)"));
    // Farmer 1 gets account 1001 and farmer 1000 gets account 2000. The lambda below works out the
    // same number and name again instead of reading them back, so the two places must change
    // together.
    for (int f = 1; f <= Farmers; ++f)
        account.execute(
            {FirstFarmer + f, f, QStringLiteral("Farmer %1").arg(f, 4, 10, QLatin1Char('0'))});
    platform::Statement item = db.prepare(QStringLiteral(
        "INSERT INTO Items (ItemID, ItemName, SalePrice, OpStock) VALUES (?, ?, ?, ?)"));
    // Items 3, 6, 9 and on to 18 get a null opening stock, the others 100, so the register meets
    // both cases. The sale price is the one the entries below are reckoned with.
    for (int i = 1; i <= ItemCount; ++i)
        item.execute({i, QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')), 10 * i,
                      i % 3 ? QVariant(100) : QVariant()});
    platform::Statement header = db.prepare(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, AccountName, "
        "PartyCode, Shift, TotalQty, ItemsAmount, TotalAmount) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    platform::Statement line = db.prepare(QStringLiteral(
        "INSERT INTO \"Transaction\" (VoucherID, Date, Shift, VchNo, PartyCode, TransactionType, "
        "AccountID, AccountName, ItemID, ItemName, ShortNarration, Qty, Price, Subtotal) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    platform::Statement posting = db.prepare(QStringLiteral(
        "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, PartyCode, DC, "
        "Amount) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    qint64 id = 0;
    qint64 number = 0;
    // Writes one entry to the three tables, tied together by the voucher id. It changes the two
    // counters outside it, so the order of the calls decides the ids.
    const auto write = [&](const QDate &date, const char *type, int farmer, int itemId,
                           double qty) {
        // Sales and purchases draw on the same two counters, which start at 1 and move together,
        // so an entry's voucher number equals its id. The company must hold no vouchers with these
        // ids yet.
        ++id;
        ++number;
        const QString day = date.toString(Qt::ISODate);
        const QString kind = QLatin1String(type);
        const QString name = QStringLiteral("Farmer %1").arg(farmer, 4, 10, QLatin1Char('0'));
        // Odd ids fall in the morning and even ones in the evening, which splits a day's entries
        // about evenly.
        const QString shift = id % 2 ? QStringLiteral("Morning") : QStringLiteral("Evening");
        const double price = 10.0 * itemId;
        const double amount = qty * price;
        const int accountId = FirstFarmer + farmer;
        header.execute({id, kind, number, day, accountId, name, farmer, shift, QString::number(qty),
                        amount, amount});
        line.execute({id, day, shift, number, farmer, kind, accountId, name, itemId,
                      QStringLiteral("Item %1").arg(itemId, 2, 10, QLatin1Char('0')), QString(),
                      qty, price, amount});
        // A sale is posted to the farmer's account as a debit. Whatever else is passed as the type
        // becomes a credit.
        posting.execute({id, day, kind, accountId, name, farmer,
                         kind == QLatin1String("Sale") ? QStringLiteral("D") : QStringLiteral("C"),
                         amount});
    };
    for (QDate date = YearStart; date <= YearEnd; date = date.addDays(1)) {
        // Each farmer buys once in ten days, a tenth of them each day.
        const int slot = int(YearStart.daysTo(date) % 10);
        // Item and quantity hang on the farmer's code alone, so a farmer buys the same thing all
        // year. Farmer 23 takes 3.5 of item 4 at 40, an amount of 140.
        for (int f = 1 + slot; f <= Farmers; f += 10)
            write(date, "Sale", f, 1 + f % ItemCount, 0.5 + f % 4);
        // On Mondays 150 of each item come in, item 1 from farmer 2 and item 20 from farmer 21.
        // They follow the day's sales and so get the higher ids.
        if (date.dayOfWeek() == 1)
            for (int i = 1; i <= ItemCount; ++i)
                write(date, "Purchase", 1 + i, i, 150);
    }
    tx.commit();
}

// The bench's own company, filled once and kept.
bool openOwnCompany(const QString &dir, data::Session &session)
{
    QDir().mkpath(dir);
    const QString folder = QDir(dir).filePath(QStringLiteral("Data 1"));
    const QString file = QDir(folder).filePath(QLatin1String(dbModule::CompanyFileName));
    // Must be asked before the files are made. The company file is created last, so a run stopped
    // before it finds it absent and goes through all three again.
    const bool fresh = !QFile::exists(file);
    if (fresh) {
        QDir().mkpath(folder);
        schema::createFile(QDir(dir).filePath(QLatin1String(dbModule::CompanyListFileName)),
                           schema::DataFile::CompanyList);
        schema::createFile(QDir(dir).filePath(QLatin1String(dbModule::SmsFileName)),
                           schema::DataFile::Sms);
        schema::createFile(file, schema::DataFile::Company);
    }
    dbModule::SetProgramFolder(dir);
    session.setCompanyFolder(folder);
    if (!session.openCompany())
        return false;
    // The fill hangs on the lines found, not on the file being new, so a company that was created
    // but never filled is still filled on a later run.
    if (itemLines(session.company()) == 0) {
        std::printf("filling %s with a year of item trade ...\n", qPrintable(folder));
        QElapsedTimer clock;
        clock.start();
        fillYear(session.company());
        std::printf("  filled in %.1f s\n", double(clock.elapsed()) / 1000);
    }
    return true;
}

// Asks for the plan of each logged statement that begins with SELECT in capitals. The text is cut
// to 150 characters for printing, but the plan is asked for the whole statement.
void printPlans(const platform::Database &db, const testsupport::StatementLog &log,
                const char *what)
{
    std::printf("plans of %s:\n", what);
    for (const QString &sql : log.statements()) {
        if (!sql.startsWith(QLatin1String("SELECT")))
            continue;
        std::printf("  %s\n", qPrintable(sql.simplified().left(150)));
        for (const QString &line : testsupport::queryPlan(db, sql))
            std::printf("    %s\n", qPrintable(line));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testsupport::ScriptedDesktop desktop;
    data::Session session;
    const QString kept = bench::argumentValue(app.arguments(), "--dir", QString());
    bool opened = false;
    // Each step needs the one before it, and the && stops at the first that fails. opened then
    // stays false and the bench's own company is used.
    if (!kept.isEmpty() && bench::OpenKeptCompany(kept, session) &&
        bench::UpdateKeptCompany(session)) {
        // A kept scale folder is topped up with item trade once.
        if (scale::ensureItemsToppedUp(kept, session.company()) && itemLines(session.company()) > 0)
            opened = true;
        else
            std::printf("%s holds no item lines yet; using the bench's own company\n",
                        qPrintable(kept));
    }
    if (!opened) {
        // The kept company may still be open here, as when it opened but turned out to hold no
        // item lines.
        session.close();
        if (!openOwnCompany(QStringLiteral("/var/tmp/stockbench"), session))
            return 1;
    }
    session.signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
    // Taken once it is settled which company is measured, since the session may have changed
    // companies above.
    const platform::Database &db = session.company();

    // The dates follow the data, because a kept folder covers other days than the bench's own
    // company. The first ten characters drop a time of day, if one is stored.
    const QDate last =
        QDate::fromString(db.scalar(QStringLiteral("SELECT max(Date) FROM \"Transaction\" "
                                                   "WHERE TransactionType = 'Sale'"))
                              .toString()
                              .left(10),
                          Qt::ISODate);
    // 364 days back gives 365 with both ends counted: from 2025-03-31 to 2024-04-01.
    const QDate first = last.addDays(-364);
    // The item with the most lines gives the longest ledger, the hardest case for that screen.
    const qint64 busiest =
        db.scalar(QStringLiteral("SELECT ItemID FROM \"Transaction\" GROUP BY ItemID "
                                 "ORDER BY count(*) DESC LIMIT 1"))
            .toLongLong();
    std::printf("item lines: %lld, items: %lld; the year %s to %s\n", itemLines(db),
                db.scalar(QStringLiteral("SELECT count(*) FROM Items")).toLongLong(),
                qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)));

    {
        // Each block has a log of its own, so the statements of one screen do not turn up under
        // the next. The plans are printed before the timing starts and add nothing to the times.
        testsupport::StatementLog log(db);
        stock::BuildStockRegister(db, first, last);
        printPlans(db, log, "the stock register");
    }
    {
        testsupport::StatementLog log(db);
        stock::ItemLines(db, busiest, first, last);
        printPlans(db, log, "an item ledger");
    }
    {
        testsupport::StatementLog log(db);
        // Three search texts are set at once here, while the timed runs below fill one box at a
        // time.
        const stock::BookFilter filter{
            &stock::SaleBook,      first, last, {}, QStringLiteral("1"), QStringLiteral("far"),
            QStringLiteral("item")};
        stock::CountBook(db, filter);
        stock::BookPage(db, filter, 0, 20);
        printPlans(db, log, "a sale book keystroke");
    }

    bench::Timings registerTimes, ledgerTimes;
    int ledgerRows = 0;
    // Each run builds new forms, so no run starts from a filled list. Building them and setting
    // the dates stay outside the measured calls.
    for (int i = 0; i < 5; ++i) {
        frmStockRegister reg(session);
        reg.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(first);
        reg.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(last);
        registerTimes.measure([&] { reg.cmdOK_Click(); });
        frmItemLedger ledger(session);
        ledgerTimes.measure([&] { ledger.ShowLedger({.id = busiest}, first, last); });
        ledgerRows = ledger.findChild<QTreeWidget *>(QStringLiteral("LV1"))->topLevelItemCount();
    }

    bench::Timings open, code, name, item, cleared;
    const QString codeKeys = QStringLiteral("123");
    const QString nameKeys = QStringLiteral("far");
    const QString itemKeys = QStringLiteral("ite");
    // Five rounds give five times for opening the book, but fifteen for each box's keys and
    // fifteen for the clearing.
    for (int i = 0; i < 5; ++i) {
        frmSaleRegister book(session);
        book.show();
        book.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(first);
        book.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(last);
        open.measure([&] { book.cmdOK_Click(); });
        auto *txtSearch = book.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        auto *txtSearch1 = book.findChild<QLineEdit *>(QStringLiteral("txtSearch1"));
        auto *txtSearch2 = book.findChild<QLineEdit *>(QStringLiteral("txtSearch2"));
        // The text grows as typed: 1, 12, 123. setText emits textChanged before it returns, so
        // what the form does in that signal is timed. Work it puts off to the event loop is not,
        // as no loop runs here.
        for (int k = 1; k <= codeKeys.size(); ++k)
            code.measure([&] { txtSearch->setText(codeKeys.left(k)); });
        // Emptied before the next box is typed in, so that each box is timed searching alone.
        cleared.measure([&] { txtSearch->clear(); });
        for (int k = 1; k <= nameKeys.size(); ++k)
            name.measure([&] { txtSearch1->setText(nameKeys.left(k)); });
        cleared.measure([&] { txtSearch1->clear(); });
        for (int k = 1; k <= itemKeys.size(); ++k)
            item.measure([&] { txtSearch2->setText(itemKeys.left(k)); });
        cleared.measure([&] { txtSearch2->clear(); });
    }
    std::printf("over a year, median / worst of 5 runs:\n");
    registerTimes.print("stock register (aim 100 ms)", 34);
    ledgerTimes.print(
        qPrintable(QStringLiteral("item ledger, %1 lines (aim 200 ms)").arg(ledgerRows)), 34);
    std::printf("sale book keystroke (aim 50 ms):\n");
    open.print("open (no search)", 34);
    code.print("a code digit typed", 34);
    name.print("a name letter typed", 34);
    item.print("an item letter typed", 34);
    cleared.print("a box cleared", 34);
    // A message box raised during the runs would otherwise pass unseen and could explain an odd
    // time. It does not change the exit code.
    if (!desktop.boxes().isEmpty())
        std::printf("boxes shown: %s\n",
                    qPrintable(desktop.boxTexts().join(QStringLiteral(" | "))));
    return 0;
}
