/*
 * Checks that the company's own record is read alike by the session, a letterhead and an SMS text.
 * The tests insert Company rows straight into an open company file and then ask these readers.
 * They also cover how the session keeps the record after the first read, reads it anew once
 * saveCompanyInfo has written, and drops it when the company is closed.
 */
#include "data/companyrecord.h"
#include "data/reports.h"
#include "data/session.h"
#include "data/smsplaceholders.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QTest>

using testsupport::ProgramFolder;

class TestCompanyRecord : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFolder> m_folder;

    data::Session &session() { return m_folder->session(); }
    void addCompany(const char *name, const char *city)
    {
        // The order of calls matters: the row added first is the one the readers must take.
        session().execute(QStringLiteral("INSERT INTO Company (CompanyName, City, TINNo) "
                                         "VALUES (?, ?, NULL)"),
                          {QString::fromLatin1(name), QString::fromLatin1(city)});
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<ProgramFolder>();
        QVERIFY(m_folder->openCompany());
    }
    void cleanup() { m_folder.reset(); }

    // A file with a stray second row: every reader takes the first stored
    // row, even where an index would hand the other one out first.
    void everyReaderTakesTheFirstRow_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("the session's record") << "session";
        QTest::newRow("a printing screen's letterhead") << "letterhead";
        QTest::newRow("the SMS company name") << "sms";
    }
    void everyReaderTakesTheFirstRow()
    {
        QFETCH(QString, reader);
        addCompany("Zeta Dairy", "Rampur");
        addCompany("Alpha Dairy", "Sitapur");
        // Zeta is stored first but sorts after Alpha. With this index SQLite may answer a query
        // for the name in name order, so a reader that asks for no order could get Alpha.
        session().execute(QStringLiteral("CREATE INDEX CompanyByName ON Company (CompanyName)"));
        const platform::Database &db = session().company();
        QString name;
        if (reader == QLatin1String("session")) {
            name = session().companyRecord().name();
            QCOMPARE(session().companyRecord().city(), QStringLiteral("Rampur"));
        } else if (reader == QLatin1String("letterhead")) {
            const QVariantList letterhead = data::LetterheadColumns(db);
            QCOMPARE(letterhead.size(), 9);
            QCOMPARE(letterhead.at(3).toString(), QStringLiteral("Rampur"));
            QCOMPARE(letterhead.at(7).toString(), QString()); // a Null TIN
            name = letterhead.first().toString();
        } else {
            // The callback has no value to offer for a placeholder, so the name has to come from
            // the Company table.
            name = data::ExpandSmsText(
                db, QStringLiteral("{Name of Company}"),
                [](const QString &) { return std::nullopt; }, 0, QDateTime::currentDateTime());
        }
        QCOMPARE(name, QStringLiteral("Zeta Dairy"));
    }

    void withoutRowTextsAreEmptyAndWritesAreRefused()
    {
        // Reading without a row gives empty texts, nine of them for a letterhead just as with a
        // row, while requireRow and saving throw 3021.
        const data::CompanyRecord &record = session().companyRecord();
        QVERIFY(!record.found());
        QCOMPARE(record.name(), QString());
        QCOMPARE(record.letterhead(), QVariantList(9, QString()));
        QVERIFY(record.infoTexts().isEmpty());
        try {
            record.requireRow();
            QFAIL("a missing row was accepted");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 3021);
        }
        try {
            session().saveCompanyInfo({{QStringLiteral("City"), QStringLiteral("Rampur")}});
            QFAIL("a missing row was written");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 3021);
        }
        // The refused save must not have added a row of its own.
        QCOMPARE(session().company().scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(),
                 0);
    }

    // The record is read once and kept; saving through the session writes
    // the first row only and shows at once; closing forgets it.
    void sessionKeepsTheRecordUntilSavedOrClosed()
    {
        addCompany("Ram Dairy", "Rampur");
        addCompany("Stray", "Elsewhere");
        QCOMPARE(session().companyRecord().name(), QStringLiteral("Ram Dairy"));
        // This update goes past the record read just before, so DealsIn still shows empty until
        // saveCompanyInfo makes the session read the row again.
        session().execute(QStringLiteral("UPDATE Company SET DealsIn = 'Milk'"));
        QCOMPARE(session().companyRecord().text(u"DealsIn"), QString());

        // A key that isn't a column is passed over without an error, and City is still saved.
        session().saveCompanyInfo({{QStringLiteral("City"), QStringLiteral("Sitapur")},
                                   {QStringLiteral("NotAColumn"), QStringLiteral("x")}});
        QCOMPARE(session().companyRecord().city(), QStringLiteral("Sitapur"));
        QCOMPARE(session().companyRecord().text(u"DealsIn"), QStringLiteral("Milk"));
        QCOMPARE(session().company().scalar(QStringLiteral("SELECT City FROM Company WHERE "
                                                           "CompanyName = 'Stray'")),
                 QVariant(QStringLiteral("Elsewhere")));

        session().closeCompany();
        QVERIFY_THROWS_EXCEPTION(platform::DbError, session().companyRecord());
        QVERIFY(m_folder->openCompany());
        // The record was dropped at closing, so Sitapur now comes from the file, which shows that
        // the save was stored there.
        QCOMPARE(session().companyRecord().city(), QStringLiteral("Sitapur"));
    }
};

ORVANTA_TEST(TestCompanyRecord)
#include "tst_companyrecord.moc"
