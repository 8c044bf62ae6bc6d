#pragma once

#include <QString>

// The bulk SMS sender: works through the queue of the SMS file (its table
// Printing, one complete gateway request per row in m1, the mobile in M3 and
// the message in M4), oldest row first.
namespace drumlet {

struct Outcome
{
    int sent = 0;           // answered by the gateway, logged and taken off the queue
    int refused = 0;        // not sendable or refused by the gateway, left queued
    int left = 0;           // rows still queued at the end
    QString stoppedBecause; // why the run ended early; empty when it went through
};

// Sends every queued row once. A row is taken off the queue, and logged in
// Printing1 without its request (the request carries the gateway's login),
// in one transaction right after the gateway answered it. A row the gateway
// refuses with an error status, or whose request is no web address, stays
// queued and the run goes on; when the gateway cannot be reached or does not
// answer in time, the run stops and the rest stays queued for the next start.
// Rows queued while the run goes on are sent too. Throws platform::DbError
// when the SMS file cannot be read or written.
Outcome sendQueue(const QString &smsFile, int timeoutMs);

} // namespace drumlet
