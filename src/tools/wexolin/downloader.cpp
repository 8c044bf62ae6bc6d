#include "downloader.h"

#include "platform/http/http.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace wexolin {

namespace {

using Result = Downloader::Result;

// What Qt holds of the answer between two writes to the file.
constexpr qint64 Piece = 256 * 1024;

QString sizeError()
{
    return QStringLiteral("the file does not have the size the release names");
}

// One request and its answer: writes the body to the part file as it comes
// and stops the transfer the moment the answer breaks a rule, so nothing
// past the named size is read. A redirect answer is not read at all.
class Transfer
{
public:
    Transfer(QNetworkReply *reply, QFile &part, qint64 expectedSize)
        : m_reply(reply), m_part(part), m_expected(expectedSize)
    {
        m_reply->setReadBufferSize(Piece);
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply,
                         [this] { onMetaData(); });
        QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, [this] { writeSome(); });
    }

    QUrl redirect() const { return m_redirect; }

    // The outcome once the reply has finished.
    Result result(QString &error)
    {
        writeSome();
        if (m_result != Result::Done) {
            error = m_error;
            return m_result;
        }
        if (m_redirect.isValid())
            return Result::Done;
        if (m_reply->error() != QNetworkReply::NoError) {
            error = m_reply->errorString();
            return Result::TransferFailed;
        }
        if (m_written != m_expected) {
            error = sizeError();
            return Result::WrongSize;
        }
        return Result::Done;
    }

    // Records the first failure; the transfer ends as soon as the event loop
    // turns (a reply must not be aborted from inside its own head's signal).
    void stop(Result result, const QString &error)
    {
        if (m_result == Result::Done) {
            m_result = result;
            m_error = error;
        }
        platform::http::abortSoon(m_reply);
    }

private:
    // The answer's head: anything but a complete file of the named length
    // is refused before a byte of it is written.
    void onMetaData()
    {
        m_redirect = platform::http::redirectTarget(*m_reply);
        if (m_redirect.isValid()) {
            platform::http::abortSoon(m_reply);
            return;
        }
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200) {
            stop(Result::TransferFailed,
                 QStringLiteral("the server answered with status %1").arg(status));
            return;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() != m_expected)
            stop(Result::WrongSize, sizeError());
    }

    void writeSome()
    {
        while (m_result == Result::Done && !m_redirect.isValid() && m_reply->bytesAvailable() > 0) {
            // One byte past the named size is enough to know the file is wrong.
            const QByteArray bytes = m_reply->read(qMin(Piece, m_expected - m_written + 1));
            if (m_written + bytes.size() > m_expected)
                stop(Result::WrongSize, sizeError());
            else if (m_part.write(bytes) != bytes.size())
                stop(Result::WriteFailed, m_part.errorString());
            else
                m_written += bytes.size();
        }
    }

    QNetworkReply *m_reply;
    QFile &m_part;
    qint64 m_expected;
    qint64 m_written = 0;
    QUrl m_redirect;
    Result m_result = Result::Done;
    QString m_error;
};

} // namespace

bool Downloader::allowed(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return m_schemes == Schemes::AlsoPlainHttp && url.scheme() == QLatin1String("http");
}

Downloader::Result Downloader::fetch(const QUrl &url, const QString &target, qint64 expectedSize)
{
    if (!allowed(url) || expectedSize <= 0) {
        m_error = QStringLiteral("refused: only https links of a known size are downloaded");
        return Result::RefusedLink;
    }
    const QString partName = target + QLatin1String(".part");
    QFile part(partName);
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = part.errorString();
        return Result::WriteFailed;
    }
    QNetworkAccessManager network;
    Result result = download(network, url, part, expectedSize);
    if (result == Result::Done && !part.flush()) {
        m_error = part.errorString();
        result = Result::WriteFailed;
    }
    part.close();
    if (result != Result::Done) {
        QFile::remove(partName);
        return result;
    }
    QFile::remove(target);
    if (!QFile::rename(partName, target)) {
        m_error = QStringLiteral("cannot put the file in place");
        QFile::remove(partName);
        return Result::WriteFailed;
    }
    return Result::Done;
}

// Follows redirects by the rule of the program's other web calls (the same
// host, never from https to http), over the schemes this downloader takes.
Downloader::Result Downloader::download(QNetworkAccessManager &network, QUrl url, QFile &part,
                                        qint64 expectedSize)
{
    for (int redirects = 0;; ++redirects) {
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        // A download may take long; it is given up when nothing comes for
        // this long.
        request.setTransferTimeout(m_timeoutMs);
        const std::unique_ptr<QNetworkReply> reply(network.get(request));
        Transfer transfer(reply.get(), part, expectedSize);
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        if (!reply->isFinished()) {
            reply->abort();
            m_error = QStringLiteral("the download was stopped");
            return Result::TransferFailed;
        }
        const Result result = transfer.result(m_error);
        const QUrl next = transfer.redirect();
        if (result != Result::Done || !next.isValid())
            return result;
        if (!allowed(next) || !platform::http::redirectAllowed(url, next)) {
            m_error = QLatin1String("refused: a redirect to ") +
                      next.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery) +
                      QLatin1String(" (only the same host over https is followed)");
            return Result::RefusedLink;
        }
        if (redirects == platform::http::MaxRedirects) {
            m_error = QStringLiteral("refused: too many redirects");
            return Result::RefusedLink;
        }
        url = next;
    }
}

} // namespace wexolin
