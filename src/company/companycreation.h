#pragma once

#include "platform/core/numberederror.h"
#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <functional>

namespace data {
class Session;
}

// Making a new company: its folder "Data <N>" under the data folder, its
// data file decoded from the empty-company template, its details, financial
// year and first user, and its row in the company register. Widget-free, so
// the screen only gathers and shows.
namespace company {

// What the details form writes into the company's own row and its
// financial year.
struct CompanyDetails
{
    QString CompanyName, DealsIn, Address, Address2, City, phone, Mobile, Email, Website, GSTNo,
        ITPAN, ContactPErson, Pincode, State, StateCode, Distt, Area, InstalledBy,
        InstalledByMobile;
    QString countryEntry; // a country list entry: name, blanks, "{", dialling code, "}"
    int countryIndex = 0;
    QDate StartDate;
    QDate EndDate;
};

// The financial year (1 April to 31 March) that holds the day: from April
// on it runs into the next calendar year, in January to March it began in
// the last one. A new company's date boxes start at the year of today.
struct FinancialYear
{
    QDate start;
    QDate end;
};
FinancialYear FinancialYearHolding(const QDate &day);

// The refusal of a financial year that closes before it starts, as the
// "Info No. : " box shows it; empty when the dates are in order.
QString YearOrderError(const CompanyDetails &details);
// The number of that refusal (an invalid argument).
inline constexpr qint64 InvalidYearNumber = 5;

// Writes the company's row (added when the table is empty, else the first
// row) and the financial year row (likewise) on db. Throws
// platform::DbError (InvalidYearNumber and YearOrderError() for an end date
// before the start date, before anything is written); the caller holds the
// transaction.
void SaveFields(const platform::Database &db, const CompanyDetails &details);

// The first of a fresh id: MAX(CompanyID) + 1 of the register, 1 when empty.
qint64 NextCompanyId(const platform::Database &companyList);

// The company folder for a data folder setting and a proposed id. "Data"
// (exactly) means the program folder's Data folder, where the folder number
// rises past taken folders but the id stays; any other setting is the data
// folder itself (relative to the current folder), where the id rises with
// the folder number. A number whose hidden unfinished folder is still there
// counts as taken.
struct FolderPlan
{
    qint64 companyId = 0;
    QString dataFolder;    // absolute
    QString companyFolder; // absolute, no trailing separator
};
FolderPlan PlanCompanyFolder(const QString &dataFolderSetting, qint64 proposedId,
                             const QString &programFolder);

struct NewCompany
{
    CompanyDetails details;
    QString userName;
    QString password; // stored only as a salted hash
};

struct Created
{
    qint64 companyId = 0;
    QString folder;
};

// A failed creation: number and description for the "Info No. : " box.
class CreationError : public platform::NumberedError
{
public:
    using NumberedError::NumberedError;
};

// Creates the company with the data folder setting. The company folder is
// made and filled under a hidden name ("~Data 5.creating", which the company
// list passes by) and takes its real name only when its file and its
// register row are both written, so a creation stopped at any point leaves
// either nothing to see or a whole company with its row; the next creation
// clears what a stopped one left. On success the new folder is the session's
// company folder and its file the session's open company (should the open
// fail, its box has been shown and the company is made all the same). On
// failure (CreationError) nothing is left behind: no folder, no file, no
// register row, and the session's company is as it was; a full disk or a
// folder that cannot be written in is named as the cause. A year whose end
// date comes before its start date is refused (InvalidYearNumber,
// YearOrderError()) before anything is made.
Created CreateCompany(data::Session &session, const NewCompany &request,
                      const QString &dataFolderSetting);

// The steps every new company goes through, for creation and the year
// change alike: the folder planned under the data folder setting and made
// under its hidden name, the template decoded there, then fill (handed the
// new data file, which it fills and leaves with no connection open), the
// register row (name, path and dates; the contact columns only withContacts)
// and the rename that shows the company. On failure (CreationError) nothing
// is left behind: no folder, no file, no register row. The session is not
// touched.
using FillStep = std::function<void(const QString &companyFile)>;
Created MakeCompany(const CompanyDetails &registerRow, bool withContacts,
                    const QString &dataFolderSetting, const FillStep &fill);
// Marks a step of a fill for the step hook below.
void ReachedStep(const QString &step);

// Test seam: called after each step of a creation ("folder", "decoded",
// "upgraded", "filled", "registered", "renamed"); a test stops the program
// there, or makes the step fail by throwing from it.
void SetCreationStepHook(std::function<void(const QString &step)> hook);

} // namespace company
