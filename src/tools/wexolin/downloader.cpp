#include "downloader.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace wexolin {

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
    QNetworkRequest request(url);
    // A redirect may never lead from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply *reply = network.get(request);
    bool tooLong = false;
    bool writeFailed = false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray bytes = reply->readAll();
        if (part.size() + bytes.size() > expectedSize) {
            tooLong = true;
            reply->abort();
        } else if (part.write(bytes) != bytes.size()) {
            writeFailed = true;
            reply->abort();
        }
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();

    const bool transferOk = reply->error() == QNetworkReply::NoError;
    m_error = reply->errorString();
    reply->deleteLater();
    part.close();
    Result result = Result::Done;
    if (writeFailed)
        result = Result::WriteFailed;
    else if (tooLong || (transferOk && part.size() != expectedSize))
        result = Result::WrongSize;
    else if (!transferOk)
        result = Result::TransferFailed;
    if (result != Result::Done) {
        if (result == Result::WrongSize)
            m_error = QStringLiteral("the file does not have the size the release names");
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

} // namespace wexolin
