#pragma once

#include "platform/db/database.h"
#include "platform/db/dberror.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

// The SMS an entry screen sends its party right after a save. The screen
// gives the party and the text of its own template; this routine builds the
// gateway request from the company's "SMS Setting" parts and sends it by one
// of two routes. It shows nothing: the outcome says what the screen shows.
namespace data {

enum class EntrySmsRoute
{
    // Queued in SMS.mdb for the bulk sender, which is started a moment
    // later; without the sender the request goes to the gateway at once and
    // is logged (nothing is left queued to be sent twice).
    Queued,
    // One HTTP POST to the gateway at once; nothing queued, nothing logged.
    Direct,
};

struct EntrySmsOutcome
{
    // "\r SMS Submitted", "\r And SMS Status = " + the gateway's answer, or
    // empty when nothing went out.
    QString status;
    bool senderMissing = false;             // the screen says BulkSmsSenderMissingText
    std::optional<platform::DbError> error; // the screen shows it in its box
};

// The text of the screen's template for the saved entry, asked only once the
// gateway is set up and the party has a mobile; empty: nothing to send.
using EntrySmsText = std::function<QString()>;

// Sends the party's SMS: nothing when the gateway's first part is empty, the
// party (its Account.Mobile) has no mobile or the text is empty. The mobile
// and the text are percent-encoded into the request; the gateway parts stay
// as typed. Messages already queued are never removed. An engine failure
// ends the routine with the error in the outcome (after whatever it sent).
EntrySmsOutcome SendEntrySms(const platform::Database &company, qint64 accountId,
                             const EntrySmsText &text, EntrySmsRoute route);

// The start of the bulk sender 3 seconds after a message was queued, without
// waiting for it and without the focus. One pending start for the program:
// a second message within the wait joins the same start.
class BulkSenderStart : public QObject
{
    Q_OBJECT

public:
    static BulkSenderStart &shared();

    static constexpr int DelayMs = 3000;

    void schedule();
    bool isPending() const;
    // Ends a pending wait at once (tests call it instead of waiting): the
    // sender starts as when the wait runs out. Nothing without a wait.
    void fire();

private:
    BulkSenderStart();
    void startSender();
    QTimer *m_timer = nullptr;
};

// Is the bulk sender there, a program that can be started?
bool BulkSenderPresent();

} // namespace data
