#include "smslog.h"

#include "data/likepattern.h"
#include "data/session.h"

namespace smslog {

QList<Entry> Read(const platform::Database &sms, const Filter &filter)
{
    // The days run on the index of the log's dates (a date with a time
    // still falls before the next day). The wildcards ("#", "[!...]") mean here what they mean
    // in every other search box; a Null never matches, not even an empty filter.
    data::RegisterLikePattern(sms);
    const auto contains = [](const QString &text) { return QString(u'*' + text + u'*'); };
    const platform::RecordSet rs = data::openRecordset(
        sms,
        QStringLiteral("SELECT FromDate, ToDate, M3, M4, M2 FROM Printing1 "
                       "WHERE FromDate >= ? AND FromDate < ? "
                       "AND M3 IS NOT NULL AND M4 IS NOT NULL AND M2 IS NOT NULL "
                       "AND LikePattern(M3, ?) AND LikePattern(M4, ?) AND LikePattern(M2, ?) "
                       "ORDER BY FromDate DESC, ToDate DESC"),
        {filter.from.toString(Qt::ISODate), filter.to.addDays(1).toString(Qt::ISODate),
         contains(filter.sendTo), contains(filter.content), contains(filter.result)});
    QList<Entry> entries;
    for (qsizetype row = 0; row < rs.recordCount(); ++row) {
        const QVariant m3 = rs.at(row, u"M3");
        const QVariant m4 = rs.at(row, u"M4");
        const QVariant m2 = rs.at(row, u"M2");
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
