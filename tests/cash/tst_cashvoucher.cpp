/*
 * Runs the cash voucher service against a real company file and compares the stored rows, not just
 * the returned results. Every test gets a new program folder with the same two farmers and
 * automatic numbering, so ids, counts and balances can be given as fixed numbers. Tests save
 * through the service, then read back with plain SQL or the service's own loading and balance
 * routines. Where two programs matter, a second connection to the same file plays the other one,
 * either holding the write lock or taking a voucher number first.
 */
#include "cashfixture.h"

#include "cash/cashvoucher.h"
#include "data/balances.h"
#include "platform/db/dberror.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QTest>

#include <memory>

using cash::Kind;
using Status = cash::SaveResult::Status;
using namespace cashfixture;

// The cash voucher service on a fresh company: the rows of a save, an update
// and a delete of both kinds, their failure under another program's write
// lock, the party check at save, the numbering modes and the balance after a
// mix of all of them.
class TestCashVoucher : public QObject
{
    Q_OBJECT

private:
    // Replaced for each test, so no voucher, number or changed setting carries over.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // The reference belongs to the current folder's session and is valid only between init and
    // cleanup.
    const platform::Database &db() const { return m_folder->session().company(); }

    // Voucher and Tran of the id as one comparable text.
    QString rowsOf(qint64 id) const
    {
        // One line for each row, the cells joined by "|", as in "V:Payment|7|2024-05-01|31|Ramesh
        // Patil|cash|1". An id with no rows in either table gives an empty text, which is how the
        // tests recognise a complete delete.
        QStringList rows;
        // A null cell turns into an empty text and would look the same as an empty string, so a
        // column where the difference matters has to be asked for with IS NULL.
        const auto add = [&](const QString &prefix, const platform::RecordSet &rs) {
            for (const QVariantList &row : rs.rows()) {
                QStringList cells;
                for (const QVariant &cell : row)
                    cells << cell.toString();
                rows << prefix + cells.join(QLatin1Char('|'));
            }
        };
        // The closing 1 in the expected text means that PartyCode is null here: the party's code
        // is kept on the Tran row alone.
        add(QStringLiteral("V:"),
            db().query(QStringLiteral("SELECT TransactionType, VchNo, \"Date\", AccountID, "
                                      "AccountName, LongNarration, PartyCode IS NULL FROM "
                                      "Voucher WHERE VoucherID = ?"),
                       {id}));
        add(QStringLiteral("T:"),
            db().query(QStringLiteral("SELECT TranType, \"Date\", AccountID, AccountName, "
                                      "PartyCode, Amount, DC, ShortNarration FROM Tran WHERE "
                                      "VoucherID = ?"),
                       {id}));
        return rows.join(QLatin1Char('\n'));
    }

    // The table name is joined into the statement because SQL cannot bind a name as a parameter;
    // callers pass literals.
    qint64 count(const char *table) const
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
            .toLongLong();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(m_folder->openCompany());
        addFarmers(db());
        // The starting mode for both kinds; the numbering tests set their own over it.
        setNumbering(db(), QStringLiteral("Automatic"), QStringLiteral("Automatic"));
    }
    void cleanup() { m_folder.reset(); }

    void saveUpdateDelete_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("updated");
        // Both kinds store the same figures; only the type word and the side differ, D for a
        // payment and C for a receipt. The update changes date, party and amount at once, so a
        // column left behind in either row shows.
        QTest::newRow("payment posts a debit")
            << Kind::Payment
            << QStringLiteral("V:Payment|7|2024-05-01|31|Ramesh Patil|cash|1\n"
                              "T:Payment|2024-05-01|31|Ramesh Patil|101|500.5|D|cash")
            << QStringLiteral("V:Payment|7|2024-05-02|32|Sita & Sons|cash|1\n"
                              "T:Payment|2024-05-02|32|Sita & Sons|102|80|D|cash");
        QTest::newRow("receipt posts a credit")
            << Kind::Receipt
            << QStringLiteral("V:Receipt|7|2024-05-01|31|Ramesh Patil|cash|1\n"
                              "T:Receipt|2024-05-01|31|Ramesh Patil|101|500.5|C|cash")
            << QStringLiteral("V:Receipt|7|2024-05-02|32|Sita & Sons|cash|1\n"
                              "T:Receipt|2024-05-02|32|Sita & Sons|102|80|C|cash");
    }
    // A new voucher takes the next id over every type; an update rewrites
    // both rows under the same id; a delete removes them and logs the id.
    void saveUpdateDelete()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, rows);
        QFETCH(QString, updated);
        // A voucher of another type holds id 41, so the save must give 42. Counting within the
        // cash kinds alone would give 1.
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) "
                                    "VALUES (41, 'Milk Purchase')"));
        cash::CashEntry e = entryFor(Ramesh, QStringLiteral("500.5"));
        e.vchNo = QStringLiteral("7");
        const cash::SaveResult saved = cash::SaveVoucher(db(), kind, e, 0);
        QCOMPARE(saved.status, Status::Saved);
        QCOMPARE(saved.voucherId, 42);
        QCOMPARE(rowsOf(42), rows);

        // The number is carried over from the first save, so the rewritten rows must still show 7.
        cash::CashEntry changed = entryFor(Sita, QStringLiteral("80"), QDate(2024, 5, 2));
        changed.vchNo = e.vchNo;
        const cash::SaveResult update = cash::SaveVoucher(db(), kind, changed, 42);
        QCOMPARE(update.status, Status::Saved);
        QCOMPARE(update.voucherId, 42);
        QCOMPARE(rowsOf(42), updated);
        // The purchase and the cash voucher: the update added no row of its own.
        QCOMPARE(count("Voucher"), 2);

        // An empty result would mean no such voucher of this kind, so it is tested before posted
        // is read.
        const std::optional<cash::StoredVoucher> shown = cash::LoadVoucher(db(), kind, 42);
        QVERIFY(shown && shown->posted);
        QCOMPARE(shown->entry.partyCode, QStringLiteral("102"));
        // Loading gives the amount as text with two decimals, while the Tran row read above holds
        // a plain 80.
        QCOMPARE(shown->entry.amount, QStringLiteral("80.00"));
        QCOMPARE(shown->entry.accountName, QStringLiteral("Sita & Sons"));
        // The print name is separate from the account name, "Sita" against "Sita & Sons".
        QCOMPARE(shown->printName, QStringLiteral("Sita"));
        // The other kind's screen does not show it.
        QVERIFY(
            !cash::LoadVoucher(db(), kind == Kind::Payment ? Kind::Receipt : Kind::Payment, 42));

        QVERIFY(cash::DeleteVoucher(db(), 42));
        QCOMPARE(rowsOf(42), QString());
        // A delete leaves the voucher's id in RawMaterial as its log entry.
        QCOMPARE(db().scalar(QStringLiteral("SELECT ProcessID FROM RawMaterial")).toLongLong(), 42);
        // Gone already: neither deleted nor logged again, and never saved
        // back under its old id.
        QVERIFY(!cash::DeleteVoucher(db(), 42));
        QCOMPARE(cash::SaveVoucher(db(), kind, changed, 42).status, Status::VoucherMissing);
        QCOMPARE(rowsOf(42), QString());
        QCOMPARE(count("RawMaterial"), 1);
    }

    void failureLeavesTheFile_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("step");
        // Two kinds by three steps make six rows, each named after the kind's own word and the
        // step.
        for (const Kind kind : {Kind::Payment, Kind::Receipt}) {
            const QString name = QLatin1String(cash::ProfileOf(kind).entry().word);
            for (const char *step : {"save", "update", "delete"})
                QTest::newRow(qPrintable(name + QLatin1Char(' ') + QLatin1String(step)))
                    << kind << QString::fromLatin1(step);
        }
    }
    // Another program holding the write lock makes the step fail with the
    // locked error, and the file is left exactly as it was.
    void failureLeavesTheFile()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, step);
        // Stored before the lock is taken, so update and delete have a voucher to work on and
        // there is a state to compare with.
        const qint64 id =
            cash::SaveVoucher(db(), kind, entryFor(Ramesh, QStringLiteral("10")), 0).voucherId;
        const QString before = rowsOf(id);
        platform::Database other = platform::Database::open(m_folder->companyFile());
        // In SQLite this takes the write lock at once, before anything is written, so the other
        // connection cannot write until the rollback.
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        // Kept short so that the step gives up quickly instead of waiting for a lock that this
        // same thread releases only later.
        m_folder->session().company().setBusyTimeout(20);
        try {
            if (step == QLatin1String("save"))
                cash::SaveVoucher(db(), kind, entryFor(Sita, QStringLiteral("20")), 0);
            else if (step == QLatin1String("update"))
                cash::SaveVoucher(db(), kind, entryFor(Sita, QStringLiteral("20")), id);
            else
                cash::DeleteVoucher(db(), id);
            // Reached only when the step came back without an exception, which would mean that it
            // wrote or failed silently.
            QFAIL("written under another program's lock");
        } catch (const platform::DbError &e) {
            QCOMPARE(e.number(), platform::dberr::Locked);
        }
        // The lock is released before the checks, so they read the file as any later user would
        // find it.
        other.execute(QStringLiteral("ROLLBACK"));
        other.close();
        // A failed step must also close its own transaction; one left open would take in whatever
        // this connection writes next.
        QCOMPARE(db().transactionDepth(), 0);
        QCOMPARE(rowsOf(id), before);
        // Exactly the voucher stored at the start with its posting, and no delete logged: neither
        // half a save nor half a delete remains.
        QCOMPARE(count("Voucher"), 1);
        QCOMPARE(count("Tran"), 1);
        QCOMPARE(count("RawMaterial"), 0);
    }

    void partyMustMatchTheCode_data()
    {
        QTest::addColumn<qint64>("accountId");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("saved");
        QTest::newRow("the chosen farmer's code") << Ramesh << QStringLiteral("101") << true;
        // The cast keeps the value the column's type; a plain 0 is an int, and Qt's test tables
        // reject a value of another type.
        QTest::newRow("no farmer chosen") << qint64(0) << QStringLiteral("101") << false;
        QTest::newRow("code of another farmer") << Ramesh << QStringLiteral("102") << false;
        QTest::newRow("code of nobody") << Ramesh << QStringLiteral("999") << false;
        QTest::newRow("code emptied") << Ramesh << QString() << false;
    }
    // Nothing is posted to an account other than the one whose code the
    // entry stores.
    void partyMustMatchTheCode()
    {
        QFETCH(qint64, accountId);
        QFETCH(QString, code);
        QFETCH(bool, saved);
        // Starts from a valid entry and overwrites only the account and the code, so a refusal can
        // come from nothing but that pair.
        cash::CashEntry e = entryFor(Ramesh, QStringLiteral("10"));
        e.accountId = accountId;
        e.partyCode = code;
        const cash::SaveResult r = cash::SaveVoucher(db(), Kind::Payment, e, 0);
        QCOMPARE(r.status, saved ? Status::Saved : Status::InvalidParty);
        // A refused save writes neither table, so the counts stay at 0.
        QCOMPARE(count("Voucher"), saved ? 1 : 0);
        QCOMPARE(count("Tran"), saved ? 1 : 0);
    }

    void numbering_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QVariant>("proposed");
        QTest::addColumn<bool>("fiveTaken");
        const QDate day(2024, 5, 1);
        // The test stores payments 2 on 1 May and 5 on 30 April. Automatic takes the highest of
        // both, so 10 May is offered 5 + 1 = 6.
        QTest::newRow("automatic, over every date")
            << QStringLiteral("Automatic") << day.addDays(9) << QVariant(qint64(6)) << false;
        // Daily looks at the one date: 1 May has payment 2, so 3 comes next, and the 5 of the day
        // before does not count.
        QTest::newRow("daily, the day's highest")
            << QStringLiteral("Daily") << day << QVariant(qint64(3)) << false;
        QTest::newRow("daily, a day without entries")
            << QStringLiteral("Daily") << day.addDays(9) << QVariant(qint64(1)) << false;
        // An empty variant stands for no proposal. This is the one mode here in which 5 is
        // reported as taken; the others answer false although a payment 5 is stored.
        QTest::newRow("manual checks, proposes none")
            << QStringLiteral("Manual") << day << QVariant() << true;
        QTest::newRow("not required")
            << QStringLiteral("Not Required") << day << QVariant() << false;
    }
    // Payments are numbered apart from receipts: the receipt numbers 40 and
    // 5 on other days never count.
    void numbering()
    {
        QFETCH(QString, mode);
        QFETCH(QDate, date);
        QFETCH(QVariant, proposed);
        QFETCH(bool, fiveTaken);
        const QDate day(2024, 5, 1);
        const auto store = [&](Kind kind, const QString &vchNo, const QDate &on) {
            cash::CashEntry e = entryFor(Ramesh, QStringLiteral("1"), on);
            e.vchNo = vchNo;
            cash::SaveVoucher(db(), kind, e, 0);
        };
        // Saved while numbering is still automatic. Each number is free when its turn comes, so it
        // is stored as given and not moved on.
        store(Kind::Payment, QStringLiteral("2"), day);
        store(Kind::Payment, QStringLiteral("5"), day.addDays(-1));
        store(Kind::Receipt, QStringLiteral("40"), day);
        // The mode under test applies to payments only; receipts go to Manual so that the check on
        // receipt 40 below has a mode that reports taken numbers.
        setNumbering(db(), mode, QStringLiteral("Manual"));
        const cash::NumberProposal p = cash::ProposeNumber(db(), Kind::Payment, date);
        QCOMPARE(p.mode, mode);
        // Turns the optional into a variant, empty when nothing is proposed, to match the column.
        QCOMPARE(p.number ? QVariant(*p.number) : QVariant(), proposed);
        QCOMPARE(cash::NumberTaken(db(), Kind::Payment, QStringLiteral("5")), fiveTaken);
        QVERIFY(!cash::NumberTaken(db(), Kind::Payment, QStringLiteral("40")));
        QVERIFY(cash::NumberTaken(db(), Kind::Receipt, QStringLiteral("40")));
        // An empty number never counts as taken, even in Manual.
        QVERIFY(!cash::NumberTaken(db(), Kind::Receipt, QString()));
    }

    // Two programs on one company are offered the same number. The second
    // to save finds it taken inside its save and stores the next free one,
    // and says so; a free number, or one the clerk numbers by hand, stays.
    void numberTakenMeanwhile_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("dayAfter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<bool>("renumbered");
        // Payments 2 and 3 are already stored when the third is saved as 3, so it moves on to 4.
        // The next row gives the same result a day later, because automatic numbers run over every
        // date.
        QTest::newRow("automatic, taken meanwhile") << "Automatic" << 0 << "3" << 4LL << true;
        QTest::newRow("automatic, taken on another day") << "Automatic" << 1 << "3" << 4LL << true;
        QTest::newRow("daily, taken the same day") << "Daily" << 0 << "3" << 4LL << true;
        // Daily numbers start afresh each day, so 3 is free on 2 May and both payments keep it.
        QTest::newRow("daily, free on another day") << "Daily" << 1 << "3" << 3LL << false;
        QTest::newRow("a free number typed") << "Automatic" << 0 << "7" << 7LL << false;
        // Manual leaves the number to the clerk, and the save stores a second 3 without changing
        // it.
        QTest::newRow("numbered by hand") << "Manual" << 0 << "3" << 3LL << false;
    }
    void numberTakenMeanwhile()
    {
        QFETCH(QString, mode);
        QFETCH(int, dayAfter);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QFETCH(bool, renumbered);
        const QDate day(2024, 5, 1);
        setNumbering(db(), mode, QStringLiteral("Automatic"));
        cash::CashEntry first = entryFor(Ramesh, QStringLiteral("10"), day);
        first.vchNo = QStringLiteral("2");
        QCOMPARE(cash::SaveVoucher(db(), Kind::Payment, first, 0).status, Status::Saved);
        // A receipt of that number is numbered apart.
        QVERIFY(!cash::SaveVoucher(db(), Kind::Receipt, first, 0).renumberedTo);

        // A connection of its own to the same file, so its save reaches ours only through what is
        // committed there.
        const platform::Database other = platform::Database::open(db().path());
        cash::CashEntry theirs = entryFor(Sita, QStringLiteral("20"), day);
        theirs.vchNo = QStringLiteral("3");
        // Payment 2 is the only one so far, so 3 is free and is kept.
        QVERIFY(!cash::SaveVoucher(other, Kind::Payment, theirs, 0).renumberedTo);

        cash::CashEntry ours = entryFor(Ramesh, QStringLiteral("30"), day.addDays(dayAfter));
        ours.vchNo = typed;
        const cash::SaveResult result = cash::SaveVoucher(db(), Kind::Payment, ours, 0);
        QCOMPARE(result.status, Status::Saved);
        // The new number is reported only when it differs from the typed one; a save that kept its
        // number leaves this empty.
        QCOMPARE(result.renumberedTo.has_value(), renumbered);
        if (renumbered)
            QCOMPARE(*result.renumberedTo, stored);
        QCOMPARE(db().scalar(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = ?"),
                             {result.voucherId})
                     .toLongLong(),
                 stored);
        // Counted through the other connection, so it sees only committed rows. Payment 3 exists
        // twice when ours kept it and once when ours became 4 or was typed as 7.
        QCOMPARE(other
                     .scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType = "
                                            "'Payment' AND VchNo = 3"))
                     .toInt(),
                 stored == 3 ? 2 : 1);
    }

    // After any mix of saves, updates and deletes of both kinds the balance
    // is the opening plus the debits minus the credits, as the balance
    // routine reads it.
    void balanceAfterAMix()
    {
        using cash::SaveVoucher;
        const qint64 p1 =
            SaveVoucher(db(), Kind::Payment, entryFor(Ramesh, QStringLiteral("300")), 0).voucherId;
        const qint64 r1 =
            SaveVoucher(db(), Kind::Receipt, entryFor(Ramesh, QStringLiteral("120.25")), 0)
                .voucherId;
        const qint64 p2 =
            SaveVoucher(db(), Kind::Payment, entryFor(Sita, QStringLiteral("75")), 0).voucherId;
        // The amount is read up to its second point, so "1.2.3" posts 1.2.
        SaveVoucher(db(), Kind::Receipt, entryFor(Sita, QStringLiteral("1.2.3")), 0);
        // The first payment moves to Sita and grows; the second goes.
        SaveVoucher(db(), Kind::Payment, entryFor(Sita, QStringLiteral("310")), p1);
        QVERIFY(cash::DeleteVoucher(db(), p2));
        SaveVoucher(db(), Kind::Receipt, entryFor(Ramesh, QStringLiteral("20")), r1);
        // Ramesh opens at 100 and keeps only the receipt, rewritten from 120.25 to 20, which
        // leaves 80. Sita opens at -50, gains the moved 310 and loses 1.2, which leaves 258.8; the
        // deleted 75 has no part in it.
        const double farmer1 = 100 - 20;
        const double farmer2 = -50 + 310 - 1.2;
        QCOMPARE(ledgerBalance(db(), Ramesh), farmer1);
        QCOMPARE(ledgerBalance(db(), Sita), farmer2);
        // The program's own routine must agree with the fixture's sum. A missing balance becomes
        // -1, which matches neither expected figure and so fails.
        QCOMPARE(modVoucherModify::AccountBalance(db(), Ramesh).value_or(-1), farmer1);
        QCOMPARE(modVoucherModify::AccountBalance(db(), Sita).value_or(-1), farmer2);
        // No voucher may be left without a posting after the mix.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher v WHERE NOT EXISTS "
                                            "(SELECT 1 FROM Tran t WHERE t.VoucherID = "
                                            "v.VoucherID)"))
                     .toInt(),
                 0);
    }

    // A voucher whose posting is missing shows its number and date only,
    // and the next save writes both rows again under its id.
    void voucherWithoutItsPostingIsMended()
    {
        const qint64 id =
            cash::SaveVoucher(db(), Kind::Receipt, entryFor(Ramesh, QStringLiteral("5")), 0)
                .voucherId;
        // Removes the only posting and leaves the Voucher row, the state that the load below has
        // to cope with.
        db().execute(QStringLiteral("DELETE FROM Tran"));
        const std::optional<cash::StoredVoucher> shown = cash::LoadVoucher(db(), Kind::Receipt, id);
        QVERIFY(shown);
        QVERIFY(!shown->posted);
        QCOMPARE(shown->entry.date, QDate(2024, 5, 1));
        // The account shown comes from the posting, so it is 0 here although the Voucher row has
        // an AccountID of its own.
        QCOMPARE(shown->entry.accountId, 0);
        QCOMPARE(cash::SaveVoucher(db(), Kind::Receipt, entryFor(Ramesh, QStringLiteral("5")), id)
                     .status,
                 Status::Saved);
        // The missing posting is written once, and the receipt counts again: 100 - 5 = 95.
        QCOMPARE(count("Tran"), 1);
        QCOMPARE(ledgerBalance(db(), Ramesh), 95.0);
    }

    void balanceText_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("zeroCredit");
        QTest::addColumn<QString>("zeroDebit");
        // Zero has no side of its own, so the caller's choice decides between Cr. and Dr.; the
        // other rows give the same text for both choices.
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.00 Cr.") << QStringLiteral("0.00 Dr.");
        QTest::newRow("owes the centre")
            << 234.5 << QStringLiteral("234.50 Dr.") << QStringLiteral("234.50 Dr.");
        // The sign becomes the side and the figure loses its minus. 80.125 is exact in binary, so
        // this is a true tie: it goes to the even 80.12, where rounding half up would give 80.13.
        QTest::newRow("owed, a half to even")
            << -80.125 << QStringLiteral("80.12 Cr.") << QStringLiteral("80.12 Cr.");
    }
    void balanceText()
    {
        QFETCH(double, balance);
        QFETCH(QString, zeroCredit);
        QFETCH(QString, zeroDebit);
        QCOMPARE(data::BalanceText(balance, data::ZeroSide::Credit), zeroCredit);
        QCOMPARE(data::BalanceText(balance, data::ZeroSide::Debit), zeroDebit);
    }
};

ORVANTA_TEST(TestCashVoucher)
#include "tst_cashvoucher.moc"
