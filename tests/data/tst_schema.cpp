/*
 * Checks the data files from creation to repair: createFile builds a new file of a given kind,
 * tables and indexes describe what it must hold, and ensureSchema brings an existing file up to
 * that description. The tests compare the real SQLite catalogue and the first rows with the
 * definitions, then damage a company file on purpose and look at what is put back. One further
 * test loads skewed planner statistics and checks that refreshStatistics still leads queries to
 * the farmer's index. Company files come from freshCompanyFile, which replaces the one before, so
 * no test sees another's changes.
 */
#include "data/schema.h"
#include "platform/db/database.h"
#include "support/catalogue.h"
#include "support/queryplans.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using platform::Database;
using platform::DbError;
using schema::DataFile;
using testsupport::catalogue;

// Needed for DataFile to serve as a QTest data column; it must stay at global scope.
Q_DECLARE_METATYPE(schema::DataFile)

namespace {

QStringList definedNames(DataFile file)
{
    QStringList names;
    for (const schema::Table &t : schema::tables(file))
        names << t.name;
    return names;
}

// Takes its list by value, so the caller's stays in its own order. Sorting both sides of a
// comparison leaves just the names to matter, not the order in which they were listed.
QStringList sorted(QStringList list)
{
    list.sort(Qt::CaseInsensitive);
    return list;
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class and removed together with the test object.
    QTemporaryDir m_dir;

    // An old file of that name has to go first, because createFile refuses a target that exists.
    // On the first use there is nothing to remove, which is why the result is not looked at.
    QString freshPath(const QString &name)
    {
        const QString path = m_dir.filePath(name);
        QFile::remove(path);
        return path;
    }

    // The file name is the same each time, so a second call deletes the file the first one
    // returned. Use it once per test, and make sure an earlier Database on it is closed.
    Database freshCompanyFile()
    {
        const QString path = freshPath(QStringLiteral("Kalvex12.mdb"));
        schema::createFile(path, DataFile::Company);
        return Database::open(path);
    }

private slots:
    void everyFileKindIsCreated_data()
    {
        QTest::addColumn<DataFile>("file");
        QTest::newRow("company data file") << DataFile::Company;
        QTest::newRow("company register") << DataFile::CompanyList;
        QTest::newRow("SMS queue and log") << DataFile::Sms;
        QTest::newRow("language pack") << DataFile::LanguagePack;
        QTest::newRow("package") << DataFile::Package;
    }
    void everyFileKindIsCreated()
    {
        QFETCH(DataFile, file);
        // A folder of its own, not m_dir, so that the listing below can be compared with exactly
        // one file name.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("new.mdb"));
        schema::createFile(path, file);

        // Only the finished file is left: no temporary or journal files.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("new.mdb")});
        // Opened after the listing has been taken, since SQLite may keep journal files beside a
        // database that is in use.
        Database db = Database::open(path);
        QVERIFY(db.integrityOk());
        // Tables are compared as a set, while the columns further down are compared in their
        // defined order.
        QCOMPARE(sorted(db.tables()), sorted(definedNames(file)));
        for (const schema::Table &t : schema::tables(file)) {
            QStringList expected;
            for (const schema::Column &c : t.columns)
                expected << c.name;
            QCOMPARE(db.columns(t.name), expected);
        }
        // The catalogue is joined into one text and searched for each index name; a failure prints
        // the name that was not found.
        for (const schema::Index &ix : schema::indexes(file))
            QVERIFY2(catalogue(db).join(QLatin1Char('\n')).contains(ix.name), qPrintable(ix.name));
    }

    // Pins single columns by zero-based position and declared type, independently of the
    // definitions that everyFileKindIsCreated compares with. If a column is inserted in the middle
    // of a table, the rows behind it fail here even though the definitions and the file still
    // agree.
    void columnsAsStored_data()
    {
        QTest::addColumn<DataFile>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("type");
        const auto row = [](const char *name, DataFile f, const char *t, const char *c, int pos,
                            const char *type) {
            QTest::newRow(name) << f << QString::fromLatin1(t) << QString::fromLatin1(c) << pos
                                << QString::fromLatin1(type);
        };
        row("voucher key first", DataFile::Company, "Voucher", "VoucherID", 0, "INTEGER");
        row("account key first", DataFile::Company, "Account", "AccountID", 0, "INTEGER");
        row("party code keeps fractions", DataFile::Company, "Account", "PartyCode", 1, "NUMERIC");
        row("entry date as text", DataFile::Company, "Voucher", "Date", 3, "TEXT");
        row("sync flag whole number", DataFile::Company, "Transaction1", "Batti", 39, "INTEGER");
        row("position id", DataFile::Company, "Position", "PositionID", 0, "INTEGER");
        // YN10 at position 48 makes 49 columns, and the next row's 41 makes 42 for Position. The
        // ensureSchema tests expect the same two counts, so a new column in either table means
        // changing both places.
        row("rights spare byte last", DataFile::Company, "UserProfile", "YN10", 48, "INTEGER");
        row("position spare byte last", DataFile::Company, "Position", "YN10", 41, "INTEGER");
        row("login moment", DataFile::Company, "Login", "LoginTime", 2, "TEXT");
        row("company country index", DataFile::Company, "Company", "CountryIndex", 47, "INTEGER");
        row("company last memo", DataFile::Company, "Company", "OM30", 102, "TEXT");
        row("pass-book print switch", DataFile::Company, "Options", "ON11", 26, "REAL");
        row("settings backup folder", DataFile::CompanyList, "Path", "BackupPath", 1, "TEXT");
        row("settings last number", DataFile::CompanyList, "Path", "ON20", 81, "REAL");
        row("register key", DataFile::CompanyList, "Company", "CompanyID", 0, "INTEGER");
        row("queue key", DataFile::Sms, "Printing", "QueueID", 0, "INTEGER");
        row("log time of day", DataFile::Sms, "Printing1", "ToDate", 6, "TEXT");
        row("splash picture", DataFile::Package, "Develop", "SplashPicture", 4, "BLOB");
        row("last caption", DataFile::LanguagePack, "Language", "Summary", 54, "TEXT");
    }
    void columnsAsStored()
    {
        QFETCH(DataFile, file);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, position);
        QFETCH(QString, type);
        const QString path = freshPath(QStringLiteral("kind.mdb"));
        schema::createFile(path, file);
        Database db = Database::open(path);
        const QStringList layout = testsupport::columnLayout(db, table);
        // Stops with a plain failure when the table is too short, before at() is called with an
        // index out of range.
        QVERIFY(position < layout.size());
        // A layout entry is the name and the type with a space between, such as "VoucherID
        // INTEGER".
        QCOMPARE(layout.at(position), column + QLatin1Char(' ') + type);
    }

    void textComparesWithoutCaseButPasswordsDoNot()
    {
        // User names must be found however they are typed, but a password must match letter for
        // letter: 'RAM' finds the stored 'Ram', while 'SECRET' does not find 'Secret'.
        Database db = freshCompanyFile();
        db.execute(QStringLiteral(
            "INSERT INTO Users (UserID, UserName, Password) VALUES (1, 'Ram', 'Secret')"));
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'RAM'")).toInt(),
            1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Users WHERE Password = 'SECRET'"))
                     .toInt(),
                 0);
        // No second user under the same name in another letter case.
        try {
            // UserID 2 is new, so the duplicate can come just from the name. The try block is
            // there because the error number is checked as well, not merely that something is
            // thrown.
            db.execute(QStringLiteral("INSERT INTO Users (UserID, UserName) VALUES (2, 'rAM')"));
            QFAIL("a second user with the same name was stored");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), platform::dberr::DuplicateKey);
        }
    }

    // Transaction, Add and Delete are SQL keywords, so they work as table and column names just
    // while they stand in double quotes. Leaving the quotes out of a statement makes it a syntax
    // error.
    void keywordNamesWork()
    {
        Database db = freshCompanyFile();
        db.execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, Qty) VALUES (5, 2.5)"));
        db.execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", \"Delete\") "
                                  "VALUES ('Clerk', 'Users', 'Y', 'N')"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT Qty FROM \"Transaction\"")).toDouble(), 2.5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT \"Delete\" FROM UserProfile")).toString(),
                 QStringLiteral("N"));
    }

    // A new company file is not empty: it starts with one row of options, one of voucher
    // numbering, the basic account groups and three accounts. The expected values are written out
    // here, so changing a default means changing this test too.
    void newCompanyFileHoldsItsFixedRows()
    {
        Database db = freshCompanyFile();
        auto options = db.query(QStringLiteral("SELECT * FROM Options"));
        QCOMPARE(options.recordCount(), 1);
        QCOMPARE(options.value(u"OT16").toString(), QStringLiteral("N"));
        QCOMPARE(options.value(u"ON5").toDouble(), 1000.0);
        QCOMPARE(options.value(u"OT24").toString(), QStringLiteral("Eko Milk Machine"));
        QCOMPARE(options.value(u"OT15").toString(), QStringLiteral("FAT/SNF"));
        QCOMPARE(options.value(u"OT10").toString(), QStringLiteral("English"));
        QCOMPARE(options.value(u"CSNFInterval").toDouble(), 0.1);
        QCOMPARE(options.value(u"ON11").toDouble(), 0.0);
        // "" and Null are different states to the settings screen.
        QVERIFY(!options.value(u"GetMilkRates").isNull());
        // A Null would also read as an empty string, so the isNull check before this line is what
        // tells the two states apart.
        QCOMPARE(options.value(u"GetMilkRates").toString(), QString());
        QVERIFY(options.value(u"ClosingStockValuation").isNull());
        QVERIFY(options.value(u"OM7").isNull());

        auto numbering = db.query(QStringLiteral("SELECT * FROM VoucherNumbering"));
        QCOMPARE(numbering.recordCount(), 1);
        QCOMPARE(numbering.value(u"MilkPurchase").toString(), QStringLiteral("Daily"));
        QCOMPARE(numbering.value(u"TDSChallan").toString(), QStringLiteral("Automatic"));

        auto groups = db.query(QStringLiteral(
            "SELECT AccountsGroupID, UnderGroupID FROM AccountsGroup ORDER BY AccountsGroupID"));
        QStringList tree;
        for (const QVariantList &g : groups.rows())
            tree << g.at(0).toString() + QLatin1Char('<') + g.at(1).toString();
        // Each entry reads group<parent: "22<9" is group 22 under 9, and 0 marks a group with no
        // parent. There is no group 25.
        QCOMPARE(tree, QStringList({"1<0", "9<0", "22<9", "23<9", "24<9", "26<9"}));

        auto accounts = db.query(QStringLiteral("SELECT * FROM Account ORDER BY AccountID"));
        QCOMPARE(accounts.recordCount(), 3);
        // The fixed accounts have the numbers 1 to 3 and start at zero on the debit side. Party
        // code and group must be Null, not 0 or an empty text.
        for (qsizetype i = 0; i < 3; ++i) {
            QCOMPARE(accounts.at(i, u"AccountID").toInt(), i + 1);
            QVERIFY(accounts.at(i, u"PartyCode").isNull());
            QVERIFY(accounts.at(i, u"AccountsGroupID").isNull());
            QCOMPARE(accounts.at(i, u"DC").toString(), QStringLiteral("D"));
            QCOMPARE(accounts.at(i, u"OPBal").toDouble(), 0.0);
        }
        // Tables for the user's own data must start without rows. A table name cannot be bound as
        // a parameter, so it is put into the statement as a quoted identifier.
        for (const char *empty : {"Company", "FinancialYear", "Users", "Position", "UserProfile",
                                  "VatJournal", "Voucher"}) {
            QCOMPARE(db.scalar(QLatin1String("SELECT count(*) FROM ") +
                               Database::quoted(QLatin1String(empty)))
                         .toInt(),
                     0);
        }
    }

    // The register starts with its settings row but no companies. As in the options, an empty text
    // and a Null are kept apart: BackupPath is empty, OT2 is Null.
    void newCompanyRegisterHoldsOnePathRow()
    {
        const QString path = freshPath(QStringLiteral("Companies12.mdb"));
        schema::createFile(path, DataFile::CompanyList);
        Database db = Database::open(path);
        auto rs = db.query(QStringLiteral("SELECT * FROM Path"));
        QCOMPARE(rs.recordCount(), 1);
        QCOMPARE(rs.value(u"DefaultPath").toString(), QStringLiteral("Data"));
        QVERIFY(!rs.value(u"BackupPath").isNull());
        QCOMPARE(rs.value(u"BackupPath").toString(), QString());
        QCOMPARE(rs.value(u"OT1").toString(), QStringLiteral("N"));
        QVERIFY(rs.value(u"OT2").isNull());
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Company")).toInt(), 0);
    }

    void createFileNeverReplacesOrLeavesLitter_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("number");
        // A file and a folder of the wanted name give the same error number, while a missing
        // parent folder is reported as a file that was not found.
        QTest::newRow("file already there") << "taken.mdb" << platform::dberr::Generic;
        QTest::newRow("folder of that name") << "folder.mdb" << platform::dberr::Generic;
        QTest::newRow("folder missing") << "missing/new.mdb" << platform::dberr::FileNotFound;
    }
    void createFileNeverReplacesOrLeavesLitter()
    {
        QFETCH(QString, target);
        QFETCH(int, number);
        QTemporaryDir folder;
        QFile taken(folder.filePath(QStringLiteral("taken.mdb")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.write("keep me");
        // Closing writes the buffered bytes to disk, so that createFile meets a file with content.
        taken.close();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.mdb")));
        // Folders and hidden entries are listed too. The comparison at the end therefore catches a
        // temporary file left behind, and also a "missing" folder that was created along the way.
        const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden);

        try {
            schema::createFile(folder.filePath(target), DataFile::Company);
            QFAIL("createFile went through");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), number);
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
        QVERIFY(taken.open(QIODevice::ReadOnly));
        // The same name in the listing does not prove that the file was left alone, so its content
        // is read back.
        QCOMPARE(taken.readAll(), QByteArray("keep me"));
    }

    // A big file's sampled analysis reads about a thousand entries of each
    // index, so a farmer's lines look as many as a kind's: these are the
    // figures it gave on five years of a thousand farmers. The statements
    // that read one farmer must still go through his index.
    void perFarmerReadsKeepTheirIndexAtAnySize_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("milk lines of a month")
            << "SELECT Date, Qty FROM Transaction1 WHERE AccountID = ? AND TransactionType = ? "
               "AND Date >= ? AND Date < ?"
            << "ix_Transaction1_AccountID_Date";
        QTest::newRow("milk sums of a period")
            << "SELECT TOTAL(Qty), TOTAL(Subtotal) FROM Transaction1 WHERE AccountID = ? AND "
               "TransactionType = ? AND Date >= ? AND Date < ?"
            << "ix_Transaction1_AccountID_Date";
        QTest::newRow("postings of a month")
            << "SELECT Date, DC, Amount FROM Tran WHERE AccountID = ? AND TranType = ? AND "
               "Date >= ? AND Date < ?"
            << "ix_Tran_AccountID_Date_DC_Amount_VoucherID";
        QTest::newRow("balance up to a day")
            << "SELECT TOTAL(Amount) FROM Tran WHERE AccountID = ? AND TranType = ? AND Date < ?"
            << "ix_Tran_AccountID_Date_DC_Amount_VoucherID";
    }
    // Works in three steps: fill both tables, overwrite the collected statistics with those of a
    // big file, then let refreshStatistics run and ask SQLite for its query plan. No query result
    // is looked at, just the choice of index.
    void perFarmerReadsKeepTheirIndexAtAnySize()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        Database db = freshCompanyFile();
        // Forty farmers over two hundred days, two shifts: a thousand rows
        // a farmer over a whole kind's sixteen thousand.
        db.execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16000) "
            "INSERT INTO Transaction1 (VoucherID, Date, TransactionType, AccountID, Shift, "
            "milktype) SELECT i, date('2025-04-01', '+' || (i / 80) || ' days'), "
            "'Milk Purchase', 10 + i % 40, 'Morning', 'Cow' FROM n"));
        db.execute(QStringLiteral(
            "INSERT INTO Tran (VoucherID, Date, TranType, AccountID, DC, Amount) "
            "SELECT VoucherID, Date, 'Milk Purchase', AccountID, 'C', 1 FROM Transaction1"));
        // This creates and fills sqlite_stat1; without it there would be no rows for the UPDATE
        // below to change.
        db.execute(QStringLiteral("ANALYZE"));
        // In SQLite's format the first number is the count of index entries, and the following
        // ones are the average entries sharing the first column, the first two, and so on.
        // "3487472 1001 2" means about 3.5 million entries, 1001 per account and 2 per account and
        // day. With 1001 also standing for a transaction type, the planner sees no gain in
        // starting from the account.
        const QList<QPair<const char *, const char *>> sampled = {
            {"ix_Transaction1_AccountID_TransactionType_Shift_milktype_Date_VoucherID",
             "3201660 1001 1001 1001 1001 1 1"},
            {"ix_Transaction1_TransactionType_Date", "2412800 1001 20"},
            {"ix_Transaction1_Date_Shift_TransactionType", "2916000 1001 501 334"},
            {"ix_Transaction1_AccountID_Date", "3487472 1001 2"},
            {"ix_Tran_AccountID_Date_DC_Amount_VoucherID", "3927296 1001 3 2 1 1"},
            {"ix_Tran_TranType_Date_VoucherID_PartyCode_AccountName", "3615462 1001 20 1 1 1"},
        };
        // The names must match the real indexes, since an UPDATE that finds no row changes nothing
        // and raises no error.
        for (const auto &[name, stat] : sampled)
            db.execute(QStringLiteral("UPDATE sqlite_stat1 SET stat = ? WHERE idx = ?"),
                       {QLatin1String(stat), QLatin1String(name)});
        // SQLite keeps the statistics in memory for each connection. This makes it read the edited
        // table again; otherwise the planner would go on with the figures ANALYZE had just loaded.
        db.execute(QStringLiteral("ANALYZE sqlite_schema"));

        schema::refreshStatistics(db, DataFile::Company, schema::Recount::Always);
        const QString plan = testsupport::queryPlan(db, sql).join(QLatin1Char('\n'));
        // The space after the name stops a longer index name with the same beginning from passing
        // for this one. On failure the whole plan is printed.
        QVERIFY2(plan.contains(QLatin1String("INDEX ") + index + QLatin1Char(' ')),
                 qPrintable(plan));
    }

    // A file that is already complete must come through without a single change, both in what is
    // reported and in the catalogue itself.
    void ensureSchemaLeavesCurrentFileAlone()
    {
        Database db = freshCompanyFile();
        const QStringList before = catalogue(db);
        const schema::EnsureResult result = schema::ensureSchema(db, DataFile::Company);
        QVERIFY(!result.changed());
        QCOMPARE(catalogue(db), before);
    }

    void ensureSchemaAddsExactlyWhatIsMissing()
    {
        Database db = freshCompanyFile();
        db.execute(QStringLiteral("DROP TABLE Position"));
        db.execute(QStringLiteral("ALTER TABLE Account DROP COLUMN Batti"));
        db.execute(QStringLiteral("ALTER TABLE Options DROP COLUMN ON11"));
        db.execute(QStringLiteral("DROP INDEX ix_Tran_VoucherID"));
        // A column that is not in the definitions, added after Batti was dropped. Batti therefore
        // comes back behind it, as the last column.
        db.execute(QStringLiteral("ALTER TABLE Account ADD COLUMN Legacy TEXT"));

        const schema::EnsureResult result = schema::ensureSchema(db, DataFile::Company);
        // Position is reported once as a table, and its columns are not listed among the added
        // ones.
        QCOMPARE(result.addedTables, QStringList{QStringLiteral("Position")});
        QCOMPARE(result.addedColumns, QStringList({"Account.Batti", "Options.ON11"}));
        // Dropping Position also dropped its index, so two indexes return although just one was
        // removed by name. They are sorted because their order is not part of the promise, unlike
        // that of the columns above.
        QCOMPARE(sorted(result.addedIndexes),
                 QStringList({"ix_Position_PositionName", "ix_Tran_VoucherID"}));
        // Added columns go at the end; nothing already there is dropped.
        QCOMPARE(db.columns(QStringLiteral("Account")).last(), QStringLiteral("Batti"));
        QVERIFY(db.columnExists(QStringLiteral("Account"), QStringLiteral("Legacy")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 3);
        QCOMPARE(db.columns(QStringLiteral("Position")).size(), 42);
        // A second run has nothing left to add, so the repair can be repeated at each opening.
        QVERIFY(!schema::ensureSchema(db, DataFile::Company).changed());
    }

    void ensureSchemaGoesOnPastAFailingPiece()
    {
        Database db = freshCompanyFile();
        // A view where a table belongs: its missing column cannot be added.
        db.execute(QStringLiteral("DROP TABLE Tran"));
        // The view has the one column VoucherID, and SQLite cannot add columns to a view, so this
        // piece fails however often it is tried.
        db.execute(QStringLiteral("CREATE VIEW Tran AS SELECT VoucherID FROM Voucher"));
        db.execute(QStringLiteral("DROP TABLE UserProfile"));

        // The error must still reach the caller, but after the remaining pieces have been dealt
        // with: UserProfile is back with all its 49 columns although the call threw.
        QVERIFY_THROWS_EXCEPTION(DbError, schema::ensureSchema(db, DataFile::Company));
        QCOMPARE(db.columns(QStringLiteral("UserProfile")).size(), 49);
    }
};

ORVANTA_TEST(TestSchema)
#include "tst_schema.moc"
