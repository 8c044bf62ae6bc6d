/*
 * Builds gateway addresses from the stored parts, sends them over HTTP, logs the outcome and
 * queues messages for a separate sender program. SmsGatewayAddress makes the complete address that
 * SubmitSms takes; SubmitSms turns each outcome into a text, logs it and then returns it. Both
 * HTTP calls take their time-out from the settings file at the moment of the call. CleanForUrl is
 * a step of its own that callers apply to a text beforehand.
 */
#include "sms.h"

#include "dbmodule.h"
#include "errorreport.h"
#include "platform/http/http.h"
#include "printing.h"
#include "session.h"

#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace data {

namespace {

constexpr int StandardTimeoutSeconds = 30;

int timeoutMs()
{
    // The setting is in seconds and the HTTP calls take milliseconds: 30 becomes 30000.
    return HttpTimeoutSeconds() * 1000;
}

// Characters in keep are left unescaped. "a b" and a line break become "a%20b%0a". A "%0A" typed
// by the user is not touched by the replacement, since its percent sign has already become "%25".
QString encoded(const QString &text, const QByteArray &keep = {})
{
    QString result = QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
    // Gateways are used to the line break in the small-letter form.
    return result.replace(QLatin1String("%0A"), QLatin1String("%0a"));
}

// The character's code in the Windows-1252 code page; 63 ('?') for one the
// page cannot hold.
int ansiCode(QChar c)
{
    // Entry i belongs to code 0x80 + i, so the order of the table is part of the data: the first
    // entry gives 0x80, the last 0x9F.
    static const char16_t upper[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    const char16_t u = c.unicode();
    // In these two ranges the code equals the Unicode value; only the 32 codes between them need
    // the table.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (upper[i] == u)
            return 0x80 + i;
    }
    return 63;
}

// A blank (32) counts as unprintable here, and so does an accented letter such as é (233). A
// character outside the code page arrives as 63 and passes as printable.
bool unprintable(QChar c)
{
    const int code = ansiCode(c);
    return code < 33 || code > 126;
}

// One row of the SMS log; m1 stays empty so the gateway address (with its
// key) is never stored.
void writeLog(const QString &answer, const QString &mobiles, const QString &message)
{
    // Checked before opening, so an installation without the SMS file sends without a log and
    // without an error box.
    if (!QFileInfo::exists(dbModule::ProgramPath(QLatin1String(dbModule::SmsFileName))))
        return;
    if (!dbModule::OpenSmsDb())
        return; // the opener has shown its box
    try {
        data::AppendSmsLog(dbModule::SmsDatabase(), answer, mobiles, message);
    } catch (const platform::DbError &error) {
        data::reportError(error);
    }
}

} // namespace

int HttpTimeoutSeconds()
{
    const QSettings settings(dbModule::ProgramPath(QLatin1String(dbModule::SettingsFileName)),
                             QSettings::IniFormat);
    bool ok = false;
    const int seconds = settings.value(QStringLiteral("Network/TimeoutSeconds")).toInt(&ok);
    return ok && seconds > 0 ? seconds : StandardTimeoutSeconds;
}

QString SmsGatewayAddress(const QString &part1, const QString &mobiles, const QString &part2,
                          const QString &message, const QString &part3)
{
    if (part1.isEmpty() || mobiles.isEmpty() || message.isEmpty())
        return {};
    // With the parts "sms?to=", "&t=" and an empty third, the numbers "98,99" and the message "Hi
    // all" give "sms?to=98,99&t=Hi%20all".
    return part1 + encoded(mobiles, ",") + part2 + encoded(message) + part3;
}

QString BulkSmsSenderPath()
{
    return dbModule::ProgramPath(QLatin1String(BulkSmsSenderProgram));
}

SmsGateway ReadSmsGateway(const platform::Database &db)
{
    // The first row by its key, the one the template screen writes.
    const platform::RecordSet rs = data::openRecordset(
        db, QStringLiteral("SELECT OM1, OM2, OM3 FROM VatJournal WHERE Tax = ? ORDER BY VatID"),
        {QStringLiteral("SMS Setting")});
    // All parts empty: usable() is then false and SmsGatewayAddress returns an empty address.
    if (rs.isEmpty())
        return {};
    // Read by position, so the order must follow the SELECT list.
    return {rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()};
}

void QueueSms(const platform::Database &smsDb, const QList<QueuedSms> &messages)
{
    QList<data::PrintRow> rows;
    for (const QueuedSms &sms : messages)
        rows
            << data::PrintRow().add("m1", sms.request).add("M3", sms.mobile).add("M4", sms.message);
    // The rows go over in a single call, so the batch is stored as a whole; one call for each
    // message would lose that.
    data::AppendPrintRows(smsDb, rows);
}

QString SmsGatewayAddress(const platform::Database &db, const QString &mobiles,
                          const QString &message)
{
    const SmsGateway gateway = ReadSmsGateway(db);
    return SmsGatewayAddress(gateway.part1, mobiles, gateway.part2, message, gateway.part3);
}

} // namespace data

namespace modVoucherModify {

QString SubmitSms(const QString &address, const QString &mobiles, const QString &message)
{
    const auto response = platform::http::get(QUrl(address), {}, data::timeoutMs());
    // This judges the HTTP exchange alone: whatever the gateway wrote, a refusal included, is
    // returned as its answer.
    if (response.ok()) {
        data::writeLog(response.text(), mobiles, message);
        return response.text();
    }
    if (response.failure == platform::http::Failure::HttpStatus && response.status == 404) {
        data::writeLog(QLatin1String(data::SmsServerNotFoundText), mobiles, message);
        return QLatin1String(data::SmsServerNotFoundText);
    }
    // The log says why, so a message that did not go out is not taken for
    // one that was never tried.
    data::writeLog(QLatin1String(data::SmsUnableText) + QLatin1String(": ") +
                       platform::http::failureReason(response),
                   mobiles, message);
    return QLatin1String(data::SmsUnableText);
}

QString HttpPost(const QString &address)
{
    const auto response = platform::http::post(
        QUrl(address), "param1=value2&param2=value2",
        {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", "Firefox 3.6.4"}},
        data::timeoutMs());
    // A caller cannot tell an empty answer from a failure.
    return response.ok() ? response.text() : QString();
}

QString CleanForUrl(const QString &text)
{
    QString s = text;
    for (const QChar c : {u'\'', u'[', u']', u'&', u'`', u'~', u'$', u'#', u'%', u'^', u'\t'})
        s.remove(c);
    // Pairs must go before the lone CR is handled: "a", CR, LF, "b" becomes "ab", while the other
    // order would leave a blank and the LF between them.
    s.remove(QLatin1String("\r\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // The emptiness test comes first because back() and front() need at least one character. "Hi é
    // " loses the blank, the é and the next blank, and ends as "Hi". Such characters inside the
    // text stay.
    while (!s.isEmpty() && data::unprintable(s.back()))
        s.chop(1);
    while (!s.isEmpty() && data::unprintable(s.front()))
        s.remove(0, 1);
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace modVoucherModify
