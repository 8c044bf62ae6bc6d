/*
 * Checks how voucher keys are taken, how headers and postings are stored, and how a deletion is
 * logged. Each test works on a CompanyFixture of its own, writes through the voucher routines or
 * plain SQL, and reads the rows back with SQL. RawMaterial serves as the deletion log: ProcessID
 * holds the deleted id and ProcessName its kind. A key can be taken only inside a
 * WriteTransaction, and one that ends without a commit undoes what was written in it.
 */
#include "data/vouchers.h"
#include "platform/db/transaction.h"
#include "support/ledgerfixture.h"
#include "support/queryplans.h"
#include "support/testmain.h"

#include <QTest>

using namespace vouchers;

// QTest carries data columns in a QVariant, so the enum has to be known to the meta-type system.
Q_DECLARE_METATYPE(vouchers::Side)

namespace {

const QDate Day(2024, 5, 11);

// The storage class of each column of one row ("null", "text", "integer",
// "real"), so that Null and the empty text tell apart.
QStringList kindsOf(const platform::Database &db, const QString &table, const QStringList &columns,
                    qint64 voucherId)
{
    // One typeof for each requested column, in the order asked, so that the result lines up with
    // the caller's names. The values alone would not do: a Null and an empty text both turn into
    // an empty string.
    QStringList select;
    for (const QString &column : columns)
        select << QStringLiteral("typeof(\"%1\")").arg(column);
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT ") + select.join(u", ") + QStringLiteral(" FROM \"") +
                     table + QStringLiteral("\" WHERE VoucherID = ?"),
                 {voucherId});
    QStringList kinds;
    // A voucher that is not there gives an empty list, which fails the caller's comparison instead
    // of calling first() on no rows.
    if (!rs.isEmpty()) {
        for (const QVariant &value : rs.rows().first())
            kinds << value.toString();
    }
    return kinds;
}

qint64 count(const platform::Database &db, const QString &sql, const QVariantList &values = {})
{
    return db.scalar(sql, values).toLongLong();
}

// A voucher with a header, one line in Transaction1 and two postings.
void storeVoucher(const platform::Database &db, qint64 id)
{
    Header header;
    header.voucherId = id;
    header.transactionType = QStringLiteral("Milk Purchase");
    header.date = Day;
    WriteHeader(db, header);
    db.execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, Qty) VALUES (?, 5)"), {id});
    // Equal amounts on both sides keep the voucher balanced. The two postings bring it to four
    // rows: 1 header + 1 line + 2 in Tran.
    for (Side side : {Side::Debit, Side::Credit})
        Post(db, {id,
                  Day,
                  QStringLiteral("Milk Purchase"),
                  7,
                  QStringLiteral("Farmer"),
                  10.0,
                  side,
                  {}});
}

// Adds up the rows under one id in the tables storeVoucher fills: 4 for a whole voucher, 0 once it
// is gone. Anything between means a partial write or delete.
qint64 rowsOf(const platform::Database &db, qint64 id)
{
    qint64 rows = 0;
    for (const char *table : {"Voucher", "Transaction1", "Tran"})
        rows += count(db,
                      QStringLiteral("SELECT COUNT(*) FROM \"") + QLatin1String(table) +
                          QStringLiteral("\" WHERE VoucherID = ?"),
                      {id});
    return rows;
}

} // namespace

// QTest runs each private slot as a test, and one with a _data partner once for each of its rows.
// The fixture is a local of the slot, so ids can be used again from run to run.
class TestVouchers : public QObject
{
    Q_OBJECT

private slots:
    // The key is shared by every entry type; one taken in a transaction that
    // rolled back is free again, and none is taken outside a transaction.
    void nextIdInsideTheCallersTransaction()
    {
        CompanyFixture f;
        const platform::Database &db = f.db();
        {
            platform::WriteTransaction tx(db);
            QCOMPARE(NextVoucherId(db), 1);
        }
        // The gap between 4 and 9 is not filled: the next key follows the highest id, whatever the
        // voucher's type.
        f.voucher(4, Day);
        db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (9, "
                                  "'Bill')"));
        QCOMPARE(HighestVoucherId(db), 9);
        {
            platform::WriteTransaction tx(db);
            Writer writer(db);
            const qint64 id = writer.nextId();
            QCOMPARE(id, 10);
            // Taking a key does not reserve it. Storing a voucher under 10 is what moves the next
            // key to 11, and the new row counts before any commit.
            storeVoucher(db, id);
            QCOMPARE(NextVoucherId(db), 11);
        } // rolled back
        QCOMPARE(rowsOf(db, 10), 0);
        platform::WriteTransaction tx(db);
        QCOMPARE(NextVoucherId(db), 10);
        // The commit ends the transaction although tx is still in scope, so the call below runs
        // outside one and has to throw.
        tx.commit();

        QVERIFY_THROWS_EXCEPTION(platform::DbError, NextVoucherId(db));
    }

    // A new key is above every deleted voucher the log still names, since a
    // reader of the log deletes the vouchers it names; a deleted farmer's
    // id is of another kind and does not count. Both ways of taking a key
    // find it at the end of an index.
    void nextIdAboveTheDeletionLog_data()
    {
        QTest::addColumn<QList<qint64>>("deleted");
        QTest::addColumn<QList<qint64>>("deletedAccounts");
        QTest::addColumn<qint64>("next");
        // Vouchers 5 and 6 are stored for each row, so 7 is right throughout. With 6 deleted, the
        // Voucher table alone would offer 6 again, and with both deleted 1; farmer id 40, if it
        // counted, would give 41.
        QTest::newRow("nothing deleted") << QList<qint64>{} << QList<qint64>{} << qint64(7);
        QTest::newRow("the newest deleted") << QList<qint64>{6} << QList<qint64>{} << qint64(7);
        QTest::newRow("every voucher deleted")
            << QList<qint64>{5, 6} << QList<qint64>{} << qint64(7);
        QTest::newRow("a deleted farmer's id")
            << QList<qint64>{6} << QList<qint64>{40} << qint64(7);
    }
    void nextIdAboveTheDeletionLog()
    {
        QFETCH(QList<qint64>, deleted);
        QFETCH(QList<qint64>, deletedAccounts);
        QFETCH(qint64, next);
        CompanyFixture f;
        const platform::Database &db = f.db();
        storeVoucher(db, 5);
        storeVoucher(db, 6);
        for (qint64 id : deleted)
            QVERIFY(DeleteVoucher(db, id, {LineTable::Transaction1}));
        for (qint64 id : deletedAccounts)
            LogDeletion(db, id, QLatin1String(DeletedAccount));
        // Opened after the deletions, since NextVoucherId throws outside a transaction. The
        // statement log starts later still, so that its first entry is the key query and not the
        // opening of the transaction.
        platform::WriteTransaction tx(db);
        testsupport::StatementLog log(db);
        QCOMPARE(NextVoucherId(db), next);
        Writer writer(db);
        QCOMPARE(writer.nextId(), next);
        const QString plan =
            testsupport::queryPlan(db, log.statements().first()).join(QLatin1Char('\n'));
        // In an SQLite plan SCAN means walking through a table or index, SEARCH a lookup in it.
        // Asking for the index by name and refusing a SCAN of either table keeps a key cheap
        // however long the log grows.
        QVERIFY2(plan.contains(QStringLiteral("ix_RawMaterial_ProcessName_ProcessID")) &&
                     !plan.contains(QStringLiteral("SCAN RawMaterial")) &&
                     !plan.contains(QStringLiteral("SCAN Voucher")),
                 qPrintable(plan));
    }

    // Texts left empty are stored as the empty text; the party code, the
    // other side's account and the spare columns stay Null unless given.
    void headerTextsAreEmptyNotNull()
    {
        CompanyFixture f;
        const platform::Database &db = f.db();
        const QStringList texts{QStringLiteral("AccountName"),
                                QStringLiteral("PrintName"),
                                QStringLiteral("Mobile"),
                                QStringLiteral("LongNarration"),
                                QStringLiteral("Transport"),
                                QStringLiteral("GRRRNo"),
                                QStringLiteral("VehicleNo"),
                                QStringLiteral("Station"),
                                QStringLiteral("PaymentTerms"),
                                QStringLiteral("Freight"),
                                QStringLiteral("PurchaseBillNo"),
                                QStringLiteral("PurchaseBillDate"),
                                QStringLiteral("DescriptionOfItems"),
                                QStringLiteral("TotalQty"),
                                QStringLiteral("Shift"),
                                QStringLiteral("milktype"),
                                QStringLiteral("OT16")};
        const QStringList unset{QStringLiteral("PartyCode"),
                                QStringLiteral("TransactionAccountID"),
                                QStringLiteral("TransactionAccountName"),
                                QStringLiteral("OT1"),
                                QStringLiteral("OT2"),
                                QStringLiteral("ON1"),
                                QStringLiteral("ON2")};

        Header bare;
        bare.voucherId = 1;
        bare.transactionType = QStringLiteral("Commission");
        bare.accountName = QString(); // a Null name read from a stored row
        bare.date = Day;
        WriteHeader(db, bare);
        QCOMPARE(kindsOf(db, QStringLiteral("Voucher"), texts, 1),
                 QStringList(texts.size(), QStringLiteral("text")));
        // The kinds say nothing of the content, so this pins the values: an empty name, the ISO
        // date, and 0 for the ids not given.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = 1 AND "
                                          "AccountName = '' AND \"Date\" = '2024-05-11' AND "
                                          "PurchaseTypeID = 0 AND AccountID = 0")),
                 1);
        QCOMPARE(kindsOf(db, QStringLiteral("Voucher"), unset, 1),
                 QStringList(unset.size(), QStringLiteral("null")));

        Header full = bare;
        full.voucherId = 2;
        full.partyCode = 12;
        // A default CounterAccount still counts as given: it is stored as an integer and a text,
        // where the bare header left two Nulls.
        full.counterAccount = CounterAccount{};
        // An invalid QVariant becomes Null in OT16, while the untouched flag of the bare header
        // was stored as text.
        full.postingFlag = QVariant(); // an entry type that keeps no flag
        full.ot1 = QStringLiteral("01-05-2024");
        full.on1 = 2.5;
        WriteHeader(db, full);
        QCOMPARE(
            kindsOf(db, QStringLiteral("Voucher"),
                    {QStringLiteral("PartyCode"), QStringLiteral("TransactionAccountID"),
                     QStringLiteral("TransactionAccountName"), QStringLiteral("OT16"),
                     QStringLiteral("OT1"), QStringLiteral("ON1"), QStringLiteral("ON2")},
                    2),
            (QStringList{QStringLiteral("integer"), QStringLiteral("integer"),
                         QStringLiteral("text"), QStringLiteral("null"), QStringLiteral("text"),
                         QStringLiteral("real"), QStringLiteral("null")}));
    }

    void postingSides_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QVariant>("narration");
        QTest::addColumn<QString>("word");
        QTest::newRow("debit, with narration")
            << Side::Debit << QVariant(QStringLiteral("Comm : 5.00 Ltr")) << QStringLiteral("D");
        QTest::newRow("credit, none") << Side::Credit << QVariant() << QStringLiteral("C");
    }
    void postingSides()
    {
        QFETCH(Side, side);
        QFETCH(QVariant, narration);
        QFETCH(QString, word);
        CompanyFixture f;
        // No transaction is opened here: unlike taking a key, posting does not ask for one.
        Writer(f.db()).post({3, Day, QStringLiteral("Bill"), 7, QStringLiteral("Farmer 7"), 480.5,
                             side, narration});
        const platform::RecordSet rs = f.db().query(
            QStringLiteral("SELECT \"Date\", TranType, AccountID, AccountName, Amount, DC, "
                           "ShortNarration FROM Tran WHERE VoucherID = 3"));
        QCOMPARE(rs.recordCount(), 1);
        QVariantList row = rs.rows().first();
        // The narration is taken off the row and compared apart, because a Null must be told by
        // isNull; as strings, a Null and an empty text would be equal.
        const QVariant stored = row.takeLast();
        QCOMPARE(row, (QVariantList{QStringLiteral("2024-05-11"), QStringLiteral("Bill"), 7,
                                    QStringLiteral("Farmer 7"), 480.5, word}));
        QCOMPARE(stored.isNull(), narration.isNull());
        if (!narration.isNull())
            QCOMPARE(stored.toString(), narration.toString());
        QCOMPARE(sideWord(side), word);
    }

    // Deleting removes the voucher's rows and no other's, and logs its id.
    // A voucher that is gone already is not logged again.
    void deleteLogsTheVoucher()
    {
        CompanyFixture f;
        const platform::Database &db = f.db();
        storeVoucher(db, 5);
        storeVoucher(db, 6);
        QVERIFY(DeleteVoucher(db, 5, {LineTable::Transaction1}));
        QCOMPARE(rowsOf(db, 5), 0);
        QCOMPARE(rowsOf(db, 6), 4);
        // A deleted voucher is logged with a Null ProcessName, which sets it apart from the
        // farmer's entry further down.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RawMaterial WHERE ProcessID = 5 "
                                          "AND ProcessName IS NULL")),
                 1);

        QVERIFY(!DeleteVoucher(db, 5, {LineTable::Transaction1}));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RawMaterial")), 1);

        LogDeletion(db, 44, QLatin1String(DeletedAccount));
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RawMaterial WHERE ProcessID = 44 "
                                          "AND ProcessName = 'Account'")),
                 1);
    }

    // The rows and the log are one change: a log that cannot be written
    // leaves every row, and a caller's transaction that rolls back takes
    // the deletion and its log back together.
    void deleteIsAllOrNothing()
    {
        CompanyFixture f;
        const platform::Database &db = f.db();
        storeVoucher(db, 5);
        {
            platform::WriteTransaction tx(db);
            // DeleteVoucher joins the transaction that is already open and leaves the commit to
            // its owner.
            QVERIFY(DeleteVoucher(db, 5, {LineTable::Transaction1}));
        } // the caller gives up
        QCOMPARE(rowsOf(db, 5), 4);
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM RawMaterial")), 0);

        // Without its table the log entry cannot be written, which forces DeleteVoucher to fail
        // and shows that no deletion stays without its log.
        db.execute(QStringLiteral("DROP TABLE RawMaterial"));
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 DeleteVoucher(db, 5, {LineTable::Transaction1}));
        QCOMPARE(rowsOf(db, 5), 4);
        // Depth 0 shows that the exception left no transaction open; later writes would otherwise
        // end up inside it and wait for a commit.
        QCOMPARE(db.transactionDepth(), 0);
    }
};

// A Q_OBJECT class declared in a source file needs its moc output included in that same file,
// after the class.
ORVANTA_TEST(TestVouchers)
#include "tst_vouchers.moc"
