#pragma once

#include "data/listrows.h"
#include "data/partyentry.h"
#include "data/vouchers.h"
#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// Cash paid to a party (a payment) or received from one (a receipt): one
// Voucher row and one Tran row under one VoucherID, posted to the party's
// account on the kind's side. The kinds differ only in the values of their
// profile (cashkinds.h); everything else is one service for all.
namespace cash {

// The kinds and their profiles are the rows of cashkinds.h.
enum class Kind;

// An entry as the screen holds it: the boxes' texts, and the party of the
// last successful lookup.
struct CashEntry
{
    QDate date;
    QString vchNo;     // the number box as typed
    QString partyCode; // the code box as typed
    qint64 accountId = 0;
    QString accountName;
    QString amount; // the amount box as typed
    QString notes;
};

using SaveResult = partyentry::SaveResult;

// Saves the entry: a new voucher under the next VoucherID when voucherId is
// 0, else the stored voucher's rows written again under its id. The code is
// resolved again inside the transaction, so the account posted is always
// the one whose code the entry stores, and a new voucher's number is checked
// again there (numbering::FreeNumberAtSave). One transaction: a failure
// throws platform::DbError and leaves the file as it was.
SaveResult SaveVoucher(const platform::Database &db, Kind kind, const CashEntry &entry,
                       qint64 voucherId);

// A stored voucher of the kind, as its screen shows it.
struct StoredVoucher
{
    qint64 voucherId = 0;
    CashEntry entry;
    QString printName, mobile; // the party's, as stored now
    // Its Tran row on the kind's side was found; without it only the date
    // and the number are known (a save writes both rows anew).
    bool posted = false;
};
// nullopt when no voucher of the kind has the id. Throws platform::DbError.
std::optional<StoredVoucher> LoadVoucher(const platform::Database &db, Kind kind, qint64 voucherId);

// Deletes the voucher with its deletion log, in one transaction; false when
// it was not stored. Throws platform::DbError.
bool DeleteVoucher(const platform::Database &db, qint64 voucherId);

// The number offered to a new entry on the date under the kind's mode
// ("Automatic", "Daily"); no value under the other modes.
using NumberProposal = partyentry::NumberProposal;
NumberProposal ProposeNumber(const platform::Database &db, Kind kind, const QDate &date);

// Under "Manual": does a voucher of the kind already carry the typed number?
bool NumberTaken(const platform::Database &db, Kind kind, const QString &vchNo);

// The vouchers of the kind dated on the day, the highest number first:
// per voucher its id and the texts of the columns ID, Entry No., Code,
// Farmer Name, amount ("0.00") and notes; and the total of the stored
// amounts, "0.00". A Null shows as the empty text and counts 0. Throws
// platform::DbError.
using DayLine = data::DayRow;
struct DayList
{
    QList<DayLine> lines;
    QString total;
};
DayList ReadDayList(const platform::Database &db, Kind kind, const QDate &date);

// The notes of the kind's stored vouchers, each once, in their order: the
// notes box's list.
QStringList EarlierNotes(const platform::Database &db, Kind kind);

} // namespace cash
