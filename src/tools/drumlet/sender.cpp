#include "sender.h"

#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/http/http.h"

#include <QDateTime>
#include <QUrl>

namespace drumlet {

namespace {

struct QueuedRow
{
    qint64 rowid = 0;
    QString request;
    QString mobile;
    QString message;
};

std::optional<QueuedRow> nextRow(const platform::Database &db, qint64 after)
{
    const platform::RecordSet rs =
        db.query(QStringLiteral("SELECT rowid, m1, M3, M4 FROM Printing WHERE rowid > ? "
                                "ORDER BY rowid LIMIT 1"),
                 {after});
    if (rs.isEmpty())
        return std::nullopt;
    const QVariantList &row = rs.rows().first();
    return QueuedRow{row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toString(),
                     row.at(3).toString()};
}

void logAndDequeue(const platform::Database &db, const QueuedRow &row, const QString &answer)
{
    const QDateTime now = QDateTime::currentDateTime();
    platform::WriteTransaction tx(db);
    db.execute(QStringLiteral("INSERT INTO Printing1 (m1, M2, M3, M4, FromDate, ToDate) "
                              "VALUES ('', ?, ?, ?, ?, ?)"),
               {answer, row.mobile, row.message, now.date().toString(Qt::ISODate),
                now.time().toString(QStringLiteral("hh:mm:ss"))});
    db.execute(QStringLiteral("DELETE FROM Printing WHERE rowid = ?"), {row.rowid});
    tx.commit();
}

} // namespace

Outcome sendQueue(const QString &smsFile, int timeoutMs)
{
    const platform::Database db = platform::Database::open(smsFile);
    Outcome outcome;
    qint64 last = 0;
    while (const auto row = nextRow(db, last)) {
        last = row->rowid;
        const QUrl address(row->request);
        const QString scheme = address.scheme().toLower();
        if (!address.isValid() || (scheme != u"http" && scheme != u"https")) {
            ++outcome.refused;
            continue;
        }
        const auto response = platform::http::get(address, {}, timeoutMs);
        if (response.ok()) {
            logAndDequeue(db, *row, response.text());
            ++outcome.sent;
        } else if (response.failure == platform::http::Failure::HttpStatus) {
            ++outcome.refused;
        } else {
            outcome.stoppedBecause = response.error;
            break;
        }
    }
    const platform::RecordSet count = db.query(QStringLiteral("SELECT COUNT(*) FROM Printing"));
    outcome.left = count.rows().first().first().toInt();
    return outcome;
}

} // namespace drumlet
