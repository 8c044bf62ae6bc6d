/*
 * Tests how the row of the Options table becomes settings: the catalogue of columns, the meaning
 * of Null, empty or unlisted values, the copy a session keeps, and the writer. Options::read takes
 * the row from a database, while Options::fromRow takes a hand-made map, so one column can be
 * tried alone. stored() gives the raw value; meaning() fills in defaults, and so do many of the
 * named readers. Most tests open the company file directly, and the one about caching goes through
 * a session.
 */
#include "data/dbmodule.h"
#include "data/options.h"
#include "data/session.h"
#include "platform/db/database.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using data::Options;

class TestOptions : public QObject
{
    Q_OBJECT

private:
    // Opens the company file without a session, so nothing read through it comes from a session's
    // kept options. The folder must outlive the database returned.
    platform::Database openCompany(const testsupport::ProgramFolder &folder)
    {
        return platform::Database::open(folder.companyFile());
    }
    // Runs one UPDATE per column, without a WHERE, so it changes every row in the table. A column
    // name cannot be a bound parameter, so it is quoted into the statement, while the value is
    // bound; an invalid QVariant stores Null.
    void setAll(const platform::Database &db, const QVariantMap &values)
    {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            db.execute(QStringLiteral("UPDATE Options SET %1 = ?")
                           .arg(platform::Database::quoted(it.key())),
                       {it.value()});
    }

private slots:
    void everyColumnIsDescribedAndStored()
    {
        testsupport::ProgramFolder folder;
        const platform::Database db = openCompany(folder);
        // Compares both ways: each catalogue column must exist in the table, and each table column
        // must be in the catalogue. One direction alone would miss a column added on only one
        // side.
        const QStringList stored = db.columns(QStringLiteral("Options"));
        for (const data::OptionColumn &column : data::optionColumns())
            QVERIFY2(stored.contains(column.name, Qt::CaseInsensitive), qPrintable(column.name));
        for (const QString &name : stored)
            QVERIFY2(data::optionColumn(name), qPrintable(name));
    }

    void rowOfNullsMeansTheShownDefaults()
    {
        testsupport::ProgramFolder folder;
        const platform::Database db = openCompany(folder);
        QVariantMap nulls;
        // The names come from the table itself, so a column added later is set to Null here too.
        for (const QString &name : db.columns(QStringLiteral("Options")))
            nulls.insert(name, QVariant());
        setAll(db, nulls);
        const Options o = Options::read(db);
        QVERIFY(o.found());
        // With everything Null this flag is on, while the flags checked below are off.
        QVERIFY(o.postsAtEntry());
        QVERIFY(!o.collectsWithoutDevices() && !o.reusesPreviousRates() && !o.speaksFarmerName());
        QVERIFY(!o.printsSlip() && !o.scaleInUse() && !o.analyzerInUse());
        QVERIFY(!o.meaning(u"ON8").toBool() && !o.meaning(u"ON10").toBool());
        QCOMPARE(o.meaning(u"ON1"), QVariant(0.0));
        QCOMPARE(o.meaning(u"CSNFInterval"), QVariant(0.0));
        // Most numbers mean 0 when Null, but the divisor means 1000.
        QCOMPARE(o.weightDivisor(), 1000.0);
        QCOMPARE(o.analyzerModel(), QStringLiteral("Eko Milk Machine"));
        // OT7 is read in two ways. Its meaning turns Null into "1", but analyzerPort(), which
        // takes the same column, gives an empty text below. Routing the port through meaning()
        // would break that check.
        QCOMPARE(o.meaning(u"OT7"), QVariant(QStringLiteral("1")));
        QCOMPARE(o.meaning(u"OT21"), QVariant(QStringLiteral("2")));
        QCOMPARE(o.milkReading(), QStringLiteral("FAT/SNF"));
        QCOMPARE(o.meaning(u"DateSelectionMethod"), QVariant(QStringLiteral("Select Max Date")));
        QCOMPARE(o.meaning(u"GetMilkRates"), QVariant(QString()));
        QCOMPARE(o.purchaseDefaultSnf(), QString());
        // Readers that copy a value keep its Null: the device ports and the
        // slip's milk rates.
        QCOMPARE(o.analyzerPort(), QString());
        QVERIFY(o.buffaloMilkRate().isNull());
        // stored() applies no default, so a caller can still see that the column was Null.
        QVERIFY(o.stored(u"PrintWhat").isNull());
    }

    void fullRowKeepsEveryValue()
    {
        testsupport::ProgramFolder folder;
        const platform::Database db = openCompany(folder);
        // Where the test above fixes a default, the value here differs from it, so a reader that
        // falls back to its default by mistake is noticed.
        setAll(db, {{QStringLiteral("GetMilkRates"), QStringLiteral("Seperate")},
                    {QStringLiteral("OT11"), QStringLiteral("List Wise")},
                    {QStringLiteral("CowMilkPurchaseSet"), QStringLiteral("Set 27")},
                    {QStringLiteral("OT15"), QStringLiteral("FAT/CLR")},
                    {QStringLiteral("OT16"), QStringLiteral("Y")},
                    {QStringLiteral("OT6"), QStringLiteral("y")},
                    {QStringLiteral("ON10"), 5},
                    {QStringLiteral("ON11"), 1},
                    {QStringLiteral("ON1"), 41.5},
                    {QStringLiteral("BSnfMax"), 9.5},
                    {QStringLiteral("ON5"), 250},
                    {QStringLiteral("OT24"), QStringLiteral("Lacto New")},
                    {QStringLiteral("OT7"), QStringLiteral("7")},
                    {QStringLiteral("OT22"), QStringLiteral("8.5")},
                    {QStringLiteral("PrintCompanyName"), QStringLiteral("y")},
                    {QStringLiteral("DateSelectionMethod"), QStringLiteral("Use System Date")},
                    {QStringLiteral("OT10"), QStringLiteral("Punjabi")}});
        const Options o = Options::read(db);
        QCOMPARE(o.meaning(u"GetMilkRates"), QVariant(QStringLiteral("Seperate")));
        QCOMPARE(o.meaning(u"OT11"), QVariant(QStringLiteral("List Wise")));
        QCOMPARE(o.meaning(u"CowMilkPurchaseSet"), QVariant(QStringLiteral("Set 27")));
        QCOMPARE(o.milkReading(), QStringLiteral("FAT/CLR"));
        // The reader turns the column round: "Y" in OT16 means that entries are not posted at
        // once.
        QVERIFY(!o.postsAtEntry());
        QVERIFY2(!o.meaning(u"OT6").toBool(), "a flag is on only for exactly Y");
        // A number column used as a flag is on for 5 as well as for 1; Null left ON10 off above.
        QVERIFY(o.meaning(u"ON10").toBool() && o.meaning(u"ON11").toBool());
        // ON1 through this reader stays a QVariant that can be Null, while meaning(u"ON1") turns
        // Null into 0.0.
        QCOMPARE(o.buffaloMilkRate(), QVariant(41.5));
        QCOMPARE(o.meaning(u"BSnfMax"), QVariant(9.5));
        QCOMPARE(o.weightDivisor(), 250.0);
        QCOMPARE(o.analyzerModel(), QStringLiteral("Lacto New"));
        QCOMPARE(o.analyzerPort(), QStringLiteral("7"));
        QCOMPARE(o.purchaseDefaultSnf(), QStringLiteral("8.5"));
        // This column is read as text and not as a flag, so the small "y" comes back unchanged,
        // unlike the one in OT6.
        QCOMPARE(o.meaning(u"PrintCompanyName"), QVariant(QStringLiteral("y")));
        QCOMPARE(o.meaning(u"DateSelectionMethod"), QVariant(QStringLiteral("Use System Date")));
        QCOMPARE(o.mainLanguage(), QStringLiteral("Punjabi"));
    }

    // The rate routines' settings: columns of the catalogue, each as stored
    // with its Null, a number column's text read as its leading number.
    void rateSettingsAreTheStoredValues()
    {
        // RateOptions has its own list of column names; one that the catalogue lacks would be
        // caught here.
        for (const QString &name : data::RateOptions::columnNames())
            QVERIFY2(data::optionColumn(name), qPrintable(name));
        // The map holds only four columns. One left out, such as ON9, reads as if it were Null.
        const data::RateOptions r =
            Options::fromRow({{QStringLiteral("OT11"), QStringLiteral("List Wise")},
                              {QStringLiteral("ON1"), 41.5},
                              {QStringLiteral("BSnfMax"), QStringLiteral("9.5 kg")},
                              {QStringLiteral("GetMilkRates"), QVariant()}})
                .rateOptions();
        QCOMPARE(r.OT11, data::TextSetting(QStringLiteral("List Wise")));
        QCOMPARE(r.ON1, data::NumberSetting(41.5));
        // The stored text "9.5 kg" gives 9.5: reading stops where the number ends.
        QCOMPARE(r.BSnfMax, data::NumberSetting(9.5));
        // No default is filled in here: a stored Null and a column missing from the row both leave
        // the setting without a value.
        QVERIFY(!r.GetMilkRates);
        QVERIFY(!r.ON9);
    }

    void emptyOrZeroValuesMeanTheDefault_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("meaning");
        // A stored 0 counts like Null for the divisor and gives 1000.
        QTest::newRow("divisor 0") << "ON5" << QVariant(0) << QVariant(1000.0);
        QTest::newRow("empty analyzer")
            << "OT24" << QVariant(QString()) << QVariant(QStringLiteral("Eko Milk Machine"));
        // A text outside the known choices falls back to the same default as Null.
        QTest::newRow("unlisted date selection")
            << "DateSelectionMethod" << QVariant(QStringLiteral("Tomorrow"))
            << QVariant(QStringLiteral("Select Max Date"));
        // Zero is replaced only where a column calls for it: ON5 turns 0 into 1000, while ON6
        // keeps it.
        QTest::newRow("minimum fat 0 stays 0") << "ON6" << QVariant(0) << QVariant(0.0);
    }
    void emptyOrZeroValuesMeanTheDefault()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, meaning);
        QCOMPARE(Options::fromRow({{column, stored}}).meaning(column), meaning);
    }

    // The posting setting as the milk entry reads it: only Null and exactly
    // "N" post at once.
    void postingAtEntry_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("posts");
        QTest::newRow("Null") << QVariant() << true;
        QTest::newRow("N") << QVariant(QStringLiteral("N")) << true;
        QTest::newRow("Y") << QVariant(QStringLiteral("Y")) << false;
        // An empty text is not Null: Null posts at once, the empty text does not. Treating the two
        // alike would break this row.
        QTest::newRow("empty") << QVariant(QString()) << false;
        // The comparison respects case, so "n" does not count as "N".
        QTest::newRow("small n") << QVariant(QStringLiteral("n")) << false;
    }
    void postingAtEntry()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, posts);
        QCOMPARE(Options::fromRow({{QStringLiteral("OT16"), stored}}).postsAtEntry(), posts);
    }

    // The row is the first one stored, whatever else the table holds; no
    // row gives the Null meanings, and readers that need one get 3021.
    void theFirstStoredRowCounts()
    {
        testsupport::ProgramFolder folder;
        const platform::Database db = openCompany(folder);
        // Has to run before the INSERT, because an UPDATE without a WHERE would change the second
        // row as well.
        db.execute(QStringLiteral("UPDATE Options SET OT18 = 'Y'"));
        db.execute(QStringLiteral("INSERT INTO Options (OT18) VALUES ('N')"));
        QVERIFY(Options::read(db).collectsWithoutDevices());
        // With the first row gone the 'N' row becomes the first, and the answer changes with it.
        db.execute(QStringLiteral("DELETE FROM Options WHERE OT18 = 'Y'"));
        QVERIFY(!Options::read(db).collectsWithoutDevices());
        db.execute(QStringLiteral("DELETE FROM Options"));
        // Without a row the object can still be used: found() tells the difference and the readers
        // answer as for Null. Only requireRow() refuses.
        const Options none = Options::read(db);
        QVERIFY(!none.found());
        QVERIFY(none.postsAtEntry());
        // Caught by hand because the error's number is checked as well as its type. If nothing is
        // thrown, QFAIL records the failure and returns.
        try {
            none.requireRow();
            QFAIL("no row must be refused");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 3021);
        }
    }

    // The session reads the row once and keeps it until the writer stores
    // new values (or the company closes); a change by other means shows
    // only after a reload.
    void sessionReadsOnceAndReloadsAfterSaving()
    {
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        QVERIFY(folder.openCompany());
        data::Session &session = folder.session();
        QVERIFY(session.options().postsAtEntry());
        // This goes straight to the table. The session does not notice it, so the kept options
        // still say that entries post at once.
        session.execute(QStringLiteral("UPDATE Options SET OT16 = 'Y'"));
        QVERIFY2(session.options().postsAtEntry(), "kept from the first read");
        session.reloadOptions();
        QVERIFY(!session.options().postsAtEntry());

        // No reloadOptions() follows: saving must refresh the kept copy by itself. The small
        // "ot16" shows that the writer ignores the case of column names.
        session.saveOptions({{QStringLiteral("ot16"), QStringLiteral("N")},
                             {QStringLiteral("OT18"), QStringLiteral("Y")},
                             {QStringLiteral("ON5"), QVariant()}});
        QVERIFY(session.options().postsAtEntry());
        QVERIFY(session.options().collectsWithoutDevices());
        QCOMPARE(session.options().weightDivisor(), 1000.0);
        // Read anew from the file to show that Null itself was stored, and not the 1000 that the
        // divisor reader gives for it.
        QVERIFY(Options::read(session.company()).stored(u"ON5").isNull());

        // Closing drops the kept options too; asking for them afterwards throws and does not
        // return the old values.
        session.closeCompany();
        QVERIFY_THROWS_EXCEPTION(platform::DbError, session.options());
    }

    // The writer stores all or nothing, and adds the row a table lacks.
    void writerIsOneTransaction()
    {
        testsupport::ProgramFolder folder;
        const platform::Database db = openCompany(folder);
        // One column exists and the other does not. The failure must also keep the good value out,
        // so OT18 is still off in the check below.
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError,
            data::writeOptions(db, {{QStringLiteral("OT18"), QStringLiteral("Y")},
                                    {QStringLiteral("NoSuchColumn"), 1}}));
        QVERIFY(!Options::read(db).collectsWithoutDevices());
        db.execute(QStringLiteral("DELETE FROM Options"));
        // The table is empty and the trigger refuses updates but not inserts. It fires only for a
        // row being updated, so the error shows that the writer had already added one. The count
        // of 0 afterwards shows that this new row was rolled back with the rest.
        db.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Options "
                                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY_THROWS_EXCEPTION(
            platform::DbError,
            data::writeOptions(db, {{QStringLiteral("OT17"), QStringLiteral("Y")}}));
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Options")).toInt(), 0);
        db.execute(QStringLiteral("DROP TRIGGER refuse"));
        // The same call works once the trigger is gone, and leaves exactly one row with the value
        // in it.
        data::writeOptions(db, {{QStringLiteral("OT17"), QStringLiteral("Y")}});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Options")).toInt(), 1);
        QVERIFY(Options::read(db).detailedRegisters());
    }
};

ORVANTA_TEST(TestOptions)
#include "tst_options.moc"
