#pragma once

#include "platform/db/database.h"
#include "platform/db/dberror.h"

#include <QString>

#include <optional>

// The farmer master without its screen: proposing a code, reading, checking,
// saving and deleting one Account row, and the welcome SMS to a new farmer.
// Every write is whole or absent (one transaction); typed values reach SQL
// only as bound parameters. Engine failures throw platform::DbError.
namespace masters {

// What the farmer screen's boxes hold, as typed. Numbers are read from these
// texts by the system's number reading when they are stored.
struct FarmerEntry
{
    bool stored = false;  // a stored farmer shown for update, else a new one
    qint64 accountId = 0; // the stored farmer's id
    QString partyCode;
    QString accountName;
    QString printName;
    QString opBal;
    QString mobile;
    QString photo; // OM1, the photo's path
    QString bmRate;
    QString perBM; // "Fat" or "Ltr"
    QString bmClr;
    QString cmRate;
    QString perCM;
    QString cmClr;
    QString address;
    QString city;
    QString age;
    QString gender;
    QString caste;
    QString bankName;
    QString accountNo;
    QString ifscCode;
    QString micrCode;
    QString idCardNo;
};

// The box a refused save sends the focus back to.
enum class FarmerBox
{
    None,
    AccountName,
    PartyCode,
};

struct SaveResult
{
    bool saved = false;
    qint64 accountId = 0; // the row written
    QString message;      // the refusal or the confirmation
    FarmerBox focus = FarmerBox::None;
};

// The largest stored code plus 1, or 1 when no code is stored (12.5 gives
// 13.5).
double NextPartyCode(const platform::Database &db);

// The farmer's stored row as the screen shows it: every column as text,
// Null as the empty text; the rates and CLR readings empty when 0; "Ltr" or
// "Fat" for the two bases. No value when the row does not exist.
std::optional<FarmerEntry> LoadFarmer(const platform::Database &db, qint64 accountId);

// The name of the farmer holding a code, other than exceptId; no value when
// none holds it.
std::optional<QString> CodeOwner(const platform::Database &db, double partyCode,
                                 qint64 exceptId = 0);

// Checks and writes one farmer:
// - the name must be typed ("Fill up Account Name");
// - a stored farmer must have its id (not 0) ("No Account has been
//   selected to update");
// - the code must be neither empty nor 0 ("Party Code Can not be empty or
//   zero") and held by no other farmer ("Party Code has been already
//   assigned to : " or, for a stored farmer, "Party Code is also assigned
//   to : " and the holder's name);
// - a new farmer gets the largest AccountID plus 1 (1 in an empty table);
//   a stored farmer's row is changed, or written again under its own id
//   when it was deleted meanwhile.
// The checks and the write run in one transaction. Batti is set to 0.
SaveResult SaveFarmer(const platform::Database &db, const FarmerEntry &entry);

// Is the farmer named by any posting or entry line (Tran, Voucher,
// Transaction, Transaction1, Transaction2)? Such a farmer is not deleted:
// milk waiting for its bill has lines but no Tran row yet.
bool FarmerInUse(const platform::Database &db, qint64 accountId);

enum class DeleteOutcome
{
    Deleted,
    InUse,   // refused: see FarmerInUse
    Missing, // no such row: nothing deleted, nothing logged
};

// Deletes the farmer and logs the deletion in RawMaterial (ProcessID the
// AccountID, ProcessName "Account"), in one transaction; the use check is
// made again inside it.
DeleteOutcome DeleteFarmer(const platform::Database &db, qint64 accountId);

// The welcome SMS to a farmer just created.
struct WelcomeSms
{
    // Empty when no SMS was sent; else a line break, " And SMS Status = "
    // and the gateway's answer ("SMS Server not Found", "Unable to Send SMS").
    QString status;
    // The template could not be filled: no SMS was sent, and the caller
    // shows this in the filling's own box.
    std::optional<platform::DbError> fillError;
};

// Sends the default enabled "Farmer Entry" template, filled for the farmer,
// at once through the gateway of the "SMS Setting" row to the farmer's
// stored mobile. Nothing is sent without a gateway (or its first part), a
// mobile or a filled text. The SMS queue of SMS.mdb is left alone: it holds
// other screens' messages that the bulk sender has yet to send.
WelcomeSms SendWelcomeSms(const platform::Database &db, qint64 accountId, qint64 userId);

} // namespace masters
