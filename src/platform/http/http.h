#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

// Blocking HTTP calls for code that needs the answer before it goes on (the
// SMS gateway, the release check, the link shortener). Each call runs a
// local event loop until the answer is in or the time-out has passed, so a
// gateway that never answers cannot hold the program for good.
namespace platform::http {

using Headers = QList<QPair<QByteArray, QByteArray>>;

enum class Failure
{
    None,
    InvalidUrl, // the address cannot be parsed or is not http(s)
    Transport,  // no connection, refused, closed before an answer
    Timeout,    // no complete answer within the time-out
    HttpStatus, // an answer with a status of 400 or above
};

struct Response
{
    Failure failure = Failure::None;
    int status = 0;  // the HTTP status, 0 when no answer came
    QByteArray body; // the answer as sent, also with an error status
    QString error;   // what went wrong, empty when ok

    bool ok() const { return failure == Failure::None; }
    QString text() const { return QString::fromUtf8(body); }
};

// The time-out of calls that give none, in milliseconds (30 s unless set).
int defaultTimeoutMs();
void setDefaultTimeoutMs(int milliseconds);

// A time-out of 0 or less means the default.
Response get(const QUrl &url, const Headers &headers = {}, int timeoutMs = 0);
Response post(const QUrl &url, const QByteArray &body, const Headers &headers = {},
              int timeoutMs = 0);

} // namespace platform::http
