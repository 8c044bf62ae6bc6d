#include "http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <atomic>
#include <memory>

namespace platform::http {

namespace {

constexpr int StandardTimeoutMs = 30000;
std::atomic<int> g_defaultTimeoutMs{StandardTimeoutMs};

bool usableUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

Response failed(Failure failure, const QString &error, int status = 0)
{
    Response response;
    response.failure = failure;
    response.error = error;
    response.status = status;
    return response;
}

// An address as an error names it: without user, password or query, which
// may carry a gateway's key.
QString shownUrl(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

int statusOf(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// One request and its answer: reads the body as it comes, up to the limit,
// and stops the transfer the moment the answer breaks a rule. A redirect
// answer is not read at all; the caller decides whether to follow it.
class Exchange
{
public:
    Exchange(QNetworkReply *reply, qint64 limit) : m_reply(reply), m_limit(limit)
    {
        // Qt keeps no more than this between our reads.
        m_reply->setReadBufferSize(m_limit + 1);
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply,
                         [this] { onMetaData(); });
        QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, [this] { readSome(); });
    }

    // Records the first failure and ends the transfer: at once when `now`
    // (outside the reply's signals), else through abortSoon.
    void stop(Failure failure, const QString &error, bool now = false)
    {
        if (m_failure == Failure::None) {
            m_failure = failure;
            m_error = error;
            m_body.clear();
        }
        if (now && !m_reply->isFinished())
            m_reply->abort();
        else if (!m_reply->isFinished())
            abortSoon(m_reply);
    }

    QUrl redirect() const { return m_redirect; }

    // The outcome once the reply has finished.
    Response result()
    {
        readSome();
        if (m_failure != Failure::None)
            return failed(m_failure, m_error);
        Response response;
        response.status = statusOf(*m_reply);
        if (m_redirect.isValid())
            return response;
        response.body = m_body;
        if (response.status >= 400) {
            response.failure = Failure::HttpStatus;
            response.error =
                QStringLiteral("The server answered with status %1.").arg(response.status);
        } else if (m_reply->error() != QNetworkReply::NoError) {
            response = failed(Failure::Transport, m_reply->errorString());
        } else if (response.status >= 300 && response.status < 400) {
            response = failed(Failure::Redirect,
                              QStringLiteral("The server redirected without a usable address."));
        } else if (response.status < 200) {
            response = failed(Failure::Transport, QStringLiteral("The server gave no answer."));
        }
        return response;
    }

private:
    void onMetaData()
    {
        m_redirect = redirectTarget(*m_reply);
        if (m_redirect.isValid()) {
            abortSoon(m_reply);
            return;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limit)
            stopTooLarge();
    }

    void readSome()
    {
        if (m_failure != Failure::None || m_redirect.isValid())
            return;
        m_body += m_reply->read(m_limit + 1 - m_body.size());
        if (m_body.size() > m_limit)
            stopTooLarge();
    }

    void stopTooLarge()
    {
        stop(Failure::TooLarge, QStringLiteral("The server's answer is too large."));
    }

    QNetworkReply *m_reply;
    qint64 m_limit;
    QUrl m_redirect;
    QByteArray m_body;
    Failure m_failure = Failure::None;
    QString m_error;
};

// Sends one request and waits for its answer, or for the call's deadline.
Response exchange(QNetworkAccessManager &manager, QTimer &deadline, const QByteArray &verb,
                  const QUrl &url, const QByteArray &body, const Headers &headers, qint64 limit,
                  QUrl &redirect)
{
    QNetworkRequest request(url);
    // Redirects are ours to judge, one by one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    const std::unique_ptr<QNetworkReply> reply(verb == "POST" ? manager.post(request, body)
                                                              : manager.get(request));
    Exchange answer(reply.get(), limit);
    QEventLoop loop;
    QObject::connect(&deadline, &QTimer::timeout, reply.get(), [&] {
        answer.stop(Failure::Timeout, QStringLiteral("The server did not answer in time."), true);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // User input waits until the answer is in, as with a blocking call: a
    // second click on Save must not start a second send meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the thread (or the program) is told to quit.
    if (!reply->isFinished())
        answer.stop(Failure::Transport, QStringLiteral("The request was stopped."), true);
    redirect = answer.redirect();
    return answer.result();
}

Response run(QByteArray verb, QUrl url, QByteArray body, const Headers &headers, int timeoutMs,
             qint64 maxBodyBytes)
{
    if (!usableUrl(url))
        return failed(Failure::InvalidUrl, QStringLiteral("The address is not a web address."));
    const qint64 limit = maxBodyBytes > 0 ? maxBodyBytes : DefaultMaxBodyBytes;

    QNetworkAccessManager manager;
    // One deadline for the whole call: every redirect, the head and the last
    // byte of the body.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(timeoutMs > 0 ? timeoutMs : defaultTimeoutMs());
    for (int redirects = 0;; ++redirects) {
        QUrl target;
        const Response response =
            exchange(manager, deadline, verb, url, body, headers, limit, target);
        if (!response.ok() || !target.isValid())
            return response;
        if (!redirectAllowed(url, target))
            return failed(Failure::Redirect,
                          QStringLiteral("The server redirected to %1; only a redirect to the "
                                         "same host over the same or a safer scheme is followed.")
                              .arg(shownUrl(target)));
        if (redirects == MaxRedirects)
            return failed(Failure::Redirect, QStringLiteral("The server redirected too often."));
        if (verb == "POST" && response.status != 307 && response.status != 308) {
            verb = "GET";
            body.clear();
        }
        url = target;
    }
}

} // namespace

void abortSoon(QNetworkReply *reply)
{
    // Not from inside the reply's own signals, nor once Qt has failed it
    // itself (it is finishing then).
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
                reply->abort();
        },
        Qt::QueuedConnection);
}

QString failureReason(const Response &response)
{
    switch (response.failure) {
    case Failure::None:
        return {};
    case Failure::InvalidUrl:
        return QStringLiteral("the address is not a web address");
    case Failure::Transport:
        return QStringLiteral("no connection to the server, or it closed without an answer");
    case Failure::Timeout:
        return QStringLiteral("no answer within the time-out");
    case Failure::HttpStatus:
        return QStringLiteral("the server answered with status %1").arg(response.status);
    case Failure::TooLarge:
        return QStringLiteral("the server's answer is too large");
    case Failure::Redirect:
        return QStringLiteral("the server sent the request elsewhere");
    }
    return {};
}

int defaultTimeoutMs()
{
    return g_defaultTimeoutMs.load();
}

void setDefaultTimeoutMs(int milliseconds)
{
    g_defaultTimeoutMs.store(milliseconds > 0 ? milliseconds : StandardTimeoutMs);
}

bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    const bool safeEnough =
        toScheme == QLatin1String("https") ||
        (toScheme == QLatin1String("http") && fromScheme == QLatin1String("http"));
    return to.isValid() && safeEnough && !to.host().isEmpty() &&
           to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
}

QUrl redirectTarget(const QNetworkReply &reply)
{
    switch (statusOf(reply)) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
        break;
    default:
        return {};
    }
    const QByteArray location = reply.rawHeader("Location");
    if (location.isEmpty())
        return {};
    const QUrl target = reply.url().resolved(QUrl::fromEncoded(location));
    return target.isValid() ? target : QUrl();
}

Response get(const QUrl &url, const Headers &headers, int timeoutMs, qint64 maxBodyBytes)
{
    return run("GET", url, {}, headers, timeoutMs, maxBodyBytes);
}

Response post(const QUrl &url, const QByteArray &body, const Headers &headers, int timeoutMs,
              qint64 maxBodyBytes)
{
    return run("POST", url, body, headers, timeoutMs, maxBodyBytes);
}

} // namespace platform::http
