#pragma once

#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;

namespace wexolin {

// Fetches one file to its target: streamed to "<target>.part" and renamed
// into place only when the transfer has ended well and the file has exactly
// the expected size. A declared length other than that size is refused
// before the body is read; a body that runs past it is cut at the first byte
// over; a shorter one is refused at its end. Anything but success leaves no
// file, neither under the target's name nor the part's. Redirects are
// followed only to the same host, never from https to http.
class Downloader
{
public:
    enum class Schemes
    {
        HttpsOnly,
        AlsoPlainHttp /* loopback tests only */
    };
    enum class Result
    {
        Done,
        RefusedLink,
        TransferFailed,
        WrongSize,
        WriteFailed
    };

    explicit Downloader(Schemes schemes = Schemes::HttpsOnly, int timeoutMs = 30000)
        : m_schemes(schemes), m_timeoutMs(timeoutMs)
    {
    }

    Result fetch(const QUrl &url, const QString &target, qint64 expectedSize);
    QString errorText() const { return m_error; }

private:
    bool allowed(const QUrl &url) const;
    Result download(QNetworkAccessManager &network, QUrl url, QFile &part, qint64 expectedSize);

    Schemes m_schemes;
    int m_timeoutMs;
    QString m_error;
};

} // namespace wexolin
