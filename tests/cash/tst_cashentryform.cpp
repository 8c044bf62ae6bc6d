#include "cashfixture.h"

#include "cash/cashentryform.h"
#include "cash/registerscreens.h"
#include "support/companydesk.h"
#include "support/httptestserver.h"
#include "support/testmain.h"
#include "ui/entryopen.h"
#include "ui/screens.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <vector>

using cash::Kind;
using platform::MsgAnswer;
using namespace cashfixture;

// The payment and receipt screens driven by the keyboard through the real
// service: the lookup and its balance, a save and what the screen shows
// after it, a save that fails under another program's lock, the code
// changed after the lookup, the day buttons and the delete from the list.
class TestCashEntryForm : public QObject
{
    Q_OBJECT

private:
    testsupport::CompanyDesk m_desk;
    QPointer<cash::CashEntryForm> m_screen;
    const QDate m_day = QDate(2024, 5, 1);

    const platform::Database &db() const { return m_desk.db(); }

    void open(Kind kind)
    {
        if (kind == Kind::Payment)
            m_screen = new cash::frmPayment(m_desk.session());
        else
            m_screen = new cash::frmReceipt(m_desk.session());
        [&] { QVERIFY(testsupport::showActive(m_screen)); }();
        control<QDateEdit>("dtpDate")->setDate(m_day);
    }
    template <class T = QLineEdit> T *control(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }
    QString text(const char *name) const { return control(name)->text(); }
    QString label(const char *name) const { return control<QLabel>(name)->text(); }
    void focus(const char *name) const { control<QWidget>(name)->setFocus(Qt::TabFocusReason); }
    void keys(const QString &typed) const { QTest::keyClicks(QApplication::focusWidget(), typed); }
    void enter() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Types an entry from the number box on: code, Enter, amount, notes.
    void typeEntry(const QString &code, const QString &amount)
    {
        focus("txtVchNo");
        enter();
        QCOMPARE(focused(), QStringLiteral("txtPartyCode"));
        keys(code);
        enter();
        keys(amount);
        enter();
        keys(QStringLiteral("advance"));
    }
    qint64 count(const char *table) const
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
            .toLongLong();
    }
    int listed() const { return control<QTreeView>("LVDr")->model()->rowCount(); }

private slots:
    void init()
    {
        QVERIFY(m_desk.start());
        addFarmers(db());
        setNumbering(db(), QStringLiteral("Daily"), QStringLiteral("Daily"));
    }
    void cleanup()
    {
        delete m_screen;
        m_desk.finish();
    }

    void kinds_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("balance");
        QTest::newRow("payment") << Kind::Payment << QStringLiteral("D")
                                 << QStringLiteral("Bal. = Rs. 600.00 Dr.");
        QTest::newRow("receipt") << Kind::Receipt << QStringLiteral("C")
                                 << QStringLiteral("Bal. = Rs. 400.00 Cr.");
    }

    // Every kind's row gives it a screen and a book of its own: opening
    // another kind never brings up the window of the kind opened before, and
    // a stored voucher of the kind opens in its own entry screen.
    void everyKindHasItsScreens_data() { kinds_data(); }
    void everyKindHasItsScreens()
    {
        QFETCH(Kind, kind);
        cash::RegisterScreens(m_desk.session());
        const cash::KindProfile &profile = cash::ProfileOf(kind);
        std::vector<std::unique_ptr<QWidget>> open;
        for (const cash::KindProfile &other : cash::Kinds) {
            for (const char *name : {other.screenName, other.book.screenName}) {
                open.emplace_back(screens::open(QLatin1String(name)));
                QVERIFY(open.back());
                QCOMPARE(open.back()->objectName(), QLatin1String(name));
            }
        }
        const cash::SaveResult saved =
            cash::SaveVoucher(db(), kind, entryFor(Ramesh, QStringLiteral("50"), m_day), 0);
        const QWidgetList before = QApplication::topLevelWidgets();
        modVoucherModify::ModifyVoucher(m_desk.session(), saved.voucherId);
        QList<cash::CashEntryForm *> opened;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *form = qobject_cast<cash::CashEntryForm *>(w); form && !before.contains(w))
                opened << form;
        }
        QCOMPARE(opened.size(), 1);
        open.emplace_back(opened.first());
        QCOMPARE(opened.first()->objectName(), QLatin1String(profile.screenName));
        QCOMPARE(opened.first()->voucherId(), saved.voucherId);
        screens::clearForTests();
    }

    // Enter through the entry: the lookup shows the farmer and his balance
    // on the date; the save posts one row on the kind's side, keeps the
    // date, numbers the next entry and waits in the code box; pressing
    // Save again stores nothing more.
    void savesByTheKeyboard_data() { kinds_data(); }
    void savesByTheKeyboard()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, side);
        QFETCH(QString, balance);
        open(kind);
        typeEntry(QStringLiteral("101"), QStringLiteral("500"));
        QCOMPARE(text("txtVchNo"), QStringLiteral("1"));
        QCOMPARE(label("lblFarmerName"), QStringLiteral("Ramesh Patil"));
        QCOMPARE(label("lblBalance"), QStringLiteral("Bal. = Rs. 100.00 Dr."));
        QVERIFY(!control<QPushButton>("cmdFirst")->isEnabled());
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(db().scalar(QStringLiteral("SELECT DC || '|' || Amount || '|' || PartyCode || "
                                            "'|' || ShortNarration FROM Tran"))
                     .toString(),
                 side + QStringLiteral("|500.0|101|advance"));
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), m_day);
        QCOMPARE(text("txtVchNo"), QStringLiteral("2"));
        QCOMPARE(text("txtPartyCode"), QString());
        QCOMPARE(label("lblFarmerName"), QString());
        QCOMPARE(focused(), QStringLiteral("txtPartyCode"));
        QCOMPARE(listed(), 1);
        QCOMPARE(text("txtTotalPaymentAmt"), QStringLiteral("500.00"));
        QVERIFY(control<QPushButton>("cmdFirst")->isEnabled());
        // A second press finds a new, empty entry.
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(m_desk.desktop().boxTexts().last(),
                 QStringLiteral("Please Enter a Valid Party Code"));
        QCOMPARE(count("Voucher"), 1);
        // The next lookup reads the balance after the save.
        keys(QStringLiteral("101"));
        enter();
        QCOMPARE(label("lblBalance"), balance);
    }

    // A date typed into the date box as a clerk types it, with the caret
    // where the keys or a click left it, is the date the payment is stored
    // and posted under.
    void typedDateIsStored_data()
    {
        QTest::addColumn<int>("caret"); // a QDateTimeEdit::Section
        QTest::addColumn<QString>("typed");
        QTest::newRow("day, as shown")
            << int(QDateTimeEdit::DaySection) << QStringLiteral("05-11-2024");
        QTest::newRow("year, as shown")
            << int(QDateTimeEdit::YearSection) << QStringLiteral("05-11-2024");
        QTest::newRow("year, eight digits")
            << int(QDateTimeEdit::YearSection) << QStringLiteral("05112024");
        QTest::newRow("month, d-m-yy")
            << int(QDateTimeEdit::MonthSection) << QStringLiteral("5-11-24");
    }
    void typedDateIsStored()
    {
        QFETCH(int, caret);
        QFETCH(QString, typed);
        open(Kind::Payment);
        focus("dtpDate");
        control<QDateEdit>("dtpDate")->setCurrentSection(QDateTimeEdit::Section(caret));
        keys(typed);
        enter();
        typeEntry(QStringLiteral("101"), QStringLiteral("500"));
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(db().scalar(QStringLiteral("SELECT substr(v.\"Date\", 1, 10) || '|' || "
                                            "substr(t.\"Date\", 1, 10) FROM Voucher v "
                                            "JOIN Tran t ON t.VoucherID = v.VoucherID"))
                     .toString(),
                 QStringLiteral("2024-11-05|2024-11-05"));
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), QDate(2024, 11, 5));
    }

    // Voucher, Tran and the deletion log as one comparable text.
    QString stored() const
    {
        QStringList rows;
        for (const char *sql :
             {"SELECT VoucherID, TransactionType, VchNo, AccountID FROM Voucher ORDER BY 1",
              "SELECT VoucherID, AccountID, PartyCode, Amount, DC FROM Tran ORDER BY 1",
              "SELECT ProcessID FROM RawMaterial ORDER BY 1"}) {
            const platform::RecordSet rs = db().query(QLatin1String(sql));
            for (const QVariantList &row : rs.rows()) {
                QStringList cells;
                for (const QVariant &cell : row)
                    cells << cell.toString();
                rows << cells.join(QLatin1Char('|'));
            }
            rows << QStringLiteral("--");
        }
        return rows.join(QLatin1Char('\n'));
    }
    // Presses what the step takes: Save, or Delete in the day list with Yes
    // to its question. The box that follows is expected.
    void press(const QString &step)
    {
        if (step == QLatin1String("delete")) {
            auto *list = control<QTreeView>("LVDr");
            list->setFocus(Qt::OtherFocusReason);
            list->setCurrentIndex(list->model()->index(0, 0));
            m_desk.desktop().answer(MsgAnswer::Yes);
            m_desk.desktop().expectBox();
            QTest::keyClick(list, Qt::Key_Delete);
        } else {
            m_desk.desktop().expectBox(); // the sender is missing: sent at once
            control<QPushButton>("cmdSave")->click();
        }
    }

    // Save, update and delete on both screens, with the SMS gateway on the
    // test server: each step writes its rows and moves the balance by the
    // entry alone; under another program's write lock it shows the error
    // box, leaves the file as it was, sends nothing and keeps the screen as
    // it stood, and the same press once the lock is gone does the step.
    void stepsOnBothScreens_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("locked");
        for (const Kind kind : {Kind::Payment, Kind::Receipt}) {
            for (const char *step : {"save", "update", "delete"}) {
                for (const bool locked : {false, true}) {
                    const QString name = QLatin1String(cash::ProfileOf(kind).entry().word) +
                                         QLatin1Char(' ') + QLatin1String(step) +
                                         (locked ? QStringLiteral(", locked") : QString());
                    QTest::newRow(qPrintable(name)) << kind << QString::fromLatin1(step) << locked;
                }
            }
        }
    }
    void stepsOnBothScreens()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, step);
        QFETCH(bool, locked);
        testsupport::HttpTestServer server;
        QVERIFY(server.isListening());
        server.setReply(QStringLiteral("/sms"), {200, "Accepted"});
        setGateway(db(), server.urlText(QStringLiteral("/sms?to=")));
        addTemplate(db(), 2, QLatin1String(cash::ProfileOf(kind).entry().word),
                    QStringLiteral("{Party Name} {Receipt Amount}"));
        const double side = kind == Kind::Payment ? 1 : -1;
        qint64 id = 0;
        if (step != QLatin1String("save")) {
            cash::CashEntry e = entryFor(Ramesh, QStringLiteral("10"), m_day);
            e.vchNo = QStringLiteral("1");
            id = cash::SaveVoucher(db(), kind, e, 0).voucherId;
        }
        open(kind);
        focus("dtpDate");
        focus("LVDr");
        if (step == QLatin1String("save")) {
            typeEntry(QStringLiteral("102"), QStringLiteral("75"));
        } else if (step == QLatin1String("update")) {
            auto *list = control<QTreeView>("LVDr");
            list->setCurrentIndex(list->model()->index(0, 0));
            enter();
            QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
            // The entry opened is typed into from its first box.
            QCOMPARE(focused(), QStringLiteral("dtpDate"));
            focus("txtAmount");
            control("txtAmount")->selectAll();
            keys(QStringLiteral("20"));
        }

        const QString before = stored();
        if (locked) {
            platform::Database other = platform::Database::open(m_desk.folder().companyFile());
            other.execute(QStringLiteral("BEGIN IMMEDIATE"));
            m_desk.session().company().setBusyTimeout(20);
            press(step);
            other.execute(QStringLiteral("ROLLBACK"));
            other.close();
            QVERIFY(m_desk.desktop().boxTexts().last().startsWith(
                QStringLiteral("Information Message No. : 3260")));
            QCOMPARE(stored(), before);
            QVERIFY(server.requests().isEmpty());
            QVERIFY(control<QPushButton>("cmdSave")->isEnabled());
            if (step == QLatin1String("save")) {
                QCOMPARE(text("txtPartyCode"), QStringLiteral("102"));
                QCOMPARE(text("txtAmount"), QStringLiteral("75"));
                QCOMPARE(label("lblFarmerName"), QStringLiteral("Sita & Sons"));
            } else if (step == QLatin1String("update")) {
                QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
                QCOMPARE(text("txtAmount"), QStringLiteral("20"));
            } else {
                QCOMPARE(listed(), 1);
            }
            m_desk.desktop().clear();
        }
        press(step);

        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(db().transactionDepth(), 0);
        const auto smsTo = [&](const QByteArray &encoded) {
            QCOMPARE(server.requests().size(), 1);
            const QByteArray message = "&text=" + encoded + "&route=2";
            QVERIFY2(server.requests().first().target.endsWith(message),
                     server.requests().first().target.constData());
        };
        if (step == QLatin1String("save")) {
            QCOMPARE(count("Voucher"), 1);
            QCOMPARE(listed(), 1);
            QCOMPARE(ledgerBalance(db(), Sita), -50 + side * 75);
            smsTo("Sita%20%26%20Sons%2075");
        } else if (step == QLatin1String("update")) {
            QCOMPARE(db().scalar(QStringLiteral("SELECT VoucherID FROM Tran")).toLongLong(), id);
            QCOMPARE(count("Tran"), 1);
            QCOMPARE(ledgerBalance(db(), Ramesh), 100 + side * 20);
            smsTo("Ramesh%20Patil%2020");
        } else {
            QCOMPARE(m_desk.desktop().boxTexts().last(),
                     QStringLiteral("Entry has been deleted successfully"));
            QCOMPARE(count("Voucher"), 0);
            QCOMPARE(count("Tran"), 0);
            QCOMPARE(db().scalar(QStringLiteral("SELECT ProcessID FROM RawMaterial")).toLongLong(),
                     id);
            QCOMPARE(listed(), 0);
            QCOMPARE(ledgerBalance(db(), Ramesh), 100.0);
            QVERIFY(server.requests().isEmpty());
        }
    }

    // The number box by the numbering mode, reached from the date box by
    // Tab: a proposed number, no number and out of the way, or the typed
    // number checked against the kind's earlier ones.
    void numberBoxByMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("automatic") << "Automatic"
                                   << "txtVchNo"
                                   << "6";
        QTest::newRow("daily, the shown day") << "Daily"
                                              << "txtVchNo"
                                              << "3";
        QTest::newRow("manual") << "Manual"
                                << "txtVchNo"
                                << "";
        QTest::newRow("not required: skipped") << "Not Required"
                                               << "txtPartyCode"
                                               << "";
    }
    void numberBoxByMode()
    {
        QFETCH(QString, mode);
        QFETCH(QString, reached);
        QFETCH(QString, proposed);
        for (const auto &[day, vchNo] : {std::pair{m_day, 2}, {m_day.addDays(-1), 5}}) {
            cash::CashEntry e = entryFor(Ramesh, QStringLiteral("1"), day);
            e.vchNo = QString::number(vchNo);
            cash::SaveVoucher(db(), Kind::Payment, e, 0);
        }
        setNumbering(db(), mode, QStringLiteral("Automatic"));
        open(Kind::Payment);
        focus("dtpDate");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focused(), reached);
        QCOMPARE(text("txtVchNo"), proposed);
        if (mode == QLatin1String("Manual")) {
            keys(QStringLiteral("5"));
            m_desk.desktop().expectBox();
            enter();
            QCOMPARE(m_desk.desktop().boxTexts().last(), QStringLiteral("Vch No Already exists"));
            QCOMPARE(focused(), QStringLiteral("txtVchNo"));
            QCOMPARE(text("txtVchNo"), QStringLiteral("5"));
        }
        if (mode == QLatin1String("Not Required")) {
            keys(QStringLiteral("101"));
            enter();
            keys(QStringLiteral("4"));
            control<QPushButton>("cmdSave")->click();
            QCOMPARE(db().scalar(QStringLiteral("SELECT VchNo FROM Voucher ORDER BY VoucherID "
                                                "DESC LIMIT 1"))
                         .toInt(),
                     0);
            QCOMPARE(text("txtVchNo"), QString());
        }
    }

    // The notes box completes what the clerk types from the earlier notes;
    // Backspace takes the completion away, and the next letter completes
    // again.
    void notesCompleteAsTyped()
    {
        cash::CashEntry e = entryFor(Ramesh, QStringLiteral("10"));
        e.notes = QStringLiteral("advance for feed");
        cash::SaveVoucher(db(), Kind::Payment, e, 0);
        open(Kind::Payment);
        auto *notes = control<QComboBox>("cboShortNarration");
        focus("cboShortNarration");
        keys(QStringLiteral("adv"));
        QCOMPARE(notes->currentText(), QStringLiteral("advance for feed"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(notes->currentText(), QStringLiteral("adv"));
        keys(QStringLiteral("a"));
        QCOMPARE(notes->currentText(), QStringLiteral("advance for feed"));
        QCOMPARE(notes->lineEdit()->selectedText(), QStringLiteral("nce for feed"));
    }

    // A voucher of another day, opened as a book opens it, brings its day
    // with its weekday, that day's list and the party's balance on it.
    void voucherOfAnotherDayShowsItsDay()
    {
        const qint64 id =
            cash::SaveVoucher(db(), Kind::Receipt,
                              entryFor(Sita, QStringLiteral("7"), m_day.addDays(3)), 0)
                .voucherId;
        open(Kind::Receipt);
        QCOMPARE(listed(), 0);
        m_screen->ShowVoucher(id);
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), m_day.addDays(3));
        QCOMPARE(listed(), 1);
        QCOMPARE(text("txtAmount"), QStringLiteral("7.00"));
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
        QCOMPARE(label("lblDay"), QStringLiteral("(Sat)"));
        QCOMPARE(label("lblBalance"), QStringLiteral("Bal. = Rs. 57.00 Cr."));
    }

    // Enter in an empty code box goes down to the day list. A code that
    // names nobody forgets the farmer; a code edited after the lookup to
    // another farmer's is refused at save.
    void codeAndFarmerStayInStep()
    {
        open(Kind::Payment);
        focus("txtPartyCode");
        enter();
        QCOMPARE(focused(), QStringLiteral("LVDr"));
        typeEntry(QStringLiteral("101"), QStringLiteral("10"));
        control("txtPartyCode")->setText(QStringLiteral("102"));
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(m_desk.desktop().boxes().last().title, QStringLiteral("Invalid Party Code"));
        QCOMPARE(count("Voucher"), 0);
        focus("txtPartyCode");
        control("txtPartyCode")->setText(QStringLiteral("999"));
        m_desk.desktop().expectBox();
        enter();
        QCOMPARE(m_desk.desktop().boxTexts().last(), QStringLiteral("No Party Found of this code"));
        QCOMPARE(label("lblFarmerName"), QString());
        QCOMPARE(focused(), QStringLiteral("txtPartyCode"));
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(count("Voucher"), 0);
    }

    // A voucher opened from the list and then deleted there, or left for
    // another day, gives way to a new entry: Update can never store it
    // again under its old id.
    // Another program stored the number shown meanwhile: the entry is
    // saved under the next free one, and the clerk is told which.
    void numberTakenMeanwhileIsTold()
    {
        open(Kind::Payment);
        typeEntry(QStringLiteral("101"), QStringLiteral("500"));
        QCOMPARE(text("txtVchNo"), QStringLiteral("1"));
        const platform::Database other = platform::Database::open(db().path());
        cash::CashEntry theirs = entryFor(Sita, QStringLiteral("20"), m_day);
        theirs.vchNo = QStringLiteral("1");
        QCOMPARE(cash::SaveVoucher(other, Kind::Payment, theirs, 0).status,
                 cash::SaveResult::Status::Saved);
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(m_desk.desktop().boxTexts(),
                 QStringList{QStringLiteral("Entry No. 1 was taken by another entry meanwhile: "
                                            "this entry has been saved as Entry No. 2")});
        QCOMPARE(
            db().scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE AccountID = ?"), {Ramesh})
                .toInt(),
            2);
        QCOMPARE(text("txtVchNo"), QStringLiteral("3"));
    }

    void deletedOrLeftVoucherIsNotStoredAgain()
    {
        for (const auto &[day, vchNo] : {std::pair{m_day, 1}, {m_day, 2}, {m_day.addDays(3), 1}}) {
            cash::CashEntry e = entryFor(Ramesh, QStringLiteral("10"), day);
            e.vchNo = QString::number(vchNo);
            cash::SaveVoucher(db(), Kind::Payment, e, 0);
        }
        open(Kind::Payment);
        focus("dtpDate");
        focus("LVDr");
        QCOMPARE(listed(), 2);
        auto *list = control<QTreeView>("LVDr");
        // The highest number of the day first.
        QCOMPARE(list->model()->index(0, 1).data().toString(), QStringLiteral("2"));
        list->setCurrentIndex(list->model()->index(0, 0));
        enter();
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
        QCOMPARE(text("txtPartyCode"), QStringLiteral("101"));
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        m_desk.desktop().answer(MsgAnswer::Yes);
        m_desk.desktop().expectBox();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(m_desk.desktop().boxes().at(0).title, QStringLiteral("Confirm Delete"));
        QCOMPARE(m_desk.desktop().boxTexts().last(),
                 QStringLiteral("Entry has been deleted successfully"));
        QCOMPARE(listed(), 1);
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(text("txtPartyCode"), QString());
        QCOMPARE(count("RawMaterial"), 1);

        // Enter kept the operator on the day. In a new window, a voucher
        // opened by the mouse, then the next day with entries: a new entry.
        QVERIFY(!control<QPushButton>("cmdNext")->isEnabled());
        delete m_screen;
        open(Kind::Payment);
        focus("dtpDate");
        focus("LVDr");
        list = control<QTreeView>("LVDr");
        const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
        control<QPushButton>("cmdNext")->click();
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), m_day.addDays(3));
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(listed(), 1);
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdLast")->click();
        QCOMPARE(m_desk.desktop().boxes().last().title, QStringLiteral("No more entries"));
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdNext")->click();
        QCOMPARE(m_desk.desktop().boxTexts().last(), QStringLiteral("No More Records"));
        control<QPushButton>("cmdFirst")->click();
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), m_day);
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdFirst")->click();
        QCOMPARE(m_desk.desktop().boxTexts().last(), QStringLiteral("You are at starting date"));
    }
};

ORVANTA_TEST(TestCashEntryForm)
#include "tst_cashentryform.moc"
