/*
 * Exercises the upgrade steps that bring an older settings file or company file to the current
 * schema, and the reopening of a company around them. A test stages a ProgramFolder, ages or
 * damages a database file in it with plain SQL, calls an entry point of modDatabaseUpdate and
 * reads the result back. Expected layouts come from the schema definitions, so they follow a
 * change made there. A test that wants a message box announces it to ScriptedDesktop before the
 * call. The settings tests look through the dbModule connection, the company tests through their
 * own Database or the folder's session.
 */
#include "data/dbmodule.h"
#include "data/errorreport.h"
#include "data/schema.h"
#include "platform/db/database.h"
#include "startup/moddatabaseupdate.h"
#include "support/catalogue.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QFile>
#include <QTest>

using platform::Database;
using schema::DataFile;
using testsupport::catalogue;
using testsupport::columnLayout;

namespace {

// Gives the schema's columns as "name TYPE" strings, to be compared with columnLayout of a real
// file. The table must be one the schema defines, as the look-up result is used without a check.
QStringList definedLayout(DataFile file, const char *table)
{
    QStringList columns;
    // Only the first word of the type is kept, so a type text like TEXT COLLATE NOCASE would count
    // as TEXT.
    for (const schema::Column &c : schema::table(file, QString::fromLatin1(table))->columns)
        columns << c.name + QLatin1Char(' ') +
                       schema::sqliteType(c.kind).section(QLatin1Char(' '), 0, 0);
    return columns;
}

// ALTER TABLE ADD COLUMN puts a column at the end, so an upgraded table can hold the right columns
// in another order than the schema. Sorting both sides leaves that order out of the comparison.
QStringList sorted(QStringList list)
{
    list.sort(Qt::CaseInsensitive);
    return list;
}

// Statements run one by one in list order, and later ones may depend on earlier ones, as a view
// does on its table.
void run(const Database &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        db.execute(sql);
}

} // namespace

// The settings file at start.
class TestPathUpgrade : public QObject
{
    Q_OBJECT

private:
    // Replaces the program folder's Companies12.mdb with one whose Path
    // table has only DefaultPath (and the given added columns) and one row.
    static void writeOldSettingsFile(const testsupport::ProgramFolder &folder,
                                     const QStringList &alreadyThere)
    {
        const QString path = folder.filePath(QLatin1String(dbModule::CompanyListFileName));
        // The staged folder already holds a settings file, and the CREATE TABLE below needs a file
        // without a Path table.
        QFile::remove(path);
        Database db = Database::open(path, Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE Path (DefaultPath TEXT)"));
        for (const QString &column : alreadyThere)
            db.execute(QStringLiteral("ALTER TABLE Path ADD COLUMN ") + column);
        // The one row lets the test see that the upgrade keeps existing values and leaves Null in
        // the columns it adds.
        db.execute(QStringLiteral("INSERT INTO Path (DefaultPath) VALUES ('D:\\Dairy')"));
    }

private slots:
    // The two partial rows mirror each other: in one BackupPath is missing while others exist, in
    // the other it is the only one there. An upgrade that judged the whole set by a single column
    // would fail one of them.
    void olderFileGetsTheMissingColumns_data()
    {
        QTest::addColumn<QStringList>("alreadyThere");
        QTest::newRow("none of the added columns") << QStringList();
        QTest::newRow("some, BackupPath missing")
            << QStringList({"OT5 TEXT", "OM1 TEXT", "ON20 REAL"});
        QTest::newRow("BackupPath there, others missing") << QStringList({"BackupPath TEXT"});
    }
    void olderFileGetsTheMissingColumns()
    {
        QFETCH(QStringList, alreadyThere);
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        writeOldSettingsFile(folder, alreadyThere);

        const auto error = modDatabaseUpdate::UpgradeCompanyList();
        // The message argument may be evaluated even when the check holds, so error is only
        // dereferenced when it is set.
        QVERIFY2(!error, error ? qPrintable(error->description()) : "");
        const Database &db = dbModule::CompanyListDatabase();
        // With OT5, OM1 and ON20 there from the start, these three stand ahead of the columns
        // added later, hence the sorted comparison.
        QCOMPARE(sorted(columnLayout(db, QStringLiteral("Path"))),
                 sorted(definedLayout(DataFile::CompanyList, "Path")));
        const auto rows = db.query(QStringLiteral("SELECT DefaultPath, BackupPath FROM Path"));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.value(u"DefaultPath").toString(), QStringLiteral("D:\\Dairy"));
        QVERIFY(rows.value(u"BackupPath").isNull());
        // The old file held Path alone, so the upgrade has to create the other three tables as
        // well.
        QCOMPARE(sorted(db.tables()), QStringList({"Company", "Path", "Printing", "Printing2"}));
    }

    void currentFileIsNotChanged()
    {
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        // The file is opened before the first catalogue is taken, so the comparison covers the
        // upgrade and not the opening.
        QVERIFY(dbModule::OpenCompanyListDb());
        const QStringList before = catalogue(dbModule::CompanyListDatabase());

        QVERIFY(!modDatabaseUpdate::UpgradeCompanyList());
        QCOMPARE(catalogue(dbModule::CompanyListDatabase()), before);
        // The catalogue is compared for the schema; this checks that the stored row kept its value
        // too.
        QCOMPARE(dbModule::CompanyListDatabase()
                     .scalar(QStringLiteral("SELECT DefaultPath FROM Path"))
                     .toString(),
                 QStringLiteral("Data"));
    }

    // An error in the settings upgrade travels back as the return value and raises no box, unlike
    // the company upgrade, which shows its own errors.
    void failedAdditionIsReturnedToTheStart()
    {
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        {
            // A view stands where the table belongs, so no column can be added.
            const QString path = folder.filePath(QLatin1String(dbModule::CompanyListFileName));
            QFile::remove(path);
            // This connection lives only in the inner block, so it has ended before the upgrade
            // opens the same path.
            Database db = Database::open(path, Database::Mode::Create);
            run(db, {"CREATE TABLE Settings (DefaultPath TEXT)",
                     "CREATE VIEW Path AS SELECT DefaultPath FROM Settings"});
        }
        const auto error = modDatabaseUpdate::UpgradeCompanyList();
        QVERIFY(error);
        QVERIFY(!error->description().isEmpty());
        QVERIFY(desktop.boxes().isEmpty()); // the start routine shows it
    }

    // The opener shows the box itself, so the upgrade returns no error here. Returning one as well
    // would have the start routine report the same failure twice.
    void missingFileIsReportedOnceByTheOpener()
    {
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        QVERIFY(QFile::remove(folder.filePath(QLatin1String(dbModule::CompanyListFileName))));
        desktop.expectBox();

        QVERIFY(!modDatabaseUpdate::UpgradeCompanyList());
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(desktop.boxes().first().text.startsWith(
            QStringLiteral("Information Message No. : 3024\n")));
    }
};

// The company data file when a company is opened.
class TestCompanyUpgrade : public QObject
{
    Q_OBJECT

private:
    // What turns the fixture's company file into one of an earlier release:
    // no rights tables, no sync flags, no contact or number block.
    static QStringList earlierRelease()
    {
        // The company row goes in first, so the columns below are dropped from a table with data,
        // and openingACompanyReopensAndUpgrades can check that the name survives.
        QStringList sql = {"INSERT INTO Company (CompanyName) VALUES ('Shiv Dairy')",
                           "DROP TABLE Position",
                           "DROP TABLE UserProfile",
                           "ALTER TABLE Transaction1 DROP COLUMN Batti",
                           "ALTER TABLE Tran DROP COLUMN Batti",
                           "ALTER TABLE Account DROP COLUMN Batti"};
        QStringList blocks = {"ContactPerson",     "State",   "StateCode", "GSTNo",
                              "Pincode",           "Distt",   "Area",      "InstalledBy",
                              "InstalledByMobile", "ISDCode", "Country",   "CountryIndex"};
        // OM1 to OM30 go completely, but of the ON columns only 6 to 20, so ON1 to ON5 stay in the
        // aged file. With the 12 named columns that makes 12 + 30 + 15 = 57 dropped columns.
        for (int n = 1; n <= 30; ++n)
            blocks << QStringLiteral("OM%1").arg(n);
        for (int n = 6; n <= 20; ++n)
            blocks << QStringLiteral("ON%1").arg(n);
        // SQLite drops one column per ALTER TABLE, so each column needs its own statement.
        for (const QString &column : blocks)
            sql << QStringLiteral("ALTER TABLE Company DROP COLUMN ") + column;
        return sql;
    }

    // Compares a company file with the current schema. A failed QCOMPARE or QVERIFY in here
    // returns from this helper only: the test is marked as failed, but the caller carries on with
    // its next line.
    static void checkCurrent(const Database &db)
    {
        // Position and UserProfile are compared in exact column order because the upgrade creates
        // them whole. Company may get its columns one at a time, so it is compared sorted further
        // down.
        QCOMPARE(columnLayout(db, QStringLiteral("Position")),
                 definedLayout(DataFile::Company, "Position"));
        QCOMPARE(columnLayout(db, QStringLiteral("UserProfile")),
                 definedLayout(DataFile::Company, "UserProfile"));
        for (const char *table : {"Transaction1", "Tran", "Account"})
            QVERIFY(
                columnLayout(db, QLatin1String(table)).contains(QStringLiteral("Batti INTEGER")));
        QCOMPARE(sorted(columnLayout(db, QStringLiteral("Company"))),
                 sorted(definedLayout(DataFile::Company, "Company")));
        // The staged company file has three accounts, and an upgrade must neither lose nor add
        // one. A test that inserts accounts of its own can't use this helper.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 3);
    }

private slots:
    // No box in any of these (ScriptedDesktop fails the test on one).
    void fileIsBroughtUpToDate_data()
    {
        QTest::addColumn<QStringList>("aging");
        QTest::newRow("current file: no change") << QStringList();
        QTest::newRow("earlier release") << earlierRelease();
        // Holes inside the blocks: State is gone while StateCode stays, OM7 is gone between OM6
        // and OM8. An upgrade that took one column as proof of its whole block would leave these
        // out.
        QTest::newRow("one column of a block already there") << QStringList(
            {"ALTER TABLE Company DROP COLUMN State", "ALTER TABLE Company DROP COLUMN GSTNo",
             "ALTER TABLE Company DROP COLUMN OM7", "ALTER TABLE Company DROP COLUMN ON9"});
        // Here the whole Company table is missing, so looking up its columns finds nothing to look
        // in. The upgrade must make the table without showing a box, and checkCurrent then expects
        // its full layout.
        QTest::newRow("column look-up on a missing table is silent")
            << QStringList({"DROP TABLE Company", "DROP TABLE Position"});
    }
    void fileIsBroughtUpToDate()
    {
        QFETCH(QStringList, aging);
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        Database db = Database::open(folder.companyFile());
        run(db, aging);
        const QStringList before = catalogue(db);

        modDatabaseUpdate::UpgradeCompanyDatabase(db);
        checkCurrent(db);
        const QStringList upgraded = catalogue(db);
        // Only the row without aging statements starts from a current file, so only there must the
        // first run change nothing.
        if (aging.isEmpty())
            QCOMPARE(upgraded, before);
        // A second run must find nothing left to do, whatever state the file started in.
        modDatabaseUpdate::UpgradeCompanyDatabase(db);
        QCOMPARE(catalogue(db), upgraded);
    }

    // A file of an earlier release: balances on the plain account index,
    // no index for the farmer's last price, never analysed.
    void oldFileGetsTheFarmerIndexesAndStatistics()
    {
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        Database db = Database::open(folder.companyFile());
        // The recursive query writes 1500 purchases. Account 10 + i % 20 spreads them over
        // accounts 10 to 29, 75 rows each. The date moves on by one day every 20 rows through the
        // integer division: i = 19 gives 2025-04-01, i = 20 gives 2025-04-02 and i = 1500 gives 75
        // days later, 2025-06-15.
        run(db, {"DROP INDEX ix_Tran_AccountID_Date_DC_Amount_VoucherID",
                 "DROP INDEX ix_Transaction1_AccountID_TransactionType_Shift_milktype_Date_"
                 "VoucherID",
                 "CREATE INDEX ix_Tran_AccountID_Date ON Tran (AccountID, Date)",
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
                 "INSERT INTO Transaction1 (VoucherID, Date, TransactionType, AccountID, Shift, "
                 "milktype) SELECT i, date('2025-04-01', '+' || (i / 20) || ' days'), "
                 "'Milk Purchase', 10 + i % 20, 'Morning', 'Cow' FROM n"});
        // SQLite makes sqlite_stat1 when ANALYZE runs, so its absence shows that any statistics
        // found later come from the upgrade.
        QVERIFY(!db.tableExists(QStringLiteral("sqlite_stat1")));

        modDatabaseUpdate::UpgradeCompanyDatabase(db);
        QStringList indexes;
        const auto rs =
            db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
        for (const QVariantList &row : rs.rows())
            indexes << row.first().toString();
        QVERIFY(indexes.contains(QStringLiteral("ix_Tran_AccountID_Date_DC_Amount_VoucherID")));
        QVERIFY(indexes.contains(QStringLiteral(
            "ix_Transaction1_AccountID_TransactionType_Shift_milktype_Date_VoucherID")));
        // The list is searched for whole names, so the wider index, whose name begins with the
        // same words, doesn't count as a match. The narrow index has to be gone.
        QVERIFY(!indexes.contains(QStringLiteral("ix_Tran_AccountID_Date")));
        // One row in sqlite_stat1 for this index shows that the analysis ran after the index was
        // built.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_stat1 WHERE idx = "
                                          "'ix_Transaction1_AccountID_TransactionType_Shift_"
                                          "milktype_Date_VoucherID'"))
                     .toInt(),
                 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Transaction1")).toInt(), 1500);
    }

    // A step that fails in the company upgrade is shown in a box and doesn't end the run. Tran is
    // a view here, and SQLite can't add the missing Batti column to a view; Account, whose Batti
    // is missing too, must still get it.
    void failingStepIsShownAndTheNextStillRuns()
    {
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        Database db = Database::open(folder.companyFile());
        run(db, {"DROP TABLE Tran", "CREATE VIEW Tran AS SELECT VoucherID FROM Voucher",
                 "ALTER TABLE Account DROP COLUMN Batti"});
        desktop.expectBox();
        modDatabaseUpdate::UpgradeCompanyDatabase(db);

        // Exactly one box, although the view also stands in the way of whatever else the upgrade
        // would do to a Tran table.
        QCOMPARE(desktop.boxes().size(), 1);
        const auto &box = desktop.boxes().first();
        QCOMPARE(box.icon, platform::MsgIcon::Information);
        QCOMPARE(box.buttons, platform::MsgButtons::Ok);
        // The text begins with the error number on a line of its own, followed by the message,
        // which for this failure mentions the view.
        QVERIFY(box.text.startsWith(QString::number(platform::dberr::Generic) + QLatin1Char('\n')));
        QVERIFY(box.text.contains(QStringLiteral("view")));
        QVERIFY(db.columnExists(QStringLiteral("Account"), QStringLiteral("Batti")));
    }

    void openingACompanyReopensAndUpgrades()
    {
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        // Each run gets a temporary Database that ends with its statement, so no connection of the
        // test is left when the session opens the file. In the second list the triggers and
        // TranMonthTotal go before the INSERT, so the new posting reaches Tran alone and only a
        // rebuild of the sums can pick it up.
        run(Database::open(folder.companyFile()), earlierRelease());
        // An index of this release, and the sums kept beside the postings,
        // made away from the window's thread.
        run(Database::open(folder.companyFile()),
            {"DROP INDEX ix_Tran_AccountID_Date_DC_Amount_VoucherID",
             "DROP TRIGGER TranMonthTotal_Insert", "DROP TRIGGER TranMonthTotal_Delete",
             "DROP TRIGGER TranMonthTotal_UpdateFrom", "DROP TRIGGER TranMonthTotal_UpdateTo",
             "DROP TABLE TranMonthTotal",
             "INSERT INTO Tran (AccountID, DC, Amount, \"Date\", VoucherID) VALUES (7, 'C', "
             "12.5, '2025-05-02', 1)"});
        // The session has to know the company folder before the reopening, as that call is given
        // nothing but the session.
        folder.session().setCompanyFolder(folder.companyFolder());

        QVERIFY(modDatabaseUpdate::ReopenAndUpgradeCompany(folder.session()));
        const Database &db = folder.session().company();
        QVERIFY(db.isSameFile(folder.companyFile()));
        checkCurrent(db);
        QVERIFY(schema::missingIndexes(db, schema::DataFile::Company).isEmpty());
        QVERIFY(!schema::lacksKeptSums(db, schema::DataFile::Company));
        // The sums are kept as whole units of a ten-thousandth, with credits negative: the credit
        // of 12.5 gives -12.5 * 10000 = -125000 for account 7 in month 2025-05.
        QCOMPARE(db.scalar(QStringLiteral("SELECT Units FROM TranMonthTotal WHERE AccountID = 7 "
                                          "AND Month = '2025-05'"))
                     .toLongLong(),
                 -125000);
        QVERIFY(schema::checkKeptSums(db));
        QCOMPARE(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                 QStringLiteral("Shiv Dairy"));
    }

    // A file of a release before an indexed column: the opening adds the
    // column before it builds the index, so the index holds the column's
    // values (not its name as a text constant) and the file stays whole.
    void olderFileWithoutAnIndexedColumnStaysWhole_data()
    {
        // Each rows text is only the tail of a statement: it selects from n, which the test
        // defines by putting the recursive query in front. Transaction is quoted because it is an
        // SQL keyword.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("rows");
        QTest::newRow("Voucher.OT16")
            << "Voucher"
            << "OT16"
            << "ix_Voucher_OT16_Date"
            << "INSERT INTO Voucher (VoucherID, TransactionType, Date) SELECT i, 'Milk Purchase', "
               "date('2025-04-01', '+' || i || ' days') FROM n";
        QTest::newRow("Transaction.ON1")
            << "Transaction"
            << "ON1"
            << "ix_Transaction_ON1"
            << "INSERT INTO \"Transaction\" (VoucherID) SELECT i FROM n";
        QTest::newRow("Account.Mobile") << "Account"
                                        << "Mobile"
                                        << "ix_Account_Mobile"
                                        << "INSERT INTO Account (AccountID, AccountName) "
                                           "SELECT 100 + i, 'Farmer ' || i FROM n";
    }
    void olderFileWithoutAnIndexedColumnStaysWhole()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, index);
        QFETCH(QString, rows);
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        {
            Database db = Database::open(folder.companyFile());
            // The index must go before its column, since SQLite refuses to drop a column that an
            // index uses. The 50 rows give the rebuilt index real entries, so a wrong build would
            // show in the integrity check.
            run(db,
                {"INSERT INTO Company (CompanyName) VALUES ('Shiv Dairy')",
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) " +
                     rows,
                 "DROP INDEX " + index,
                 QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN %2").arg(table, column)});
            // Closed before the session opens the same file, so the upgrade doesn't meet a second
            // connection.
            db.close();
        }
        folder.session().setCompanyFolder(folder.companyFolder());

        QVERIFY(modDatabaseUpdate::ReopenAndUpgradeCompany(folder.session()));
        const Database &db = folder.session().company();
        QVERIFY(db.columnExists(table, column));
        QCOMPARE(db.scalar(QStringLiteral("SELECT name FROM pragma_index_info(?) WHERE seqno = 0"),
                           {index})
                     .toString(),
                 column);
        QVERIFY(db.integrityOk());
        // Once more, as the next opening does: nothing to build, still whole.
        folder.session().closeCompany();
        QVERIFY(modDatabaseUpdate::ReopenAndUpgradeCompany(folder.session()));
        QVERIFY(folder.session().company().integrityOk());
    }

    // A company file without the table or column the company list reads to
    // show it was damaged by another tool: it is refused like any damaged
    // file, and no upgrade makes up an empty one in its place.
    void companyWithoutItsYearIsRefused_data()
    {
        // UpgradeCompanyDatabase, called directly, does recreate a missing Company table, as
        // fileIsBroughtUpToDate shows. These files go through ReopenAndUpgradeCompany, which has
        // to refuse them before any upgrade step can fill the gap.
        QTest::addColumn<QString>("damage");
        QTest::newRow("no FinancialYear table") << "DROP TABLE FinancialYear";
        QTest::newRow("no FinancialYear.StartDate")
            << "ALTER TABLE FinancialYear DROP COLUMN StartDate";
        QTest::newRow("no Company.CompanyName") << "ALTER TABLE Company DROP COLUMN CompanyName";
    }
    void companyWithoutItsYearIsRefused()
    {
        QFETCH(QString, damage);
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        run(Database::open(folder.companyFile()), {damage});
        const QStringList before = catalogue(Database::open(folder.companyFile()));
        folder.session().setCompanyFolder(folder.companyFolder());
        desktop.expectBox();

        QVERIFY(!modDatabaseUpdate::ReopenAndUpgradeCompany(folder.session()));
        QCOMPARE(desktop.boxTexts(), QStringList({data::DamagedCompanyText()}));
        QVERIFY(!folder.session().isCompanyOpen());
        // The same catalogue as before shows that the refusal came before any change to the file's
        // schema.
        QCOMPARE(catalogue(Database::open(folder.companyFile())), before);
    }

    // Work that replaces the open company's file runs with the file closed,
    // and the company opens again: upgraded when the file was replaced, and
    // the earlier file put back when the new one does not open.
    void replacingTheCompanyFileReopensIt_data()
    {
        // The outcome follows from the two inputs. Without a replacement the company just opens
        // again (Left). A replaced file that lacks an index is upgraded and opens (Opened). A
        // replaced file without FinancialYear is refused with one box, and the second callback
        // restores the earlier file (PutBack).
        QTest::addColumn<bool>("replaces");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("boxes");
        using R = modDatabaseUpdate::Replacement;
        QTest::newRow("left as it was") << false << QString() << int(R::Left) << 0;
        QTest::newRow("replaced, older")
            << true << "DROP INDEX ix_Account_Mobile" << int(R::Opened) << 0;
        QTest::newRow("replaced, damaged")
            << true << "DROP TABLE FinancialYear" << int(R::PutBack) << 1;
    }
    void replacingTheCompanyFileReopensIt()
    {
        QFETCH(bool, replaces);
        QFETCH(QString, damage);
        QFETCH(int, outcome);
        QFETCH(int, boxes);
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        for (int i = 0; i < boxes; ++i)
            desktop.expectBox();
        data::Session &session = folder.session();
        session.setCompanyFolder(folder.companyFolder());
        // The company must be open beforehand, or closedWhileReplaced would be true without the
        // replacement having closed anything.
        QVERIFY(session.openCompany());
        const QString saved = folder.filePath(QStringLiteral("saved.mdb"));
        bool closedWhileReplaced = false;
        bool putBack = false;

        const auto result = modDatabaseUpdate::ReplaceCompanyFile(
            session,
            [&] {
                // Kept in a flag and checked after the call, because QVERIFY contains a plain
                // return and can't be used in a lambda that returns bool.
                closedWhileReplaced = !session.isCompanyOpen();
                if (!damage.isEmpty()) {
                    // The copy has to be made before the damage, as it is what the put-back
                    // callback restores.
                    QFile::copy(folder.companyFile(), saved);
                    run(Database::open(folder.companyFile()), {damage});
                }
                return replaces;
            },
            [&] {
                putBack = true;
                // QFile::rename doesn't overwrite an existing file, so the damaged one is removed
                // first.
                QFile::remove(folder.companyFile());
                QFile::rename(saved, folder.companyFile());
            });
        QCOMPARE(int(result), outcome);
        QVERIFY(closedWhileReplaced);
        QCOMPARE(putBack, outcome == int(modDatabaseUpdate::Replacement::PutBack));
        QCOMPARE(desktop.boxes().size(), boxes);
        // From here on the checks hold for all three outcomes: a company is open at the same path,
        // with its FinancialYear table and no index missing.
        QVERIFY(session.isCompanyOpen());
        QVERIFY(session.company().isSameFile(folder.companyFile()));
        QVERIFY(session.company().tableExists(QStringLiteral("FinancialYear")));
        QVERIFY(schema::missingIndexes(session.company(), schema::DataFile::Company).isEmpty());
    }

    // When the work itself throws, the error reaches the caller, but the session is opened again
    // first. The put-back callback isn't called, as no replacement was reported.
    void failedReplacementReopensTheFileAsItWas()
    {
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        data::Session &session = folder.session();
        session.setCompanyFolder(folder.companyFolder());
        QVERIFY(session.openCompany());
        bool putBack = false;
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 modDatabaseUpdate::ReplaceCompanyFile(
                                     session,
                                     []() -> bool {
                                         // The lambda names its return type because a body that
                                         // only throws would be deduced as void.
                                         throw platform::DbError(platform::dberr::DiskFull,
                                                                 QStringLiteral("full"));
                                     },
                                     [&] { putBack = true; }));
        QVERIFY(!putBack);
        QVERIFY(session.isCompanyOpen());
    }

    // The folder Data 9 isn't there, so the opening fails with a single box and the session stays
    // closed.
    void openingAMissingCompanyStops()
    {
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        folder.session().setCompanyFolder(folder.filePath(QStringLiteral("Data 9")));
        desktop.expectBox();

        QVERIFY(!modDatabaseUpdate::ReopenAndUpgradeCompany(folder.session()));
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(!folder.session().isCompanyOpen());
    }
};

// Both classes use Q_OBJECT inside a .cpp file, so the moc output has to be included after them.
ORVANTA_TEST(TestPathUpgrade)
ORVANTA_TEST(TestCompanyUpgrade)
#include "tst_startup.moc"
