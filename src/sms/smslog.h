#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

// Reading the log of SMS (Printing1 of SMS.mdb): one row per message sent,
// and per send that failed, whose result is "Unable to Send SMS: " and why.
// The log never holds the gateway address, so nothing read here can show it.
namespace smslog {

struct Filter
{
    QDate from;     // first day, included
    QDate to;       // last day, included
    QString sendTo; // each "contains" filter is a Like pattern between "*"s
    QString content;
    QString result;
};

struct Entry
{
    QDate date;
    QTime time;
    QString sendTo;
    QString content;
    QString result;
};

// The messages sent from the first to the last day whose numbers, text and
// answer contain the filters (a Null never matches, even an empty filter),
// the newest first. Throws platform::DbError; a closed database fails with
// the engine's closed error.
QList<Entry> Read(const platform::Database &sms, const Filter &filter);

} // namespace smslog
