#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace testsupport {

// A small HTTP server on 127.0.0.1 for tests of code that calls out: it
// records every request and answers each path as set. It runs on the test's
// own thread; the blocking calls under test spin a local event loop, which
// serves it.
class HttpTestServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray body = "OK";
        int delayMs = 0;
        bool silent = false;      // never answers (the caller's time-out)
        bool dropAtOnce = false;  // closes the connection without an answer
        QByteArray location = {}; // a Location header (for redirects)
        // Instead of body: > 0 sends that many bytes, < 0 an endless body,
        // piece by piece as the client takes them (or one small piece each
        // dripMs), so a client that stops reading stops the sending.
        qint64 streamed = 0;
        int dripMs = 0;
        bool withoutLength = false; // no Content-Length: the close ends the body
    };
    struct Request
    {
        QByteArray method;
        QByteArray target;                    // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    explicit HttpTestServer(QObject *parent = nullptr);
    ~HttpTestServer() override;

    bool isListening() const { return m_server.isListening(); }
    // http://127.0.0.1:<port> + path
    QUrl url(const QString &pathAndQuery = QStringLiteral("/")) const;
    QString urlText(const QString &pathAndQuery = QStringLiteral("/")) const;

    // The answer for a path (without the query); others get the default.
    void setReply(const QString &path, const Reply &reply) { m_replies.insert(path, reply); }
    void setDefaultReply(const Reply &reply) { m_default = reply; }

    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Bytes of answers the operating system has taken from the server so far.
    qint64 bytesSent() const { return m_bytesSent; }

private:
    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);
    void startStream(QTcpSocket *socket, const Reply &reply);
    void feed(QTcpSocket *socket, qint64 pieceSize);

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    Reply m_default;
    QList<Request> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QTcpSocket *, qint64> m_streamLeft; // < 0: endless
    qint64 m_bytesSent = 0;
};

} // namespace testsupport

Q_DECLARE_METATYPE(testsupport::HttpTestServer::Reply)
