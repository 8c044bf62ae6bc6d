/*
 * Runs the payment and receipt registers against a company database that init starts and cleanup
 * finishes around each test. Entries are stored with addEntry, then read back either straight
 * through the cash functions or through a register screen that open builds, gives the period 1 to
 * 10 March 2025 and searches once. The book member drives that screen: it ticks rows, clicks page
 * links and reads labels. Openers registered in init put each request to open an entry or show a
 * report into requests, and opened and printed read their answers from there.
 */
#include "cash/cashvoucher.h"
#include "cash/frmcashregister.h"
#include "cash/registerbook.h"
#include "cash/registerscreens.h"
#include "data/screennames.h"
#include "data/vouchers.h"
#include "platform/report/report.h"
#include "support/bookdriver.h"
#include "support/companydesk.h"
#include "support/exacttotals.h"
#include "support/golden.h"
#include "support/queryplans.h"
#include "support/screenrequests.h"
#include "support/testmain.h"
#include "ui/pagedlist.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

// Dates fall in March 2025 unless a month is given, so day(5) lies inside the period that open
// searches, while day(28, 2) is the day just before it begins.
QDate day(int d, int m = 3)
{
    return QDate(2025, m, d);
}

// One payment or receipt as the entry screens store it: the header and its
// one posting. A Null name or code is stored as Null.
struct Entry
{
    // Serves as the voucher number too, and within one date the register lists by it, so tests
    // choose ids to fix the expected order.
    qint64 id = 0;
    const char *type = "Payment";
    QDate date = day(5);
    // A QVariant rather than an int, so that a test can pass QVariant() and store a posting that
    // has no code.
    QVariant code = 5;
    QVariant name = QStringLiteral("Ram Lal");
    double amount = 100;
    QVariant narration = QStringLiteral("");
};

// Writes the header first, then its posting, then sets the posting's name. All entries share
// account 7, so tests tell them apart by id, code and name, not by account.
void addEntry(const platform::Database &db, const Entry &e)
{
    // Decides the side of the posting: a payment is a debit, and anything else, here a receipt, is
    // a credit.
    const bool payment = QLatin1String(e.type) == QLatin1String("Payment");
    vouchers::Header header;
    header.voucherId = e.id;
    header.transactionType = QLatin1String(e.type);
    header.vchNo = e.id;
    header.date = e.date;
    header.accountId = 7;
    header.accountName = e.name.toString();
    vouchers::WriteHeader(db, header);
    // The name reaches the posting through the UPDATE that follows, which runs for every entry and
    // not only for one with a Null name.
    vouchers::Post(db,
                   {e.id, e.date, QLatin1String(e.type), 7, QString(), e.amount,
                    payment ? vouchers::Side::Debit : vouchers::Side::Credit, e.narration, e.code});
    // The fixture's Null name, which no screen writes but an old file holds.
    db.execute(QStringLiteral("UPDATE Tran SET AccountName = ? WHERE VoucherID = ?"),
               {e.name, e.id});
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// the choice of rows.
QList<qint64> ids(const QList<cash::RegisterRow> &rows)
{
    QList<qint64> result;
    for (const cash::RegisterRow &row : rows)
        result << row.voucherId;
    return result;
}

} // namespace

class TestCashRegisters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // entries or requests left by another.
    void init()
    {
        QVERIFY(desk.start());
        // The position given here is the one bulkDeleteNeedsTheRight stores its rights row for;
        // the two texts have to stay the same.
        desk.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        // Entries opened and reports shown are recorded, not opened.
        requests.clear();
        for (const char *name :
             {screens::frmPayment, screens::frmReceipt, ui::ReportViewerScreen}) {
            // The openers capture this and write to a member, so they must not outlive the test;
            // cleanup removes them with clearForTests.
            screens::registerOpener(QLatin1String(name), [this](const screens::Request &r) {
                requests << r;
                // No widget is made. Tests look only at the recorded request.
                return static_cast<QWidget *>(nullptr);
            });
        }
        cash::RegisterEntryRoutes();
    }
    void cleanup()
    {
        // The screen was built on the desk's session, so it has to go before the desk is finished.
        screen.reset();
        desk.finish();
        screens::clearForTests();
    }

    // Each row gives the book, the text of the two search boxes and the ids expected in list
    // order. The entries themselves are the thirteen that search stores, with a period of 1 to 10
    // March.
    void search_data()
    {
        QTest::addColumn<bool>("receipts");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<qint64>>("listed");
        using L = QList<qint64>;
        // By date: 3 on the 1st, then 1 and 2 on the 5th, 8 to 11 on the 6th, and 6 on the 10th.
        // Entry 4 is a receipt, 5 has no name, 7 has no code, and 12 and 13 lie one day outside
        // the period at either end.
        QTest::newRow("empty boxes: the period's payments by date, then id")
            << false << ""
            << "" << L{3, 1, 2, 8, 9, 10, 11, 6};
        QTest::newRow("receipts alone") << true << ""
                                        << "" << L{4};
        // Codes 1 and 10 both begin with "1", so entries 1 and 3 match; 3 comes first because it
        // is dated the 1st. Compared as a number, 10 would be missed.
        QTest::newRow("a code from its start, as text") << false << "1"
                                                        << "" << L{3, 1};
        // "ram" finds "Ram Lal" and "RAMESH". Entry 7 is named "Ram" but has no code, so it stays
        // out.
        QTest::newRow("a name from its start, any case") << false << ""
                                                         << "ram" << L{3, 1};
        // Only "Lal" begins with the text; "Ram Lal" merely contains it.
        QTest::newRow("a name inside another is not found") << false << ""
                                                            << "lal" << L{6};
        // Entry 10, "500 Co", is the trap: were the percent sign a LIKE wildcard, "50%" would list
        // it beside entry 8.
        QTest::newRow("a typed percent sign is a plain character") << false << ""
                                                                   << "50%" << L{8};
        // Entry 11, "axb", would appear as well if the underscore stood for any one character.
        QTest::newRow("a typed underscore is a plain character") << false << ""
                                                                 << "a_b" << L{9};
        QTest::newRow("boxes combine") << false << "1"
                                       << "ram" << L{3, 1};
        QTest::newRow("no match") << false << "77"
                                  << "" << L{};
    }
    // A posting without a name or a code never shows, not even with the
    // boxes empty; entries of the other kind and outside the period stay out.
    void search()
    {
        // Stores the same thirteen entries for every data row, so only the filter differs from one
        // row to the next.
        QFETCH(bool, receipts);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QList<qint64>, listed);
        const platform::Database &db = desk.db();
        addEntry(db, {.id = 1, .date = day(5), .code = 1});
        addEntry(db, {.id = 2, .date = day(5), .code = 2, .name = QStringLiteral("Sita")});
        addEntry(db, {.id = 3, .date = day(1), .code = 10, .name = QStringLiteral("RAMESH")});
        addEntry(db, {.id = 4, .type = "Receipt", .date = day(5), .code = 1});
        addEntry(db, {.id = 5, .date = day(5), .code = 3, .name = QVariant()});
        addEntry(db, {.id = 6, .date = day(10), .code = 4, .name = QStringLiteral("Lal")});
        addEntry(db, {.id = 7, .date = day(5), .code = QVariant(), .name = QStringLiteral("Ram")});
        addEntry(db, {.id = 8, .date = day(6), .code = 5, .name = QStringLiteral("50% Share")});
        addEntry(db, {.id = 9, .date = day(6), .code = 6, .name = QStringLiteral("a_b")});
        addEntry(db, {.id = 10, .date = day(6), .code = 7, .name = QStringLiteral("500 Co")});
        addEntry(db, {.id = 11, .date = day(6), .code = 8, .name = QStringLiteral("axb")});
        addEntry(db, {.id = 12, .date = day(11), .code = 1});
        addEntry(db, {.id = 13, .date = day(28, 2), .code = 1});
        // Both ends of the period belong to it: entry 3 is dated on the first day and entry 6 on
        // the last, and both are expected.
        const cash::RegisterFilter filter{receipts ? &cash::ReceiptBook : &cash::PaymentBook,
                                          day(1), day(10), code, name};
        // A limit of 100 puts every match on one page, so the list can be compared whole.
        QCOMPARE(ids(cash::RegisterPage(db, filter, 0, 100)), listed);
        // The count is a query of its own and must agree with the page under the same filter, or
        // the page links would not fit the rows.
        QCOMPARE(cash::CountRegister(db, filter), qint64(listed.size()));
    }

    // Checks how a stored posting becomes the fields of a row: the date as day-month-year, the
    // code as text, and the amount still a number.
    void rowTexts()
    {
        addEntry(desk.db(), {.id = 4, .code = 12, .amount = 1250, .narration = QVariant()});
        // The period begins and ends on the same day, which still finds that day's entry.
        const QList<cash::RegisterRow> rows =
            cash::RegisterPage(desk.db(), {&cash::PaymentBook, day(5), day(5), {}, {}}, 0, 20);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().date, QStringLiteral("05-03-2025"));
        QCOMPARE(rows.first().code, QStringLiteral("12"));
        QCOMPARE(rows.first().name, QStringLiteral("Ram Lal"));
        // A Null narration arrives as an empty text; QString compares null and empty as equal, so
        // either form passes.
        QCOMPARE(rows.first().narration, QString());
        QCOMPARE(rows.first().amount, 1250.0);
    }

    // A keystroke reads one period of one kind through the postings' index
    // of type and date, never a walk over the whole history; the count reads
    // the index alone and the page needs no sort.
    void searchUsesTheIndex()
    {
        const platform::Database &db = desk.db();
        // The log has to exist before the two calls, because it is their statements that are
        // examined.
        testsupport::StatementLog log(db);
        const cash::RegisterFilter filter{&cash::ReceiptBook, day(1), day(10), QStringLiteral("1"),
                                          QStringLiteral("r")};
        // The rows are of no interest and no entries are stored; only the statement sent and its
        // plan matter.
        cash::RegisterPage(db, filter, 0, 20);
        cash::CountRegister(db, filter);
        int checked = 0;
        for (const QString &sql : log.statements()) {
            // Skips statements that do not read the postings under this alias. Changing the alias
            // in the queries would skip them all, which the count after the loop catches.
            if (!sql.contains(QStringLiteral("FROM Tran t")))
                continue;
            ++checked;
            const QString plan = testsupport::queryPlan(db, sql).join(QLatin1Char('\n'));
            // "COVERING" means SQLite answers from the index without visiting the table. That is
            // asked of the count only, since the page also needs columns such as the narration.
            const QString index = sql.contains(QStringLiteral("count("))
                                      ? QStringLiteral("SEARCH t USING COVERING INDEX ")
                                      : QStringLiteral("SEARCH t USING INDEX ");
            // SQLite writes > and < in its plans for inclusive bounds too, so this text does not
            // contradict a period that includes both its ends.
            QVERIFY2(plan.contains(index + QStringLiteral("ix_Tran_TranType_Date")) &&
                         plan.contains(QStringLiteral("TranType=? AND Date>? AND Date<?")),
                     qPrintable(plan));
            // A temporary B-tree is how SQLite reports a separate sorting step; its absence shows
            // that the rows leave the index already in order.
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
        }
        // One page statement and one count. Without this check the loop would pass if no statement
        // matched at all.
        QCOMPARE(checked, 2);
    }

    // The notes box offers each earlier note of its kind once, in order,
    // whatever its case; empty and missing notes and the other kind's stay
    // out. It hops from note to note through the index, never reading every
    // voucher of the kind.
    void earlierNotesEachOnce()
    {
        const platform::Database &db = desk.db();
        // Six payment notes and one receipt note. "Feed advance" stands three times in two
        // spellings, and with the empty and the missing note left out two different payment notes
        // remain.
        const std::pair<const char *, QVariant> stored[] = {
            {"Payment", QStringLiteral("Feed advance")},
            {"Payment", QStringLiteral("feed ADVANCE")},
            {"Payment", QStringLiteral("")},
            {"Payment", QVariant()},
            {"Payment", QStringLiteral("Doctor's fee & medicine")},
            {"Payment", QStringLiteral("Feed advance")},
            {"Receipt", QStringLiteral("Loan back")}};
        qint64 id = 0;
        for (const auto &[type, note] : stored) {
            vouchers::Header header;
            // Ids run from 1 in the order of the array. Only headers are written, with no
            // postings, as the notes come from the Voucher table.
            header.voucherId = ++id;
            header.transactionType = QLatin1String(type);
            header.date = day(5);
            header.longNarration = note.toString();
            vouchers::WriteHeader(db, header);
            // toString turned the Null into an empty text when the header was written, so the Null
            // has to be put in afterwards.
            if (note.isNull())
                db.execute(QStringLiteral("UPDATE Voucher SET LongNarration = NULL WHERE "
                                          "VoucherID = ?"),
                           {id});
        }
        // Started after the inserts, so the first statement in the log is the one EarlierNotes
        // sends for payments.
        testsupport::StatementLog log(db);
        const QStringList payments = cash::EarlierNotes(db, cash::Kind::Payment);
        QCOMPARE(payments.size(), 2);
        QCOMPARE(payments.first(), QStringLiteral("Doctor's fee & medicine"));
        // Lower-cased because the test leaves open which of the stored spellings is offered.
        QCOMPARE(payments.last().toLower(), QStringLiteral("feed advance"));
        QCOMPARE(cash::EarlierNotes(db, cash::Kind::Receipt),
                 QStringList{QStringLiteral("Loan back")});
        const QString plan =
            testsupport::queryPlan(db, log.statements().first()).join(QLatin1Char('\n'));
        QVERIFY2(plan.contains(QStringLiteral("ix_Voucher_TransactionType_LongNarration")),
                 qPrintable(plan));
        // A SCAN would be a walk over the whole table, or the whole index, instead of a search
        // within one kind.
        QVERIFY2(!plan.contains(QStringLiteral("SCAN Voucher")), qPrintable(plan));
    }

    // Twenty rows make a page. Amounts are 100 times the id, so page one totals 100 x (1 + ... +
    // 20) = 21000, page two holds entry 21 alone with 2100, and both together give 23100.
    void pagesAndTheTotalOfThePage()
    {
        for (qint64 id = 1; id <= 21; ++id)
            addEntry(desk.db(), {.id = id, .date = day(5), .amount = double(100 * id)});
        open(cash::PaymentBook);
        // The two books word this label differently: the receipt register has no colon, as
        // pageLinksInFives checks.
        QCOMPARE(book.shown("Label13"), QStringLiteral("Page No. :"));
        QCOMPARE(book.shown("T_Results"), QStringLiteral("21"));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("1 - 20"));
        QCOMPARE(book.pageCaptions(), QStringLiteral("1 2"));
        QCOMPARE(book.named<QLineEdit>("txtBalance")->text(), QStringLiteral("21000.00"));
        QVERIFY(book.clickPage(QStringLiteral("2")));
        QCOMPARE(book.list()->topLevelItemCount(), 1);
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("21 - 21"));
        QCOMPARE(book.named<QLineEdit>("txtBalance")->text(), QStringLiteral("2100.00"));

        // Paging off: every row, all of them totalled.
        screen->findChild<QCheckBox *>(QStringLiteral("chkEnableFastSearch"))->setChecked(false);
        // The search is run again by the OK button after the box is cleared, and the rows and
        // total are read only then.
        book.named<QPushButton>("cmdOK")->click();
        QCOMPARE(book.list()->topLevelItemCount(), 21);
        QCOMPARE(book.named<QLineEdit>("txtBalance")->text(), QStringLiteral("23100.00"));
    }

    // Links come in groups of five, with a way past the group on each side.
    void pageLinksInFives()
    {
        // At twenty to a page, 120 entries make six pages: one full group of five links and one
        // page beyond it. They are stored as payments first, so that the receipt book opens empty.
        for (qint64 id = 1; id <= 120; ++id)
            addEntry(desk.db(), {.id = id, .date = day(5)});
        open(cash::ReceiptBook);
        QCOMPARE(book.shown("Label13"), QStringLiteral("Page No."));
        // With no rows there are no links at all, not even a "1", and the range shows a plain 0.
        QCOMPARE(book.pageCaptions(), QStringLiteral(""));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("0"));
        // Turns every payment into a receipt, header and posting alike, with the credit side that
        // addEntry gives a receipt. The open screen sees them only after the next search.
        desk.db().execute(QStringLiteral("UPDATE Voucher SET TransactionType = 'Receipt'"));
        desk.db().execute(QStringLiteral("UPDATE Tran SET TranType = 'Receipt', DC = 'C'"));
        book.named<QPushButton>("cmdOK")->click();
        QCOMPARE(book.pageCaptions(), QStringLiteral("1 2 3 4 5 ->>"));
        // Going past the group opens the first page of the next one, page 6 with rows 101 to 120.
        QVERIFY(book.clickPage(QStringLiteral("->>")));
        QCOMPARE(book.pageCaptions(), QStringLiteral("<<- 6"));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("101 - 120"));
        // Going back lands on the last page of the earlier group, page 5 with rows 81 to 100, not
        // on page 1.
        QVERIFY(book.clickPage(QStringLiteral("<<-")));
        QCOMPARE(book.pageCaptions(), QStringLiteral("1 2 3 4 5 ->>"));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("81 - 100"));
    }

    // Each keystroke in the code or the name searches again.
    void typingSearchesAgain()
    {
        // Codes 1, 21 and 12: typing "1" must keep 1 and 12, which begin with it, and drop 21,
        // which only contains it.
        addEntry(desk.db(), {.id = 1, .code = 1});
        addEntry(desk.db(), {.id = 2, .code = 21, .name = QStringLiteral("Sita")});
        addEntry(desk.db(), {.id = 3, .code = 12, .name = QStringLiteral("Ramesh")});
        open(cash::PaymentBook);
        QCOMPARE(book.listedIds(), QList<qint64>({1, 2, 3}));
        QTest::keyClick(book.named<QLineEdit>("txtSearch1"), Qt::Key_1);
        QCOMPARE(book.listedIds(), QList<qint64>({1, 3}));
        // Both boxes now apply: of codes 1 and 12, only "Ramesh" begins with "rame".
        QTest::keyClicks(book.named<QLineEdit>("txtSearch"), QStringLiteral("rame"));
        QCOMPARE(book.listedIds(), QList<qint64>({3}));
        // Deleting searches again too. The code box is now empty and the name box holds "ra",
        // which brings back "Ram Lal" and leaves "Sita" out.
        QTest::keyClick(book.named<QLineEdit>("txtSearch1"), Qt::Key_Backspace);
        QTest::keyClick(book.named<QLineEdit>("txtSearch"), Qt::Key_Backspace);
        QTest::keyClick(book.named<QLineEdit>("txtSearch"), Qt::Key_Backspace);
        QCOMPARE(book.listedIds(), QList<qint64>({1, 3}));
    }

    // A key of 0 stands for the mouse, as no key press is sent in that row.
    void openingAnEntry_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Enter") << int(Qt::Key_Return) << true;
        QTest::newRow("Space ticks the row in hand") << int(Qt::Key_Space) << false;
        QTest::newRow("double-click") << 0 << true;
    }
    void openingAnEntry()
    {
        QFETCH(int, key);
        QFETCH(bool, opens);
        // Entry 9 is dated a day later and so is the second row. Acting on it shows that the
        // current row is used and not simply the first.
        addEntry(desk.db(), {.id = 4, .type = "Receipt"});
        addEntry(desk.db(), {.id = 9, .type = "Receipt", .date = day(6)});
        open(cash::ReceiptBook);
        // The id column stays out of sight; the ticks stand beside the date.
        QVERIFY(book.list()->isColumnHidden(0));
        book.list()->setFocus();
        book.list()->setCurrentItem(book.list()->topLevelItem(1));
        if (key == 0) {
            // visualItemRect answers in viewport coordinates, so the mouse events go to the
            // viewport and not to the list widget around it.
            const QRect rect = book.list()->visualItemRect(book.list()->topLevelItem(1));
            QTest::mouseClick(book.list()->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(book.list()->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            QTest::keyClick(book.list(), Qt::Key(key));
        }
        // The two outcomes exclude each other: a key that opens must not tick, and Space must not
        // open.
        QCOMPARE(opened(), opens ? QList<qint64>{9} : QList<qint64>{});
        QCOMPARE(book.tickedIds(), opens ? QList<qint64>{} : QList<qint64>{9});
    }

    // The ticked entries go, each logged once; the list is searched again,
    // so a second click finds nothing left to delete.
    void bulkDeleteCountsWhatItDeleted()
    {
        // All three share a date, so rows 0, 1 and 2 are entries 1, 2 and 3; the ticks fall on 1
        // and 3.
        for (qint64 id = 1; id <= 3; ++id)
            addEntry(desk.db(), {.id = id});
        open(cash::PaymentBook);
        book.tick(0);
        book.tick(2);
        // The answer has to be waiting before the click, because the question is asked inside it.
        // expectBox then allows for the message that reports the count.
        desk.desktop().answer(platform::MsgAnswer::Yes);
        desk.desktop().expectBox();
        book.named<QPushButton>("cmdBulkDelete")->click();
        QCOMPARE(lastBox().text, QStringLiteral("2 Entries Deleted "));
        QCOMPARE(book.listedIds(), QList<qint64>{2});
        QCOMPARE(count("SELECT count(*) FROM Voucher"), 1);
        QCOMPARE(count("SELECT count(*) FROM Tran"), 1);
        // RawMaterial holds the log of deletions here: one row for each deleted entry, with its id
        // in ProcessID.
        QCOMPARE(count("SELECT count(*) FROM RawMaterial WHERE ProcessID IN (1, 3) AND "
                       "ProcessName IS NULL"),
                 2);

        desk.desktop().answer(platform::MsgAnswer::Yes);
        desk.desktop().expectBox();
        // Nothing is ticked in the new list, yet the question is still asked and the count told is
        // 0, with no further log row.
        book.named<QPushButton>("cmdBulkDelete")->click();
        QCOMPARE(lastBox().text, QStringLiteral("0 Entries Deleted "));
        QCOMPARE(count("SELECT count(*) FROM RawMaterial"), 2);
        QCOMPARE(count("SELECT count(*) FROM Voucher"), 1);

        // No: nothing goes and nothing more is said.
        book.tick(0);
        desk.desktop().answer(platform::MsgAnswer::No);
        // Taken before the click, so that exactly one more box, the question itself, proves that
        // no result message followed.
        const int boxes = desk.desktop().boxes().size();
        book.named<QPushButton>("cmdBulkDelete")->click();
        QCOMPARE(desk.desktop().boxes().size(), boxes + 1);
        QCOMPARE(desk.desktop().boxes().last().title, QStringLiteral("Confirm Bulk Delete"));
        QCOMPARE(count("SELECT count(*) FROM Voucher"), 1);
    }

    // A listed id that was deleted and taken again by an entry of another
    // kind is not this book's to delete.
    void bulkDeleteLeavesOtherKinds()
    {
        // Of the four ids only 1 is a stored payment: 2 is a receipt, and 0 and 77 do not exist.
        // The result counts what really went, and the ids passed over leave no log row.
        addEntry(desk.db(), {.id = 1});
        addEntry(desk.db(), {.id = 2, .type = "Receipt"});
        QCOMPARE(cash::DeleteEntries(desk.db(), cash::PaymentBook, {2, 1, 0, 77}), qint64(1));
        QCOMPARE(count("SELECT count(*) FROM Voucher WHERE VoucherID = 2"), 1);
        QCOMPARE(count("SELECT count(*) FROM Tran WHERE VoucherID = 2"), 1);
        QCOMPARE(count("SELECT count(*) FROM RawMaterial"), 1);
    }

    void bulkDeleteNeedsTheRight()
    {
        // Stored before the screen is built. Only the Delete right is refused here, so the Print
        // button staying visible shows that the rights are applied one by one, and that the screen
        // is really shown.
        desk.db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Delete\") "
                                         "VALUES ('SUPER USER', 'Payment / Receipts', 'N')"));
        addEntry(desk.db(), {.id = 1});
        open(cash::PaymentBook);
        QVERIFY(!book.named<QPushButton>("cmdBulkDelete")->isVisible());
        QVERIFY(book.named<QPushButton>("cmdPrint")->isVisible());
    }

    // The rows shown print through design 609, headed by the period they
    // were searched for even when the pickers changed since.
    void printingTheShownRows()
    {
        // One row without a narration and a whole amount, one with a Devanagari name and a
        // fraction, so the golden text covers both forms.
        addEntry(desk.db(), {.id = 4, .code = 12, .amount = 1250, .narration = QVariant()});
        addEntry(desk.db(), {.id = 5,
                             .date = day(6),
                             .code = 101,
                             .name = QStringLiteral("सुरेश कुमार"),
                             .amount = 300.5,
                             .narration = QStringLiteral("Advance for feed")});
        // Puts a known letterhead in place, as the printed text is compared in full with the
        // golden file.
        desk.db().execute(QStringLiteral("DELETE FROM Company"));
        desk.db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, City) "
                                         "VALUES ('Shree Dairy Alpur', 'Main Road', 'Alpur')"));
        open(cash::PaymentBook);
        // Moves the picker to the 30th without a search. The heading must still say the 10th, the
        // end of the period the rows came from.
        screen->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(day(30));
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
        const data::ReportSnapshot report = printed().last();
        QCOMPARE(report.reportNo, 609);
        // The heading travels as a column of the data, repeated on each of the two rows.
        QCOMPARE(column(report, "T16"),
                 QStringList(2, QStringLiteral("PAYMENT REGISTER FROM 01-03-2025 TO 10-03-2025")));
        QCOMPARE(column(report, "N2"), QStringList({"1250", "300.5"}));
        QCOMPARE(column(report, "T4"), QStringList({"", "Advance for feed"}));
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(609), {report.fields, report.rows});
        testsupport::compareWithGolden(QStringLiteral(CASH_GOLDEN_DIR), QStringLiteral("609.txt"),
                                       doc.dump());

        // Nothing listed: nothing printed.
        book.named<QLineEdit>("txtSearch1")->setText(QStringLiteral("77"));
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
    }

    // The printed total is the screen's: the stored amounts added exactly and
    // rounded once, not the rows' rounded figures added up.
    void printedTotalIsTheScreensTotal_data() { testsupport::exactTotalRows(); }
    void printedTotalIsTheScreensTotal()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, total);
        // Stores one payment for each amount of the data row, all on the same day, so together
        // they fill the register that is totalled.
        for (qsizetype i = 0; i < amounts.size(); ++i)
            addEntry(desk.db(), {.id = i + 1, .amount = amounts.at(i)});
        open(cash::PaymentBook);
        // The screen and the layout are both held to the same expected text, so a difference
        // between them shows which side is off.
        QCOMPARE(book.named<QLineEdit>("txtBalance")->text(), total);
        book.named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
        const data::ReportSnapshot report = printed().last();
        const platform::report::Document doc = platform::report::layout(
            platform::report::Design::builtIn(609), {report.fields, report.rows});
        // The footer's last figure is the amount's total.
        QCOMPARE(doc.pages.last().texts.last().text, total);
    }

private:
    // Builds the register of the given book, sets the period and runs the first search, so the
    // list is filled when this returns. Entries stored later show only after another search.
    void open(const cash::RegisterProfile &profile)
    {
        // The book is recognised by its address, so callers must pass cash::PaymentBook itself; a
        // copy of it would open the receipt register.
        if (&profile == &cash::PaymentBook)
            screen = std::make_unique<frmPaymentRegister>(desk.session());
        else
            screen = std::make_unique<frmReceiptRegister>(desk.session());
        // The driver gets a plain pointer while screen keeps the ownership, so it must be pointed
        // at each new screen before it is used.
        book.drive(screen.get());
        book.setPeriod(day(1), day(10));
        screen->show();
        screen->cmdOK_Click();
    }
    int count(const char *sql) const { return desk.db().scalar(QLatin1String(sql)).toInt(); }
    // Needs at least one box to have been shown, since last() on an empty list is not allowed.
    const testsupport::ScriptedDesktop::Box &lastBox() const
    {
        return desk.desktop().boxes().last();
    }
    // Opened entries and printed reports share the one list requests; these two helpers each pick
    // out their own sort.
    QList<qint64> opened() const { return testsupport::OpenedEntries(requests); }
    QList<data::ReportSnapshot> printed() const { return testsupport::PrintedReports(requests); }
    static QStringList column(const data::ReportSnapshot &report, const char *name)
    {
        return testsupport::ReportColumn(report, name);
    }

    // Declared before screen, so that C++ destroys it after the screen that works on its session.
    testsupport::CompanyDesk desk;
    testsupport::BookDriver book;
    std::unique_ptr<frmCashRegister> screen;
    QList<screens::Request> requests;
};

ORVANTA_TEST(TestCashRegisters)
#include "tst_cashregisters.moc"
