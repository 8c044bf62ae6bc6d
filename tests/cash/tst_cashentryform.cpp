#include "cashfixture.h"

#include "cash/cashentryform.h"
#include "support/companydesk.h"
#include "support/testmain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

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

    // Another program holding the write lock: the error box, nothing
    // written, and everything typed still there; the next press saves it.
    void failedSaveKeepsTheEntry_data() { kinds_data(); }
    void failedSaveKeepsTheEntry()
    {
        QFETCH(Kind, kind);
        open(kind);
        typeEntry(QStringLiteral("102"), QStringLiteral("75"));
        platform::Database other = platform::Database::open(m_desk.folder().companyFile());
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_desk.session().company().setBusyTimeout(20);
        m_desk.desktop().expectBox();
        control<QPushButton>("cmdSave")->click();
        QVERIFY(m_desk.desktop().boxTexts().last().startsWith(
            QStringLiteral("Information Message No. : 3260")));
        QCOMPARE(count("Voucher"), 0);
        QCOMPARE(text("txtPartyCode"), QStringLiteral("102"));
        QCOMPARE(text("txtAmount"), QStringLiteral("75"));
        QCOMPARE(label("lblFarmerName"), QStringLiteral("Sita & Sons"));
        QVERIFY(control<QPushButton>("cmdSave")->isEnabled());
        other.execute(QStringLiteral("ROLLBACK"));
        other.close();
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(count("Voucher"), 1);
        QCOMPARE(count("Tran"), 1);
    }

    // A code that names nobody forgets the farmer; a code edited after the
    // lookup to another farmer's is refused at save.
    void codeAndFarmerStayInStep()
    {
        open(Kind::Payment);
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
