#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>

// Sending to the SMS gateway and plain HTTP posts. Every call has a time-out
// (HttpTimeoutSeconds); a transport error, a time-out or an HTTP error
// status is a failure.
namespace data {

inline constexpr auto SmsUnableText = "Unable to Send SMS";
inline constexpr auto SmsServerNotFoundText = "SMS Server not Found";

// The bulk SMS sender of the program folder, which sends what the screens
// queue in SMS.mdb.
inline constexpr auto BulkSmsSenderProgram = "drumlet";
// Its path in the program folder.
QString BulkSmsSenderPath();
// What a screen says when it has queued messages and the sender is not there.
inline constexpr auto BulkSmsSenderMissingText =
    "Drumlet.Exe File is Missing From your Application Folder\n"
    "Try Downloading New version of your application then try again";

// The three parts of the gateway request, kept exactly as typed, from the
// company's first "SMS Setting" row of VatJournal; a Null part is empty,
// and all are empty without a row. Nothing is sent when part 1 is
// empty.
struct SmsGateway
{
    QString part1; // from the start of the request up to the mobile numbers
    QString part2; // between the mobile numbers and the message
    QString part3; // after the message (optional)
    bool usable() const { return !part1.isEmpty(); }
};
// Throws platform::DbError.
SmsGateway ReadSmsGateway(const platform::Database &db);

// One message for the queue: the complete request, the mobile and the text.
struct QueuedSms
{
    QString request; // m1
    QString mobile;  // M3
    QString message; // M4
};
// Adds the messages to the SMS queue (Printing of the SMS file smsDb) after
// whatever is queued already, all or none. Throws platform::DbError.
void QueueSms(const platform::Database &smsDb, const QList<QueuedSms> &messages);

// Seconds an HTTP call waits for its answer: the setting Network/TimeoutSeconds
// of the program folder's settings file, 30 when unset or not a positive number.
int HttpTimeoutSeconds();

// The gateway address for one message: part1 + mobiles + part2 + message +
// part3. The parts are used as they stand; the mobile numbers and the message
// are percent-encoded (a line break travels as %0a, commas between numbers
// stay). Empty when part1, the mobiles or the message is empty.
QString SmsGatewayAddress(const QString &part1, const QString &mobiles, const QString &part2,
                          const QString &message, const QString &part3);
// The same from the company's "SMS Setting" row of VatJournal; empty when the
// row is missing or nothing is to be sent. Throws platform::DbError.
QString SmsGatewayAddress(const platform::Database &db, const QString &mobiles,
                          const QString &message);

} // namespace data

namespace modVoucherModify {

// Sends one request to the gateway (GET of the complete address) and returns
// the gateway's answer; "SMS Server not Found" for status 404; "Unable to
// Send SMS" for every other failure. Every send is logged in SMS.mdb's
// Printing1 when that file exists, never with the address: the answer, the
// 404's text, or "Unable to Send SMS: " and why (platform::http::
// failureReason, which names nothing of the address). A log that cannot be
// written is reported in its own box; the answer still comes back, so the
// message is not sent twice.
QString SubmitSms(const QString &address, const QString &mobiles, const QString &message);

// Posts the fixed form body to the address (its data travels in the query
// string) and returns the answer text; empty on any failure.
QString HttpPost(const QString &address);

// Cleans a text for a request address or a chat message: drops ' [ ] & ` ~ $
// # % ^, tabs and CR-LF pairs, turns a lone CR into a blank, and trims ends
// that are not printable ASCII (a character outside Windows-1252 counts as
// printable and stays).
QString CleanForUrl(const QString &text);

} // namespace modVoucherModify
