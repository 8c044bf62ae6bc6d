/*
 * Settles under which account, VoucherID and number an entry is stored, leaving the entry's own
 * rows to the caller. A new entry is first offered a number by ProposeNumber, or has a typed one
 * tested by NumberTaken; Reserve then decides again at the save, because other entries may have
 * been stored meanwhile.
 */
#include "partyentry.h"

#include "lookups.h"
#include "numbering.h"
#include "vouchers.h"

#include "platform/core/numbers.h"

namespace partyentry {

using platform::Database;
using Status = SaveResult::Status;

SaveResult Reserve(const Database &db, const Key &key, qint64 voucherId,
                   std::initializer_list<vouchers::LineTable> lines)
{
    if (key.accountId <= 0 || key.partyCode.trimmed().isEmpty() ||
        data::AccountOfCode(db, numbers::valOf(key.partyCode)) != key.accountId)
        return {Status::InvalidParty, voucherId};
    // An edited entry keeps its VoucherID, and renumberedTo stays unset because no number is
    // checked on this path. Finding no row to remove is how a deleted entry is recognised.
    if (voucherId > 0) {
        if (vouchers::RemoveRows(db, voucherId, lines) == 0)
            return {Status::VoucherMissing, voucherId};
        return {Status::Saved, voucherId};
    }
    const qint64 id = vouchers::NextVoucherId(db);
    return {Status::Saved, id,
            numbering::FreeNumberAtSave(db, QLatin1String(key.type.numberingColumn),
                                        QLatin1String(key.type.word), key.vchNo, key.date,
                                        key.shift)};
}

NumberProposal ProposeNumber(const Database &db, const QString &numberingColumn,
                             const QString &transactionType, const QDate &date,
                             const QString &shift)
{
    NumberProposal proposal;
    proposal.mode = numbering::ReadMode(db, numberingColumn);
    const QVariant next =
        numbering::NextVoucherNumber(db, proposal.mode, transactionType, date, shift);
    // An invalid value leaves number unset, which is distinct from a proposed 0.
    if (next.isValid())
        proposal.number = qint64(numbers::roundHalfEven(next.toDouble(), 0));
    return proposal;
}

bool NumberTaken(const Database &db, const entrytypes::EntryType &type, const QString &vchNo)
{
    return numbering::EntryNumberTaken(db, QLatin1String(type.word), vchNo,
                                       QLatin1String(type.numberingColumn));
}

} // namespace partyentry
