#pragma once

#include "entrytypes.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <initializer_list>
#include <optional>

// What every entry of one party on one day stores alike, whatever its kind
// (a payment, a receipt, an item sold or bought): the check of its party, its
// VoucherID and its number at the save, and the number offered to a new one.
// The kinds write their own rows in between.
namespace partyentry {

struct SaveResult
{
    enum class Status
    {
        Saved,
        // The code in the box names no party, or another one than chosen:
        // nothing is written.
        InvalidParty,
        // The entry in hand was deleted meanwhile: nothing is written, so a
        // deleted entry never comes back under its old id.
        VoucherMissing,
    };
    Status status = Status::Saved;
    qint64 voucherId = 0;
    // A new entry whose proposed number another entry took meanwhile: the
    // number it was stored under instead.
    std::optional<qint64> renumberedTo{};
};

// The party and number of an entry as the screen holds them.
struct Key
{
    const entrytypes::EntryType &type;
    QDate date;
    QString shift; // empty: the kind is not numbered by shift
    QString vchNo; // the number box as typed
    QString partyCode;
    qint64 accountId = 0;
};

// The first step of a save, inside the caller's transaction: the code is
// resolved again, so the account posted is always the one whose code the
// entry stores; a stored entry (voucherId > 0) loses its rows in the lines
// given, to be written again under its id; a new one takes the next
// VoucherID and has its number checked again (numbering::FreeNumberAtSave).
// Saved with the id (and the new number) to write under; else the status
// and nothing written. Throws platform::DbError.
SaveResult Reserve(const platform::Database &db, const Key &key, qint64 voucherId,
                   std::initializer_list<vouchers::LineTable> lines);

// The number offered to a new entry of the type on the date (and shift)
// under its mode ("Automatic", "Daily"); no value under the other modes.
struct NumberProposal
{
    QString mode;
    std::optional<qint64> number;
};
NumberProposal ProposeNumber(const platform::Database &db, const QString &numberingColumn,
                             const QString &transactionType, const QDate &date,
                             const QString &shift = {});
inline NumberProposal ProposeNumber(const platform::Database &db, const entrytypes::EntryType &type,
                                    const QDate &date, const QString &shift = {})
{
    return ProposeNumber(db, QLatin1String(type.numberingColumn), QLatin1String(type.word), date,
                         shift);
}

// Under "Manual": does an entry of the type already carry the typed number?
bool NumberTaken(const platform::Database &db, const entrytypes::EntryType &type,
                 const QString &vchNo);

} // namespace partyentry
