#pragma once

#include "widgetsfwd.h"

#include <QDate>
#include <QtGlobal>

namespace data {
class Session;
}

namespace ui {

// The labels beside an entry's code box that show who the code is: the
// farmer's name, print name, mobile and his balance on the entry's day.
struct FarmerLabels
{
    QLabel *name = nullptr;
    QLabel *printName = nullptr;
    QLabel *mobile = nullptr;
    QLabel *balance = nullptr;

    // Shows the account's name, print name and mobile, and its balance on
    // day ("Bal. = Rs. ..."), or no balance where none can be read.
    void show(const data::Session &session, qint64 accountId, const QDate &day) const;
    // The balance alone, for an entry shown by its stored names.
    void showBalance(const data::Session &session, qint64 accountId, const QDate &day) const;
    void clear() const;
};

} // namespace ui
