/*
 * Tests the milk registers on two levels: the reading, totalling and formatting functions called
 * directly, and the four register screens driven through their widgets. A test stores its entries
 * with addLine; a screen test then calls open, which sets the period before showing the screen,
 * since showing it fills the list. The visible rows are read back through the book driver, while
 * opened entries and printed reports are found among the recorded screen requests. Desk, screen
 * and requests are members shared by the tests, so init and cleanup run around each data row.
 */
#include "registerfixture.h"

#include "data/dbmodule.h"
#include "data/screennames.h"
#include "data/sms.h"
#include "platform/report/report.h"
#include "registers/frmmilkregister.h"
#include "registers/milkregister.h"
#include "support/bookdriver.h"
#include "support/companydesk.h"
#include "support/golden.h"
#include "support/httptestserver.h"
#include "support/screenrequests.h"
#include "support/testmain.h"
#include "ui/bulksmspanel.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>

using registers::RegisterLine;
using registertest::addLine;
using registertest::day;
using registertest::Line;

namespace {

// Keeps the order of the lines, so a comparison with the result checks the sorting as well as the
// filtering.
QList<qint64> ids(const QList<RegisterLine> &lines)
{
    QList<qint64> result;
    for (const RegisterLine &line : lines)
        result << line.voucherId;
    return result;
}

// A line as the totals see it: litres, FAT %, FAT kg, SNF kg, amount.
RegisterLine figures(double qty, double fat, double fatKg, double snfKg, double amount)
{
    // The SNF percentage is not set here, so an SNF average in the totals can come only from SnfKg
    // and Qty.
    RegisterLine line;
    line.figures[RegisterLine::Qty] = qty;
    line.figures[RegisterLine::Fat] = fat;
    line.figures[RegisterLine::FatKg] = fatKg;
    line.figures[RegisterLine::SnfKg] = snfKg;
    line.figures[RegisterLine::Amount] = amount;
    return line;
}

} // namespace

class TestMilkRegister : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The desk must be up before a user signs in on its session. The position SUPER USER
        // matters to the rights test, which stores a profile row for that very position.
        QVERIFY(desk.start());
        desk.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        testsupport::RecordScreens(requests, {screens::frmMilkPurchase, screens::frmMilkPurchase2,
                                              screens::frmMilkSale, ui::ReportViewerScreen});
    }
    void cleanup()
    {
        // The screen was built on the desk's session, so it goes before the desk is finished. Qt
        // Test runs cleanup after a failed test too, so the next row starts without the old
        // screen.
        screen.reset();
        desk.finish();
        screens::clearForTests();
    }

    void query_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("milkType");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<qint64>>("listed");
        using L = QList<qint64>;
        const QDate from = day(1);
        // query() stores the nine entries. Entry 5 is of the 4th and leads. On the 5th, Morning
        // comes first with entry number 1 (id 3), then number 2 (ids 1 and 4), then Evening (id
        // 2); 8 and 9 are of the 6th. Entry 6 is a sale and 7 falls on the 11th, after the period.
        // Entry 5 has a Null number, shift, milk type and name, which empty filters must not drop.
        QTest::newRow("no filter: by date, Morning first, entry number, id; Nulls listed")
            << false << from << ""
            << ""
            << ""
            << "" << L{5, 3, 1, 4, 2, 8, 9};
        // 12 finds neither 120 nor 312, so the typed code is not taken as a prefix or as a part of
        // a longer one.
        QTest::newRow("a code is matched whole, as text") << false << from << ""
                                                          << ""
                                                          << "12"
                                                          << "" << L{1, 4};
        // [13] stands for one character, 1 or 3, and * for any rest: 312, 12 and 120 pass, while
        // 7, 8 and 9 do not. The result keeps the register's order, not that of the codes.
        QTest::newRow("typed wildcards act in the code") << false << from << ""
                                                         << ""
                                                         << "[13]*"
                                                         << "" << L{3, 1, 4, 2};
        // The pattern has to cover the whole code: ? takes the 1 and # the digit 2 of 12. The
        // codes 120 and 312 are too long, the single digits too short.
        QTest::newRow("one character and one digit") << false << from << ""
                                                     << ""
                                                     << "?#"
                                                     << "" << L{1, 4};
        QTest::newRow("a name from its start, any case") << false << from << ""
                                                         << ""
                                                         << ""
                                                         << "RAM" << L{1, 4, 2};
        QTest::newRow("a name inside another is not found") << false << from << ""
                                                            << ""
                                                            << ""
                                                            << "lal" << L{};
        // The capital letter in the stored name is found by the small one typed, which folding A
        // to Z alone would miss.
        QTest::newRow("case-blind beyond ASCII") << false << from << ""
                                                 << ""
                                                 << ""
                                                 << "ω" << L{8};
        QTest::newRow("evening only; a Null shift is no evening") << false << from << ""
                                                                  << "Evening"
                                                                  << ""
                                                                  << "" << L{2, 9};
        QTest::newRow("cow only") << false << from << "Cow"
                                  << ""
                                  << ""
                                  << "" << L{3, 2};
        QTest::newRow("filters combine") << false << from << "Buffalo"
                                         << "Morning"
                                         << "12"
                                         << "ram" << L{1, 4};
        QTest::newRow("sales alone") << true << from << ""
                                     << ""
                                     << ""
                                     << "" << L{6};
        QTest::newRow("a reversed period lists nothing") << false << day(20) << ""
                                                         << ""
                                                         << ""
                                                         << "" << L{};
    }
    void query()
    {
        QFETCH(bool, sale);
        QFETCH(QDate, from);
        QFETCH(QString, milkType);
        QFETCH(QString, shift);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QList<qint64>, listed);
        const platform::Database &db = desk.db();
        // Entries 1 and 4 differ in nothing but the id, so only the id can order them. Entry 3
        // keeps the default number 1 and therefore comes before both, although it is stored after
        // entry 1.
        addLine(db, {.id = 1, .vchNo = 2});
        addLine(db, {.id = 2,
                     .shift = QStringLiteral("Evening"),
                     .milkType = QStringLiteral("Cow"),
                     .code = 120,
                     .name = QStringLiteral("ramesh")});
        addLine(db, {.id = 3,
                     .milkType = QStringLiteral("Cow"),
                     .code = 312,
                     .name = QStringLiteral("Sita")});
        addLine(db, {.id = 4, .vchNo = 2});
        addLine(db, {.id = 5,
                     .date = day(4),
                     .vchNo = QVariant(),
                     .shift = QVariant(),
                     .milkType = QVariant(),
                     .code = 7,
                     .name = QVariant()});
        addLine(db, {.id = 6, .type = "Milk Sale", .date = day(6)});
        addLine(db, {.id = 7, .date = day(11)});
        addLine(db, {.id = 8, .date = day(6), .code = 8, .name = QStringLiteral("Ωmega")});
        addLine(db, {.id = 9,
                     .date = day(6),
                     .shift = QStringLiteral("Evening"),
                     .milkType = QStringLiteral("Mixed"),
                     .code = 9,
                     .name = QStringLiteral("Kamla")});
        // Filled by position: kind, first day, last day, milk type, shift, code, name. An empty
        // text leaves that filter off. The last day is fixed at the 10th, so a data row can move
        // only the first.
        const registers::RegisterFilter filter{
            sale ? &registers::SaleKind : &registers::PurchaseKind,
            from,
            day(10),
            milkType,
            shift,
            code,
            name};
        QCOMPARE(ids(registers::ReadRegister(db, filter)), listed);
    }

    void totals_data()
    {
        QTest::addColumn<bool>("sale");
        QTest::addColumn<QList<RegisterLine>>("lines");
        QTest::addColumn<QStringList>("shown"); // litres, amount, FAT avg, FAT kg, SNF avg, SNF kg
        using S = QStringList;
        using L = QList<RegisterLine>;
        // 40 litres in all: FAT weighted by litres is (10 x 4 + 30 x 6) / 40 = 5.50, while the
        // plain mean is (4 + 6) / 2 = 5.00. SNF comes from the kilograms: 3.40 x 100 / 40 = 8.50.
        const L twoPours{figures(10, 4, 0.4, 0.85, 400), figures(30, 6, 1.8, 2.55, 1500.5)};
        QTest::newRow("purchases: FAT weighted by litres")
            << false << twoPours << S{"40", "1900.50", "5.50", "2.20", "8.50", "3.40"};
        QTest::newRow("sales: plain mean of FAT, no SNF average")
            << true << twoPours << S{"40", "1900.50", "5.00", "2.20", "", "3.40"};
        // Without a line the litres are empty, while amount and kilograms read 0.00. Litres that
        // add up to 0 over existing lines do read 0, as a later row shows.
        QTest::newRow("nothing listed") << false << L{} << S{"", "0.00", "", "0.00", "", "0.00"};
        QTest::newRow("sales: nothing listed")
            << true << L{} << S{"", "0.00", "", "0.00", "", "0.00"};
        // Dividing by 0 litres has no result, so both averages stay empty even though the line has
        // a FAT percentage and SNF kilograms.
        QTest::newRow("litres adding up to 0 leave the averages empty")
            << false << L{figures(0, 5, 0.2, 0.3, 0)} << S{"0", "0.00", "", "0.20", "", "0.30"};
        // Both sums lie exactly halfway: 0.125 goes to 0.12 and 0.375 to 0.38, the even digit each
        // time. The SNF average is 0.375 x 100 / 2.5 = 15.00, taken before the kilograms are
        // rounded; 0.38 would give 15.20.
        QTest::newRow("kilograms tie to the even digit")
            << false << L{figures(2.5, 5, 0.125, 0.375, 10)}
            << S{"2.5", "10.00", "5.00", "0.12", "15.00", "0.38"};
        QTest::newRow("litres as plain numbers")
            << false << L{figures(0.1, 0, 0, 0, 0), figures(0.2, 0, 0, 0, 0)}
            << S{"0.3", "0.00", "0.00", "0.00", "0.00", "0.00"};
        // Sixty lines of 0.1 litre add up to 5.99999999999999 one double
        // after the other: the litres too are added exactly.
        QTest::newRow("litres added exactly") << false << L(60, figures(0.1, 0, 0, 0, 0))
                                              << S{"6", "0.00", "0.00", "0.00", "0.00", "0.00"};
        // The amount is the stored amounts' exact sum rounded once, the
        // figure the print shows too.
        QTest::newRow("amounts added exactly, the tie to even")
            << false << L{figures(1, 0, 0, 0, 500), figures(1, 0, 0, 0, 290.125)}
            << S{"2", "790.12", "0.00", "0.00", "0.00", "0.00"};
    }
    void totals()
    {
        QFETCH(bool, sale);
        QFETCH(QList<RegisterLine>, lines);
        QFETCH(QStringList, shown);
        const registers::RegisterTotals t =
            registers::TotalsOf(lines, sale ? registers::SaleKind : registers::PurchaseKind);
        QCOMPARE(
            (QStringList{t.totalQty, t.subtotal, t.avgFat, t.totalFatKg, t.avgSnf, t.totalSnfKg}),
            shown);
    }

    // The plain list shows stored values; the detailed one rounds them half
    // to even, kilograms to three decimals. A Null shows as an empty cell.
    void lineTexts()
    {
        // The shift is an empty word, not Null, and both designs show E for it. The entry number
        // is a real Null and leaves its cell empty.
        addLine(desk.db(), {.id = 3,
                            .vchNo = QVariant(),
                            .shift = QStringLiteral(""),
                            .milkType = QStringLiteral("Mixed"),
                            .qty = 10.125,
                            .fatKg = 0.0625,
                            .amount = 405.005});
        // Line::fat is a double and cannot carry a Null, so the Null is written afterwards.
        // Without a WHERE this touches every row, here the one just stored.
        desk.db().execute(QStringLiteral("UPDATE Transaction1 SET FatPercentage = NULL"));
        // First and last day are the same, and the entry of that day is listed: both ends belong
        // to the period.
        const QList<RegisterLine> lines = registers::ReadRegister(
            desk.db(), {&registers::PurchaseKind, day(5), day(5), {}, {}, {}, {}});
        QCOMPARE(lines.size(), 1);
        QCOMPARE(registers::LineTexts(lines.first(), registers::Design::Plain),
                 QStringList({"3", "05-03-2025", "", "E", "Mixed", "12", "Ram Lal", "10.125", "",
                              "28", "8.5", "0.0625", "0.85", "40", "405.005"}));
        // Two more cells than in the plain list, for the FAT and SNF amounts, and FAT kg moves up
        // next to FAT. The ties all go down to an even digit: 10.125 to 10.12, 0.0625 to 0.062,
        // 405.005 to 405.00.
        QCOMPARE(
            registers::LineTexts(lines.first(), registers::Design::Detailed),
            QStringList({"3", "05-03-2025", "", "E", "Mixed", "12", "Ram Lal", "10.12", "", "0.062",
                         "28.00", "8.50", "0.850", "40.00", "300.00", "100.00", "405.00"}));
    }

    // The list fills on opening, on every keystroke in the code box and on
    // O.K.; the plain purchase register ticks new rows as "&All" stands, the
    // others list them unticked.
    void fillingAndTicks_data()
    {
        // The number picks the screen in open: even ones are purchase registers, odd ones sale
        // registers, and 2 and 3 are the detailed ones. Tests that store entries take their type
        // from which % 2, so that the entries match the screen.
        QTest::addColumn<int>("which");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("plain purchase") << 0 << true;
        QTest::newRow("plain sale") << 1 << false;
        QTest::newRow("detailed purchase") << 2 << false;
        QTest::newRow("detailed sale") << 3 << false;
    }
    void fillingAndTicks()
    {
        QFETCH(int, which);
        QFETCH(bool, ticked);
        const char *type = which % 2 ? "Milk Sale" : "Milk Purchase";
        addLine(desk.db(), {.id = 1, .type = type, .code = 1});
        addLine(desk.db(), {.id = 2, .type = type, .code = 12, .qty = 30, .fatKg = 1.8});
        addLine(desk.db(), {.id = 3, .type = type, .code = 21});
        open(which);
        QCOMPARE(listed(), QList<qint64>({1, 2, 3}));
        // 10 + 30 + 10 litres, and below 0.4 + 1.8 + 0.4 kg FAT: entry 2 sets its own figures, the
        // others keep the defaults.
        QCOMPARE(named<QLineEdit>("txtQty")->text(), QStringLiteral("50"));
        QCOMPARE(named<QLineEdit>("txtV2")->text(), QStringLiteral("2.60"));
        // The first keystroke already fills the list for code 1, matched whole, so 12 and 21 stay
        // out. The second makes it 12 and leaves entry 2 alone, and the totals follow the list.
        QTest::keyClick(named<QLineEdit>("txtSearch"), Qt::Key_1);
        QCOMPARE(listed(), QList<qint64>({1}));
        QTest::keyClick(named<QLineEdit>("txtSearch"), Qt::Key_2);
        QCOMPARE(listed(), QList<qint64>({2}));
        QCOMPARE(named<QLineEdit>("txtQty")->text(), QStringLiteral("30"));
        // Clearing the code box also fills the list without O.K.; otherwise the three rows
        // expected below would not be back.
        named<QLineEdit>("txtSearch")->clear();
        // The name box acts at the next fill only.
        QTest::keyClicks(named<QLineEdit>("txtSearch1"), QStringLiteral("x"));
        QCOMPARE(listed().size(), 3);
        named<QPushButton>("cmdOK")->click();
        QCOMPARE(listed(), QList<qint64>{});
        QCOMPARE(named<QLineEdit>("txtQty")->text(), QString());
        named<QLineEdit>("txtSearch1")->clear();
        named<QPushButton>("cmdOK")->click();

        // Setting the box ticks the rows already listed on all four screens. They part at the next
        // fill: O.K. lists the rows anew, and only the plain purchase register ticks them again.
        screen->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"))->setChecked(true);
        QCOMPARE(book.tickedIds(), QList<qint64>({1, 2, 3}));
        named<QPushButton>("cmdOK")->click();
        QCOMPARE(book.tickedIds(), ticked ? QList<qint64>({1, 2, 3}) : QList<qint64>{});
    }

    // Enter from the To date goes on to O.K. past the other filters.
    void periodReachesOk_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("plain purchase register") << 0;
        QTest::newRow("detailed sale register") << 3;
    }
    void periodReachesOk()
    {
        QFETCH(int, which);
        open(which);
        auto *to = named<QDateEdit>("dtpToDate");
        to->setFocus();
        QTest::keyClick(to, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), named<QPushButton>("cmdOK"));
    }

    void openingAnEntry_data()
    {
        QTest::addColumn<int>("which");
        // Key 0 means a double-click instead of a key. Return and the keypad's Enter are different
        // keys in Qt, and both have to open the entry.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("plain: Enter") << 0 << int(Qt::Key_Return) << true;
        QTest::newRow("plain: double-click") << 0 << 0 << true;
        QTest::newRow("plain: Space only ticks") << 0 << int(Qt::Key_Space) << false;
        QTest::newRow("detailed: Space only ticks") << 3 << int(Qt::Key_Space) << false;
        QTest::newRow("detailed: Enter") << 3 << int(Qt::Key_Enter) << true;
    }
    void openingAnEntry()
    {
        QFETCH(int, which);
        QFETCH(int, key);
        QFETCH(bool, opens);
        const char *type = which % 2 ? "Milk Sale" : "Milk Purchase";
        addLine(desk.db(), {.id = 4, .type = type});
        // Dated a day later, entry 9 stands in the second row, so acting on row 1 shows that the
        // current row counts and not simply the first.
        addLine(desk.db(), {.id = 9, .type = type, .date = day(6)});
        open(which);
        QTreeView *list = named<QTreeView>("LV1");
        // The detailed registers keep their id column out of sight.
        QCOMPARE(list->isColumnHidden(0), which >= 2);
        list->setFocus();
        // The ticks sit in column 0, which the detailed registers hide, so the cursor is put in
        // column 1.
        list->setCurrentIndex(list->model()->index(1, 1));
        if (key == 0) {
            const QRect rect = list->visualRect(list->model()->index(1, 3));
            // A real double-click begins with a plain click. Neither may tick the row: the check
            // below expects no ticked entry for key 0.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            QTest::keyClick(list, Qt::Key(key));
        }
        QCOMPARE(opened(), opens ? QList<qint64>{9} : QList<qint64>{});
        // Space ticks the row in hand, whichever cell the cursor is in.
        QCOMPARE(book.tickedIds(), key == Qt::Key_Space ? QList<qint64>{9} : QList<qint64>{});
    }

    // A ticked entry that a farmer bill holds stays, and the message says
    // so; only entries really deleted are counted and logged, and the list
    // is filled again.
    void bulkDeleteSkipsBilledEntries()
    {
        for (qint64 id = 1; id <= 3; ++id)
            addLine(desk.db(), {.id = id, .vchNo = id});
        // ON1 of the bill row holds the id of the milk entry, here 2, and that keeps entry 2 from
        // deletion. The bill's own id 50 and number 4 match none of the three entries.
        desk.db().execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, "
                                         "TransactionType, VchNo, ON1) VALUES (50, 'Bill', 4, 2)"));
        open(0);
        screen->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"))->setChecked(true);
        // Both boxes are prepared before the click, since the checks right after it need the
        // question answered and the result shown: first Yes to the question, then the closing
        // message.
        desk.desktop().answer(platform::MsgAnswer::Yes);
        desk.desktop().expectBox();
        named<QPushButton>("cmdBulkDelete")->click();
        QCOMPARE(desk.desktop().boxes().first().title, QStringLiteral("Confirm Bulk Delete"));
        QCOMPARE(desk.desktop().boxes().last().text,
                 QStringLiteral("2 Entries Deleted, 1 held by a bill"));
        QCOMPARE(listed(), QList<qint64>{2});
        // The Voucher row and its Transaction1 row have to go together; one left behind in either
        // table would show in these two counts.
        QCOMPARE(count("SELECT count(*) FROM Voucher"), 1);
        QCOMPARE(count("SELECT count(*) FROM Transaction1"), 1);
        QCOMPARE(count("SELECT count(*) FROM RawMaterial WHERE ProcessID IN (1, 3)"), 2);

        // A sale register deletes no purchase, whatever id it is handed.
        QCOMPARE(registers::DeleteEntries(desk.db(), registers::SaleKind, {2, 0, 77}).deleted,
                 qint64(0));
    }

    // The right goes by the signed-in user's position and the register's kind. The row stored here
    // denies deleting purchases, so the button goes from the purchase register and stays on the
    // sale register.
    void bulkDeleteNeedsTheKindsRight()
    {
        desk.db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Delete\") "
                                         "VALUES ('SUPER USER', 'Milk Purchase', 'N')"));
        open(0);
        QVERIFY(!named<QPushButton>("cmdBulkDelete")->isVisible());
        screen.reset();
        open(1);
        QVERIFY(named<QPushButton>("cmdBulkDelete")->isVisible());
    }

    // The sale register's Close first hides an open SMS panel.
    void saleCloseHidesTheSmsPanel()
    {
        open(1);
        auto *panel = screen->findChild<ui::BulkSmsPanel *>();
        QCOMPARE(panel->senderPause(), 3000);
        named<QPushButton>("cmdSMS")->click();
        QVERIFY(panel->isVisible());
        named<QPushButton>("cmdClose")->click();
        QVERIFY(!panel->isVisible());
        QVERIFY(screen->isVisible());
        // The screen can still be asked whether it is visible after this second Close, because
        // open turned off Qt's deletion on close.
        named<QPushButton>("cmdClose")->click();
        QVERIFY(!screen->isVisible());
    }

    // The ticked entries' farmers are texted: a plain text as one request
    // to their mobiles, a text with placeholders as one queued message per
    // entry, filled with that entry's values.
    void smsToTickedEntries()
    {
        testsupport::HttpTestServer server;
        QVERIFY(server.isListening());
        // The request is put together from this row: OM1, the mobiles, OM2 and then the
        // percent-encoded text, as the expected target below shows. OM1 leads to the test's own
        // server, where the request can be inspected.
        desk.session().execute(
            QStringLiteral("INSERT INTO VatJournal (Tax, OM1, OM2, OM3) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("SMS Setting"), server.urlText(QStringLiteral("/send?to=")),
             QStringLiteral("&msg="), QStringLiteral("&key=K")});
        QFile sender(data::BulkSmsSenderPath());
        QVERIFY(sender.open(QIODevice::WriteOnly));
        sender.close();
        sender.setPermissions(sender.permissions() | QFile::ExeOwner);
        registertest::addFarmer(desk.db(), 7, 12, QStringLiteral("Ram Lal"),
                                QStringLiteral("9000000007"));
        // This farmer has no mobile. The entry is ticked below, but must yield neither a number in
        // the request nor a queued message.
        registertest::addFarmer(desk.db(), 8, 13, QStringLiteral("Sita"));
        registertest::addFarmer(desk.db(), 9, 14, QStringLiteral("Kamla & Co"),
                                QStringLiteral("9000000009"));
        addLine(desk.db(), {.id = 1, .qty = 12.5});
        addLine(desk.db(), {.id = 2, .code = 13, .name = QStringLiteral("Sita"), .accountId = 8});
        addLine(desk.db(), {.id = 3,
                            .vchNo = 3,
                            .code = 14,
                            .name = QStringLiteral("Kamla & Co"),
                            .accountId = 9,
                            .qty = 4});
        // Entry 4 belongs to the first farmer again and stays unticked, so its 6 litres must turn
        // up in no message.
        addLine(desk.db(), {.id = 4, .vchNo = 4, .qty = 6});
        open(0);
        QAbstractItemModel *list = named<QTreeView>("LV1")->model();
        // The rows stand by entry number and then id, so rows 0, 1 and 2 are entries 1, 2 and 3.
        // The check state belongs to column 0.
        for (int row : {0, 1, 2})
            list->setData(list->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        named<QPushButton>("cmdSMS")->click();
        auto *text = named<QPlainTextEdit>("txtMessage");

        // A message some earlier screen queued stays queued.
        QVERIFY(dbModule::OpenSmsDb());
        dbModule::SmsDatabase().execute(
            QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES ('x', '9000000001', 'Old')"));
        server.setReply(QStringLiteral("/send"), {200, "Accepted"});
        text->setPlainText(QStringLiteral("Milk day"));
        named<QPushButton>("cmdSendSMS")->click();
        QCOMPARE(server.requests().size(), 1);
        QVERIFY2(server.requests().first().target.startsWith(
                     "/send?to=9000000007,9000000009&msg=Milk%20day"),
                 server.requests().first().target.constData());
        // One log row for the one request, without the gateway's address.
        const platform::RecordSet log =
            dbModule::SmsDatabase().query(QStringLiteral("SELECT m1, M3 FROM Printing1"));
        QCOMPARE(log.recordCount(), 1);
        QCOMPARE(log.at(0, u"m1").toString(), QString());
        QCOMPARE(log.at(0, u"M3").toString(), QStringLiteral("9000000007,9000000009"));

        // The filled text differs from entry to entry, so one shared request cannot carry it.
        // Entries 1 and 3 get a queued message each, and the request count stays at 1.
        text->setPlainText(QStringLiteral("{Farmer Name}: {Ltr.} L"));
        named<QPushButton>("cmdSendSMS")->click();
        const platform::RecordSet rs = dbModule::SmsDatabase().query(
            QStringLiteral("SELECT M3, M4 FROM Printing ORDER BY QueueID"));
        // The old row and two new ones, read by QueueID so that the old one comes first. The & in
        // the farmer's name is queued as it is, not percent-encoded.
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.at(0, u"M4").toString(), QStringLiteral("Old"));
        QCOMPARE(rs.at(1, u"M4").toString(), QStringLiteral("Ram Lal: 12.5 L"));
        QCOMPARE(rs.at(2, u"M3").toString(), QStringLiteral("9000000009"));
        QCOMPARE(rs.at(2, u"M4").toString(), QStringLiteral("Kamla & Co: 4 L"));
        QCOMPARE(server.requests().size(), 1);
    }

    // The list prints as shown through the built-in design of its kind,
    // headed by the period of the last fill.
    void printing_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("reportNo");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("golden");
        // Plain registers print through design 614 and detailed ones through 619; purchase and
        // sale differ in the title. An empty golden name skips the layout comparison, so pages are
        // compared for purchases only.
        QTest::newRow("plain purchase")
            << 0 << 614 << "Purchase Register From 01-03-2025 To 10-03-2025"
            << "614.txt";
        QTest::newRow("plain sale") << 1 << 614 << "Sale Register From 01-03-2025 To 10-03-2025"
                                    << "";
        QTest::newRow("detailed purchase")
            << 2 << 619 << "Milk Purchase Register From 01-03-2025 To 10-03-2025"
            << "619.txt";
        QTest::newRow("detailed sale")
            << 3 << 619 << "Milk Sale Register From 01-03-2025 To 10-03-2025"
            << "";
    }
    void printing()
    {
        QFETCH(int, which);
        QFETCH(int, reportNo);
        QFETCH(QString, title);
        QFETCH(QString, golden);
        const char *type = which % 2 ? "Milk Sale" : "Milk Purchase";
        addLine(desk.db(), {.id = 4, .type = type, .code = 12, .qty = 12.5, .amount = 500});
        // 7.25 litres at 3.75% make 0.271875 kg FAT. The two amounts add up to 790.125, a tie at
        // the second decimal, and the name brings Devanagari letters into the layout.
        addLine(desk.db(), {.id = 5,
                            .type = type,
                            .date = day(6),
                            .shift = QStringLiteral("Evening"),
                            .milkType = QStringLiteral("Cow"),
                            .code = 101,
                            .name = QStringLiteral("सुरेश कुमार"),
                            .qty = 7.25,
                            .fat = 3.75,
                            .fatKg = 0.271875,
                            .amount = 290.125});
        // The company row is replaced by a fixed one, so that nothing the desk stored about the
        // company can get into the golden text.
        desk.db().execute(QStringLiteral("DELETE FROM Company"));
        desk.db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, City) "
                                         "VALUES ('Shree Dairy Alpur', 'Main Road', 'Alpur')"));
        open(which);
        // Changed after the fill and without O.K.: the title must still end on 10-03-2025, the
        // period the listed rows belong to.
        screen->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(day(30));
        named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
        const data::ReportSnapshot report = printed().last();
        QCOMPARE(report.reportNo, reportNo);
        // Title and total litres are repeated in each of the two rows; the 19.75 below is 12.5 +
        // 7.25.
        QCOMPARE(column(report, "T16"), QStringList(2, title));
        QCOMPARE(column(report, "N1"), QStringList({"1", "2"}));
        QCOMPARE(column(report, "T5"), QStringList({"12", "101"}));
        QCOMPARE(column(report, "N2"), QStringList({"12.5", "7.25"}));
        QCOMPARE(column(report, "T21"), QStringList(2, QStringLiteral("19.75")));
        if (!golden.isEmpty()) {
            const platform::report::Document doc = platform::report::layout(
                platform::report::Design::builtIn(reportNo), {report.fields, report.rows});
            testsupport::compareWithGolden(QStringLiteral(REGISTERS_GOLDEN_DIR), golden,
                                           doc.dump());
        }

        // Nothing listed: nothing printed.
        named<QLineEdit>("txtSearch")->setText(QStringLiteral("77"));
        // The changed code box has already emptied the list, as no entry has code 77, so this
        // click adds no report to the one recorded.
        named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
    }

    // With the kind's design in the program folder (any letter case) the
    // rows go to the company list's Printing and the design shows them; the
    // company file's Printing keeps its rows. One design serves the plain
    // and the detailed register of a kind.
    void externalDesign_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("design");
        QTest::newRow("plain purchase") << 0 << "MilkPurchaseRegister.rpt";
        QTest::newRow("detailed purchase") << 2 << "MilkPurchaseRegister.rpt";
        QTest::newRow("plain sale") << 1 << "MilkSaleRegister.rpt";
    }
    void externalDesign()
    {
        QFETCH(int, which);
        QFETCH(QString, design);
        // The file is written under the lower-case name, while the report must carry the
        // mixed-case one: the lookup ignores case, and the request keeps the design's own
        // spelling.
        QFile file(dbModule::ProgramPath(design.toLower()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        addLine(desk.db(), {.id = 4, .type = which % 2 ? "Milk Sale" : "Milk Purchase"});
        desk.db().execute(QStringLiteral("INSERT INTO Printing (T16) VALUES ('kept')"));
        open(which);
        named<QPushButton>("cmdPrint")->click();
        QCOMPARE(printed().size(), 1);
        QCOMPARE(printed().last().reportNo, data::ExternalReportNo);
        QCOMPARE(printed().last().fileName, design);
        QCOMPARE(printed().last().rows.size(), 1);
        // The first count finds the row stored above still there, the second that no row has
        // joined it.
        QCOMPARE(count("SELECT count(*) FROM Printing WHERE T16 = 'kept'"), 1);
        QCOMPARE(count("SELECT count(*) FROM Printing"), 1);
    }

private:
    // Opens one of the four registers for 1 to 10 March and leaves it shown and active. Entries
    // must be stored before the call, because the list fills when the screen opens. Any number but
    // 0, 1 and 2 gives the detailed sale register.
    void open(int which)
    {
        data::Session &s = desk.session();
        switch (which) {
        case 0:
            screen = std::make_unique<frmMilkPurchaseRegister>(s);
            break;
        case 1:
            screen = std::make_unique<frmMilkSaleRegister>(s);
            break;
        case 2:
            screen = std::make_unique<frmMilkPurchaseRegisterDetailed>(s);
            break;
        default:
            screen = std::make_unique<frmMilkSaleRegisterDetailed>(s);
        }
        // The period has to be set before the screen is shown, since a changed date does not fill
        // the list by itself.
        screen->findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(day(1));
        screen->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(day(10));
        // The unique_ptr owns the screen; with deletion on close Qt would delete the widget as
        // well, and cleanup would then free it a second time.
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        book.drive(screen.get());
        QVERIFY(testsupport::showActive(screen.get()));
    }
    int count(const char *sql) const { return desk.db().scalar(QLatin1String(sql)).toInt(); }
    // Looks for a child by object name and class together and gives null if either differs. The
    // tests use the result directly, so a widget renamed in a screen has to be renamed in them
    // too.
    template <class W> W *named(const char *name) const
    {
        return screen->findChild<W *>(QLatin1String(name));
    }
    // The rows the list shows; the lines the screen keeps for its export
    // are the same.
    QList<qint64> listed() const
    {
        const QList<qint64> shown = book.listedIds();
        // No entry has the id -1, so a screen whose kept lines differ from its visible rows fails
        // the comparison that called this.
        return shown == ids(screen->lines()) ? shown : QList<qint64>{-1};
    }
    QList<qint64> opened() const { return testsupport::OpenedEntries(requests); }
    QList<data::ReportSnapshot> printed() const { return testsupport::PrintedReports(requests); }
    static QStringList column(const data::ReportSnapshot &report, const char *name)
    {
        return testsupport::ReportColumn(report, name);
    }

    // Members are destroyed in reverse order, so a screen still open goes before the desk it was
    // built on.
    testsupport::CompanyDesk desk;
    std::unique_ptr<frmMilkRegister> screen;
    testsupport::BookDriver book;
    QList<screens::Request> requests;
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc code has to be included here,
// after the definition.
ORVANTA_TEST(TestMilkRegister)
#include "tst_milkregister.moc"
