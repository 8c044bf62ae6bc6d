/*
 * Holds the entry type catalogue against the company schema, the language pack schema and the SMS
 * screen keys, then checks how a stored transaction word is classified. The first test walks the
 * catalogue itself, so a new row is checked without touching the test. The second is driven by a
 * table and runs two lookups on the same word, because they treat letter case differently.
 */
#include "data/entrytypes.h"
#include "data/schema.h"
#include "data/smstemplates.h"
#include "support/testmain.h"

#include <QTest>

using entrytypes::Counted;

class TestEntryTypes : public QObject
{
    Q_OBJECT

private slots:
    // A row's keys name the columns and templates that exist, so a new
    // entry type cannot point its numbering, SMS or title at nothing.
    void keysNameWhatTheFilesHold()
    {
        const schema::Table *numbering =
            schema::table(schema::DataFile::Company, u"VoucherNumbering");
        const schema::Table *pack = schema::table(schema::DataFile::LanguagePack, u"Language");
        // A failed check returns from the test, which keeps the loop from dereferencing a null
        // table.
        QVERIFY(numbering && pack);
        for (const entrytypes::EntryType &entry : entrytypes::Catalogue) {
            const char *word = entry.word;
            // A null key means the entry type has none, so its check is skipped; word names the
            // row in a failure message.
            if (entry.numberingColumn)
                QVERIFY2(numbering->column(QString::fromLatin1(entry.numberingColumn)), word);
            if (entry.smsKey)
                QVERIFY2(smstemplates::ScreenKeys().contains(QLatin1String(entry.smsKey)), word);
            if (entry.captionKey)
                QVERIFY2(pack->column(QString::fromLatin1(entry.captionKey)), word);
        }
    }

    void storedWords_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("counted");
        QTest::newRow("payment") << QStringLiteral("Payment") << true << int(Counted::CashPayment);
        QTest::newRow("combined payment, a payment too")
            << QStringLiteral("Combined Payment") << true << int(Counted::CashPayment);
        QTest::newRow("other case: no type, but counted as the column compares")
            << QStringLiteral("combined receipt") << false << int(Counted::CashReceipt);
        QTest::newRow("bill: counted by no figure")
            << QStringLiteral("Bill") << true << int(Counted::Nothing);
        QTest::newRow("a word the program never writes")
            << QStringLiteral("Journal") << false << int(Counted::Nothing);
    }
    void storedWords()
    {
        QFETCH(QString, stored);
        QFETCH(bool, found);
        QFETCH(int, counted);
        // The lookup wants the exact case: "combined receipt" gives a null pointer here, yet
        // countedAs still returns CashReceipt for it.
        QCOMPARE(entrytypes::find(stored) != nullptr, found);
        QCOMPARE(int(entrytypes::countedAs(stored)), counted);
    }
};

ORVANTA_TEST(TestEntryTypes)
#include "tst_entrytypes.moc"
