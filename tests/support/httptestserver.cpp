/*
 * Serves canned HTTP answers on the loopback address and records what was asked. Each connection's
 * bytes gather in a buffer of its own until a whole request is there; the request is then logged
 * and answered by the reply set for its path. A plain reply is written in one go and the
 * connection closed, while a streamed one is fed out in pieces. All of it runs from socket and
 * timer signals, so the owning thread needs a running event loop.
 */
#include "httptestserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace testsupport {

namespace {

constexpr qint64 StreamPiece = 64 * 1024;
constexpr qint64 DripPiece = 16;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Parses one complete request out of the buffer; false while it is incomplete.
bool parseRequest(const QByteArray &buffer, HttpTestServer::Request &request)
{
    // The blank line ends the headers. Until it has arrived nothing is parsed, and the caller
    // keeps the bytes for the next read.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Splitting at the line feed leaves a carriage return on each line, which the trimming
    // removes.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // The 4 is the blank line's own bytes: with headers ending at byte 60 and a content length of
    // 10, the request is complete at 74 bytes. No length header counts as no body.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    request.body = buffer.mid(headerEnd + 4, length);
    return true;
}

} // namespace

HttpTestServer::HttpTestServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpTestServer::onConnection);
    // Port 0 lets the system pick a free port, which urlText() reads back, so servers in parallel
    // tests do not collide.
    m_server.listen(QHostAddress::LocalHost, 0);
}

HttpTestServer::~HttpTestServer()
{
    // The sockets die with the server member, after the other members are
    // gone: cut them loose first so no handler runs on a half-destroyed server.
    m_server.close();
    for (QTcpSocket *socket : m_server.findChildren<QTcpSocket *>()) {
        socket->disconnect(this);
        socket->abort();
    }
}

QUrl HttpTestServer::url(const QString &pathAndQuery) const
{
    return QUrl(urlText(pathAndQuery));
}

QString HttpTestServer::urlText(const QString &pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(m_server.serverPort()) +
           pathAndQuery;
}

void HttpTestServer::onConnection()
{
    // Several connections may be waiting by the time the signal is handled, so the queue is
    // drained.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this,
                [this](qint64 bytes) { m_bytesSent += bytes; });
        // Both tables are keyed by the socket's address. Their entries go with the connection, so
        // a later socket at the same address does not inherit them.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_streamLeft.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpTestServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    Request request;
    if (!parseRequest(buffer, request))
        return;
    // The buffer is emptied before answering, because an abort in answer() emits disconnected,
    // whose handler removes this very entry. Logging first means silent and dropped requests are
    // recorded too.
    buffer.clear();
    m_requests.append(request);
    answer(socket, request);
}

void HttpTestServer::answer(QTcpSocket *socket, const Request &request)
{
    // The query is cut off for the lookup, so "/a?b=1" gets the reply set for "/a"; the logged
    // target keeps it.
    const QString path = QString::fromUtf8(request.target.left(
        request.target.contains('?') ? request.target.indexOf('?') : request.target.size()));
    const Reply reply = m_replies.value(path, m_default);
    if (reply.silent)
        return;
    if (reply.dropAtOnce) {
        socket->abort();
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    head += "Content-Type: text/plain; charset=utf-8\r\n";
    // A stream of 1000 announces 1000 bytes. An endless one is negative and so gets no
    // Content-Length.
    const qint64 length = reply.streamed != 0 ? reply.streamed : reply.body.size();
    if (!reply.withoutLength && length >= 0)
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // The client may hang up during the delay and the socket be deleted, so the timer's handler
    // checks a guarded pointer.
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(reply.delayMs, this, [this, guarded, head, reply] {
        if (!guarded)
            return;
        if (reply.streamed != 0) {
            guarded->write(head);
            startStream(guarded, reply);
            return;
        }
        guarded->write(QByteArray(head + reply.body));
        // The close waits until the queued bytes have been written, so the answer is not cut
        // short.
        guarded->disconnectFromHost();
    });
}

void HttpTestServer::startStream(QTcpSocket *socket, const Reply &reply)
{
    m_streamLeft.insert(socket, reply.streamed);
    if (reply.dripMs > 0) {
        // The timer belongs to the socket and stops when the socket is deleted.
        auto *drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, this, [this, socket] { feed(socket, DripPiece); });
        drip->start(reply.dripMs);
        return;
    }
    // The next piece goes out only when the last one has left: what the
    // client does not take stays unsent.
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        // Another piece is added while less than 64 KiB is waiting, so under 128 KiB is ever
        // queued for a slow client.
        if (socket->bytesToWrite() < StreamPiece)
            feed(socket, StreamPiece);
    });
    feed(socket, StreamPiece);
}

void HttpTestServer::feed(QTcpSocket *socket, qint64 pieceSize)
{
    const auto left = m_streamLeft.find(socket);
    // Signals and timer ticks can still arrive after the last piece; the missing entry turns them
    // away.
    if (left == m_streamLeft.end())
        return;
    // A stream of 100000 bytes goes out as 65536 and then 34464, after which its entry is erased
    // and the connection closed.
    const qint64 size = *left < 0 ? pieceSize : qMin(pieceSize, *left);
    socket->write(QByteArray(size, 'x'));
    if (*left < 0)
        return;
    *left -= size;
    if (*left == 0) {
        m_streamLeft.erase(left);
        socket->disconnectFromHost();
    }
}

} // namespace testsupport
