/*
 * Checks how a month is cut into bill periods, which end on the 10th, the 20th and the last day,
 * and how dates get into the pickers. The period and parsing tests call their functions directly,
 * without a company. The tests of the first unbilled date write vouchers into a fixture company
 * and then ask for the start and the end of the period, each with its own picker. Both of these
 * calls return an optional date, which is empty when the company file is closed.
 */
#include "data/billperiods.h"
#include "support/ledgerfixture.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/datepickers.h"

#include <QDateEdit>
#include <QTest>

using namespace modVoucherModify;

Q_DECLARE_METATYPE(std::optional<QDate>)

class TestBillPeriods : public QObject
{
    Q_OBJECT

private slots:
    void periodEnd_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        const auto row = [](const char *name, QDate start, QDate end) {
            QTest::newRow(name) << start << end;
        };
        row("1st", QDate(2024, 12, 1), QDate(2024, 12, 10));
        // An end day belongs to the period it closes: the 10th gives the 10th, while the 11th
        // already gives the 20th.
        row("10th ends its own period", QDate(2024, 5, 10), QDate(2024, 5, 10));
        row("11th", QDate(2024, 5, 11), QDate(2024, 5, 20));
        row("20th", QDate(2024, 5, 20), QDate(2024, 5, 20));
        // The third period takes whatever the month has left, from 8 days (21 to 28 February) up
        // to 11 (21 to 31 May).
        row("21st, 31-day month", QDate(2024, 5, 21), QDate(2024, 5, 31));
        row("30-day month", QDate(2024, 4, 30), QDate(2024, 4, 30));
        row("31st of December", QDate(2024, 12, 31), QDate(2024, 12, 31));
        row("February of a leap year", QDate(2024, 2, 21), QDate(2024, 2, 29));
        row("February of a common year", QDate(2023, 2, 21), QDate(2023, 2, 28));
        // Years divisible by 100 are leap years only if 400 divides them too, so 2000 has a 29
        // February and 2100 has none.
        row("2000 is a leap year", QDate(2000, 2, 25), QDate(2000, 2, 29));
        row("2100 is not", QDate(2100, 2, 25), QDate(2100, 2, 28));
        // An invalid date gives an invalid date back, not some day counted from it.
        row("no date", QDate(), QDate());
    }
    void periodEnd()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QCOMPARE(data::BillPeriodEndOf(start), end);
    }

    // A date typed into the picker's text is taken; a text that is no date
    // leaves the picker as it was.
    void parsedIntoThePicker_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("shown");
        // The day comes first, so this is 5 January and not 1 May, and the two-digit year 20 is
        // read as 2020.
        QTest::newRow("a date") << "5/1/20" << QDate(2020, 1, 5);
        QTest::newRow("no date") << "31/2/2020" << QDate(2001, 2, 3);
        // QDate itself can hold the year 10000, so the refusal has to come from the parsing.
        QTest::newRow("five-digit year") << "05-01-10000" << QDate(2001, 2, 3);
    }
    void parsedIntoThePicker()
    {
        QFETCH(QString, text);
        QFETCH(QDate, shown);
        QDateEdit picker;
        // A date that differs from the parsed one, so that a picker left alone can be told from
        // one that was set.
        picker.setDate(QDate(2001, 2, 3));
        QCOMPARE(ParseDate(text, &picker), shown);
        QCOMPARE(picker.date(), shown);
    }

    void pickerShowsDayMonthYear()
    {
        QDateEdit picker;
        // Starts from another format, so the check below proves that InitDatePicker replaces it.
        picker.setDisplayFormat(QStringLiteral("M/d/yy"));
        QCOMPARE(InitDatePicker(picker), QDate::currentDate());
        QCOMPARE(picker.displayFormat(), QStringLiteral("dd-MM-yyyy"));
        picker.setDate(QDate(2024, 3, 5));
        QCOMPARE(picker.text(), QStringLiteral("05-03-2024"));
    }

    // The period starts at the earliest milk purchase still waiting for its
    // bill, in whatever month, and billed ones do not count.
    void firstUnbilled_data()
    {
        QTest::addColumn<QList<QDate>>("unbilled");
        QTest::addColumn<QList<QDate>>("billed");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate today = QDate::currentDate();
        // The billed purchase of 1 March 2024 must not count, and with nothing else waiting the
        // period starts today.
        QTest::newRow("none waiting: today") << QList<QDate>{} << QList<QDate>{QDate(2024, 3, 1)}
                                             << today << data::BillPeriodEndOf(today);
        QTest::newRow("one-day period") << QList<QDate>{QDate(2024, 5, 10)} << QList<QDate>{}
                                        << QDate(2024, 5, 10) << QDate(2024, 5, 10);
        // The later date is stored first and gets the lower id, so taking the first row instead of
        // the earliest date would give 2 March.
        QTest::newRow("earlier month")
            << QList<QDate>{QDate(2024, 3, 2), QDate(2024, 1, 25)} << QList<QDate>{}
            << QDate(2024, 1, 25) << QDate(2024, 1, 31);
        // If the billed 5 March counted, the period would run from 5 to 10 March instead of from
        // 12 to 20 March.
        QTest::newRow("billed entries left out")
            << QList<QDate>{QDate(2024, 3, 12)} << QList<QDate>{QDate(2024, 3, 5)}
            << QDate(2024, 3, 12) << QDate(2024, 3, 20);
    }
    void firstUnbilled()
    {
        QFETCH(QList<QDate>, unbilled);
        QFETCH(QList<QDate>, billed);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        CompanyFixture f;
        testsupport::ScriptedDesktop desk;
        // One counter runs through both loops and the extra voucher, so no id is used twice.
        qint64 id = 1;
        for (const QDate &d : unbilled)
            f.voucher(id++, d, QStringLiteral("N"));
        for (const QDate &d : billed)
            f.voucher(id++, d, QStringLiteral("Y"));
        // Its date is earlier than every unbilled date in the table, so counting it would move the
        // start to 1 January 2020.
        f.voucher(id++, QDate(2020, 1, 1)); // another entry type: OT16 Null
        QDateEdit fromPicker;
        QDateEdit toPicker;
        QCOMPARE(FirstUnbilledDate(f.db(), fromPicker), std::optional<QDate>(from));
        QCOMPARE(BillPeriodEnd(f.db(), toPicker), std::optional<QDate>(to));
        QCOMPARE(toPicker.displayFormat(), QStringLiteral("dd-MM-yyyy"));
    }

    void closedCompanyFileGivesNoDate()
    {
        CompanyFixture f;
        f.session().closeCompany();
        testsupport::ScriptedDesktop desk;
        // One expected box for each of the two calls below, since both report the closed file on
        // their own.
        desk.expectBox();
        desk.expectBox();
        QDateEdit picker;
        // Empty rather than today, so a caller can tell a failed read from a company with nothing
        // waiting.
        QCOMPARE(FirstUnbilledDate(f.db(), picker), std::optional<QDate>());
        QCOMPARE(BillPeriodEnd(f.db(), picker), std::optional<QDate>());
        QCOMPARE(desk.boxes().size(), 2);
        QVERIFY(desk.boxes().first().text.startsWith(QLatin1String("Information Message No. : ")));
    }
};

ORVANTA_TEST(TestBillPeriods)
#include "tst_billperiods.moc"
