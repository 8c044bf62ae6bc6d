#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>

// The rows every entry type writes alike: the voucher's key, its Voucher
// header row, its Tran postings, and its deletion with the RawMaterial log.
// The entry's own lines (Transaction, Transaction1, Transaction2) stay with
// its service. Every call runs inside the caller's transaction, so that the
// key taken, the rows written and the log are one change. Engine failures
// throw platform::DbError.
namespace vouchers {

// The side of a posting. Stored as the word "D" or "C" in Tran.DC.
enum class Side
{
    Debit,
    Credit,
};
QString sideWord(Side side);

// The account on the other side of the entry (a cash or bank account).
struct CounterAccount
{
    qint64 id = 0;
    QString name;
};

// One Voucher header row. Its texts are stored as the empty text when empty,
// never Null; PartyCode, the entry's flag and the spare columns are stored as
// given (Null where the entry type keeps none).
struct Header
{
    qint64 voucherId = 0;
    QString transactionType{};
    QVariant vchNo{}; // the entry's number
    QDate date{};
    qint64 accountId = 0;
    QString accountName{};
    QVariant partyCode{}; // a number, or Null for none
    QString printName{}, mobile{};
    // Written only for entry types that name one; else both columns stay Null.
    std::optional<CounterAccount> counterAccount{};
    QString longNarration{}; // the entry's notes
    QString transport{};     // the milk entries keep their entry time here
    QString shift{}, milkType{};
    QVariant postingFlag = QStringLiteral(""); // OT16
    QVariant ot1{}, ot2{}, on1{}, on2{};
};

// One Tran row.
struct Posting
{
    qint64 voucherId = 0;
    QDate date;
    QString tranType;
    qint64 accountId = 0;
    QString accountName;
    double amount = 0;
    Side side = Side::Debit;
    QVariant narration; // ShortNarration; Null when the entry has none
    // The party's code, for the entry types that search their postings by
    // it (payments, receipts); Null for the others.
    QVariant partyCode{};
};

// The table that holds an entry type's lines.
enum class LineTable
{
    Transaction,
    Transaction1,
    Transaction2,
};

// Writes vouchers on one connection with statements prepared once, for a run
// that writes many (the farmer bill run). The single-voucher functions below
// serve the entry screens.
class Writer
{
public:
    explicit Writer(const platform::Database &db);

    // MAX(VoucherID) + 1 over vouchers of every type (the key is shared by
    // all entries) and the deleted vouchers RawMaterial still names, 1 for
    // the first. Throws when no transaction is open: only a key taken inside
    // the transaction that writes it is unique.
    qint64 nextId();
    void writeHeader(const Header &header);
    void post(const Posting &posting);

private:
    platform::Database m_db;
    platform::Statement m_nextId, m_header, m_posting;
};

// The key Writer::nextId gives, on the entry screens' connection.
qint64 NextVoucherId(const platform::Database &db);
// The largest id stored, 0 for none; a read that needs no transaction.
qint64 HighestVoucherId(const platform::Database &db);
void WriteHeader(const platform::Database &db, const Header &header);
void Post(const platform::Database &db, const Posting &posting);

// Removes the voucher's header, its lines in the given tables and its
// postings, without a log: an update writes them again under the same id.
// Returns the rows removed (0: the voucher was not stored).
qint64 RemoveRows(const platform::Database &db, qint64 voucherId,
                  std::initializer_list<LineTable> lines);

// Deletes the voucher for good: its rows as RemoveRows, and its id logged in
// RawMaterial, in one transaction (the caller's, when one is open). Returns
// false, with nothing logged, when none of its rows was stored.
bool DeleteVoucher(const platform::Database &db, qint64 voucherId,
                   std::initializer_list<LineTable> lines);

// The bulk delete of a book: each listed id above 0 whose voucher is of the
// type is deleted by deleteOne, in a transaction of its own that commits
// when deleteOne says it deleted the entry. Ids are reused once the highest
// is gone, so an id listed before may now name another kind of entry, which
// is left alone. Returns how many were deleted; a failure throws, and the
// entries deleted before it stay deleted.
qint64 DeleteEachOfType(const platform::Database &db, const QString &transactionType,
                        const QList<qint64> &voucherIds,
                        const std::function<bool(qint64 voucherId)> &deleteOne);

// What a bulk delete says: "n Entries Deleted ".
QString EntriesDeletedText(qint64 deleted);

// The ProcessName that logs a deleted account (farmer or party).
inline constexpr auto DeletedAccount = "Account";

// Logs a deletion in RawMaterial: a voucher by its id alone (ProcessName
// Null), a master by its id and its kind's name (DeletedAccount).
void LogDeletion(const platform::Database &db, qint64 processId,
                 const QString &processName = QString());

// The notes (LongNarration) of the type's stored vouchers, each once, in
// their order, without the empty ones: the list a notes or remarks box
// completes from.
QStringList EarlierNarrations(const platform::Database &db, const QString &transactionType);

// The days with vouchers of the type, for moving from day to day: the
// first, the last, the nearest before a day and the nearest after it; an
// invalid date when there is none.
QDate FirstVoucherDay(const platform::Database &db, const QString &transactionType);
QDate LastVoucherDay(const platform::Database &db, const QString &transactionType);
QDate VoucherDayBefore(const platform::Database &db, const QString &transactionType,
                       const QDate &day);
QDate VoucherDayAfter(const platform::Database &db, const QString &transactionType,
                      const QDate &day);

} // namespace vouchers
