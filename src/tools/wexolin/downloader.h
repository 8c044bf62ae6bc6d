#pragma once

#include <QString>
#include <QUrl>

namespace wexolin {

// Fetches one file to its target: written under "<target>.part" and renamed
// into place only when the transfer has ended well and the file has exactly
// the expected size. Anything else leaves no file under the target's name.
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

    Schemes m_schemes;
    int m_timeoutMs;
    QString m_error;
};

} // namespace wexolin
