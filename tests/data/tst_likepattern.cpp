/*
 * Tests the LikePattern wildcard matching at three levels: called directly on two strings,
 * registered as a function inside a database, and used by the row filter that narrows a search.
 * Each test has a _data function whose rows Qt Test feeds one at a time to the function of the
 * same name, where QFETCH reads the columns by name. The two database tests build a new file in a
 * temporary directory for each row, so no row sees the table of another.
 */
#include "data/likepattern.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QTest>

class TestLikePattern : public QObject
{
    Q_OBJECT

private slots:
    void match_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        // The pattern is in small letters and the text is not, so this row also shows that case is
        // ignored.
        QTest::newRow("prefix") << "Ramesh"
                                << "ram*" << true;
        // Without a star the pattern must reach the end of the text: "ram" covers three of the six
        // letters, so the match fails.
        QTest::newRow("whole text only") << "Ramesh"
                                         << "ram" << false;
        QTest::newRow("star in the middle") << "Ramesh"
                                            << "r*sh" << true;
        QTest::newRow("star takes nothing") << "ab"
                                            << "a*b" << true;
        // One try for the star is not enough. If it takes nothing, "b" fits but "d" then meets
        // "c"; only when it takes "bc" does "bd" fit the rest.
        QTest::newRow("star backtracks") << "abcbd"
                                         << "a*bd" << true;
        QTest::newRow("one character") << "Ram"
                                       << "r?m" << true;
        QTest::newRow("question needs a character") << "Rm"
                                                    << "r?m" << false;
        QTest::newRow("digit") << "A7"
                               << "a#" << true;
        QTest::newRow("digit refuses a letter") << "AB"
                                                << "a#" << false;
        QTest::newRow("listed") << "bat"
                                << "[abc]at" << true;
        QTest::newRow("range, any case") << "Dog"
                                         << "[a-f]og" << true;
        QTest::newRow("not listed") << "cat"
                                    << "[!c]at" << false;
        // An empty pair of brackets uses up no character, so "a[]b" acts like "ab".
        QTest::newRow("empty brackets take nothing") << "ab"
                                                     << "a[]b" << true;
        // Brackets are the way to ask for a wildcard character itself: "[*]" fits only a star.
        QTest::newRow("bracketed star is plain") << "a*b"
                                                 << "a[*]b" << true;
        QTest::newRow("unclosed bracket is plain") << "[x"
                                                   << "[x" << true;
        // The percent sign and the underscore are the wildcards of SQL's own LIKE. Here they stand
        // for themselves, and the star does the open end.
        QTest::newRow("percent is plain") << "50% off"
                                          << "50%*" << true;
        // Fails at the third character, where the text has "0" and the pattern wants a percent
        // sign.
        QTest::newRow("percent matches only itself") << "500 off"
                                                     << "50%*" << false;
        QTest::newRow("underscore is plain") << "ab"
                                             << "_b" << false;
        // Folding only the ASCII letters would fail this row and the next.
        QTest::newRow("Greek in any case") << "ΑΛΕΞΗΣ"
                                           << "αλε*" << true;
        QTest::newRow("Cyrillic in any case") << "иван"
                                              << "ИВ*" << true;
        QTest::newRow("empty text, star") << ""
                                          << "*" << true;
        QTest::newRow("empty text, character") << ""
                                               << "?*" << false;
    }
    void match()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(data::MatchesLikePattern(text, pattern), matches);
    }

    // In SQL the value is read as text: numbers in their plain form, Null
    // as the empty text.
    void sqlFunction_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("whole number") << QVariant(12) << "1*" << true;
        // Reading 12 as "12.0" would let this pattern match, so the row pins the plain form "12".
        QTest::newRow("no point on a whole number") << QVariant(12) << "12.*" << false;
        QTest::newRow("fraction") << QVariant(12.5) << "12.5" << true;
        QTest::newRow("Null is empty") << QVariant() << "*" << true;
        QTest::newRow("Null is not a character") << QVariant() << "?*" << false;
        QTest::newRow("text any case") << QVariant(QStringLiteral("Ram")) << "RA*" << true;
    }
    void sqlFunction()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        // Declared before the database, so it is destroyed after it and the folder is removed
        // last.
        QTemporaryDir dir;
        const platform::Database db = platform::Database::open(
            dir.filePath(QStringLiteral("like.mdb")), platform::Database::Mode::Create);
        data::RegisterLikePattern(db);
        data::RegisterLikePattern(db); // a second time finds it there
        // A NUMERIC column can hold all the values tried: 12 as a whole number, 12.5 as a
        // fraction, and "Ram" as text because it cannot be converted.
        db.execute(QStringLiteral("CREATE TABLE t (v NUMERIC)"));
        db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {value});
        // The table holds one row, so the count is 1 when the pattern fits and 0 when it does not.
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE LikePattern(v, ?)"), {pattern})
                .toInt(),
            matches ? 1 : 0);
    }

    // A search narrows by each box that holds text: the code as typed, the
    // name as the start of the value; an empty box keeps every row, also
    // those that hold nothing.
    void filteredRows_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("count");
        QTest::newRow("empty boxes") << ""
                                     << ""
                                     << "" << qint64(3);
        QTest::newRow("code as typed") << ""
                                       << "5"
                                       << "" << qint64(1);
        // The star may take nothing, so "5*" finds both '5' and '50'. The row with a Null code is
        // left out.
        QTest::newRow("code pattern") << ""
                                      << "5*"
                                      << "" << qint64(2);
        // The name box needs no star: "ram" finds "Ram" and "Ramesh".
        QTest::newRow("name from its start") << ""
                                             << ""
                                             << "ram" << qint64(2);
        QTest::newRow("both boxes") << ""
                                    << "5"
                                    << "Ram" << qint64(1);
        // The filter has to join a WHERE that is already there. It leaves ids 2 and 3, and of
        // these only "Ramesh" begins with "Ram".
        QTest::newRow("after a condition") << " WHERE id > 1"
                                           << ""
                                           << "Ram" << qint64(1);
        // Ids 2 and 3 both count, though row 3 has Null in both columns: an empty box must not
        // turn into a condition that Null fails.
        QTest::newRow("condition, empty boxes") << " WHERE id > 1"
                                                << ""
                                                << "" << qint64(2);
    }
    void filteredRows()
    {
        QFETCH(QString, where);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(qint64, count);
        QTemporaryDir dir;
        const platform::Database db = platform::Database::open(
            dir.filePath(QStringLiteral("rows.mdb")), platform::Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE t (id INTEGER, code TEXT, name TEXT)"));
        db.execute(QStringLiteral(
            "INSERT INTO t VALUES (1, '5', 'Ram'), (2, '50', 'Ramesh'), (3, NULL, NULL)"));
        // The condition text brings its own leading space and WHERE, or is empty. The match calls
        // come before CountRows, which counts with whatever conditions the rows object holds by
        // then.
        data::FilteredRows rows{QStringLiteral("t"), where, {}};
        rows.match("code", code);
        rows.matchStart("name", name);
        QCOMPARE(data::CountRows(db, rows), count);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below it, after
// the class is complete.
ORVANTA_TEST(TestLikePattern)
#include "tst_likepattern.moc"
