#pragma once

#include "data/reports.h"
#include "platform/db/database.h"

#include <QList>
#include <QString>

#include <optional>

// The address book without its screen: the farmer search a page at a time,
// the bulk delete of ticked farmers and the print of the listed ones. Typed
// texts reach SQL only as bound parameters. Engine failures throw
// platform::DbError.
namespace masters {

// The three search boxes: prefixes of the code (as its plain decimal text),
// the name and the mobile. Matching ignores case in every script, and the
// wildcards ("*", "?", "#", "[...]") mean what they mean in every search
// box. A column that holds nothing counts as the empty text, so empty
// boxes list every farmer.
struct FarmerFilter
{
    QString code;
    QString name;
    QString mobile;
};

// One farmer as the list shows it.
struct AddressRow
{
    qint64 accountId = 0;
    QString code; // plain number text, empty when there is none
    QString name;
    QString oldBalance; // the signed opening balance as plain number text ("0" for none)
    QString mobile;
};

// How many farmers the filter finds.
qint64 CountFarmers(const platform::Database &db, const FarmerFilter &filter);
// The farmers the filter finds, ordered by code, name and id, from offset
// on, at most limit of them.
QList<AddressRow> FarmerPage(const platform::Database &db, const FarmerFilter &filter,
                             qint64 offset, qint64 limit);

// Whether the farmer of that id is still stored (it may have been deleted
// since the list was filled).
bool FarmerStored(const platform::Database &db, qint64 accountId);

struct BulkDeleteResult
{
    QList<AddressRow> deleted; // removed and logged
    QList<AddressRow> refused; // kept: entries name them
};

// Deletes the ticked farmers that no entry names, each logged in RawMaterial
// (ProcessID the AccountID, ProcessName "Account"), all in one transaction.
// A farmer that is gone already (deleted since the list was filled) is
// neither counted nor logged again; rows with id 0 are passed over.
BulkDeleteResult DeleteFarmers(const platform::Database &db, const QList<AddressRow> &ticked);
// The summary box's text: the deleted and the refused farmers, one line
// each with code, name and mobile.
QString BulkDeleteSummary(const BulkDeleteResult &result);
inline constexpr auto BulkDeleteSummaryTitle = "Can Not Delete";

inline constexpr auto AddressBookDesign = "AddressBook";
inline constexpr int AddressBookReportNo = 612;

// Fills Printing for the address book report with the rows as listed (title
// "ADDRESS BOOK", code, name, old balance read as a number, mobile, and the
// company's header C1-C9 from company) and returns the report to show: the
// built-in 612 into the company file's Printing, or 1001 over
// AddressBook.rpt into Companies12.mdb's Printing when the program folder
// holds that design. The old rows of that Printing go; all in one
// transaction. Nothing when Companies12.mdb does not open (its opener has
// shown the box).
std::optional<data::ReportRequest> FillAddressBookPrint(const platform::Database &company,
                                                        const QList<AddressRow> &rows);

} // namespace masters
