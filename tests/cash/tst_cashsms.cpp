/*
 * Checks how a saved cash voucher becomes the party's SMS, from the filled-in text down to the row
 * waiting in the queue. The text tests call the expansion and the template choice directly, with a
 * fixed clock, on vouchers stored through the service. The last test instead drives a real payment
 * or receipt screen, reads the queue from the separate SMS database and fires the delayed sender
 * start by hand. That pending start is shared by the whole process, so it is fired both before and
 * after each test to keep one test's message from starting a program in the next.
 */
#include "cashfixture.h"

#include "cash/cashentryform.h"
#include "cash/cashsms.h"
#include "data/dbmodule.h"
#include "data/entrysms.h"
#include "data/sms.h"
#include "support/companydesk.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using cash::Kind;
using namespace cashfixture;

// Test columns carry their values through Qt's meta-type system, which has to know Kind for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(cash::Kind)

// The party's SMS after a payment or receipt is saved: the placeholders
// filled from the stored voucher, the kind's own template, and the message
// a save through the screen queues for the bulk sender.
class TestCashSms : public QObject
{
    Q_OBJECT

private:
    testsupport::CompanyDesk m_desk;
    // Turns null when the form is destroyed elsewhere, so the delete in cleanup cannot free it
    // twice. It stays null in tests that open no screen, where that delete does nothing.
    QPointer<cash::CashEntryForm> m_screen;
    // One day after the vouchers' 1 May, so mixing up {Date} and {Current Date} shows, and after
    // noon, so 18:05:09 must come out as 06:05:09 PM.
    const QDateTime m_now{QDate(2024, 5, 2), QTime(18, 5, 9)};

    const platform::Database &db() const { return m_desk.db(); }

    // Goes straight to the service without a screen; the final 0 asks for a new voucher instead of
    // a rewrite of a stored one.
    qint64 save(Kind kind, qint64 accountId, const QString &amount, const QString &notes)
    {
        cash::CashEntry e = entryFor(accountId, amount);
        e.vchNo = QStringLiteral("7");
        e.notes = notes;
        return cash::SaveVoucher(db(), kind, e, 0).voucherId;
    }
    QVariant queued(const QString &sql) const { return dbModule::SmsDatabase().scalar(sql); }
    // Puts a script that does nothing where the bulk sender is looked for and makes it executable.
    // A QVERIFY failing here marks the test as failed but returns only from this helper, not from
    // the test.
    void putSender() const
    {
        QFile sender(data::BulkSmsSenderPath());
        QVERIFY(sender.open(QIODevice::WriteOnly));
        sender.write("#!/bin/sh\n");
        sender.close();
        sender.setPermissions(sender.permissions() | QFileDevice::ExeOwner);
    }
    // The name must be the object name of a control on the open form, because findChild gives null
    // otherwise and callers use the result at once.
    template <class T = QWidget> T *control(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }

private slots:
    void init()
    {
        QVERIFY(m_desk.start());
        addFarmers(db());
        setCompany(db());
        setNumbering(db(), QStringLiteral("Automatic"), QStringLiteral("Automatic"));
        data::BulkSenderStart::shared().fire(); // nothing pending from before
        // Cleared after the fire, so the started programs and message boxes a test looks at are
        // its own.
        m_desk.desktop().clear();
    }
    void cleanup()
    {
        // The form was built on the desk's session, so it goes before the desk is finished.
        delete m_screen;
        data::BulkSenderStart::shared().fire();
        m_desk.finish();
    }

    // Each braced name gets the stored voucher's own value, put in as it
    // stands: a value holding "&", braces or a line break is never read
    // again, and words outside braces stay as typed.
    void expansion_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qint64>("account");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The balance already includes the voucher itself: Sita opens at -50, and the payment of
        // 512.5 brings her to 462.5.
        QTest::newRow("every field of a payment")
            << Kind::Payment << Sita << "512.5"
            << "rent"
            << "{Date}|{Receipt No.}|{Code}|{Party Name}|{Receipt Amount}|{Remarks}|"
               "{Current Ledger Balance}"
            << "01-05-2024|7|102|Sita & Sons|512.5|rent|462.5";
        // The same {Code} appears in the notes and in the template, and only the template's
        // becomes 101. Filling the names one after another over the growing text would change
        // both.
        QTest::newRow("notes holding braces and a line break go in as typed")
            << Kind::Payment << Ramesh << "10"
            << "for {Code} & {Date}\nsecond line"
            << "[{Remarks}] {Code}"
            << "[for {Code} & {Date}\nsecond line] 101";
        QTest::newRow("plain words equal to a name are not replaced")
            << Kind::Receipt << Ramesh << "10"
            << ""
            << "Code {Code}, Date {Date}"
            << "Code 101, Date 01-05-2024";
        // Ramesh opens at 100, so a receipt of 250 leaves 100 - 250 = -150.
        QTest::newRow("a credit balance keeps its minus, without Dr. or Cr.")
            << Kind::Receipt << Ramesh << "250"
            << ""
            << "{Current Ledger Balance} ({Receipt Amount})"
            << "-150 (250)";
        // The first lone brace must not swallow the token after it: {Party Name} is still filled,
        // and the extra brace on either side remains.
        QTest::newRow("unknown tokens, another letter case and lone braces stay")
            << Kind::Payment << Sita << "5"
            << ""
            << "{Bonus} {code} { {Party Name}}"
            << "{Bonus} {code} { Sita & Sons}";
        QTest::newRow("company, clock and line break")
            << Kind::Receipt << Ramesh << "1"
            << ""
            << "{Name of Company}{<Enter>}{Current Date} {Current Time}"
            << "Shree & Sons Dairy\n02-05-2024 06:05:09 PM";
    }
    void expansion()
    {
        QFETCH(Kind, kind);
        QFETCH(qint64, account);
        QFETCH(QString, amount);
        QFETCH(QString, notes);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const qint64 id = save(kind, account, amount, notes);
        QCOMPARE(cash::ExpandSmsTemplate(db(), text, id, 1, m_now), expected);
    }

    // A voucher that is gone fills every field of its own with nothing.
    void missingVoucherFillsEmpty()
    {
        // The fresh company has no voucher 99. The square brackets show that the template's own
        // words survive while the fields go empty.
        QCOMPARE(cash::ExpandSmsTemplate(db(),
                                         QStringLiteral("[{Party Name}{Date}{Receipt No.}"
                                                        "{Current Ledger Balance}]"),
                                         99, 1, m_now),
                 QStringLiteral("[]"));
    }

    // Each kind sends only an enabled template of its own key, the default
    // first; a disabled default is never used.
    void templateOfTheKind()
    {
        // The two flags are enabled, then default: template 2 is a disabled default, template 3 an
        // enabled one that is not the default, so the choice has to fall on 3.
        addTemplate(db(), 2, QStringLiteral("Payment"), QStringLiteral("Off {Receipt Amount}"),
                    false, true);
        addTemplate(db(), 3, QStringLiteral("Payment"), QStringLiteral("Paid {Receipt Amount}"),
                    true, false);
        const qint64 payment = save(Kind::Payment, Ramesh, QStringLiteral("10"), QString());
        const qint64 receipt = save(Kind::Receipt, Ramesh, QStringLiteral("20"), QString());
        QCOMPARE(cash::GetSmsTemplate(db(), Kind::Payment, payment, 1, m_now),
                 QStringLiteral("Paid 10"));
        // Only Payment templates exist so far, and an enabled one of the other kind is no
        // substitute, so the text is empty.
        QCOMPARE(cash::GetSmsTemplate(db(), Kind::Receipt, receipt, 1, m_now), QString());
        addTemplate(db(), 4, QStringLiteral("Receipt"), QStringLiteral("Got {Receipt Amount}"));
        QCOMPARE(cash::GetSmsTemplate(db(), Kind::Receipt, receipt, 1, m_now),
                 QStringLiteral("Got 20"));
    }

    // A save through the screen queues one message for the party, encoded
    // into the gateway's request, and starts the sender a moment later;
    // saving the stored voucher again queues the message again. A message
    // queued before is never dropped.
    void saveQueuesOneMessage_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("payment") << Kind::Payment;
        QTest::newRow("receipt") << Kind::Receipt;
    }
    void saveQueuesOneMessage()
    {
        QFETCH(Kind, kind);
        const QString key =
            kind == Kind::Payment ? QStringLiteral("Payment") : QStringLiteral("Receipt");
        setGateway(db(), QStringLiteral("http://127.0.0.1:9/sms?to="));
        addTemplate(db(), 2, key, QStringLiteral("{Party Name}: {Receipt Amount} & {Remarks}"));
        putSender();
        QVERIFY(dbModule::OpenSmsDb());
        // Stands for a message still waiting from before; the counts of 2 and then 3 below include
        // it, so a save that emptied the queue would fail.
        dbModule::SmsDatabase().execute(
            QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES ('earlier', '1', 'x')"));

        // The two forms are different types, so one branch is cast to their common base to give
        // the conditional a single type.
        m_screen = kind == Kind::Payment
                       ? static_cast<cash::CashEntryForm *>(new cash::frmPayment(m_desk.session()))
                       : new cash::frmReceipt(m_desk.session());
        QVERIFY(testsupport::showActive(m_screen));
        control<QDateEdit>("dtpDate")->setDate(QDate(2024, 5, 1));
        control("txtVchNo")->setFocus(Qt::TabFocusReason);
        // Entries follow the keyboard focus, starting at the voucher number: nothing typed for the
        // number, 102 for the party, 75 for the amount, then the remarks in whichever field has
        // the focus.
        enterTyped(QString());
        enterTyped(QStringLiteral("102"));
        enterTyped(QStringLiteral("75"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a {b}"));
        control<QPushButton>("cmdSave")->click();

        QCOMPARE(queued(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 2);
        const platform::RecordSet row = dbModule::SmsDatabase().query(
            QStringLiteral("SELECT m1, M3, M4 FROM Printing WHERE m1 <> 'earlier'"));
        // The message is percent-encoded as a whole, so its own "&" becomes %26 and cannot be
        // taken for the one that separates the request's parameters. M4 keeps the same message
        // unencoded.
        QCOMPARE(row.value(0).toString(),
                 QStringLiteral("http://127.0.0.1:9/sms?to=9800000002&text=Sita%20%26%20Sons%3A%"
                                "2075%20%26%20a%20%7Bb%7D&route=2"));
        QCOMPARE(row.value(1).toString(), QStringLiteral("9800000002"));
        QCOMPARE(row.value(2).toString(), QStringLiteral("Sita & Sons: 75 & a {b}"));
        auto &start = data::BulkSenderStart::shared();
        // The save only schedules the sender; firing the start here runs it now instead of waiting
        // for the delay.
        QVERIFY(start.isPending());
        start.fire();
        QCOMPARE(m_desk.desktop().startedPrograms().size(), 1);

        // The company began without vouchers, so the highest id is the one just saved through the
        // screen.
        const qint64 id =
            db().scalar(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")).toLongLong();
        m_screen->ShowVoucher(id);
        control<QPushButton>("cmdSave")->click();
        QCOMPARE(queued(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 3);
        QVERIFY(m_desk.desktop().boxes().isEmpty());
    }
};

ORVANTA_TEST(TestCashSms)
#include "tst_cashsms.moc"
