#pragma once

#include "data/reports.h"
#include "ui/requests.h"

#include <QList>
#include <QStringList>

#include <initializer_list>

// What a screen asked the screen table to open, recorded in place of the
// screens: the entries it opened and the reports it showed.
namespace testsupport {

// Empties `into` and records there, instead of opening them, every request
// for the named screens (until screens::clearForTests()).
void RecordScreens(QList<screens::Request> &into, std::initializer_list<const char *> names);
// The voucher ids of the entries asked for, in order.
QList<qint64> OpenedEntries(const QList<screens::Request> &requests);
// The reports asked for, in order.
QList<data::ReportSnapshot> PrintedReports(const QList<screens::Request> &requests);
// A report's values of the named field, row by row.
QStringList ReportColumn(const data::ReportSnapshot &report, const char *name);

} // namespace testsupport
