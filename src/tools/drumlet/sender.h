#pragma once

#include <QString>

// The bulk SMS sender: works through the queue of the SMS file (its table
// Printing, one complete gateway request per row in m1, the mobile in M3 and
// the message in M4), oldest row first.
namespace drumlet {

// What the queue's M2 says of a row while the sender works on it. The screens
// queue their rows with M2 empty: waiting to be sent.
inline constexpr auto SendingMark = "Sending";
// A row left marked Sending by a run that ended before the gateway's answer
// was written: the gateway may have taken it, so it is never sent again by
// itself; it stays queued, and the log says so.
inline constexpr auto InterruptedMark = "Interrupted";

// The log's answer column for a failed send, as the program writes it: this
// text, ": " and why.
inline constexpr auto UnableText = "Unable to Send SMS";
inline constexpr auto InterruptedText =
    "Sending was interrupted; not sent again, as the gateway may have taken it";

struct Outcome
{
    int sent = 0;           // answered by the gateway, logged and taken off the queue
    int failed = 0;         // tried, not taken by the gateway, logged and left queued
    int interrupted = 0;    // found marked Sending from an earlier run, logged and kept
    int left = 0;           // rows still queued at the end
    QString stoppedBecause; // why the run ended early; empty when it went through
};

// The lock file that lets one sender at a time work the queue of smsFile:
// beside it, so every sender of that queue finds the same lock.
QString lockFilePath(const QString &smsFile);

// Sends every waiting row once. The caller holds the queue's lock, so no
// other sender touches the rows meanwhile.
// - First, rows an earlier run left marked Sending are logged once as
//   interrupted and kept, never sent again (see InterruptedMark).
// - Each row is claimed (marked Sending, committed) before its request goes
//   out; once the gateway has answered, the row is logged and taken off the
//   queue in one transaction. A run that ends between the two leaves the row
//   marked, so it is never sent twice and never dropped unseen.
// - A send that fails is logged with why (never with the request: it carries
//   the gateway's login) and the row waits again. A row the gateway refuses
//   with an error status, or whose request is no web address, is not tried
//   again in this run, which goes on with the next; when the gateway cannot
//   be reached or does not answer in time, the run stops and the rest stays
//   queued for the next start.
// Rows queued while the run goes on are sent too. Throws platform::DbError
// when the SMS file cannot be read or written.
Outcome sendQueue(const QString &smsFile, int timeoutMs);

} // namespace drumlet
