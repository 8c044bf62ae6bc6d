#include "data/dbmodule.h"
#include "platform/db/database.h"
#include "settings/options.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using settings::Options;

class TestOptions : public QObject
{
    Q_OBJECT

private:
    platform::Database openCompany(const testsupport::ProgramFolder &folder)
    {
        return platform::Database::open(folder.companyFile());
    }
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
        const QStringList stored = db.columns(QStringLiteral("Options"));
        for (const settings::OptionColumn &column : settings::optionColumns())
            QVERIFY2(stored.contains(column.name, Qt::CaseInsensitive), qPrintable(column.name));
        for (const QString &name : stored)
            QVERIFY2(settings::optionColumn(name), qPrintable(name));
    }

    void rowOfNullsMeansTheShownDefaults()
    {
        testsupport::ProgramFolder folder;
        const platform::Database db = openCompany(folder);
        QVariantMap nulls;
        for (const QString &name : db.columns(QStringLiteral("Options")))
            nulls.insert(name, QVariant());
        setAll(db, nulls);
        const Options o = Options::read(db);
        QVERIFY(o.found);
        QVERIFY(!o.OT16 && !o.OT6 && !o.PartyLastPrice && !o.OT8);
        QVERIFY(!o.ON8 && !o.ON10 && !o.ON11);
        QCOMPARE(o.ON1, 0.0);
        QCOMPARE(o.CSNFInterval, 0.0);
        QCOMPARE(o.ON5, 1000.0);
        QCOMPARE(o.OT24, QStringLiteral("Eko Milk Machine"));
        QCOMPARE(o.OT7, QStringLiteral("1"));
        QCOMPARE(o.OT21, QStringLiteral("2"));
        QCOMPARE(o.OT15, QStringLiteral("FAT/SNF"));
        QCOMPARE(o.DateSelectionMethod, QStringLiteral("Select Max Date"));
        QCOMPARE(o.GetMilkRates, QString());
        QCOMPARE(o.PrintCompanyName, QString());
        QCOMPARE(o.OT22, QString());
        QVERIFY(o.raw(QStringLiteral("PrintWhat")).isNull());
    }

    void fullRowKeepsEveryValue()
    {
        testsupport::ProgramFolder folder;
        const platform::Database db = openCompany(folder);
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
        QCOMPARE(o.GetMilkRates, QStringLiteral("Seperate"));
        QCOMPARE(o.OT11, QStringLiteral("List Wise"));
        QCOMPARE(o.CowMilkPurchaseSet, QStringLiteral("Set 27"));
        QCOMPARE(o.OT15, QStringLiteral("FAT/CLR"));
        QVERIFY(o.OT16);
        QVERIFY2(!o.OT6, "a flag is on only for exactly Y");
        QVERIFY(o.ON10 && o.ON11);
        QCOMPARE(o.ON1, 41.5);
        QCOMPARE(o.BSnfMax, 9.5);
        QCOMPARE(o.ON5, 250.0);
        QCOMPARE(o.OT24, QStringLiteral("Lacto New"));
        QCOMPARE(o.OT7, QStringLiteral("7"));
        QCOMPARE(o.OT22, QStringLiteral("8.5"));
        QCOMPARE(o.PrintCompanyName, QStringLiteral("y"));
        QCOMPARE(o.DateSelectionMethod, QStringLiteral("Use System Date"));
        QCOMPARE(o.OT10, QStringLiteral("Punjabi"));
    }

    void emptyOrZeroValuesMeanTheDefault_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("meaning");
        QTest::newRow("divisor 0") << "ON5" << QVariant(0) << QVariant(1000.0);
        QTest::newRow("empty analyzer")
            << "OT24" << QVariant(QString()) << QVariant(QStringLiteral("Eko Milk Machine"));
        QTest::newRow("unlisted date selection")
            << "DateSelectionMethod" << QVariant(QStringLiteral("Tomorrow"))
            << QVariant(QStringLiteral("Select Max Date"));
        QTest::newRow("minimum fat 0 stays 0") << "ON6" << QVariant(0) << QVariant(0.0);
    }
    void emptyOrZeroValuesMeanTheDefault()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, meaning);
        const Options o = Options::fromRow({{column, stored}});
        if (column == QLatin1String("ON5"))
            QCOMPARE(QVariant(o.ON5), meaning);
        else if (column == QLatin1String("ON6"))
            QCOMPARE(QVariant(o.ON6), meaning);
        else if (column == QLatin1String("OT24"))
            QCOMPARE(QVariant(o.OT24), meaning);
        else
            QCOMPARE(QVariant(o.DateSelectionMethod), meaning);
    }

    void readsFreshEachTime()
    {
        testsupport::ProgramFolder folder;
        testsupport::ScriptedDesktop desktop;
        QVERIFY(folder.openCompany());
        QCOMPARE(Options::readCompany(folder.session().company()).OT16, false);
        folder.session().execute(QStringLiteral("UPDATE Options SET OT16 = 'Y'"));
        QCOMPARE(Options::readCompany(folder.session().company()).OT16, true);
    }
};

ORVANTA_TEST(TestOptions)
#include "tst_options.moc"
