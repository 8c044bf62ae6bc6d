#include "registerbook.h"

#include "cashkinds.h"

#include "data/computed.h"
#include "data/entrytypes.h"
#include "data/likepattern.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace cash {

namespace {

constexpr auto DayFormat = "dd-MM-yyyy";

// The kind's postings of the period through the index on Tran's type and
// date, whose entries carry the VoucherID, the code and the name: the count
// reads the index alone, and the order the list wants is the index's, so a
// page reads its twenty rows without a sort. The upper bound is the day
// after, so a date stored with a time still counts.
data::FilteredRows postings(const RegisterFilter &filter)
{
    data::FilteredRows rows;
    rows.table = QStringLiteral("Tran t");
    rows.where = QStringLiteral(" WHERE t.TranType = ? AND t.Date >= ? AND t.Date < ?"
                                " AND t.AccountName IS NOT NULL AND t.PartyCode IS NOT NULL");
    rows.values << entrytypes::word(filter.profile->type) << data::computed::isoDay(filter.from)
                << data::computed::isoDayAfter(filter.to);
    rows.matchStart("t.PartyCode", filter.code);
    rows.matchStart("t.AccountName", filter.name);
    return rows;
}

} // namespace

qint64 CountRegister(const platform::Database &db, const RegisterFilter &filter)
{
    return data::CountRows(db, postings(filter));
}

QList<RegisterRow> RegisterPage(const platform::Database &db, const RegisterFilter &filter,
                                qint64 offset, qint64 limit)
{
    const platform::RecordSet rs = data::PageOfRows(
        db, postings(filter),
        QStringLiteral("t.VoucherID, t.Date, t.PartyCode, t.AccountName, t.ShortNarration, "
                       "t.Amount"),
        QStringLiteral("t.Date, t.VoucherID"), offset, limit);
    QList<RegisterRow> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows()) {
        RegisterRow row;
        row.voucherId = r.at(0).toLongLong();
        row.date = QDate::fromString(r.at(1).toString().left(10), Qt::ISODate)
                       .toString(QLatin1String(DayFormat));
        row.code = platform::textOf(r.at(2));
        row.name = r.at(3).toString();
        row.narration = r.at(4).toString();
        row.amount = r.at(5).toDouble();
        rows << row;
    }
    return rows;
}

qint64 DeleteEntries(const platform::Database &db, const RegisterProfile &profile,
                     const QList<qint64> &voucherIds)
{
    return vouchers::DeleteEachOfType(
        db, entrytypes::word(profile.type), voucherIds,
        [&](qint64 id) { return vouchers::DeleteVoucher(db, id, {}); });
}

void FillRegisterPrint(const platform::Database &company, const RegisterProfile &profile,
                       const QList<RegisterPrintRow> &rows, const QDate &from, const QDate &to)
{
    data::ReplaceBookPrint(company, data::BookHeading(QLatin1String(profile.printTitle), from, to),
                           rows, data::LetterheadColumns(company));
}

} // namespace cash
