/*
 * Expands SMS templates against a small company file and compares the finished text. Before each
 * test row a new program folder is opened and filled with two farmers, one posting, a company and
 * a user; the expansion then reads its values from those rows, with the user id and the clock time
 * fixed. Tests that need other figures add their own rows on top, and one closes the company file
 * to see the expansion throw.
 */
#include "data/farmersms.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using namespace data;

// Placeholders of a farmer's SMS: one pass, each token by its own value,
// unknown tokens left as they are.
class TestFarmerSms : public QObject
{
    Q_OBJECT

private:
    // The folder is created before the desktop and released after it; db() is valid only while the
    // folder exists.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;

    const platform::Database &db() const { return m_folder->session().company(); }
    QString expand(const QString &text, qint64 accountId = 50) const
    {
        // User 7 is the one inserted in init, and the fixed afternoon time makes the 12-hour
        // format visible: 14:07:09 must come out as 02:07:09 PM.
        return data::ExpandFarmerSmsTemplate(db(), text, accountId, 7,
                                             QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    }

private slots:
    // Qt Test calls this before every test function and every data row, so postings added by one
    // row cannot shift the balances of the next.
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QVERIFY(m_folder->openCompany());
        // Farmer 50 has a value for nearly every token. ON2 is left NULL on purpose, to show a
        // rate without its number, and the name contains braces of its own.
        db().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, PartyCode, AccountName, OPBal, DC, Address, City, "
            "ON5, Mobile, ON1, OT1, ON2, OT2, OT5, OT11, OT12, OT13, OT16) VALUES "
            "(50, 12.5, 'Ram {Singh}', -250.25, 'C', 'Main Road', 'Rampur', 42, '9876543210', "
            "45, 'Fat', NULL, 'Ltr', 'Male', 'Jat', 'SBI', '00123', 'ID-9')"));
        // Farmer 51 has just an id and a name, so the remaining columns are NULL and there are no
        // postings.
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (51, "
                                    "'Shyam')"));
        db().execute(QStringLiteral("INSERT INTO Tran (VoucherID, \"Date\", AccountID, DC, "
                                    "Amount) VALUES (1, '2024-01-01', 50, 'D', 1750.25)"));
        // Existing rows are removed first, so the company name can come from this one row only.
        db().execute(QStringLiteral("DELETE FROM Company"));
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Ganga Dairy')"));
        db().execute(QStringLiteral("INSERT INTO Users (UserID, UserName) VALUES (7, 'mohan')"));
    }
    void cleanup()
    {
        // A message box that no test announced with expectBox fails the test here, with the texts
        // of the boxes as the message.
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    void expansion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("accountId");
        QTest::addColumn<QString>("expected");
        auto row = [](const char *name, const QString &text, const QString &expected,
                      qint64 id = 50) { QTest::newRow(name) << text << id << expected; };
        row("no braces: unchanged", QStringLiteral("Hello Code City"),
            QStringLiteral("Hello Code City"));
        row("name, line break, code", QStringLiteral("{Farmer Name}{<Enter>}{Code}"),
            QStringLiteral("Ram {Singh}\n12.5"));
        row("same token twice", QStringLiteral("{Code} / {Code}"), QStringLiteral("12.5 / 12.5"));
        row("words outside braces untouched", QStringLiteral("Code: {Code}, City}"),
            QStringLiteral("Code: 12.5, City}"));
        row("unknown token stays", QStringLiteral("Hi {Nickname}!"),
            QStringLiteral("Hi {Nickname}!"));
        row("other case is unknown", QStringLiteral("{code} { Code}"),
            QStringLiteral("{code} { Code}"));
        row("lone braces stay", QStringLiteral("a { b {City} c {"),
            QStringLiteral("a { b Rampur c {"));
        // The outer brace opens no known token, so it is copied as text and the search still finds
        // {City} right after it.
        row("brace before a token", QStringLiteral("{x{City}"), QStringLiteral("{xRampur"));
        row("empty braces stay", QStringLiteral("{}{City}"), QStringLiteral("{}Rampur"));
        row("value not read again", QStringLiteral("{Farmer Name}"), QStringLiteral("Ram {Singh}"));
        // The amount keeps its sign, while the side comes from the DC column: 'C' followed by "r."
        // gives "Cr.".
        row("opening balance signed", QStringLiteral("{Opening Balance} {Dr. / Cr.}"),
            QStringLiteral("-250.25 Cr."));
        // Opening -250.25 plus the debit of 1750.25 is 1500, a debit balance.
        row("ledger balance in debit", QStringLiteral("{Current Ledger Balance}"),
            QStringLiteral("1500 Dr."));
        row("ledger balance zero", QStringLiteral("{Current Ledger Balance}"),
            QStringLiteral("0 Dr."), 51);
        // A rate is the number, "/- " and the basis; with ON2 NULL the number is empty and "/-
        // Ltr" remains.
        row("rates with their basis", QStringLiteral("{BM Rate}|{CM Rate}"),
            QStringLiteral("45/- Fat|/- Ltr"));
        row("farmer columns",
            QStringLiteral("{Address},{City},{Age},{Mobile},{Gender},{Caste},{Bank Name},"
                           "{Bank Account No.},{ID Card No.}"),
            QStringLiteral("Main Road,Rampur,42,9876543210,Male,Jat,SBI,00123,ID-9"));
        // The "r." is fixed text after the DC value, so it stays even when DC is NULL.
        row("nulls give empty text", QStringLiteral("[{Address}][{Age}][{Dr. / Cr.}]"),
            QStringLiteral("[][][r.]"), 51);
        // An account that does not exist gives empty text for the balance too, unlike farmer 51,
        // who exists without postings and gets "0 Dr.".
        row("missing farmer", QStringLiteral("[{Farmer Name}][{Current Ledger Balance}]"),
            QStringLiteral("[][]"), 99);
        row("company, user, date and time",
            QStringLiteral("{Name of Company} {User Name} {Current Date} {Current Time}"),
            QStringLiteral("Ganga Dairy mohan 05-03-2024 02:07:09 PM"));
    }
    void expansion()
    {
        QFETCH(QString, text);
        QFETCH(qint64, accountId);
        QFETCH(QString, expected);
        QCOMPARE(expand(text, accountId), expected);
    }

    void creditBalanceKeepsItsSign()
    {
        // The balance was 1500 in debit, so a credit of 1750.5 takes it to -250.5; the text
        // carries both the minus sign and "Cr.".
        db().execute(QStringLiteral("INSERT INTO Tran (VoucherID, \"Date\", AccountID, DC, "
                                    "Amount) VALUES (2, '2024-01-02', 50, 'C', 1750.5)"));
        QCOMPARE(expand(QStringLiteral("{Current Ledger Balance}")), QStringLiteral("-250.5 Cr."));
    }

    // Money leaves in the message rounded to the paisa, never with the last
    // bits of a double.
    void amountsAreRoundedToThePaisa_data()
    {
        QTest::addColumn<double>("opening");
        QTest::addColumn<QList<double>>("debits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("noisy opening")
            << 61.550000000000203 << QList<double>{} << "61.55|61.55 Dr.";
        // Added as doubles, 0.1 three times less 0.3 leaves a tiny remainder instead of zero; it
        // must not reach the message.
        QTest::newRow("tenths that add up to nothing")
            << 0.0 << QList<double>{0.1, 0.1, 0.1, -0.3} << "0|0 Dr.";
        QTest::newRow("a credit balance")
            << -27619.399999999907 << QList<double>{} << "-27619.4|-27619.4 Cr.";
    }
    void amountsAreRoundedToThePaisa()
    {
        QFETCH(double, opening);
        QFETCH(QList<double>, debits);
        QFETCH(QString, expected);
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OPBal) "
                                    "VALUES (52, 'Gita', ?)"),
                     {opening});
        qint64 voucher = 10;
        // A negative entry in the list is saved as a credit of its absolute value, so -0.3 becomes
        // 'C' with 0.3. Voucher ids count up from 10, clear of voucher 1 from init.
        for (double amount : debits)
            db().execute(
                QStringLiteral("INSERT INTO Tran (VoucherID, \"Date\", AccountID, DC, "
                               "Amount) VALUES (?, '2024-01-03', 52, ?, ?)"),
                {voucher++, amount < 0 ? QStringLiteral("C") : QStringLiteral("D"), qAbs(amount)});
        QCOMPARE(expand(QStringLiteral("{Opening Balance}|{Current Ledger Balance}"), 52),
                 expected);
    }

    void closedFileThrows()
    {
        m_folder->session().closeCompany();
        // Without an open company the expansion raises an error instead of returning a text with
        // empty values.
        QVERIFY_THROWS_EXCEPTION(platform::DbError, expand(QStringLiteral("{Farmer Name}")));
    }
};

ORVANTA_TEST(TestFarmerSms)
#include "tst_farmersms.moc"
