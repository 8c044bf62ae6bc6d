#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Sends local files to the vendor's web services in one multipart/form-data
// POST. The wire format is fixed by those services and kept byte for byte:
// the unquoted boundary "Xu02=$", every part named "myfile" with the header
// line "Content-type: file", no CR LF after the closing delimiter, and the
// address url + "?slots=" + number of files + "&" + query.
namespace modUpload {

struct UploadEntry
{
    QString FilePath; // the local file whose bytes are sent
    QString FileName; // the text sent as the part's file name
};

// The files of one upload, sent in this order.
using UploadFileList = QList<UploadEntry>;

inline constexpr auto Boundary = "Xu02=$";

struct UploadResult
{
    bool ok = false;
    QString body;  // the service's answer (UTF-8), each LF turned into CR LF
    QString error; // what went wrong, empty when ok
};

// The part's file name as bytes: Latin-1 when every character fits in it
// (the single-byte form the services read), else UTF-8, so a name is never
// turned into question marks.
QByteArray FileNameBytes(const QString &fileName);

// The whole body for the files, read now; false with the error when the list
// is empty or a file cannot be read.
bool MultipartBody(const UploadFileList &files, QByteArray &body, QString &error);

// Sends the files and waits for the answer, at most HttpTimeoutSeconds.
// The query is appended as the caller built it: the caller encodes its
// values. Credentials are sent (as a basic Authorization header) only when
// user and password are both non-empty. Every file is read before anything
// is sent: an empty list or a file that cannot be read fails with nothing
// sent. A transport error, a time-out or an HTTP error status is a failure;
// an answer of status 2xx is a success, also when its body is empty.
UploadResult UploadFiles(const UploadFileList &files, const QString &url, const QString &query,
                         const QString &user = {}, const QString &password = {});

} // namespace modUpload
