#include "platform/http/http.h"
#include "support/httptestserver.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QTest>

using platform::http::Failure;
using testsupport::HttpTestServer;

Q_DECLARE_METATYPE(platform::http::Failure)
Q_DECLARE_METATYPE(testsupport::HttpTestServer::Reply)

class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        server = std::make_unique<HttpTestServer>();
        QVERIFY(server->isListening());
    }
    void cleanup() { server.reset(); }

    void getOutcomes_data()
    {
        QTest::addColumn<HttpTestServer::Reply>("reply");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("200 gives the body") << HttpTestServer::Reply{200, "sent", 0, false, false}
                                            << Failure::None << 200 << QByteArray("sent");
        QTest::newRow("404 is a failure that keeps the body")
            << HttpTestServer::Reply{404, "no such page", 0, false, false} << Failure::HttpStatus
            << 404 << QByteArray("no such page");
        QTest::newRow("500 is a failure") << HttpTestServer::Reply{500, "down", 0, false, false}
                                          << Failure::HttpStatus << 500 << QByteArray("down");
        QTest::newRow("closed connection is a transport failure")
            << HttpTestServer::Reply{200, "", 0, false, true} << Failure::Transport << 0
            << QByteArray();
        QTest::newRow("slow but in time") << HttpTestServer::Reply{200, "late", 200, false, false}
                                          << Failure::None << 200 << QByteArray("late");
    }
    void getOutcomes()
    {
        QFETCH(HttpTestServer::Reply, reply);
        QFETCH(Failure, failure);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        server->setReply(QStringLiteral("/x"), reply);

        const auto response = platform::http::get(server->url(QStringLiteral("/x?a=1")), {}, 5000);

        QCOMPARE(response.failure, failure);
        QCOMPARE(response.status, status);
        QCOMPARE(response.body, body);
        QCOMPARE(response.ok(), failure == Failure::None);
        QCOMPARE(response.error.isEmpty(), response.ok());
        // Qt's network stack may send a GET again once when the connection
        // closes before any answer.
        QVERIFY(!server->requests().isEmpty());
        QCOMPARE(server->requests().first().method, QByteArray("GET"));
        QCOMPARE(server->requests().first().target, QByteArray("/x?a=1"));
    }

    void silentServerTimesOut()
    {
        server->setReply(QStringLiteral("/never"), {200, "", 0, true, false});
        QElapsedTimer clock;
        clock.start();
        const auto response = platform::http::get(server->url(QStringLiteral("/never")), {}, 300);
        QCOMPARE(response.failure, Failure::Timeout);
        QVERIFY(response.body.isEmpty());
        QVERIFY(clock.elapsed() < 5000);
    }

    void answerAfterTimeOutIsATimeOut()
    {
        server->setReply(QStringLiteral("/slow"), {200, "too late", 1500, false, false});
        const auto response = platform::http::get(server->url(QStringLiteral("/slow")), {}, 200);
        QCOMPARE(response.failure, Failure::Timeout);
    }

    void defaultTimeOutApplies()
    {
        QCOMPARE(platform::http::defaultTimeoutMs(), 30000);
        platform::http::setDefaultTimeoutMs(250);
        server->setReply(QStringLiteral("/never"), {200, "", 0, true, false});
        const auto response = platform::http::get(server->url(QStringLiteral("/never")));
        platform::http::setDefaultTimeoutMs(0); // back to the standard 30 s
        QCOMPARE(response.failure, Failure::Timeout);
        QCOMPARE(platform::http::defaultTimeoutMs(), 30000);
    }

    void postSendsBodyAndHeaders()
    {
        const auto response = platform::http::post(
            server->url(QStringLiteral("/form?q=1")), "a=1&b=2",
            {{"Content-Type", "application/x-www-form-urlencoded"}, {"User-Agent", "Probe 1"}},
            5000);
        QVERIFY(response.ok());
        QCOMPARE(response.text(), QStringLiteral("OK"));
        const auto &request = server->requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/form?q=1"));
        QCOMPARE(request.body, QByteArray("a=1&b=2"));
        QCOMPARE(request.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Probe 1"));
    }

    void unusableAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << QString();
        QTest::newRow("no scheme") << QStringLiteral("just some words");
        QTest::newRow("not http") << QStringLiteral("ftp://127.0.0.1/x");
        QTest::newRow("no host") << QStringLiteral("http://");
    }
    void unusableAddresses()
    {
        QFETCH(QString, address);
        const auto response = platform::http::get(QUrl(address), {}, 1000);
        QCOMPARE(response.failure, Failure::InvalidUrl);
        QVERIFY(server->requests().isEmpty());
    }

    void refusedPortIsATransportFailure()
    {
        const QUrl url = server->url(QStringLiteral("/x"));
        server.reset(); // nobody listens on the port any more
        const auto response = platform::http::get(url, {}, 5000);
        QCOMPARE(response.failure, Failure::Transport);
    }

private:
    std::unique_ptr<HttpTestServer> server;
};

ORVANTA_TEST(TestHttp)
#include "tst_http.moc"
