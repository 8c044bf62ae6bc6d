/*
 * Drives the address book screen through its widgets and compares what it lists, deletes, prints,
 * sends and imports. init() signs in a super user, empties Account and replaces the openers of the
 * account and report screens with recorders, so a request ends up in opened or printed instead of
 * showing a window. A test then adds its farmers, calls open(), works the boxes and buttons
 * through book, and reads the outcome from the list, the tables or the message boxes the desktop
 * recorded. Replies to message boxes have to be queued before the click that raises them.
 */
#include "data/dbmodule.h"
#include "data/reports.h"
#include "data/screennames.h"
#include "data/sms.h"
#include "masters/frmaddressbook.h"
#include "support/bookdriver.h"
#include "support/companydesk.h"
#include "support/httptestserver.h"
#include "support/screenrequests.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using platform::MsgAnswer;
using platform::MsgIcon;

// One object runs all the test slots, so its members carry over from one to the next. init() and
// cleanup() run around each data row as well, not just around each slot.
class TestAddressBook : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(desk.start());
        desk.session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        // The tests compare whole ID lists, so Account must hold just the rows a test adds itself.
        db().execute(QStringLiteral("DELETE FROM Account"));
        opened.clear();
        printed.clear();
        screens::registerOpener(QLatin1String(screens::frmAccounts),
                                [this](const screens::Request &r) {
                                    opened << r;
                                    return static_cast<QWidget *>(nullptr);
                                });
        // A viewer request carries the finished report as its subject. std::get throws when the
        // subject holds another type, so a wrong request cannot pass as a printed report.
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &request) {
                                    printed << std::get<data::ReportSnapshot>(request.subject);
                                    return static_cast<QWidget *>(nullptr);
                                });
    }
    void cleanup()
    {
        // The QPointer is null here when the test has already closed the window, and deleting null
        // does nothing. The screen goes before finish() because it was built on the desk's
        // session.
        delete screen;
        screens::clearForTests();
        desk.finish();
    }

    // The expected IDs stand in list order, which sorts codes as numbers: farmer 2 with code 10
    // comes after farmer 8 with code 5, where a text sort would put it before code 2. A farmer
    // without a code comes first.
    void filters_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QList<qint64>>("listed");
        using L = QList<qint64>;
        // Farmer 5 has a Null code, 6 a Null name and 4 a Null mobile. An empty box must add no
        // condition, because in SQL a Null fails even a pattern that matches any text.
        QTest::newRow("empty boxes list every farmer, Nulls too")
            << ""
            << ""
            << "" << L{5, 1, 4, 6, 7, 8, 2, 3};
        // The code is matched as text, not as a number: 10 and 12.5 are listed with 1 because they
        // begin with the same digit.
        QTest::newRow("code 1 lists 1, 10 and 12.5") << "1"
                                                     << ""
                                                     << "" << L{1, 2, 3};
        QTest::newRow("a code's fraction") << "12."
                                           << ""
                                           << "" << L{3};
        QTest::newRow("name in any case") << ""
                                          << "RA"
                                          << "" << L{1, 2};
        // By default SQLite folds the case of ASCII letters only, so finding ΑΛΕΞΗΣ by small Greek
        // letters needs a comparison that folds Unicode.
        QTest::newRow("regional script in any case") << ""
                                                     << "αλε"
                                                     << "" << L{4};
        // Read as a wildcard, the percent would also let in farmer 8, whose name begins with 50
        // too.
        QTest::newRow("percent is a plain character") << ""
                                                      << "50%"
                                                      << "" << L{7};
        QTest::newRow("underscore is a plain character") << ""
                                                         << "a_"
                                                         << "" << L{};
        // The # stands for one digit, so #0 finds "50% milk" and "500 cows".
        QTest::newRow("pattern characters keep their meaning") << ""
                                                               << "#0"
                                                               << "" << L{7, 8};
        QTest::newRow("mobile prefix") << ""
                                       << ""
                                       << "98765" << L{1, 6, 2};
        // Farmer 4 has a Null mobile and farmer 3 an empty one, and neither matches 9. The mobiles
        // of 7 and 8 begin with 8, which leaves four rows.
        QTest::newRow("no mobile is not an empty one") << ""
                                                       << ""
                                                       << "9" << L{5, 1, 6, 2};
        // The code alone gives farmers 1, 2 and 3; the name then removes Sita, so a row has to
        // satisfy both boxes.
        QTest::newRow("boxes combine") << "1"
                                       << "r"
                                       << "" << L{1, 2};
    }
    void filters()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, mobile);
        QFETCH(QList<qint64>, listed);
        addSampleFarmers();
        open();
        // No search button is pressed: the list has to follow the boxes by itself, and the check
        // sees its state after the third one is filled.
        book.named<QLineEdit>("txtSearch")->setText(code);
        book.named<QLineEdit>("txtSearch1")->setText(name);
        book.named<QLineEdit>("txtSearch2")->setText(mobile);
        QCOMPARE(book.listedIds(), listed);
        QCOMPARE(book.shown("T_Results"), QString::number(listed.size()));
    }

    // The row texts are ID, code, name, balance and mobile. Farmer 5 has two Nulls: the missing
    // code shows as an empty text, the missing balance as 0.
    void listShowsNullsAsEmptyAndBalancesPlain()
    {
        addSampleFarmers();
        open();
        book.named<QLineEdit>("txtSearch1")->setText(QStringLiteral("rakesh"));
        QCOMPARE(book.rowTexts(0), QStringList({"2", "10", "rakesh", "-250.5", "9876500002"}));
        book.named<QLineEdit>("txtSearch1")->clear();
        QCOMPARE(book.rowTexts(0), QStringList({"5", "", "Mohan", "0", "9123400005"}));
    }

    // Sixty farmers at 26 a page give rows 1 to 26, 27 to 52 and 53 to 60, so page 3 holds 8. IDs
    // equal codes here, which makes the first ID on that page 53 as well.
    void pagesAndSelectAll()
    {
        for (int code = 1; code <= 60; ++code)
            addFarmer(code, code, QStringLiteral("F%1").arg(code), QStringLiteral("9%1").arg(code));
        open();
        QCOMPARE(book.shown("T_Results"), QStringLiteral("60"));
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("1 - 26"));
        QCOMPARE(book.pageCaptions(), QStringLiteral("1 2 3"));

        QVERIFY(book.clickPage(QStringLiteral("3")));
        QCOMPARE(book.listedIds().size(), 8);
        QCOMPARE(book.listedIds().first(), 53);
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("53 - 60"));

        screen->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"))->click();
        QCOMPARE(book.tickedIds().size(), 8);
        // The box stays checked across the page change and the new rows arrive ticked: 26 on page
        // 1, not just the 8 ticked before.
        QVERIFY(book.clickPage(QStringLiteral("1")));
        QCOMPARE(book.tickedIds().size(), 26);

        // All rows at once: the count, range and bar stay as the page left them.
        screen->findChild<QCheckBox *>(QStringLiteral("chkEnableFastSearch"))->click();
        QCOMPARE(book.listedIds().size(), 60);
        QCOMPARE(book.tickedIds().size(), 60);
        QCOMPARE(book.shown("T_Showing_Records"), QStringLiteral("1 - 26"));

        screen->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"))->click();
        QVERIFY(book.tickedIds().isEmpty());
    }

    void openingFarmers()
    {
        addSampleFarmers();
        open();
        book.list()->setFocus();
        // Item 1 is farmer 1, since farmer 5 without a code takes item 0.
        book.list()->setCurrentItem(book.list()->topLevelItem(1));
        QTest::keyClick(book.list(), Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(std::get<screens::AccountRequest>(opened.first().subject).accountId, 1);
        QCOMPARE(opened.first().window, screens::Window::New);

        // A farmer deleted since the search opens nothing.
        db().execute(QStringLiteral("DELETE FROM Account WHERE AccountID = 1"));
        // Emitting the signal stands in for a mouse double-click. The list still shows the deleted
        // row, so the screen has to look the farmer up again before it requests the account
        // window.
        emit book.list()->itemDoubleClicked(book.list()->topLevelItem(1), 0);
        QCOMPARE(opened.size(), 1);

        book.named<QPushButton>("cmdNew")->click();
        QCOMPARE(opened.size(), 2);
        // A request for a new farmer carries no AccountRequest, which tells it apart from opening
        // a stored one.
        QVERIFY(!opened.last().as<screens::AccountRequest>());
        QCOMPARE(opened.last().window, screens::Window::New);
    }

    // A farmer named by any entry is kept; only rows really deleted are
    // counted and logged, also when the same ticked rows are deleted again.
    void bulkDelete_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("ledger posting") << "Tran";
        QTest::newRow("entry header") << "Voucher";
        // The name is pasted into the INSERT as it stands, and TRANSACTION is an SQL keyword, so
        // it brings its own quotes.
        QTest::newRow("item line") << "\"Transaction\"";
        QTest::newRow("milk waiting for its bill") << "Transaction1";
        QTest::newRow("commission line") << "Transaction2";
    }
    void bulkDelete()
    {
        QFETCH(QString, table);
        addSampleFarmers();
        // The entry names farmer 2 alone: of the two ticked rows, farmer 1 can go and farmer 2
        // must stay.
        db().execute(QStringLiteral("INSERT INTO %1 (AccountID) VALUES (2)").arg(table));
        open();
        book.named<QLineEdit>("txtSearch1")->setText(QStringLiteral("r"));
        screen->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"))->click();
        QCOMPARE(book.tickedIds(), (QList<qint64>{1, 2}));

        // The first box asks for confirmation and takes the Yes; the second only reports, so it is
        // announced without an answer.
        desk.desktop().answer(MsgAnswer::Yes);
        desk.desktop().expectBox();
        book.named<QPushButton>("cmdBulkDelete")->click();
        QCOMPARE(desk.desktop().boxes().size(), 2);
        QCOMPARE(desk.desktop().boxes().at(0).title, QStringLiteral("Confirm Bulk Delete"));
        const auto summary = desk.desktop().boxes().at(1);
        QCOMPARE(summary.title, QStringLiteral("Can Not Delete"));
        QCOMPARE(summary.icon, MsgIcon::Critical);
        QCOMPARE(summary.text,
                 QStringLiteral("1 Farmers Deleted \n"
                                "Code = 1 |    Name = Ram Singh |   Mobile = 9876500001\n"
                                "\n\nFollowing 1 farmers have been used in transaction and can "
                                "not be deleted\n"
                                "Code = 10 |    Name = rakesh |   Mobile = 9876500002\n"));
        QCOMPARE(accountIds(), (QList<qint64>{2, 3, 4, 5, 6, 7, 8}));
        // A log line is the farmer's ID followed by the kind of record, so "1 Account" names
        // farmer 1 and is not a count.
        QCOMPARE(log(), QStringList{QStringLiteral("1 Account")});

        // The list is not refilled: the same rows, ticked, once more.
        QCOMPARE(book.tickedIds(), (QList<qint64>{1, 2}));
        // Drops the boxes of the first run, so that index 1 below is the new summary and not the
        // old one.
        desk.desktop().clear();
        desk.desktop().answer(MsgAnswer::Yes);
        desk.desktop().expectBox();
        book.named<QPushButton>("cmdBulkDelete")->click();
        // Farmer 1 is already gone and farmer 2 still has its entry, so nothing is deleted and the
        // log keeps its single line.
        QVERIFY(desk.desktop().boxes().at(1).text.startsWith(QStringLiteral("0 Farmers Deleted")));
        QCOMPARE(log(), QStringList{QStringLiteral("1 Account")});
    }

    void bulkDeleteAnsweredNoOrRefusedByRights()
    {
        addSampleFarmers();
        open();
        screen->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"))->click();
        desk.desktop().answer(MsgAnswer::No);
        book.named<QPushButton>("cmdBulkDelete")->click();
        QCOMPARE(accountIds().size(), 8);

        // Delete is quoted because it is an SQL keyword. The row is tied to the position CLERK, so
        // it restricts the user signed in next and not the super user from init().
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Delete\") "
                                    "VALUES ('CLERK', 'Farmer Masters', 'N')"));
        desk.session().signIn({2, QStringLiteral("clerk"), QStringLiteral("CLERK")}, 2);
        // The first screen was opened with the super user's rights, so a new one is needed. It is
        // deleted here because open() overwrites the pointer.
        delete screen;
        open();
        // isHidden() is true only if the button itself was hidden, whatever the state of its
        // parents.
        QVERIFY(book.named<QPushButton>("cmdBulkDelete")->isHidden());
    }

    void print_data()
    {
        QTest::addColumn<QString>("designFile");
        QTest::newRow("built-in design") << QString();
        QTest::newRow("design in the program folder") << "addressbook.RPT";
    }
    // Without a design file, report 612 is used and its rows go to the company's Printing. With
    // one, it is report 1001 and the Printing of the company list database.
    void print()
    {
        QFETCH(QString, designFile);
        addSampleFarmers();
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, City, CSTNo) "
                                    "VALUES ('Dairy One', 'Anand', 'CST9')"));
        if (!designFile.isEmpty()) {
            // An empty file is enough to switch the route. Its name differs in case from the
            // AddressBook.rpt expected below, so the lookup has to ignore case.
            QFile design(desk.folder().filePath(designFile));
            QVERIFY(design.open(QIODevice::WriteOnly));
        }
        open();
        book.named<QLineEdit>("txtSearch")->setText(QStringLiteral("1"));
        book.named<QPushButton>("cmdPrint")->click();

        QCOMPARE(printed.size(), 1);
        const data::ReportSnapshot &report = printed.first();
        QCOMPARE(report.reportNo, designFile.isEmpty() ? 612 : 1001);
        if (!designFile.isEmpty())
            QCOMPARE(report.fileName, QStringLiteral("AddressBook.rpt"));
        // Three farmers have a code starting with 1. Sita's Null balance is printed as 0 and her
        // empty mobile stays empty.
        QCOMPARE(testsupport::ReportColumn(report, "t1"), QStringList({"1", "10", "12.5"}));
        QCOMPARE(testsupport::ReportColumn(report, "T2"),
                 QStringList({"Ram Singh", "rakesh", "Sita"}));
        QCOMPARE(testsupport::ReportColumn(report, "N2"), QStringList({"100", "-250.5", "0"}));
        QCOMPARE(testsupport::ReportColumn(report, "T3"),
                 QStringList({"9876500001", "9876500002", ""}));
        // The heading and the company's values are repeated on each of the three rows.
        QCOMPARE(testsupport::ReportColumn(report, "T16"),
                 QStringList(3, QStringLiteral("ADDRESS BOOK")));
        QCOMPARE(testsupport::ReportColumn(report, "C1"),
                 QStringList(3, QStringLiteral("Dairy One")));
        QCOMPARE(testsupport::ReportColumn(report, "c4"), QStringList(3, QStringLiteral("Anand")));
        QCOMPARE(testsupport::ReportColumn(report, "C9"), QStringList(3, QStringLiteral("CST9")));

        // The rows went to the Printing the design reads, and only there.
        QVERIFY(dbModule::OpenCompanyListDb());
        const qint64 inList = dbModule::CompanyListDatabase()
                                  .scalar(QStringLiteral("SELECT count(*) FROM Printing"))
                                  .toLongLong();
        const qint64 inCompany =
            db().scalar(QStringLiteral("SELECT count(*) FROM Printing")).toLongLong();
        QCOMPARE(inList, designFile.isEmpty() ? 0 : 3);
        QCOMPARE(inCompany, designFile.isEmpty() ? 3 : 0);
    }

    void printingAnEmptyListDoesNothing()
    {
        open();
        book.named<QPushButton>("cmdPrint")->click();
        QVERIFY(printed.isEmpty());
    }

    // The text decides the route. The same text for all goes out as one web request with the
    // numbers joined by commas; a text with {Farmer Name} differs per farmer, so it is queued as
    // one row per farmer for the sender program.
    void smsToTickedFarmers()
    {
        addSampleFarmers();
        testsupport::HttpTestServer server;
        // The request is put together as OM1, the numbers, OM2 and the encoded message, with OM1
        // pointing at the test server.
        db().execute(QStringLiteral("INSERT INTO VatJournal (Tax, OM1, OM2, OM3) VALUES "
                                    "('SMS Setting', ?, '&msg=', '')"),
                     {server.urlText(QStringLiteral("/send?to="))});
        QFile sender(data::BulkSmsSenderPath());
        QVERIFY(sender.open(QIODevice::WriteOnly));
        sender.close();
        sender.setPermissions(sender.permissions() | QFile::ExeOwner);
        open();
        // The filter leaves farmers 1, 6 and 2 in that order, so ticking items 0 and 2 skips
        // farmer 6 between them.
        book.named<QLineEdit>("txtSearch2")->setText(QStringLiteral("98765"));
        book.list()->topLevelItem(0)->setCheckState(0, Qt::Checked); // 1
        book.list()->topLevelItem(2)->setCheckState(0, Qt::Checked); // 2
        book.named<QPushButton>("cmdSMS")->click();
        auto *text = screen->findChild<QPlainTextEdit *>(QStringLiteral("txtMessage"));
        QVERIFY(text->isVisible());

        text->setPlainText(QStringLiteral("Milk money ready"));
        book.named<QPushButton>("cmdSendSMS")->click();
        QCOMPARE(server.requests().size(), 1);
        QVERIFY(server.requests().first().target.startsWith(
            "/send?to=9876500001,9876500002&msg=Milk%20money"));

        text->setPlainText(QStringLiteral("Dear {Farmer Name}"));
        book.named<QPushButton>("cmdSendSMS")->click();
        QVERIFY(dbModule::OpenSmsDb());
        QCOMPARE(
            dbModule::SmsDatabase()
                .query(QStringLiteral("SELECT M3 FROM Printing ORDER BY QueueID"))
                .rows(),
            (QList<QVariantList>{{QStringLiteral("9876500001")}, {QStringLiteral("9876500002")}}));
        auto *timer = screen->findChild<QTimer *>(QStringLiteral("tmrSender"));
        // QTimer's timeout is a private signal, so it is invoked by name. This runs the sender
        // step at once, without waiting for the interval.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QCOMPARE(desk.desktop().startedPrograms().size(), 1);
        // Still the single request of the first message: the personal texts did not take the web
        // route.
        QCOMPARE(server.requests().size(), 1);
    }

    void closeHidesTheSmsPanelFirst()
    {
        open();
        book.named<QPushButton>("cmdSMS")->click();
        auto *panel = screen->findChild<QWidget *>(QStringLiteral("fraSMS"));
        QVERIFY(panel->isVisible());
        book.named<QPushButton>("cmdClose")->click();
        QVERIFY(!panel->isVisible());
        QVERIFY(screen && screen->isVisible());
        book.named<QPushButton>("cmdClose")->click();
        // The pointer turns null once the window is destroyed, which may happen only after control
        // returns to the event loop, so the check is repeated for a while.
        QTRY_VERIFY(!screen);
    }

    // The workbook written by Export is read back through the import panel;
    // the list shows the farmers as the workbook has them.
    void exportAndImportThroughTheScreen()
    {
        addFarmer(1, 1, QStringLiteral("Ram Singh"), QStringLiteral("9876500001"), 100);
        addFarmer(2, 10, QStringLiteral("Rakesh"), QStringLiteral("9876500002"), -250.5);
        open();
        const QString file = desk.folder().filePath(QStringLiteral("farmers.xlsx"));
        desk.desktop().answer(MsgAnswer::Yes);
        desk.desktop().answerFile(file);
        book.named<QPushButton>("cmdExport")->click();
        QVERIFY(QFile::exists(file));

        // Spoils both names, so the right ones can come back only from the workbook.
        db().execute(QStringLiteral("UPDATE Account SET AccountName = 'changed'"));
        book.named<QPushButton>("cmdImport")->click();
        auto *panel = screen->findChild<QWidget *>(QStringLiteral("fraImport"));
        QVERIFY(panel->isVisible());
        book.named<QLineEdit>("txtChallanDBPath")->setText(file);
        book.named<QLineEdit>("txtTotalRecords")->setText(QStringLiteral("2"));
        desk.desktop().answer(MsgAnswer::Yes); // the estimate
        desk.desktop().expectBox();            // the result
        book.named<QPushButton>("cmdImportData")->click();
        // Checked before the list, so that an unplanned message box fails the test with its own
        // text.
        QVERIFY2(desk.desktop().unexpected().isEmpty(),
                 qPrintable(desk.desktop().unexpected().join(u'\n')));
        QVERIFY(!panel->isVisible());
        QStringList names;
        // Column 2 holds the name, and codes 1 and 10 put Ram Singh first.
        for (int i = 0; i < book.list()->topLevelItemCount(); ++i)
            names << book.list()->topLevelItem(i)->text(2);
        QCOMPARE(names, (QStringList{QStringLiteral("Ram Singh"), QStringLiteral("Rakesh")}));

        // Close hides the panel first, then closes the screen.
        book.named<QPushButton>("cmdImport")->click();
        book.named<QPushButton>("cmdClose")->click();
        QVERIFY(!panel->isVisible());
        QVERIFY(screen->isVisible());
    }

private:
    const platform::Database &db() const { return desk.session().company(); }

    // The values are QVariants so that a test can store a Null by passing an invalid one. A
    // balance left out is Null, not 0.
    void addFarmer(qint64 id, const QVariant &code, const QVariant &name, const QVariant &mobile,
                   const QVariant &opBal = QVariant())
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, "
                                    "Mobile, OPBal) VALUES (?, ?, ?, ?, ?)"),
                     {id, code, name, mobile, opBal});
    }
    // Ordered by code: 5 (no code), 1, 4, 6, 7, 8, 2, 3.
    void addSampleFarmers()
    {
        const QVariant none;
        addFarmer(1, 1, QStringLiteral("Ram Singh"), QStringLiteral("9876500001"), 100);
        addFarmer(2, 10, QStringLiteral("rakesh"), QStringLiteral("9876500002"), -250.5);
        addFarmer(3, 12.5, QStringLiteral("Sita"), QStringLiteral(""), none);
        addFarmer(4, 2, QStringLiteral("ΑΛΕΞΗΣ"), none, 0);
        addFarmer(5, none, QStringLiteral("Mohan"), QStringLiteral("9123400005"), none);
        addFarmer(6, 3, none, QStringLiteral("9876500006"), 0);
        addFarmer(7, 4, QStringLiteral("50% milk"), QStringLiteral("8000000007"), 0);
        addFarmer(8, 5, QStringLiteral("500 cows"), QStringLiteral("8000000008"), 0);
    }
    // The tests read the list right after this call, so their farmers have to be stored first.
    // book is bound again here because a test may open a second screen.
    void open()
    {
        screen = new frmAddressBook(desk.session());
        book.drive(screen);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
    }

    // Reads the table itself, because the list goes on showing deleted rows after a bulk delete.
    QList<qint64> accountIds() const
    {
        QList<qint64> result;
        const platform::RecordSet rs =
            db().query(QStringLiteral("SELECT AccountID FROM Account ORDER BY AccountID"));
        for (const QVariantList &row : rs.rows())
            result << row.first().toLongLong();
        return result;
    }
    QStringList log() const
    {
        QStringList result;
        const platform::RecordSet rs =
            db().query(QStringLiteral("SELECT ProcessID, ProcessName FROM RawMaterial"));
        for (const QVariantList &row : rs.rows())
            result << row.at(0).toString() + QLatin1Char(' ') + row.at(1).toString();
        return result;
    }

    testsupport::CompanyDesk desk;
    // A QPointer, because the screen can be destroyed by its own Close button while the test still
    // holds it.
    QPointer<frmAddressBook> screen;
    testsupport::BookDriver book;
    QList<screens::Request> opened;
    QList<data::ReportSnapshot> printed;
};

ORVANTA_TEST(TestAddressBook)
#include "tst_addressbook.moc"
