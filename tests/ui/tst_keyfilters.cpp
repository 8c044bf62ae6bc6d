/*
 * Checks the key filters at two levels. One test types into a line edit with a filter installed
 * and compares the text that remains; another hands single key codes to the filter functions.
 * Those take the code by reference, leave it alone when the key passes and set it to 0 when it is
 * refused. The last test shows that a key refused as text can still act on the screen.
 */
#include "support/testmain.h"
#include "ui/keyfilters.h"

#include <QLineEdit>
#include <QTest>

using dbModule::KeyFilter;

class TestKeyFilters : public QObject
{
    Q_OBJECT

private slots:
    void filters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // The kinds travel through the data table as int, which needs no meta type registration,
        // and are cast back in the test.
        const int decimal = int(KeyFilter::Kind::Decimal), number = int(KeyFilter::Kind::Number);
        const int yesNo = int(KeyFilter::Kind::YesNo), sql = int(KeyFilter::Kind::SqlChar);
        // The second point stays because each key is judged by itself, not by the text already in
        // the box.
        QTest::newRow("decimal keeps digits and points") << decimal << "12.5.0"
                                                         << "12.5.0";
        QTest::newRow("decimal drops minus comma slash letters") << decimal << "-1,2/3a"
                                                                 << "123";
        QTest::newRow("number keeps minus and comma") << number << "-1,250.5"
                                                      << "-1,250.5";
        QTest::newRow("number drops slash and blanks") << number << "1/2 3"
                                                       << "123";
        // Both cases of each letter pass and are kept as typed: a, x and 1 drop out of aYxnNy1,
        // which leaves YnNy.
        QTest::newRow("yes/no") << yesNo << "aYxnNy1"
                                << "YnNy";
        // The apostrophe, the brackets and the hash go, while the blank stays.
        QTest::newRow("sql chars") << sql << "O'Brien [#1]"
                                   << "OBrien 1";
    }
    void filters()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QLineEdit box;
        KeyFilter::install(&box, KeyFilter::Kind(kind));
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), kept);
    }

    void codes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("passes");
        const int decimal = int(KeyFilter::Kind::Decimal), number = int(KeyFilter::Kind::Number);
        const int yesNo = int(KeyFilter::Kind::YesNo), sql = int(KeyFilter::Kind::SqlChar);
        // SqlChar is not in this loop because it lets Enter, 13, through; its own row below covers
        // that.
        for (int kind : {decimal, number, yesNo}) {
            // The kind's number goes into the row name to keep the names distinct between passes.
            const QByteArray k = QByteArray::number(kind);
            QTest::newRow(QByteArray("backspace " + k).constData()) << kind << 8 << true;
            QTest::newRow(QByteArray("enter " + k).constData()) << kind << 13 << false;
            QTest::newRow(QByteArray("ctrl-a " + k).constData()) << kind << 1 << false;
        }
        QTest::newRow("decimal slash") << decimal << 47 << false;
        QTest::newRow("decimal point") << decimal << 46 << true;
        QTest::newRow("decimal minus") << decimal << 45 << false;
        QTest::newRow("number comma") << number << 44 << true;
        // Plus, 43, lies just below the comma, 44, so these two rows mark the lower edge of the
        // punctuation that passes.
        QTest::newRow("number 43 plus") << number << 43 << false;
        QTest::newRow("sql enter passes") << sql << 13 << true;
        QTest::newRow("sql apostrophe") << sql << 39 << false;
        QTest::newRow("sql hash") << sql << 35 << false;
    }
    void codes()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(bool, passes);
        // The filter overwrites its argument, so it gets a copy and code stays available for the
        // comparison. With Decimal, 47 becomes 0 and 46 stays 46.
        int key = code;
        switch (KeyFilter::Kind(kind)) {
        case KeyFilter::Kind::Decimal:
            dbModule::FilterDecimalKey(key);
            break;
        case KeyFilter::Kind::Number:
            dbModule::FilterNumberKey(key);
            break;
        case KeyFilter::Kind::YesNo:
            dbModule::FilterYesNoKey(key);
            break;
        case KeyFilter::Kind::SqlChar:
            dbModule::FilterSqlCharKey(key);
            break;
        }
        QCOMPARE(key, passes ? code : 0);
    }

    void enterTypesNothingButReachesTheScreen()
    {
        QLineEdit box;
        KeyFilter::install(&box, KeyFilter::Kind::Decimal);
        int returns = 0;
        connect(&box, &QLineEdit::returnPressed, this, [&] { ++returns; });
        QTest::keyClicks(&box, QStringLiteral("5"));
        // The Decimal filter turns 13 into 0, yet the key press has to reach the line edit, or
        // code waiting for returnPressed would not run.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(box.text(), QStringLiteral("5"));
        QCOMPARE(returns, 1);
    }
};

ORVANTA_TEST(TestKeyFilters)
#include "tst_keyfilters.moc"
