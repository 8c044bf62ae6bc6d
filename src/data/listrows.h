#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// The rows and columns of a list as plain values, so a service can fill a
// list that a screen shows.
namespace data {

// One column of a list of rows.
struct ListColumn
{
    QString header;
    Qt::Alignment alignment = Qt::AlignLeft;
    int width = 100; // pixels
};

// One entry of a list of entries: its voucher id and one text per column.
struct DayRow
{
    qint64 voucherId = 0;
    QStringList texts;
};

} // namespace data
