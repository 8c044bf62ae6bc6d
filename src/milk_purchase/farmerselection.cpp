/*
 * Gathers in one call what a screen needs once a farmer is picked: the account's details, an
 * average fat line, the option values, a duplicate-entry warning and the text to speak.
 * SelectFarmer drives the other helpers and keeps no state between calls. The options it reads
 * stay in the result, so rateSettings works later from that same snapshot.
 */
#include "farmerselection.h"

#include "milkentry.h"

#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/lookups.h"
#include "data/session.h"
#include "platform/core/numbers.h"

namespace milk_purchase {

namespace {

// Compared character for character, so the four dashes before and five after must stay as they
// are.
constexpr auto NoHelper = "----Select Helper-----";

QString averageFatText(const platform::Database &db, qint64 accountId, const QDate &date,
                       const QString &milkType)
{
    const double average = modVoucherModify::AverageFat(db, accountId, date, milkType).toDouble();
    return QStringLiteral("Average Fat = ") +
           numbers::plainNumber(numbers::roundHalfEven(average, 2));
}

} // namespace

// When no options are found, the defaults of SelectionOptions are returned untouched.
SelectionOptions ReadSelectionOptions(const data::Options &settings)
{
    SelectionOptions options;
    if (!settings.found())
        return options;
    options.previousRates = settings.reusesPreviousRates();
    options.defaultSnf = settings.purchaseDefaultSnf();
    options.speakName = settings.speaksFarmerName();
    options.helper = settings.speechHelper();
    // The list's prompt is not a helper, so it becomes an empty name.
    if (options.helper == QLatin1String(NoHelper))
        options.helper.clear();
    return options;
}

// Uses the options held since the selection; a later change shows only after the farmer is
// selected again.
rates::RateSettings FarmerSelection::rateSettings() const
{
    return rates::RateSettings::fromOptions(settings);
}

// Every index but 0 gives Evening, including the -1 of a box with nothing chosen.
QString SelectionShift(int shiftIndex)
{
    return shiftIndex == 0 ? QStringLiteral("Morning") : QStringLiteral("Evening");
}

// The upper bound is exclusive: for the 5th, an entry at 14:30 that day counts, one at midnight
// starting the 6th does not. Other transaction types are ignored.
bool HasEntryInShift(const platform::Database &db, qint64 accountId, const QDate &date,
                     const QString &shift, const QString &transactionType)
{
    // A day's range, so a stored time of day never hides an entry.
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT 1 FROM Transaction1 WHERE AccountID = ? AND TransactionType = ? "
                       "AND Shift = ? AND Date >= ? AND Date < ? LIMIT 1"),
        {accountId, transactionType, shift, date.toString(Qt::ISODate),
         date.addDays(1).toString(Qt::ISODate)});
    return !rs.isEmpty();
}

std::optional<FarmerSelection> SelectFarmer(const platform::Database &db, qint64 accountId,
                                            const QDate &date, const QString &shift,
                                            const QString &milkType, const QString &transactionType)
{
    // The fields below are read by position, so the column order here must match the row.at
    // indexes.
    const platform::RecordSet rs = data::openRecordset(
        db,
        QStringLiteral("SELECT AccountID, AccountName, PrintName, Mobile, PartyCode, OM1 "
                       "FROM Account WHERE AccountID = ?"),
        {accountId});
    // An unknown id ends here, before the average, options or duplicates are queried.
    if (rs.isEmpty())
        return std::nullopt;
    const QVariantList row = rs.rows().first();
    FarmerSelection s;
    s.accountId = row.at(0).toLongLong();
    s.name = platform::textOf(row.at(1));
    s.printName = platform::textOf(row.at(2));
    s.mobile = platform::textOf(row.at(3));
    s.code = platform::textOf(row.at(4));
    s.photo = platform::textOf(row.at(5));
    s.averageFat = averageFatText(db, s.accountId, date, milkType);
    s.settings = data::Options::read(db);
    s.options = ReadSelectionOptions(s.settings);
    // An existing entry only adds a warning; the selection is still returned in full.
    if (HasEntryInShift(db, s.accountId, date, shift, transactionType))
        s.duplicateWarning = data::CaptionOrEnglish(QStringLiteral("DuplicateEntryMessage"));
    if (s.options.speakName)
        s.spokenText = s.name;
    return s;
}

} // namespace milk_purchase
