#include "smslog.h"

#include "data/jetlike.h"
#include "data/session.h"

namespace smslog {

QList<Entry> Read(const platform::Database &sms, const Filter &filter)
{
    // The dates are compared in the engine; the Like filters are matched
    // here, where the old engine's wildcards ("#", "[!...]") can be kept.
    const platform::RecordSet rs = data::openRecordset(
        sms,
        QStringLiteral("SELECT FromDate, ToDate, M3, M4, M2 FROM Printing1 "
                       "WHERE date(FromDate) BETWEEN ? AND ? "
                       "AND M3 IS NOT NULL AND M4 IS NOT NULL AND M2 IS NOT NULL "
                       "ORDER BY date(FromDate) DESC, ToDate DESC"),
        {filter.from.toString(Qt::ISODate), filter.to.toString(Qt::ISODate)});
    const auto sendTo = jet::LikePattern::contains(filter.sendTo);
    const auto content = jet::LikePattern::contains(filter.content);
    const auto result = jet::LikePattern::contains(filter.result);
    QList<Entry> entries;
    for (qsizetype row = 0; row < rs.recordCount(); ++row) {
        const QVariant m3 = rs.at(row, u"M3");
        const QVariant m4 = rs.at(row, u"M4");
        const QVariant m2 = rs.at(row, u"M2");
        if (!sendTo.matches(m3) || !content.matches(m4) || !result.matches(m2))
            continue;
        const QString day = rs.at(row, u"FromDate").toString().left(10);
        QString time = rs.at(row, u"ToDate").toString();
        // A time written with a date in front keeps only its time.
        if (time.size() > 8)
            time = time.right(8);
        entries << Entry{QDate::fromString(day, Qt::ISODate),
                         QTime::fromString(time, QStringLiteral("hh:mm:ss")), m3.toString(),
                         m4.toString(), m2.toString()};
    }
    return entries;
}

} // namespace smslog
