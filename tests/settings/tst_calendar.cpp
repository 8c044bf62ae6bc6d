/*
 * Checks the month layout as plain data, then the calendar screen that uses the same cell numbers.
 * LayMonth is called directly to compare captions, while the screen tests find child widgets by
 * object name, operate them and read back the shown year, month and marked day. Cell 0 is a
 * Sunday, so a month's first cell equals its weekday counted from Sunday. Each screen test builds
 * its own screen, so no selection carries over.
 */
#include "settings/frmcalendar.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

class TestCalendar : public QObject
{
    Q_OBJECT

    static void show(frmCalendar &screen, int year, int month)
    {
        auto *years = screen.findChild<QComboBox *>(QStringLiteral("YearList"));
        auto *months = screen.findChild<QComboBox *>(QStringLiteral("MonthList"));
        // The year is found by its item data, the month by position, so January is index 0. A year
        // missing from the list would give -1 and clear the selection.
        years->setCurrentIndex(years->findData(year));
        months->setCurrentIndex(month - 1);
    }

    static void press(frmCalendar &screen, const char *button)
    {
        screen.findChild<QPushButton *>(QLatin1String(button))->click();
    }

    static QPushButton *cell(frmCalendar &screen, int index)
    {
        return screen.findChild<QPushButton *>(QStringLiteral("dateLabel_%1").arg(index));
    }

private slots:
    void months_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("firstCell");
        // 1900 and 2100 divide by 100 but not by 400, so February has 28 days; 2000 has 29. August
        // 2020 starts on a Saturday, cell 6, and ends in cell 36, which needs a sixth row.
        QTest::newRow("February 2000") << 2000 << 2 << 29 << 2;
        QTest::newRow("February 1900") << 1900 << 2 << 28 << 4;
        QTest::newRow("February 2100") << 2100 << 2 << 28 << 1;
        QTest::newRow("February 2024") << 2024 << 2 << 29 << 4;
        QTest::newRow("August 2020 uses six rows") << 2020 << 8 << 31 << 6;
        QTest::newRow("February 2015 fits four") << 2015 << 2 << 28 << 0;
    }
    void months()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QFETCH(int, firstCell);
        // The last argument plays the part of today. It lies outside every listed month, so
        // todayCell must be -1.
        const calendar::MonthGrid grid = calendar::LayMonth(year, month, QDate(2001, 1, 1));
        QCOMPARE(grid.days, days);
        QCOMPARE(grid.todayCell, -1);
        for (int i = 0; i < calendar::Cells; ++i) {
            // For February 2000 the first cell is 2: cell 1 gives day 0 and stays empty, cell 2
            // gives day 1, cell 30 gives 29, and cell 31 is empty again.
            const int day = i - firstCell + 1;
            const QString expected =
                day >= 1 && day <= days ? QString::number(day).rightJustified(3, u' ') : QString();
            QCOMPARE(grid.captions.at(i), expected);
        }
    }

    void todayIsColouredAndMarked()
    {
        const QDate today = QDate::currentDate();
        const calendar::MonthGrid grid = calendar::LayMonth(today.year(), today.month(), today);
        frmCalendar screen;
        QCOMPARE(screen.shownYear(), today.year());
        QCOMPARE(screen.shownMonth(), today.month());
        QVERIFY(grid.todayCell >= 0);
        QVERIFY(cell(screen, grid.todayCell)->property("today").toBool());
        QVERIFY(cell(screen, grid.todayCell)->property("marked").toBool());
        QCOMPARE(screen.markedDay(), grid.captions.at(grid.todayCell));
    }

    void stepping_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("toYear");
        QTest::addColumn<int>("toMonth");
        QTest::newRow("back over a year") << 2020 << 1 << "MonthDn" << 2019 << 12;
        QTest::newRow("on over a year") << 2019 << 12 << "Monthup" << 2020 << 1;
        QTest::newRow("first month") << 1899 << 1 << "MonthDn" << 1899 << 1;
        QTest::newRow("last month") << 2101 << 12 << "Monthup" << 2101 << 12;
        QTest::newRow("first year") << 1899 << 5 << "YearDn" << 1899 << 5;
        QTest::newRow("last year") << 2101 << 5 << "YearUp" << 2101 << 5;
        QTest::newRow("a year back") << 2010 << 5 << "YearDn" << 2009 << 5;
    }
    void stepping()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(QString, button);
        QFETCH(int, toYear);
        QFETCH(int, toMonth);
        frmCalendar screen;
        show(screen, year, month);
        // The temporary Latin-1 array lives until the end of this statement, so the pointer stays
        // valid throughout press().
        press(screen, button.toLatin1().constData());
        QCOMPARE(screen.shownYear(), toYear);
        QCOMPARE(screen.shownMonth(), toMonth);
    }

    void theMarkedDayFollowsItsNumber()
    {
        frmCalendar screen;
        show(screen, 2021, 3); // 1 March 2021 is a Monday: the 31st is cell 31
        cell(screen, 31)->click();
        QCOMPARE(screen.markedDay(), QStringLiteral(" 31"));
        // April has no 31st, so no cell may be marked, yet the screen must keep the number: May
        // marks it again without another click.
        show(screen, 2021, 4);
        for (int i = 0; i < calendar::Cells; ++i)
            QVERIFY(!cell(screen, i)->property("marked").toBool());
        show(screen, 2021, 5); // 1 May 2021 is a Saturday: the 31st is cell 36
        QVERIFY(cell(screen, 36)->property("marked").toBool());
        QVERIFY(!cell(screen, 35)->property("marked").toBool());
        // isHidden() reports an explicit hide. This screen is never shown, so isVisible() would be
        // false for every cell and prove nothing.
        QVERIFY(cell(screen, 37)->isHidden());
    }
};

ORVANTA_TEST(TestCalendar)
#include "tst_calendar.moc"
