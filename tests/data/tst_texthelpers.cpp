/*
 * Checks the text helpers: capitals, stripping of signs, file name parts, month numbers, date
 * parsing and the filling of NULL columns. Nearly all tests feed input through one function and
 * compare the output, with no shared state. Only the last test needs a database, and it makes its
 * own program folder. Bad dates are split over two tables, because some give an invalid date and
 * others throw.
 */
#include "data/dbmodule.h"
#include "data/texthelpers.h"
#include "platform/db/dberror.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QDateEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace modVoucherModify;

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    void properCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A new word starts after a blank, not after a hyphen, so the s of singh stays small. The
        // letters after the first are lowered, so RAM gives Ram.
        QTest::newRow("blanks, capitals, hyphen") << "  RAM kumar-singh "
                                                  << "Ram Kumar-singh";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("point keeps small") << "a.b c"
                                           << "A.b C";
        // Only the plain blank is trimmed. The tab counts as the first character of the word, so
        // ram behind it stays small, and the blank before the line break is not at an end.
        QTest::newRow("tab and line break at the ends kept") << "\tram \n"
                                                             << "\tram \n";
        QTest::newRow("no-break space at the end kept")
            << QStringLiteral(" ram\u00a0") << QStringLiteral("Ram\u00a0");
    }
    void properCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ProperCase(text), expected);
    }

    void stripQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Quotes and brackets go wherever they stand, blanks only at the ends.
        QTest::newRow("quotes and brackets, blanks trimmed") << "  [Ram's]  "
                                                             << "Rams";
        QTest::newRow("tab and line break at the ends kept") << "\t[Ram] \r\n"
                                                             << "\tRam \r\n";
        // The blanks beside the quotes lie inside the no-break spaces, so they are not at an end
        // and survive.
        QTest::newRow("no-break space at the ends kept")
            << QStringLiteral("\u00a0 'Ram' \u00a0") << QStringLiteral("\u00a0 Ram \u00a0");
        QTest::newRow("blanks inside kept") << " Ram  Lal "
                                            << "Ram  Lal";
    }
    void stripQuotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(StripQuotes(text), expected);
    }

    void strips()
    {
        // StripSymbols leaves the outer blanks, unlike StripQuotes. StripAllSymbols removes more
        // signs but spares the hyphen and the point.
        QCOMPARE(StripSymbols(QStringLiteral(" `A~!#$^'[]B ")), QStringLiteral(" AB "));
        QCOMPARE(StripAllSymbols(QStringLiteral("a`~!@#$%^&*()_\\/,;:'[]|{}b-c.")),
                 QStringLiteral("ab-c."));
    }

    void fileNamePart_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("limit");
        const QString suffix = QStringLiteral("_Data 1_06-01.bkp"); // 17 bytes
        QTest::newRow("short name kept") << "Milk Centre" << suffix << "Milk Centre" << 255;
        // Dropped characters leave no substitute: A/B\C? closes up to ABC, while the blanks
        // between words stay.
        QTest::newRow("refused characters and controls dropped")
            << "Milk: A/B\\C? \"Co\" <1>|*\t\n"
            << suffix << "Milk ABC Co 1" << 255;
        // The limit of 255 less the 17 bytes of the suffix leaves 238 for the name.
        QTest::newRow("300 letters cut to leave the suffix whole")
            << QString(300, QLatin1Char('a')) << suffix << QString(238, QLatin1Char('a')) << 255;
        // Devanagari letters take three bytes: 79 fit before a 17-byte suffix.
        QTest::newRow("three-byte letters cut between letters")
            << QString(100, QChar(0x0926)) << suffix << QString(79, QChar(0x0926)) << 255;
        const QString cow = QStringLiteral("\U0001F404"); // four bytes, two UTF-16 units
        // After 236 letters two of the 238 bytes are free. The character needs four, so it is
        // dropped whole and the two bytes stay unused; half of its surrogate pair would not be
        // valid text.
        QTest::newRow("a four-byte character is never split")
            << QString(236, QLatin1Char('a')) + cow + cow << suffix
            << QString(236, QLatin1Char('a')) << 255;
        // A suffix of 256 bytes leaves no room under 255, so the part comes back empty.
        QTest::newRow("suffix alone too long")
            << "Milk" << QString(256, QLatin1Char('s')) << "" << 255;
        // Here 128 less 17 leaves 111 bytes.
        QTest::newRow("tighter limit of the caller")
            << QString(300, QLatin1Char('a')) << suffix << QString(111, QLatin1Char('a')) << 128;
    }
    void fileNamePart()
    {
        QFETCH(QString, text);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QFETCH(int, limit);
        const QString part = data::FileNamePart(text, suffix, limit);
        QCOMPARE(part, expected);
        // The limit counts UTF-8 bytes, not characters, and covers part and suffix together. A
        // suffix that is over the limit by itself cannot meet it with any part, so that row skips
        // the check.
        if (suffix.toUtf8().size() <= limit)
            QVERIFY((part + suffix).toUtf8().size() <= limit);
    }

    void monthNumber()
    {
        // Names match only in this spelling. Other text comes back unchanged and raises no error,
        // so a month given as 7 passes through.
        QCOMPARE(MonthNumber(QStringLiteral("Jan")), QStringLiteral("1"));
        QCOMPARE(MonthNumber(QStringLiteral("Dec")), QStringLiteral("12"));
        QCOMPARE(MonthNumber(QStringLiteral("jan")), QStringLiteral("jan"));
        QCOMPARE(MonthNumber(QStringLiteral("7")), QStringLiteral("7"));
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid: no date
        // The day is read first, so 5/1 is 5 January; hyphen, slash and point all work as
        // separators.
        QTest::newRow("dd-MM-yyyy") << "05-01-2020" << QDate(2020, 1, 5);
        QTest::newRow("two-digit year") << "5/1/20" << QDate(2020, 1, 5);
        // Two-digit years go to either century: 75 gives 1975 where 20 gives 2020. A three-digit
        // 150 has 2000 added and gives 2150.
        QTest::newRow("points, 1900s") << "5.1.75" << QDate(1975, 1, 5);
        QTest::newRow("day above 12") << "25/12/2020" << QDate(2020, 12, 25);
        // No month is 25, so the first two parts change places. In 13/25/2020 neither order gives
        // a month, so there is no date.
        QTest::newRow("month first swapped") << "12/25/2020" << QDate(2020, 12, 25);
        QTest::newRow("month name") << "5-Jan-2020" << QDate(2020, 1, 5);
        QTest::newRow("year 150 gets 2000") << "5/1/150" << QDate(2150, 1, 5);
        QTest::newRow("no swap, invalid") << "13/25/2020" << QDate();
        QTest::newRow("month missing") << "5/1" << QDate();
        QTest::newRow("no separator") << "05012020" << QDate();
        QTest::newRow("31 February") << "31/2/2020" << QDate();
        QTest::newRow("leap day") << "29-02-2024" << QDate(2024, 2, 29);
        QTest::newRow("last day of year 9999") << "31-12-9999" << QDate(9999, 12, 31);
        // Years end at 9999, whether or not day and month were swapped.
        QTest::newRow("five-digit year is no date") << "05-01-10000" << QDate();
        QTest::newRow("five-digit year, month first") << "12/25/20200" << QDate();
    }
    void parseDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QCOMPARE(data::ParseDateText(text), expected);
    }

    void parseDateErrors_data()
    {
        QTest::addColumn<QString>("text");
        // These texts throw where others just give an invalid date. Compare 5/1, which has no
        // third part and is no date, with 5/1/, whose third part is empty and raises the error.
        QTest::newRow("four parts") << "1/2/3/4";
        QTest::newRow("month in small letters") << "5-jan-2020";
        QTest::newRow("ordinal day") << "5th/1/2020";
        QTest::newRow("empty year") << "5/1/";
    }
    void parseDateErrors()
    {
        QFETCH(QString, text);
        try {
            data::ParseDateText(text);
            // Reached only when nothing was thrown.
            QFAIL("no error");
        } catch (const platform::DbError &e) {
            QCOMPARE(e.number(), 13);
        }
    }

    void fixNullsFillsEveryColumnButTheFirst()
    {
        testsupport::ProgramFolder folder;
        QVERIFY(folder.openCompany());
        // Only the key and the name are given, so Mobile and OPBal are left unset for FixNulls.
        folder.session().execute(
            QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (50, 'Imported')"));
        FixNulls(folder.session().company(), QStringLiteral("Account"));
        const platform::RecordSet rs = folder.session().openRecordset(QStringLiteral(
            "SELECT AccountID, Mobile, OPBal, AccountName FROM Account WHERE AccountID = 50"));
        QCOMPARE(rs.value(u"Mobile"), QVariant(QString()));
        QCOMPARE(rs.value(u"OPBal").toDouble(), 0.0);
        QVERIFY(!rs.value(u"OPBal").isNull());
        // A column that already has a value must keep it.
        QCOMPARE(rs.value(u"AccountName").toString(), QStringLiteral("Imported"));
        // Counts over the whole table, so other rows must have been filled as well as row 50.
        const qint64 nulls =
            folder.session()
                .openRecordset(QStringLiteral("SELECT count(*) FROM Account WHERE Mobile IS NULL"))
                .value(0)
                .toLongLong();
        QCOMPARE(nulls, 0);
        FixNulls(folder.session().company(), QStringLiteral("NotATable")); // refused quietly
    }
};

ORVANTA_TEST(TestTextHelpers)
#include "tst_texthelpers.moc"
