/*
 * Drains the Printing table over one connection. Rows marked by an earlier run are settled first;
 * then a loop takes the lowest waiting rowid, claims it, performs the HTTP GET and either deletes
 * the row or sets it back to waiting. M2 carries a row's state between these steps, while a set of
 * rowids held only in memory keeps a released row from being picked again in the same run.
 */
#include "sender.h"

#include "data/printing.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/http/http.h"

#include <QSet>
#include <QUrl>

#include <optional>

namespace drumlet {

namespace {

struct QueuedRow
{
    qint64 rowid = 0;
    QString request;
    QString mobile;
    QString message;
};

// The oldest waiting row that has not failed in this run. The ids are read
// afresh each time, so rows queued meanwhile are found wherever their ids
// fall.
std::optional<QueuedRow> nextRow(const platform::Database &db, const QSet<qint64> &failed)
{
    // COALESCE makes NULL and the empty string both count as waiting; logAndRelease puts rows back
    // with NULL.
    const platform::RecordSet ids = db.query(
        QStringLiteral("SELECT rowid FROM Printing WHERE COALESCE(M2, '') = '' ORDER BY rowid"));
    for (const QVariantList &id : ids.rows()) {
        const qint64 rowid = id.first().toLongLong();
        if (failed.contains(rowid))
            continue;
        const platform::RecordSet rs =
            db.query(QStringLiteral("SELECT m1, M3, M4 FROM Printing WHERE rowid = ?"), {rowid});
        // The row may have gone since the ids were read; the next id is tried then.
        if (rs.isEmpty())
            continue;
        const QVariantList &row = rs.rows().first();
        return QueuedRow{rowid, row.at(0).toString(), row.at(1).toString(), row.at(2).toString()};
    }
    return std::nullopt;
}

// Rows an earlier run left marked Sending: logged once and kept, unsent.
int keepInterrupted(const platform::Database &db)
{
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT rowid, M3, M4 FROM Printing WHERE M2 = ? ORDER BY rowid"),
                 {QLatin1String(SendingMark)});
    if (rs.isEmpty())
        return 0;
    // Log entries and marks are committed together, so a row is not logged here and then found
    // still marked Sending by the next run.
    platform::WriteTransaction tx(db);
    for (const QVariantList &row : rs.rows()) {
        data::AppendSmsLog(db, QLatin1String(InterruptedText), row.at(1).toString(),
                           row.at(2).toString());
        db.execute(QStringLiteral("UPDATE Printing SET M2 = ? WHERE rowid = ?"),
                   {QLatin1String(InterruptedMark), row.at(0)});
    }
    tx.commit();
    return static_cast<int>(rs.recordCount());
}

// The update repeats the waiting test, so it changes one row only if that row is still there and
// unmarked; a count of 0 means it must not be sent.
bool claim(const platform::Database &db, const QueuedRow &row)
{
    return db.execute(QStringLiteral("UPDATE Printing SET M2 = ? "
                                     "WHERE rowid = ? AND COALESCE(M2, '') = ''"),
                      {QLatin1String(SendingMark), row.rowid}) == 1;
}

void logAndDequeue(const platform::Database &db, const QueuedRow &row, const QString &answer)
{
    platform::WriteTransaction tx(db);
    data::AppendSmsLog(db, answer, row.mobile, row.message);
    db.execute(QStringLiteral("DELETE FROM Printing WHERE rowid = ?"), {row.rowid});
    tx.commit();
}

// Setting M2 to NULL makes the row eligible at once, so the caller has to add its rowid to the
// failed set or nextRow would return it again without end.
void logAndRelease(const platform::Database &db, const QueuedRow &row, const QString &reason)
{
    platform::WriteTransaction tx(db);
    data::AppendSmsLog(db, QLatin1String(UnableText) + QLatin1String(": ") + reason, row.mobile,
                       row.message);
    db.execute(QStringLiteral("UPDATE Printing SET M2 = NULL WHERE rowid = ?"), {row.rowid});
    tx.commit();
}

// Does a failure stop the run? Only when the gateway itself is out of reach;
// a refused message, or one that is no address, leaves the others to go.
bool stopsTheRun(platform::http::Failure failure)
{
    using platform::http::Failure;
    return failure != Failure::HttpStatus && failure != Failure::InvalidUrl;
}

} // namespace

QString lockFilePath(const QString &smsFile)
{
    return smsFile + QStringLiteral(".lock");
}

Outcome sendQueue(const QString &smsFile, int timeoutMs)
{
    const platform::Database db = platform::Database::open(smsFile);
    Outcome outcome;
    // Has to come before the first claim, while a Sending mark can only stem from an earlier run.
    outcome.interrupted = keepInterrupted(db);
    QSet<qint64> failed;
    while (const auto row = nextRow(db, failed)) {
        if (!claim(db, *row)) {
            // Set aside without counting as sent or failed; otherwise the loop could pick the same
            // row forever.
            failed.insert(row->rowid);
            continue;
        }
        const auto response = platform::http::get(QUrl(row->request), {}, timeoutMs);
        if (response.ok()) {
            logAndDequeue(db, *row, response.text());
            ++outcome.sent;
            continue;
        }
        logAndRelease(db, *row, platform::http::failureReason(response));
        failed.insert(row->rowid);
        ++outcome.failed;
        if (stopsTheRun(response.failure)) {
            outcome.stoppedBecause = platform::http::failureReason(response);
            break;
        }
    }
    // Counts rows whatever their M2, interrupted ones included. With 5 waiting and 1 interrupted,
    // if the second send times out, sent is 1, failed is 1 and left is 5.
    const platform::RecordSet count = db.query(QStringLiteral("SELECT COUNT(*) FROM Printing"));
    outcome.left = count.rows().first().first().toInt();
    return outcome;
}

} // namespace drumlet
