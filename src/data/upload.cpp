/*
 * Builds a multipart/form-data body in memory from local files and posts it in one request.
 * UploadFiles first has MultipartBody read the files, then adds their count to the address and
 * sends; a failure at either stage comes back as text in the result's error. Nothing is kept
 * between calls.
 */
#include "upload.h"

#include "platform/http/http.h"
#include "sms.h"

#include <QFile>
#include <QUrl>

namespace modUpload {

namespace {

constexpr QByteArrayView Crlf = "\r\n";

bool fitsLatin1(const QString &text)
{
    // Tests UTF-16 units: both halves of a surrogate pair exceed 0xFF, so an emoji also fails.
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

bool readWholeFile(const QString &path, QByteArray &bytes, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    bytes = file.readAll();
    // readAll returns whatever it got before a failure, so without this check a truncated file
    // would be sent.
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("The file %1 cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

QByteArray FileNameBytes(const QString &fileName)
{
    return fitsLatin1(fileName) ? fileName.toLatin1() : fileName.toUtf8();
}

bool MultipartBody(const UploadFileList &files, QByteArray &body, QString &error)
{
    if (files.isEmpty()) {
        error = QStringLiteral("There is no file to upload.");
        return false;
    }
    const QByteArray delimiter = QByteArray("--") + Boundary;
    body = delimiter;
    for (qsizetype i = 0; i < files.size(); ++i) {
        QByteArray content;
        // On failure body still holds the parts built so far; the caller must discard it.
        if (!readWholeFile(files[i].FilePath, content, error))
            return false;
        body += Crlf;
        body += "Content-Disposition: form-data; name=\"myfile\"; filename=\"";
        body += FileNameBytes(files[i].FileName);
        body += '"';
        body += Crlf;
        body += "Content-type: file";
        body += Crlf;
        body += Crlf;
        body += content;
        // This CR LF belongs to the delimiter that follows, not to the file's bytes.
        body += Crlf;
        // The CR LF that starts the next part ends this delimiter's line.
        if (i + 1 < files.size())
            body += delimiter;
    }
    body += delimiter + "--";
    return true;
}

UploadResult UploadFiles(const UploadFileList &files, const QString &url, const QString &query,
                         const QString &user, const QString &password)
{
    UploadResult result;
    QByteArray body;
    if (!MultipartBody(files, body, result.error))
        return result;

    // Two files and the query "a=1" give "?slots=2&a=1".
    const QString address =
        url + QStringLiteral("?slots=") + QString::number(files.size()) + u'&' + query;
    platform::http::Headers headers{
        {"Content-Type", QByteArray("multipart/form-data; boundary=") + Boundary}};
    if (!user.isEmpty() && !password.isEmpty())
        headers.append({"Authorization", "Basic " + (user + u':' + password).toUtf8().toBase64()});

    // TolerantMode encodes stray blanks, but an & or # inside a value would still split the query.
    const auto response = platform::http::post(QUrl(address, QUrl::TolerantMode), body, headers,
                                               data::HttpTimeoutSeconds() * 1000);
    if (!response.ok()) {
        result.error = response.error;
        return result;
    }
    result.ok = true;
    result.body = response.text().replace(u'\n', QLatin1String("\r\n"));
    return result;
}

} // namespace modUpload
