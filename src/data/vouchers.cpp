#include "vouchers.h"

#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace vouchers {

using platform::Database;
using platform::DbError;

namespace {

const QString HeaderSql = QStringLiteral(
    "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, \"Date\", PurchaseTypeID, AccountID, "
    "AccountName, PartyCode, PrintName, Mobile, TransactionAccountID, TransactionAccountName, "
    "LongNarration, Transport, GRRRNo, VehicleNo, Station, PaymentTerms, Freight, "
    "PurchaseBillNo, PurchaseBillDate, DescriptionOfItems, TotalQty, Shift, milktype, OT16, OT1, "
    "OT2, ON1, ON2) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', '', '', '', '', "
    "'', '', '', ?, ?, ?, ?, ?, ?, ?)");

const QString PostingSql =
    QStringLiteral("INSERT INTO Tran (VoucherID, \"Date\", TranType, AccountID, AccountName, "
                   "Amount, DC, ShortNarration, PartyCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

const QString MaxIdSql = QStringLiteral("SELECT MAX(VoucherID) FROM Voucher");

// A new key is above every deleted voucher the log still names too: a reader
// of the log deletes the vouchers it names, so a key of the log given to a
// new entry would take the live entry with it. Each side is one seek at the
// end of its index.
const QString NextIdSql = QStringLiteral(
    "SELECT MAX(COALESCE((SELECT MAX(VoucherID) FROM Voucher), 0), "
    "COALESCE((SELECT MAX(ProcessID) FROM RawMaterial WHERE ProcessName IS NULL), 0)) + 1");

// Only a key taken inside the transaction that writes it is unique: another
// screen saving at the same time waits for the write lock.
void requireTransaction(const Database &db)
{
    if (db.transactionDepth() == 0)
        throw DbError(platform::dberr::Generic,
                      QStringLiteral("taking a voucher number outside a transaction"));
}

qint64 firstOf(const platform::RecordSet &rs)
{
    return rs.isEmpty() ? 0 : rs.rows().first().at(0).toLongLong();
}

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// A header text: empty, never Null.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

QVariantList headerValues(const Header &h)
{
    const QVariant counterId = h.counterAccount ? QVariant(h.counterAccount->id) : QVariant();
    const QVariant counterName =
        h.counterAccount ? QVariant(text(h.counterAccount->name)) : QVariant();
    return {h.voucherId,
            h.transactionType,
            h.vchNo,
            isoDate(h.date),
            h.accountId,
            text(h.accountName),
            h.partyCode,
            text(h.printName),
            text(h.mobile),
            counterId,
            counterName,
            text(h.longNarration),
            text(h.transport),
            text(h.shift),
            text(h.milkType),
            h.postingFlag,
            h.ot1,
            h.ot2,
            h.on1,
            h.on2};
}

QVariantList postingValues(const Posting &p)
{
    return {p.voucherId, isoDate(p.date),  p.tranType,  p.accountId, p.accountName,
            p.amount,    sideWord(p.side), p.narration, p.partyCode};
}

QString lineTableName(LineTable table)
{
    static const char *const names[] = {"Transaction", "Transaction1", "Transaction2"};
    return QLatin1String(names[static_cast<int>(table)]);
}

qint64 removeFrom(const Database &db, const QString &table, qint64 voucherId)
{
    // The table names come from the fixed list above; the id is bound.
    return db.execute(QStringLiteral("DELETE FROM ") + Database::quoted(table) +
                          QStringLiteral(" WHERE VoucherID = ?"),
                      {voucherId});
}

} // namespace

QString sideWord(Side side)
{
    return side == Side::Debit ? QStringLiteral("D") : QStringLiteral("C");
}

Writer::Writer(const Database &db)
    : m_db(db), m_nextId(db, NextIdSql), m_header(db, HeaderSql), m_posting(db, PostingSql)
{
}

qint64 Writer::nextId()
{
    requireTransaction(m_db);
    return firstOf(m_nextId.query());
}

void Writer::writeHeader(const Header &header)
{
    m_header.execute(headerValues(header));
}

void Writer::post(const Posting &posting)
{
    m_posting.execute(postingValues(posting));
}

qint64 NextVoucherId(const Database &db)
{
    requireTransaction(db);
    return firstOf(db.query(NextIdSql));
}

qint64 HighestVoucherId(const Database &db)
{
    return firstOf(db.query(MaxIdSql));
}

void WriteHeader(const Database &db, const Header &header)
{
    db.execute(HeaderSql, headerValues(header));
}

void Post(const Database &db, const Posting &posting)
{
    db.execute(PostingSql, postingValues(posting));
}

qint64 RemoveRows(const Database &db, qint64 voucherId, std::initializer_list<LineTable> lines)
{
    qint64 removed = removeFrom(db, QStringLiteral("Voucher"), voucherId);
    for (LineTable table : lines)
        removed += removeFrom(db, lineTableName(table), voucherId);
    return removed + removeFrom(db, QStringLiteral("Tran"), voucherId);
}

bool DeleteVoucher(const Database &db, qint64 voucherId, std::initializer_list<LineTable> lines)
{
    platform::WriteTransaction tx(db);
    // The log names vouchers really deleted, never one that was already gone.
    if (RemoveRows(db, voucherId, lines) == 0)
        return false;
    LogDeletion(db, voucherId);
    tx.commit();
    return true;
}

qint64 DeleteEachOfType(const Database &db, const QString &transactionType,
                        const QList<qint64> &voucherIds,
                        const std::function<bool(qint64 voucherId)> &deleteOne)
{
    qint64 deleted = 0;
    for (qint64 id : voucherIds) {
        if (id <= 0)
            continue;
        platform::WriteTransaction tx(db);
        const bool ofThisType =
            db.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND "
                                     "TransactionType = ?"),
                      {id, transactionType})
                .isValid();
        if (!ofThisType || !deleteOne(id))
            continue;
        tx.commit();
        ++deleted;
    }
    return deleted;
}

QString EntriesDeletedText(qint64 deleted)
{
    return QString::number(deleted) + QStringLiteral(" Entries Deleted ");
}

void LogDeletion(const Database &db, qint64 processId, const QString &processName)
{
    if (processName.isEmpty())
        db.execute(QStringLiteral("INSERT INTO RawMaterial (ProcessID) VALUES (?)"), {processId});
    else
        db.execute(QStringLiteral("INSERT INTO RawMaterial (ProcessID, ProcessName) VALUES (?, ?)"),
                   {processId, processName});
}

QStringList EarlierNarrations(const Database &db, const QString &transactionType)
{
    // Each note once: the box completes from the first that fits, so a note
    // used a thousand times needs one entry, not a thousand. The list is
    // refilled after every save, so it hops from one note to the next
    // through the (TransactionType, LongNarration) index, a seek per note,
    // instead of reading every voucher of the type. "> ''" leaves out the
    // empty and Null notes; the column compares without regard to case, as
    // DISTINCT did.
    const platform::RecordSet rs =
        db.query(QStringLiteral("WITH RECURSIVE note(text) AS ("
                                " SELECT MIN(LongNarration) FROM Voucher"
                                "  WHERE TransactionType = ?1 AND LongNarration > ''"
                                " UNION ALL"
                                " SELECT (SELECT MIN(LongNarration) FROM Voucher"
                                "  WHERE TransactionType = ?1 AND LongNarration > note.text)"
                                " FROM note WHERE note.text IS NOT NULL)"
                                " SELECT text FROM note WHERE text IS NOT NULL"),
                 {transactionType});
    QStringList notes;
    notes.reserve(rs.recordCount());
    for (const QVariantList &row : rs.rows())
        notes << row.at(0).toString();
    return notes;
}

QDate FirstVoucherDay(const platform::Database &db, const QString &transactionType)
{
    return platform::dateOf(
        db.scalar(QStringLiteral("SELECT MIN(\"Date\") FROM Voucher WHERE TransactionType = ?"),
                  {transactionType}));
}

QDate LastVoucherDay(const platform::Database &db, const QString &transactionType)
{
    return platform::dateOf(
        db.scalar(QStringLiteral("SELECT MAX(\"Date\") FROM Voucher WHERE TransactionType = ?"),
                  {transactionType}));
}

QDate VoucherDayBefore(const platform::Database &db, const QString &transactionType,
                       const QDate &day)
{
    return platform::dateOf(db.scalar(QStringLiteral("SELECT MAX(\"Date\") FROM Voucher WHERE "
                                                     "TransactionType = ? AND \"Date\" < ?"),
                                      {transactionType, day.toString(Qt::ISODate)}));
}

QDate VoucherDayAfter(const platform::Database &db, const QString &transactionType,
                      const QDate &day)
{
    return platform::dateOf(db.scalar(QStringLiteral("SELECT MIN(\"Date\") FROM Voucher WHERE "
                                                     "TransactionType = ? AND \"Date\" >= ?"),
                                      {transactionType, day.addDays(1).toString(Qt::ISODate)}));
}

} // namespace vouchers
