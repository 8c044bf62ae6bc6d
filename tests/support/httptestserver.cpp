#include "httptestserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace testsupport {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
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
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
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
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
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
    buffer.clear();
    m_requests.append(request);
    answer(socket, request);
}

void HttpTestServer::answer(QTcpSocket *socket, const Request &request)
{
    const QString path = QString::fromUtf8(request.target.left(
        request.target.contains('?') ? request.target.indexOf('?') : request.target.size()));
    const Reply reply = m_replies.value(path, m_default);
    if (reply.silent)
        return;
    if (reply.dropAtOnce) {
        socket->abort();
        return;
    }
    const QByteArray message =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) +
        "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
        QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(reply.delayMs, this, [guarded, message] {
        if (!guarded)
            return;
        guarded->write(message);
        guarded->disconnectFromHost();
    });
}

} // namespace testsupport
