/*
 * Types dates into the date box as a clerk would and checks the text shown, the date held and the
 * change signal. Each test starts with a new main window holding a screen with the date box and a
 * plain line edit, which serves as the place to leave to and come back from. The table in
 * typedDate_data pairs a caret position with the keys typed, the text expected and the way of
 * leaving; typedDate plays each row. keysAndRange covers what goes beyond one entry: coming back,
 * clicking, stepping by keys and the limits of the range.
 */
#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/datebox.h"
#include "ui/screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Where the caret stands, and what is selected, when the typing begins.
enum class Caret
{
    InDay,
    InMonth,
    InYear,
    DaySelected,
    MonthSelected,
    YearSelected,
    AllSelected,
    ClickOnMonth, // from another box: the click selects the whole text
    ClickOnYear,
};

// How the clerk leaves the box.
enum class Leave
{
    Enter,
    Tab,
    Click,
};

} // namespace

// Both enums are columns of the test table, which stores its values as meta types. The macro must
// stand at global scope, hence after the unnamed namespace.
Q_DECLARE_METATYPE(Caret)
Q_DECLARE_METATYPE(Leave)

// The date box of every screen, typed into by the keys.
class TestDateBox : public QObject
{
    Q_OBJECT

private:
    // Owns the window; the two pointers below belong to widgets inside it and are valid only from
    // init to cleanup.
    std::unique_ptr<QMainWindow> m_main;
    ui::DateBox *m_box = nullptr;
    QLineEdit *m_next = nullptr; // the box after it

    QLineEdit *text() const { return m_box->findChild<QLineEdit *>(); }

    // The text must be a full dd-MM-yyyy for these positions to hold. In "19-12-2026", 4 lies
    // between the 1 and the 2 of the month and 8 between "20" and "26".
    void place(Caret caret)
    {
        // The caret inside each part: 1-2 the day, 4-5 the month, 7-10 the year.
        switch (caret) {
        case Caret::InDay:
            text()->setCursorPosition(1);
            break;
        case Caret::InMonth:
            text()->setCursorPosition(4);
            break;
        case Caret::InYear:
            text()->setCursorPosition(8);
            break;
        case Caret::DaySelected:
            m_box->setSelectedSection(QDateTimeEdit::DaySection);
            break;
        case Caret::MonthSelected:
            m_box->setSelectedSection(QDateTimeEdit::MonthSection);
            break;
        case Caret::YearSelected:
            m_box->setSelectedSection(QDateTimeEdit::YearSection);
            break;
        case Caret::AllSelected:
            m_box->selectAll();
            break;
        case Caret::ClickOnMonth:
            click(4);
            break;
        case Caret::ClickOnYear:
            click(8);
            break;
        }
    }

    // Clicks the box's text at a caret position, the focus coming from the
    // box after it, and lets the click select the text.
    void click(int position)
    {
        // Without this the box could have the focus already, and the click would just move the
        // caret instead of selecting the text.
        m_next->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(text(), Qt::LeftButton, {}, pointAt(position));
        // Waits for the selection, which need not be there yet when the click returns.
        QTRY_COMPARE(text()->selectedText(), text()->text());
    }
    // Walks right along the middle of the text, one pixel at a time, until a click there would put
    // the caret at the position or beyond. This avoids any assumption about font or margins; the
    // walk ends at the right edge.
    QPoint pointAt(int position) const
    {
        QPoint at(0, text()->height() / 2);
        while (at.x() < text()->width() && text()->cursorPositionAt(at) < position)
            at.rx() += 1;
        return at;
    }

private slots:
    void init()
    {
        m_main = std::make_unique<QMainWindow>();
        auto *area = new QMdiArea;
        m_main->setCentralWidget(area);
        m_main->resize(800, 500);
        m_main->show();
        // Key events and focus changes depend on an active window.
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        auto *screen = new ui::Screen("frmDates", QStringLiteral("Dates"));
        auto *layout = new QVBoxLayout(screen);
        m_box = new ui::DateBox;
        m_box->setObjectName(QStringLiteral("dtpDate"));
        m_box->setCalendarPopup(true);
        m_next = new QLineEdit;
        m_next->setObjectName(QStringLiteral("txtNext"));
        layout->addWidget(m_box);
        layout->addWidget(m_next);
        ui::showInArea(area, screen);
        // typedDate sends its keys to whatever widget has the focus, so the box must have received
        // it before a test begins.
        QTRY_VERIFY(m_box->hasFocus());
    }

    void cleanup() { m_main.reset(); }

    // Every form a clerk types a date in, wherever the caret stands: the box
    // shows the date read so far, refuses a key that can lead to no date,
    // and holds the date shown once the clerk moves on.
    void typedDate_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<Caret>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Leave>("leave");

        const QDate start(2026, 12, 19);
        // Most rows start from 19-12-2026 and leave by Enter. The default from is an invalid
        // QDate, which selects that common start.
        auto row = [&](const char *name, Caret caret, const char *keys, const char *shown,
                       Leave leave = Leave::Enter, QDate from = {}) {
            QTest::newRow(name) << (from.isValid() ? from : start) << caret
                                << QString::fromLatin1(keys) << QString::fromLatin1(shown) << leave;
        };
        row("as shown, caret in the day", Caret::InDay, "05-11-2026", "05-11-2026");
        row("as shown, caret in the month", Caret::InMonth, "05-11-2026", "05-11-2026");
        // A full date is read from its day on wherever the caret stands: "05" typed in the year is
        // not taken as the start of a year.
        row("as shown, caret in the year", Caret::InYear, "05-12-2026", "05-12-2026");
        row("as shown, all selected", Caret::AllSelected, "05-11-2026", "05-11-2026");
        row("slashes, day selected", Caret::DaySelected, "05/11/2026", "05-11-2026");
        row("slashes, year selected", Caret::YearSelected, "05/11/2026", "05-11-2026", Leave::Tab);
        row("eight digits, caret in the year", Caret::InYear, "05112026", "05-11-2026");
        row("eight digits, month selected", Caret::MonthSelected, "05112026", "05-11-2026");
        row("eight digits, all selected", Caret::AllSelected, "05112026", "05-11-2026",
            Leave::Click);
        row("d-m-yy, caret in the day", Caret::InDay, "5-11-26", "05-11-2026");
        row("d-m-yy, year selected", Caret::YearSelected, "5-1-27", "05-01-2027");
        row("d.m.yyyy", Caret::InDay, "7.3.2025", "07-03-2025");
        row("two-digit year of the last century", Caret::AllSelected, "1-4-75", "01-04-1975");
        row("first day held", Caret::AllSelected, "01-01-1900", "01-01-1900");
        row("last day held", Caret::AllSelected, "31-12-2099", "31-12-2099");
        // A part typed alone replaces that part and keeps the others: 7 in the day gives
        // 07-12-2026, 3 in the month 19-03-2026.
        row("the day alone", Caret::InDay, "7", "07-12-2026");
        row("the month alone", Caret::InMonth, "3", "19-03-2026");
        row("the month alone, selected", Caret::MonthSelected, "04", "19-04-2026");
        row("the year alone", Caret::InYear, "2025", "19-12-2025", Leave::Tab);
        row("the year alone in two digits", Caret::YearSelected, "27", "19-12-2027");
        row("the year alone after a click on it", Caret::ClickOnYear, "2025", "19-12-2025");
        row("the month alone after a click on it", Caret::ClickOnMonth, "7", "19-07-2026");
        row("as shown after a click on the year", Caret::ClickOnYear, "05-12-2026", "05-12-2026");
        row("eight digits after a click on the month", Caret::ClickOnMonth, "05112026",
            "05-11-2026");
        row("the day and month, the year kept", Caret::DaySelected, "5-1", "05-01-2026");
        // In these rows one key is refused and the next one fits: after 3 the 2 would make day 32
        // and is dropped, then 1 makes 31. Likewise 13 becomes 12, and 31-04 becomes 31-05.
        row("day 32 refused", Caret::InDay, "321-12-2026", "31-12-2026");
        row("month 13 refused", Caret::InDay, "05-132-2026", "05-12-2026");
        row("31 April refused", Caret::AllSelected, "31-045-2026", "31-05-2026");
        // 2027 has no 29 February, so the last 7 is dropped and the 8 completes 2028.
        row("29 February of a common year refused", Caret::AllSelected, "29-02-20278",
            "29-02-2028");
        row("day 0 refused", Caret::InDay, "0-5-11-2026", "05-11-2026");
        row("month 0 refused", Caret::InDay, "05-0-1-2026", "05-01-2026");
        row("letters and blanks refused", Caret::InDay, "a5 b-1x1-2026", "05-11-2026");
        // In this row and the next, the day and month are taken, but the year typed lies outside
        // 1900 to 2099, so the starting year 2026 remains.
        row("a year after 2099 refused", Caret::AllSelected, "05112100", "05-11-2026");
        row("a year before 1900 refused", Caret::AllSelected, "05111899", "05-11-2026");
        // After a complete date the next digit begins a new one instead of being refused as too
        // much.
        row("a second date typed over the first", Caret::InDay, "05-11-202606-10-2025",
            "06-10-2025");
        // Starts in February, which has no day 31. The day must still be accepted, because the
        // month that allows it is typed after it.
        row("a day past the shown month's end", Caret::InDay, "31-03-2026", "31-03-2026",
            Leave::Enter, QDate(2026, 2, 19));
        // "\b" is sent as the Backspace key: it takes the 2 of 12 away, and the 1 then makes 11.
        row("backspace mends the month", Caret::InDay, "05-12\b1-2026", "05-11-2026");
        row("backspace to nothing keeps the date", Caret::InDay, "05\b\b", "19-12-2026");
    }

    void typedDate()
    {
        QFETCH(QDate, start);
        QFETCH(Caret, caret);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(Leave, leave);

        m_box->setDate(start);
        place(caret);
        // Set up after the start date is in place, so the spy records the changes caused by typing
        // and leaving.
        QSignalSpy changed(m_box, &QDateEdit::dateChanged);
        QTest::keyClicks(QApplication::focusWidget(), keys);
        QCOMPARE(text()->text(), shown);
        // The expected date is derived from the expected text, so the text and the value cannot
        // drift apart in the table.
        const QDate expected = QDate::fromString(shown, QStringLiteral("dd-MM-yyyy"));
        QCOMPARE(m_box->date(), expected);

        switch (leave) {
        case Leave::Enter:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        case Leave::Tab:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            break;
        case Leave::Click:
            QTest::mouseClick(m_next, Qt::LeftButton);
            break;
        }
        QTRY_VERIFY(m_next->hasFocus());
        // Checked again after leaving, since losing the focus must neither alter the date nor
        // rewrite the text.
        QCOMPARE(m_box->date(), expected);
        QCOMPARE(text()->text(), shown);
        // Where the start date comes back, as with backspace to nothing, no signal is demanded.
        // Otherwise there may be several while typing, and the last must carry the final date.
        if (expected != start) {
            QVERIFY(!changed.isEmpty());
            QCOMPARE(changed.last().first().toDate(), expected);
        }
    }

    // A date typed after the clerk came back into the box is typed afresh,
    // and the box's own keys and range stay as a date box has them.
    void keysAndRange()
    {
        m_box->setDate(QDate(2026, 12, 19));
        QTest::keyClicks(m_box, QStringLiteral("05-11-2026"));
        m_next->setFocus(Qt::TabFocusReason);
        m_box->setFocus(Qt::BacktabFocusReason);
        m_box->setSelectedSection(QDateTimeEdit::DaySection);
        // If the earlier entry were continued, these digits would not be read as a new day. As it
        // is, 06 changes the day and keeps November 2026.
        QTest::keyClicks(m_box, QStringLiteral("06"));
        QCOMPARE(m_box->date(), QDate(2026, 11, 6));

        // A click ends the typing: the part clicked takes the digits typed next.
        QTest::mouseClick(text(), Qt::LeftButton, {}, pointAt(8));
        QTest::keyClicks(m_box, QStringLiteral("2025"));
        QCOMPARE(m_box->date(), QDate(2025, 11, 6));

        m_box->setSelectedSection(QDateTimeEdit::YearSection);
        // Up steps the selected part, here the year from 2025 to 2026.
        QTest::keyClick(m_box, Qt::Key_Up);
        QCOMPARE(m_box->date(), QDate(2026, 11, 6));

        // A Shift held for a "/" goes on with the typing.
        m_box->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(m_box, QStringLiteral("05"));
        // Shift arrives as a key press of its own. Were it to end the typing, "05" and "/12/2027"
        // would not join into one date.
        QTest::keyClick(m_box, Qt::Key_Shift);
        QTest::keyClicks(m_box, QStringLiteral("/12/2027"));
        QCOMPARE(m_box->date(), QDate(2027, 12, 5));

        // Stepping past the last day has no effect, and a date set from outside the range moves to
        // the nearer end: 1899 to 01-01-1900, 2150 to 31-12-2099.
        m_box->setDate(QDate(2099, 12, 31));
        m_box->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClick(m_box, Qt::Key_Up);
        QCOMPARE(m_box->date(), QDate(2099, 12, 31));
        m_box->setDate(QDate(1899, 12, 30));
        QCOMPARE(m_box->date(), QDate(1900, 1, 1));
        m_box->setDate(QDate(2150, 1, 1));
        QCOMPARE(m_box->date(), QDate(2099, 12, 31));
    }
};

ORVANTA_TEST(TestDateBox)
#include "tst_datebox.moc"
