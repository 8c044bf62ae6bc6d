#include "http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <atomic>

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

Response run(const QByteArray &verb, const QUrl &url, const QByteArray &body,
             const Headers &headers, int timeoutMs)
{
    if (!usableUrl(url))
        return failed(Failure::InvalidUrl, QStringLiteral("The address is not a web address."));

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply *reply = verb == "POST" ? manager.post(request, body) : manager.get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs > 0 ? timeoutMs : defaultTimeoutMs());
    // User input waits until the answer is in, as with a blocking call: a
    // second click on Save must not start a second send meanwhile.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    Response response;
    if (timedOut) {
        delete reply;
        return failed(Failure::Timeout, QStringLiteral("The server did not answer in time."));
    }
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    if (response.status >= 400) {
        response.failure = Failure::HttpStatus;
        response.error = QStringLiteral("The server answered with status %1.").arg(response.status);
    } else if (reply->error() != QNetworkReply::NoError || response.status == 0) {
        response = failed(Failure::Transport, reply->errorString());
    }
    delete reply;
    return response;
}

} // namespace

int defaultTimeoutMs()
{
    return g_defaultTimeoutMs.load();
}

void setDefaultTimeoutMs(int milliseconds)
{
    g_defaultTimeoutMs.store(milliseconds > 0 ? milliseconds : StandardTimeoutMs);
}

Response get(const QUrl &url, const Headers &headers, int timeoutMs)
{
    return run("GET", url, {}, headers, timeoutMs);
}

Response post(const QUrl &url, const QByteArray &body, const Headers &headers, int timeoutMs)
{
    return run("POST", url, body, headers, timeoutMs);
}

} // namespace platform::http
