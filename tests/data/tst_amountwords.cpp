#include "data/amountwords.h"
#include "platform/db/dberror.h"
#include "support/testmain.h"

#include <QTest>

class TestAmountInWords : public QObject
{
    Q_OBJECT

private slots:
    void words_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        const auto row = [](const char *name, const char *amount, const char *words) {
            QTest::newRow(name) << QString::fromLatin1(amount) << QString::fromLatin1(words);
        };
        row("empty text", "", "");
        row("zero", "0", "");
        row("zero with decimals", "0.00", "");
        row("lone point", ".", "");
        row("one", "1", "ONE ONLY");
        row("five", "5", "FIVE ONLY");
        row("ten", "10", "TEN ONLY");
        row("teen", "15", "FIFTEEN ONLY");
        row("forty keeps its spelling", "40", "FOURTY ONLY");
        row("ninety nine", "99", "NINETY NINE ONLY");
        row("hundred", "100", "ONE HUNDRED ONLY");
        row("hundred and one", "101", "ONE HUNDRED AND ONE ONLY");
        row("hundred and ten", "110", "ONE HUNDRED AND TEN ONLY");
        row("hundred fifty", "150", "ONE HUNDRED AND FIFTY ONLY");
        row("one decimal zero", "150.0", "ONE HUNDRED AND FIFTY ONLY");
        row("two decimals zero", "150.00", "ONE HUNDRED AND FIFTY ONLY");
        row("thousand", "1000", "ONE THOUSAND ONLY");
        row("thousand and five", "1005", "ONE THOUSAND AND FIVE ONLY");
        row("thousand two hundred", "1200", "ONE THOUSAND TWO HUNDRED ONLY");
        row("thousand and thirty four", "1234", "ONE THOUSAND TWO HUNDRED AND THIRTY FOUR ONLY");
        row("eleven thousand", "11000", "ELEVEN THOUSAND ONLY");
        row("lakh", "100000", "ONE LAKH ONLY");
        row("twenty five lakh", "2500000", "TWENTY FIVE LAKH ONLY");
        row("crore", "10000000", "ONE CRORE ONLY");
        row("crore and thousands", "20010000", "TWO CRORE TEN THOUSAND ONLY");
        row("lakhs with decimals", "1234567.00",
            "TWELVE LAKH THIRTY FOUR THOUSAND FIVE HUNDRED AND SIXTY SEVEN ONLY");
        row("nine digits", "999999999",
            "NINETY NINE CRORE NINETY NINE LAKH NINETY NINE THOUSAND NINE HUNDRED AND NINETY "
            "NINE ONLY");
        row("paise two digits", "0.50", "PAISE: FIFTY ONLY");
        row("paise one digit", "0.5", "PAISE: FIFTY ONLY");
        row("paise without rupees digit", ".5", "PAISE: FIFTY ONLY");
        row("five paise", "0.05", "PAISE: FIVE ONLY");
        row("fifteen paise", "0.15", "PAISE: FIFTEEN ONLY");
        // Choices for what is otherwise open.
        row("rupees and paise", "1234.50",
            "ONE THOUSAND TWO HUNDRED THIRTY FOUR AND PAISE: FIFTY ONLY");
        row("rupees and paise, no second AND", "101.05", "ONE HUNDRED ONE AND PAISE: FIVE ONLY");
        row("third decimal rounds down", "150.504", "ONE HUNDRED FIFTY AND PAISE: FIFTY ONLY");
        row("third decimal rounds up", "150.555", "ONE HUNDRED FIFTY AND PAISE: FIFTY SIX ONLY");
        row("rounding carries into rupees", "0.999", "ONE ONLY");
        row("rounding to zero", "0.004", "");
        row("negative", "-150", "MINUS ONE HUNDRED AND FIFTY ONLY");
        row("negative paise", "-0.50", "MINUS PAISE: FIFTY ONLY");
        row("minus zero", "-0", "");
        row("hundred crore", "1000000000", "ONE HUNDRED CRORE ONLY");
        row("crores counted in words", "123456789012",
            "TWELVE THOUSAND THREE HUNDRED FOURTY FIVE CRORE SIXTY SEVEN LAKH EIGHTY NINE "
            "THOUSAND AND TWELVE ONLY");
        row("blanks around", " 25 ", "TWENTY FIVE ONLY");
        row("leading zeros", "0012", "TWELVE ONLY");
        row("grouping commas", "1,200", "ONE THOUSAND TWO HUNDRED ONLY");
        row("trailing point", "7.", "SEVEN ONLY");
    }

    void words()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QCOMPARE(Valword::AmountInWords(amount), words);
    }

    void notANumber_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("two points") << QStringLiteral("1.2.3");
        QTest::newRow("letters") << QStringLiteral("12abc");
        QTest::newRow("lone sign") << QStringLiteral("-");
        QTest::newRow("exponent") << QStringLiteral("1e5");
        QTest::newRow("nineteen digits") << QStringLiteral("1234567890123456789");
        QTest::newRow("blank only") << QStringLiteral("   ");
    }

    void notANumber()
    {
        QFETCH(QString, amount);
        try {
            Valword::AmountInWords(amount);
            QFAIL("no error");
        } catch (const platform::DbError &error) {
            QCOMPARE(error.number(), 13);
        }
    }
};

ORVANTA_TEST(TestAmountInWords)
#include "tst_amountwords.moc"
