/*
 * Lists, deletes and prints farmers from the Account table, with AddressRow as the form passed
 * between the three. CountFarmers and FarmerPage build their conditions in the same helper, so the
 * total and the pages follow one filter. DeleteFarmers sorts the ticked rows into deleted and
 * refused for BulkDeleteSummary to put into words, and FillAddressBookPrint writes the listed rows
 * to Printing and tells the caller which report to show.
 */
#include "addressbook.h"

#include "farmers.h"

#include "data/dbmodule.h"
#include "data/likepattern.h"
#include "data/printing.h"
#include "data/reports.h"
#include "data/session.h"
#include "data/vouchers.h"
#include "platform/core/numbers.h"
#include "platform/db/transaction.h"

namespace masters {

namespace {

constexpr auto AddressBookTitle = "ADDRESS BOOK";

// The farmers the filter keeps: one condition per box that holds text, each
// a prefix pattern bound as a value.
data::FilteredRows farmerRows(const FarmerFilter &filter)
{
    data::FilteredRows rows{QStringLiteral("Account"), {}, {}};
    rows.matchStart("PartyCode", filter.code);
    rows.matchStart("AccountName", filter.name);
    rows.matchStart("Mobile", filter.mobile);
    return rows;
}

// The caller chooses what stands for Null: a missing code becomes empty text, a missing opening
// balance "0".
QString numberText(const QVariant &value, const QString &forNull)
{
    return value.isNull() ? forNull : platform::textOf(value);
}

QString line(const AddressRow &row)
{
    return QStringLiteral("Code = ") + row.code + QStringLiteral(" |    Name = ") + row.name +
           QStringLiteral(" |   Mobile = ") + row.mobile + QLatin1Char('\n');
}

} // namespace

qint64 CountFarmers(const platform::Database &db, const FarmerFilter &filter)
{
    return data::CountRows(db, farmerRows(filter));
}

QList<AddressRow> FarmerPage(const platform::Database &db, const FarmerFilter &filter,
                             qint64 offset, qint64 limit)
{
    // AccountID ends the sort order so that farmers with the same code and name keep a fixed
    // order; without it a row could appear on two pages or on none. The loop below reads the
    // columns by index, in the order named here.
    const platform::RecordSet rs = data::PageOfRows(
        db, farmerRows(filter), QStringLiteral("AccountID, PartyCode, AccountName, OPBal, Mobile"),
        QStringLiteral("PartyCode, AccountName, AccountID"), offset, limit);
    QList<AddressRow> rows;
    rows.reserve(rs.recordCount());
    for (const QVariantList &r : rs.rows())
        rows.append({r.at(0).toLongLong(), numberText(r.at(1), QString()), r.at(2).toString(),
                     numberText(r.at(3), QStringLiteral("0")), r.at(4).toString()});
    return rows;
}

bool FarmerStored(const platform::Database &db, qint64 accountId)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountID = ?"),
                     {accountId})
               .toLongLong() > 0;
}

// With ticked ids 0, 7 (in use), 9 (already gone) and 12, the result holds 12 as deleted and 7 as
// refused, while 0 and 9 appear in neither list. A refusal does not stop the others, but an
// exception undoes the whole batch, log rows included.
BulkDeleteResult DeleteFarmers(const platform::Database &db, const QList<AddressRow> &ticked)
{
    BulkDeleteResult result;
    platform::WriteTransaction tx(db);
    platform::Statement remove =
        db.prepare(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"));
    for (const AddressRow &row : ticked) {
        if (row.accountId == 0)
            continue;
        // Asked inside the transaction, so no entry can start to name the farmer between this
        // check and the delete.
        if (FarmerInUse(db, row.accountId)) {
            result.refused << row;
            continue;
        }
        if (remove.execute({row.accountId}) != 1)
            continue; // gone already: nothing deleted, nothing to log
        vouchers::LogDeletion(db, row.accountId, QLatin1String(vouchers::DeletedAccount));
        result.deleted << row;
    }
    tx.commit();
    return result;
}

// Both headings are written even when their list is empty, so a run without refusals still says
// "Following 0 farmers".
QString BulkDeleteSummary(const BulkDeleteResult &result)
{
    QString text = QString::number(result.deleted.size()) + QStringLiteral(" Farmers Deleted \n");
    for (const AddressRow &row : result.deleted)
        text += line(row);
    text += QStringLiteral("\n\nFollowing ") + QString::number(result.refused.size()) +
            QStringLiteral(" farmers have been used in transaction and can not be deleted\n");
    for (const AddressRow &row : result.refused)
        text += line(row);
    return text;
}

std::optional<data::ReportRequest> FillAddressBookPrint(const platform::Database &company,
                                                        const QList<AddressRow> &rows)
{
    // Asked once and kept, because the answer decides both which database gets the rows and which
    // report is returned; the two must agree.
    const bool external = modVoucherModify::ReportFileExists(QLatin1String(AddressBookDesign));
    // Leaves before anything is written, so the rows of the previous print stay.
    if (external && !dbModule::OpenCompanyListDb())
        return std::nullopt; // the opener has shown its box
    const platform::Database target = external ? dbModule::CompanyListDatabase() : company;
    // The letterhead comes from the company file even when the rows go to the company list
    // database.
    const QVariantList header = data::LetterheadColumns(company);
    QList<data::PrintRow> print;
    for (const AddressRow &row : rows) {
        // Title and letterhead are repeated on each row, next to the farmer's own values. The
        // balance goes back from text to a number here.
        print << data::PrintRow()
                     .add("T16", QLatin1String(AddressBookTitle))
                     .add("t1", row.code)
                     .add("T2", row.name)
                     .add("N2", numbers::valOf(row.oldBalance))
                     .add("T3", row.mobile)
                     .addLetterhead(header);
    }
    data::ReplacePrintRows(target, print);

    // The extension is added only for the report request; the existence check above takes the bare
    // design name.
    if (external)
        return data::ExternalReport(QLatin1String(AddressBookDesign) + QStringLiteral(".rpt"));
    return data::ReportRequest{AddressBookReportNo};
}

} // namespace masters
