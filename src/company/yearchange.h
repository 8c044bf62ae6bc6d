#pragma once

#include "companycreation.h"

#include <QDate>
#include <QString>

#include <optional>

namespace data {
class Session;
}

// Closing a financial year: a new company (folder, data file from the
// template, register row under the same name) for the next year, into which
// the old year's company row, settings, users, masters and closing balances
// are carried. Widget-free.
namespace company {

struct YearChange
{
    QString oldFolder;   // the old year's company folder
    QString companyName; // the register's name, kept for the new year
    QDate startDate;
    QDate endDate;
};

// Makes the next year's company from the old one under the data folder
// setting (Path.DefaultPath, Null or empty refused). A damaged old file is
// refused with the opening's message before anything is written
// (data::RefuseDamagedCompanyFile). The old file becomes the session's
// company file and is upgraded; in a centre that posts milk by its bill, milk
// entries still waiting for their bill refuse the change (UnbilledMilkNumber,
// naming how many entries of how many farmers wait, from which date). Its
// balances and profit are read before anything is made; the new file is
// filled through the session's new-year connection in one transaction and
// closed again before its folder takes its name. Throws CreationError, after
// which nothing of the new company is left (folder, file, register row);
// nullopt when the old file did not open (its box was shown).
std::optional<Created> ChangeFinancialYear(data::Session &session, const YearChange &change);

// The number of the refusal of a year change with no company passed in.
inline constexpr qint64 NoCompanyNumber = 5;
// The number of the refusal while milk entries wait for their farmer bill.
inline constexpr qint64 UnbilledMilkNumber = 5;

} // namespace company
