#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

class QNetworkReply;

// Blocking HTTP calls for code that needs the answer before it goes on (the
// SMS gateway, the release check, the link shortener). Each call runs a
// local event loop until the answer is in or the time-out has passed, so a
// gateway that never answers cannot hold the program for good. A call may
// run on any thread with an event dispatcher; it makes its own network
// access manager there.
namespace platform::http {

using Headers = QList<QPair<QByteArray, QByteArray>>;

enum class Failure
{
    None,
    InvalidUrl, // the address cannot be parsed or is not http(s)
    Transport,  // no connection, refused, closed before an answer, stopped
    Timeout,    // no complete answer within the time-out
    HttpStatus, // an answer with a status of 400 or above
    TooLarge,   // an answer longer than the call takes
    Redirect,   // a redirect that is not followed, or too many of them
};

// What a call reads of an answer unless it names its own limit. The answers
// the program asks for (a gateway's receipt, the release details) are a few
// hundred bytes.
inline constexpr qint64 DefaultMaxBodyBytes = 64 * 1024;
// Redirects followed in one call.
inline constexpr int MaxRedirects = 5;

struct Response
{
    Failure failure = Failure::None;
    int status = 0;  // the HTTP status, 0 when no answer came
    QByteArray body; // the answer as sent, also with an error status
    QString error;   // what went wrong, empty when ok

    bool ok() const { return failure == Failure::None; }
    QString text() const { return QString::fromUtf8(body); }
};

// What went wrong, in words that name no part of the address (a gateway's
// user and key travel in it, and the host is the operator's setting), for a
// log or a box: "no answer within the time-out", "the server answered with
// status 500". Empty when the call went through.
QString failureReason(const Response &response);

// The time-out of calls that give none, in milliseconds (30 s unless set).
int defaultTimeoutMs();
void setDefaultTimeoutMs(int milliseconds);

// Is a redirect from `from` to `to` followed? Only to the same host, over
// the same or a safer scheme: http may go on to https, https never to http.
bool redirectAllowed(const QUrl &from, const QUrl &to);

// Ends a transfer as soon as the event loop turns.
void abortSoon(QNetworkReply *reply);

// Where a redirect answer (301, 302, 303, 307, 308 with a Location) points,
// resolved against the address asked for; empty for any other answer.
QUrl redirectTarget(const QNetworkReply &reply);

// A time-out of 0 or less means the default; it bounds the whole call, from
// the connection to the last byte of the answer. An answer longer than
// maxBodyBytes (0 or less: the default) fails as TooLarge at the byte past
// the limit, or at once when its declared length is over it; no more than
// the limit is ever kept. Redirects are followed by the rule above, at most
// MaxRedirects of them; a 301, 302 or 303 turns a POST into a GET.
Response get(const QUrl &url, const Headers &headers = {}, int timeoutMs = 0,
             qint64 maxBodyBytes = DefaultMaxBodyBytes);
Response post(const QUrl &url, const QByteArray &body, const Headers &headers = {},
              int timeoutMs = 0, qint64 maxBodyBytes = DefaultMaxBodyBytes);

} // namespace platform::http
