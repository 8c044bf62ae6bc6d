/*
 * Sends one SMS for a saved entry, through checks that each end the routine quietly with an empty
 * outcome. A direct message goes to the gateway at once; a queued one is stored in the SMS
 * database and a single-shot timer then starts the external sender. When that sender is not
 * installed, the queued route submits immediately instead. Database errors are caught and returned
 * in the outcome, not thrown to the caller.
 */
#include "entrysms.h"

#include "dbmodule.h"
#include "lookups.h"
#include "sms.h"

#include "platform/desktop/desktop.h"

#include <QFileInfo>
#include <QTimer>

namespace data {

namespace {

QString statusOf(const QString &answer)
{
    return QStringLiteral("\r And SMS Status = ") + answer;
}

} // namespace

bool BulkSenderPresent()
{
    const QFileInfo sender(BulkSmsSenderPath());
    return sender.isFile() && sender.isExecutable();
}

EntrySmsOutcome SendEntrySms(const platform::Database &company, qint64 accountId,
                             const EntrySmsText &text, EntrySmsRoute route)
{
    EntrySmsOutcome outcome;
    try {
        const SmsGateway gateway = ReadSmsGateway(company);
        if (!gateway.usable())
            return outcome;
        const QString mobile =
            modVoucherModify::AccountField(company, accountId, QStringLiteral("Mobile")).toString();
        if (mobile.isEmpty())
            return outcome;
        // An empty function counts as an empty text. The template is asked last because its result
        // is only needed once gateway and mobile are known.
        const QString message = text ? text() : QString();
        if (message.isEmpty())
            return outcome;
        const QString request =
            SmsGatewayAddress(gateway.part1, mobile, gateway.part2, message, gateway.part3);
        if (route == EntrySmsRoute::Direct) {
            outcome.status = statusOf(modVoucherModify::HttpPost(request));
            return outcome;
        }
        if (!BulkSenderPresent()) {
            // Sent here and now: a queued copy would go out a second time
            // once a sender is installed.
            outcome.senderMissing = true;
            // senderMissing is set before this call, so it stays true in the outcome even if
            // SubmitSms throws; status then stays empty.
            outcome.status = statusOf(modVoucherModify::SubmitSms(request, mobile, message));
            return outcome;
        }
        if (!dbModule::OpenSmsDb())
            return outcome; // the opener has reported why
        // Queue first, schedule second: if queuing throws, no start of the sender is scheduled for
        // it.
        QueueSms(dbModule::SmsDatabase(), {{request, mobile, message}});
        BulkSenderStart::shared().schedule();
        outcome.status = QStringLiteral("\r SMS Submitted");
    } catch (const platform::DbError &error) {
        outcome.error = error;
    }
    return outcome;
}

// The timer belongs to the thread that makes the first call here. Qt timers must be started and
// stopped from their own thread, and that thread needs a running event loop for the timeout to
// arrive.
BulkSenderStart &BulkSenderStart::shared()
{
    static BulkSenderStart *start = new BulkSenderStart; // lives as long as the program
    return *start;
}

BulkSenderStart::BulkSenderStart() : m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(DelayMs);
    connect(m_timer, &QTimer::timeout, this, &BulkSenderStart::startSender);
}

void BulkSenderStart::schedule()
{
    // A running wait is not restarted: with messages at 0 and 2000 ms the sender starts at 3000
    // ms, not 5000. Restarting would let a steady flow of messages put the start off again and
    // again.
    if (!m_timer->isActive())
        m_timer->start();
}

bool BulkSenderStart::isPending() const
{
    return m_timer->isActive();
}

void BulkSenderStart::fire()
{
    if (!isPending())
        return;
    // Stopped first, so the timeout cannot start the sender a second time.
    m_timer->stop();
    startSender();
}

void BulkSenderStart::startSender()
{
    // The messages stay queued when the sender cannot start; the next start
    // sends them.
    if (BulkSenderPresent())
        platform::desktop::startProgram(BulkSmsSenderPath(), {}, dbModule::ProgramFolder(), true);
}

} // namespace data
