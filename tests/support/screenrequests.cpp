/*
 * Replaces the openers of chosen screens with recorders, then picks entries or reports out of the
 * recorded requests by their type. RecordScreens() must run before the code under test asks for a
 * screen.
 */
#include "screenrequests.h"

#include "ui/screens.h"

#include <QWidget>

namespace testsupport {

void RecordScreens(QList<screens::Request> &into, std::initializer_list<const char *> names)
{
    into.clear();
    for (const char *name : names) {
        // The opener keeps a reference to the list, so the list must outlive the registration.
        // Callers get a null widget, as no screen is made.
        screens::registerOpener(QLatin1String(name), [&into](const screens::Request &r) {
            into << r;
            return static_cast<QWidget *>(nullptr);
        });
    }
}

QList<qint64> OpenedEntries(const QList<screens::Request> &requests)
{
    QList<qint64> ids;
    for (const screens::Request &r : requests) {
        // Requests of another type give null here and are skipped.
        if (const auto *entry = r.as<screens::EntryRequest>())
            ids << entry->voucherId;
    }
    return ids;
}

QList<data::ReportSnapshot> PrintedReports(const QList<screens::Request> &requests)
{
    QList<data::ReportSnapshot> reports;
    for (const screens::Request &r : requests) {
        if (const auto *report = r.as<data::ReportSnapshot>())
            reports << *report;
    }
    return reports;
}

QStringList ReportColumn(const data::ReportSnapshot &report, const char *name)
{
    // An unknown field gives -1, and each row then yields an empty string, so the result still has
    // one value per row.
    const int at = report.fields.indexOf(QLatin1String(name));
    QStringList values;
    for (const QVariantList &row : report.rows)
        values << row.value(at).toString();
    return values;
}

} // namespace testsupport
