#pragma once

#include "platform/core/numbers.h"
#include "platform/db/database.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

// The reads the balances are made of: an account's opening balance and the
// debits - credits of its postings, taken from the months the engine keeps
// summed (TranMonthTotal) and the rows of the month that must be read row by
// row. Every function throws platform::DbError; the balances (balances.h)
// catch it and show the box.
namespace data::balancereads {

// Account.OPBal of the account; Null counts as 0. A missing account throws
// "no current record" unless missingIsZero.
numbers::ExactSum openingBalance(const platform::Database &db, qint64 accountId,
                                 bool missingIsZero);
// openingBalance(missingIsZero) of each id: a missing account is left out.
QHash<qint64, numbers::ExactSum> openingBalances(const platform::Database &db,
                                                 const QVariantList &ids);

// Debits - credits of each account's rows dated before the ISO day (an empty
// day: of all its rows); an account without rows is left out (0).
QHash<qint64, numbers::ExactSum> sumsBefore(const platform::Database &db, const QVariantList &ids,
                                            const QString &day);
numbers::ExactSum sumBefore(const platform::Database &db, qint64 accountId, const QString &day);

// Debits - credits of the account's rows dated before the ISO day whose
// VoucherID is lower than the entry's (not higher, with include).
numbers::ExactSum sumAtVoucher(const platform::Database &db, qint64 accountId, qint64 voucherId,
                               const QString &day, bool include);

// The distinct non-zero ids of a run over many accounts, in their order, and
// cut into groups that each fit one statement, well inside the engine's
// limit on bound values.
QVariantList distinctIds(const QList<qint64> &accountIds);
QList<QVariantList> groupsOf(const QVariantList &ids);

// "?3, ?4, ...": the marks of count bound values from firstMark on.
QString idMarks(qsizetype count, int firstMark);

} // namespace data::balancereads
