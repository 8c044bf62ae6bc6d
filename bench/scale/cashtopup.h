#pragma once

#include "platform/db/database.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace scale {

// Adds to a filled kept company what the farmers' cash does over its days:
// every farmer paid every ten days and paying in once a month, each a
// Voucher row and its Tran posting as the payment and receipt screens
// write them. Done once per kept folder: its marker records it, and later
// calls return at once. Returns false (with a message on stderr) when the
// writing fails.
bool ensureCashToppedUp(const QString &dir, const platform::Database &db);

// One top-up of a filled kept company: `write` adds its entries over the
// days of the milk purchases (first to last) and returns how many; the
// marker's key records that it was done, and its count key the number.
struct TopUp
{
    const char *markerKey;
    const char *countKey;
    const char *what; // for the messages on stderr
    std::function<qint64(const QDate &first, const QDate &last)> write;
};
// Runs the top-up unless the marker records it; false (with a message on
// stderr) when it fails.
bool topUpOnce(const QString &dir, const platform::Database &db, const TopUp &topUp);

// A farmer of the kept company as the top-ups post to him.
struct Party
{
    qint64 accountId = 0;
    qint64 code = 0;
    QString name;
};
// Every account with a farmer code, by code.
std::vector<Party> farmersOf(const platform::Database &db);

} // namespace scale
