/*
 * Checks the Like-pattern matcher, the filtered read of the SMS log and the log window built on
 * that read. Before each test a new program folder is made and the SMS database opened; rows go in
 * by plain SQL through log() and come back through smslog::Read or the window's grid. Message
 * boxes go to a scripted desktop: a test announces a box before the step that raises it, and
 * cleanup fails if an unannounced one was recorded.
 */
#include "data/dbmodule.h"
#include "data/likepattern.h"
#include "sms/frmsmslog.h"
#include "sms/smslog.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

class TestSmsLog : public QObject
{
    Q_OBJECT

private:
    // Made first and released last, because the SMS database opened in init() and the file deleted
    // by the missing-file test live in this folder.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;

    static QDate day(int d) { return QDate(2024, 3, d); }

    // One log row; a null QVariant stands for a Null column.
    void log(const QVariant &date, const QVariant &time, const QVariant &to, const QVariant &text,
             const QVariant &answer, const QString &address = {})
    {
        // The arguments are bound in column order, not in parameter order: address goes to m1,
        // answer to M2, to to M3, text to M4, then the date and the time. A swapped pair would
        // still insert without an error and only show up as wrong filter results.
        dbModule::SmsDatabase().execute(
            QStringLiteral("INSERT INTO Printing1 (m1, M2, M3, M4, FromDate, ToDate) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {address, answer, to, text, date, time});
    }

    // The fixture log: five days of March 2024, with Nulls and wildcards.
    void fillLog()
    {
        log("2024-03-01", "09:00:00", "9876543210", "Milk 5.5 Ltr", "OK 101");
        log("2024-03-02", "08:15:00", "9876500000", "Paid 100%", "OK 102");
        log("2024-03-02", "18:40:05", "9811111111", "Evening milk_total", "SMS Server not Found");
        // Each of the three rows of 3 March has a Null in a different column: number here, then
        // text, then answer. The filter rows for that day depend on this.
        log("2024-03-03", "07:00:00", QVariant(), "no number", "OK 103");
        log("2024-03-03", "07:30:00", "9822222222", QVariant(), "OK 104");
        log("2024-03-03", "07:45:00", "9833333333", "no answer", QVariant());
        // The only row with two numbers in one field and a lower-case answer, so it exercises
        // searching inside a list of numbers and ignoring case in the result filter.
        log("2024-03-04", "12:00:00", "9844444444,9855555555", "Rate [special]", "ok 105");
    }

    // Reduces the entries to their texts in the order Read returns them, so comparing the lists
    // checks the sorting as well as the selection. The fixture texts are distinct, which lets a
    // text identify its row.
    QStringList read(const smslog::Filter &filter)
    {
        QStringList texts;
        for (const smslog::Entry &entry : smslog::Read(dbModule::SmsDatabase(), filter))
            texts << entry.content;
        return texts;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QVERIFY(dbModule::OpenSmsDb());
    }
    void cleanup()
    {
        // Must run while the desktop still exists, since the list of unannounced boxes is lost
        // with it.
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    void likePattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        QTest::newRow("star is any run") << "Milk 5 Ltr"
                                         << "Milk*Ltr" << true;
        // A line break counts as a character for the star, unlike the dot of a regular expression
        // with default options.
        QTest::newRow("star spans lines") << "a\nb"
                                          << "a*b" << true;
        QTest::newRow("question mark is one character") << "ab"
                                                        << "a?" << true;
        QTest::newRow("question mark needs a character") << "a"
                                                         << "a?" << false;
        QTest::newRow("hash is one digit") << "a7"
                                           << "a#" << true;
        QTest::newRow("hash is no letter") << "ax"
                                           << "a#" << false;
        QTest::newRow("set") << "b"
                             << "[abc]" << true;
        QTest::newRow("range ignores case") << "Q"
                                            << "[p-r]" << true;
        // An exclamation mark first in the brackets negates the set: b is in abc, so [!abc]
        // refuses it, while z lies outside a-c and passes the next negated case.
        QTest::newRow("outside a set") << "b"
                                       << "[!abc]" << false;
        QTest::newRow("outside a range") << "z"
                                         << "[!a-c]" << true;
        QTest::newRow("star in brackets is a star") << "a*"
                                                    << "a[*]" << true;
        QTest::newRow("star in brackets is not any run") << "ab"
                                                         << "a[*]" << false;
        // Without a closing bracket the [ is an ordinary character: the star takes "x" and the
        // rest, "[1", matches literally.
        QTest::newRow("unclosed bracket stands for itself") << "x[1"
                                                            << "*[1" << true;
        // Read as SQL, 1_0% would match 100%, with the underscore taking the first 0. The expected
        // false shows that both signs are compared as plain characters.
        QTest::newRow("SQL wildcards are plain") << "100%"
                                                 << "1_0%" << false;
        QTest::newRow("percent matches itself") << "100%"
                                                << "*0%" << true;
        QTest::newRow("case is ignored") << "HELLO"
                                         << "*ell*" << true;
        QTest::newRow("whole text must match") << "abc"
                                               << "b" << false;
        QTest::newRow("regex signs are plain") << "a.c"
                                               << "a.c" << true;
        QTest::newRow("regex dot is not any character") << "abc"
                                                        << "a.c" << false;
        // The bounds run backwards, so no character fits, not even m, which lies between a and z.
        // The result is a plain mismatch, not an error.
        QTest::newRow("impossible range matches nothing") << "m"
                                                          << "[z-a]" << false;
    }
    void likePattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QCOMPARE(data::MatchesLikePattern(text, pattern), match);
    }

    void filters_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("sendTo");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("one day, latest first")
            << day(2) << day(2) << ""
            << ""
            << "" << QStringList{"Evening milk_total", "Paid 100%"};
        // Four days are asked for, but 3 March contributes nothing because each of its rows has a
        // Null. Within 2 March the 18:40:05 row precedes the 08:15:00 one.
        QTest::newRow("the To day is included, newest day first")
            << day(1) << day(4) << ""
            << ""
            << ""
            << QStringList{"Rate [special]", "Evening milk_total", "Paid 100%", "Milk 5.5 Ltr"};
        QTest::newRow("From after To lists nothing") << day(4) << day(1) << ""
                                                     << ""
                                                     << "" << QStringList{};
        QTest::newRow("a Null never matches, even with empty filters") << day(3) << day(3) << ""
                                                                       << ""
                                                                       << "" << QStringList{};
        QTest::newRow("contains ignores case")
            << day(1) << day(4) << ""
            << "MILK"
            << "" << QStringList{"Evening milk_total", "Milk 5.5 Ltr"};
        // "ok 10" is found inside OK 101, OK 102 and ok 105. OK 103 and OK 104 would match too,
        // but those rows are dropped for the Null in another column.
        QTest::newRow("result filter")
            << day(1) << day(4) << ""
            << ""
            << "ok 10" << QStringList{"Rate [special]", "Paid 100%", "Milk 5.5 Ltr"};
        // The filter is searched for anywhere in the field: 98#4 finds "9844" at the start of
        // 9844444444,9855555555. 9876543210 fails, as 987 is followed by 6.
        QTest::newRow("hash is a digit in a number") << day(1) << day(4) << "98#4"
                                                     << ""
                                                     << "" << QStringList{"Rate [special]"};
        QTest::newRow("bracket set keeps its meaning")
            << day(1) << day(4) << ""
            << "[RP]a"
            << "" << QStringList{"Rate [special]", "Paid 100%"};
        QTest::newRow("underscore is no wildcard") << day(1) << day(4) << ""
                                                   << "k_t"
                                                   << "" << QStringList{"Evening milk_total"};
        // The filters are joined by And: "Paid 100%" passes the number and the result but not the
        // text, and "Evening milk_total" passes only the text.
        QTest::newRow("all three filters at once") << day(1) << day(4) << "9876"
                                                   << "milk"
                                                   << "OK" << QStringList{"Milk 5.5 Ltr"};
    }
    void filters()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, sendTo);
        QFETCH(QString, content);
        QFETCH(QString, result);
        QFETCH(QStringList, listed);
        fillLog();
        // The braces fill the Filter by position, so the order from, to, sendTo, content, result
        // must follow its fields.
        QCOMPARE(read({from, to, sendTo, content, result}), listed);
    }

    void screenListsTodayAndRefreshesOnlyOnOK()
    {
        // Taken once and reused for both rows and the expected cell, so the test compares against
        // a single date.
        const QDate today = QDate::currentDate();
        log(today.toString(Qt::ISODate), "13:05:09", "9876543210", "today", "OK",
            QStringLiteral("http://gw.example/?pwd=secret&to=9876543210"));
        log(today.addDays(-1).toString(Qt::ISODate), "10:00:00", "9876543210", "yesterday", "OK");
        // The window is created after the rows are in, because it fills its grid on construction
        // with both dates at today; yesterday's row is therefore left out.
        frmSMSLog screen;
        auto *grid = screen.findChild<QTableWidget *>(QStringLiteral("Grid"));
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 0)->text(), today.toString(QStringLiteral("dd-MM-yyyy")));
        // The stored 24-hour time is shown on a 12-hour clock: 13:05:09 becomes 01:05:09 PM.
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("01:05:09 PM"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("9876543210"));
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("today"));
        QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("OK"));
        // Nothing of the gateway address shows.
        QCOMPARE(grid->columnCount(), 5);
        for (int c = 0; c < grid->columnCount(); ++c)
            QVERIFY(!grid->item(0, c)->text().contains(QStringLiteral("secret")));
        QVERIFY(!(grid->item(0, 3)->flags() & Qt::ItemIsEditable));

        screen.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(today.addDays(-1));
        // The question mark stands for the t, so the pattern is found inside "yesterday" but not
        // in "today". With the From date moved back, one row is left after OK.
        screen.findChild<QLineEdit *>(QStringLiteral("txtSearch1"))
            ->setText(QStringLiteral("yes?erd"));
        QCOMPARE(grid->rowCount(), 1);
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 3)->text(), QStringLiteral("yesterday"));
    }

    void missingLogFileReportsAndListsNothing()
    {
        // The connection is closed before the file is removed, since some platforms refuse to
        // delete an open file and a live connection could keep using it.
        dbModule::SmsDatabase().close();
        QVERIFY(QFile::remove(m_folder->filePath(QLatin1String(dbModule::SmsFileName))));
        m_desktop->expectBox(); // the opener's
        m_desktop->expectBox(); // the query's
        frmSMSLog screen;
        QCOMPARE(m_desktop->boxes().size(), 2);
        // Boxes are kept in the order raised, so index 1 is the query's box. Only its beginning is
        // compared, leaving the number and the rest of the message open.
        QVERIFY(
            m_desktop->boxes().at(1).text.startsWith(QStringLiteral("Information Message No. : ")));
        QCOMPARE(screen.findChild<QTableWidget *>(QStringLiteral("Grid"))->rowCount(), 0);
    }
};

ORVANTA_TEST(TestSmsLog)
#include "tst_smslog.moc"
