/*
 * Drives the blocking calls platform::http::get and post against a small web server on this
 * machine. The server is new for every test function and data row; a test first gives it a reply
 * for a path, then makes the call with a time-out in milliseconds, and last compares the response
 * with what the server recorded. Both sides matter: the response shows what a caller is told, the
 * recorded requests show what was really sent. The default time-out is state of the whole process,
 * so the test that changes it also puts it back.
 */
#include "platform/http/http.h"
#include "support/httptestserver.h"
#include "support/testmain.h"

#include <QElapsedTimer>
#include <QTest>

using platform::http::Failure;
using testsupport::HttpTestServer;

// A QTest data column keeps its values in a QVariant, and this lets Failure be stored there and
// read back by QFETCH.
Q_DECLARE_METATYPE(platform::http::Failure)

class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so requests() starts empty
    // and a test may take requests().first() as its own request. When the check fails, the test
    // function is not run.
    void init()
    {
        server = std::make_unique<HttpTestServer>();
        QVERIFY(server->isListening());
    }
    // Runs after a failed row too. A test may have reset the pointer already, as
    // refusedPortIsATransportFailure does; a second reset does nothing.
    void cleanup() { server.reset(); }

    void getOutcomes_data()
    {
        QTest::addColumn<HttpTestServer::Reply>("reply");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        // As the rows here use them, the values of a Reply are the status, the body, a delay in
        // milliseconds, then a flag for never answering and a flag for closing the connection.
        QTest::newRow("200 gives the body") << HttpTestServer::Reply{200, "sent", 0, false, false}
                                            << Failure::None << 200 << QByteArray("sent");
        QTest::newRow("404 is a failure that keeps the body")
            << HttpTestServer::Reply{404, "no such page", 0, false, false} << Failure::HttpStatus
            << 404 << QByteArray("no such page");
        QTest::newRow("500 is a failure") << HttpTestServer::Reply{500, "down", 0, false, false}
                                          << Failure::HttpStatus << 500 << QByteArray("down");
        // The reply holds 200, yet 0 is expected: the connection closes before a status line
        // reaches the client, so there is no status to report.
        QTest::newRow("closed connection is a transport failure")
            << HttpTestServer::Reply{200, "", 0, false, true} << Failure::Transport << 0
            << QByteArray();
        // The answer waits 200 ms, far below the 5000 ms that getOutcomes allows, so a delay alone
        // must not count as a failure.
        QTest::newRow("slow but in time") << HttpTestServer::Reply{200, "late", 200, false, false}
                                          << Failure::None << 200 << QByteArray("late");
    }
    void getOutcomes()
    {
        QFETCH(HttpTestServer::Reply, reply);
        QFETCH(Failure, failure);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The reply is set for the bare path /x while the request below asks for /x?a=1. The
        // server picks the reply without regard to the query, but records the target with it.
        server->setReply(QStringLiteral("/x"), reply);

        const auto response = platform::http::get(server->url(QStringLiteral("/x?a=1")), {}, 5000);

        QCOMPARE(response.failure, failure);
        QCOMPARE(response.status, status);
        QCOMPARE(response.body, body);
        // These three checks tie the parts of a response together: ok() holds exactly for
        // Failure::None, and the error text and the reason are empty exactly then. A caller may
        // test one of them and rely on the others.
        QCOMPARE(response.ok(), failure == Failure::None);
        QCOMPARE(response.error.isEmpty(), response.ok());
        QCOMPARE(platform::http::failureReason(response).isEmpty(), response.ok());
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
        // The bound is loose on purpose: far over the 300 ms asked for, so a busy machine still
        // passes, and far under the 30 s default, so a get that ignored its own time-out would
        // fail.
        QVERIFY(clock.elapsed() < 5000);
    }

    // The server does answer here, but at 1500 ms, long after the 200 ms limit. The result must be
    // a time-out, neither the late body nor a transport failure.
    void answerAfterTimeOutIsATimeOut()
    {
        server->setReply(QStringLiteral("/slow"), {200, "too late", 1500, false, false});
        const auto response = platform::http::get(server->url(QStringLiteral("/slow")), {}, 200);
        QCOMPARE(response.failure, Failure::Timeout);
    }

    void slowBodyEndsAtTheTimeOut()
    {
        // The head comes at once, the body a few bytes at a time: the
        // time-out bounds the whole transfer, not the wait for a first byte.
        HttpTestServer::Reply dripping;
        // With 20 ms between pieces, about 15 pieces fit into the 300 ms. The 4096 bytes could
        // arrive in time only in pieces of more than 270 bytes. Each piece is fresh progress, so a
        // limit on idle time alone would not end this transfer.
        dripping.streamed = 4096;
        dripping.dripMs = 20;
        server->setReply(QStringLiteral("/drip"), dripping);
        const auto response = platform::http::get(server->url(QStringLiteral("/drip")), {}, 300);
        QCOMPARE(response.failure, Failure::Timeout);
    }

    void answerPastTheLimitIsRefusedUnread_data()
    {
        QTest::addColumn<HttpTestServer::Reply>("reply");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<Failure>("failure");

        HttpTestServer::Reply large;
        // 64 << 20 is 67,108,864 bytes, four times the 16 << 20 bytes that the last check of the
        // test allows the server to have sent. The server makes a streamed body itself, so the
        // test does not hold it in memory.
        large.streamed = 64 << 20;
        HttpTestServer::Reply endless;
        // -1 stands for a body without an end; get can return only if it stops reading by itself.
        endless.streamed = -1;
        HttpTestServer::Reply hundred{200, QByteArray(100, 'h'), 0, false, false};
        HttpTestServer::Reply hundredOne{200, QByteArray(101, 'h'), 0, false, false};
        // Without a length in the head the client can't refuse the answer beforehand and has to
        // count the bytes as they come.
        hundredOne.withoutLength = true;
        // A limit of 0 means the default limit, not that nothing may be read.
        QTest::newRow("64 MB with its length, default limit")
            << large << qint64(0) << Failure::TooLarge;
        QTest::newRow("endless without a length, default limit")
            << endless << qint64(0) << Failure::TooLarge;
        QTest::newRow("101 bytes without a length, limit 100")
            << hundredOne << qint64(100) << Failure::TooLarge;
        // The limit itself is still allowed: 100 bytes pass under a limit of 100, and the row
        // above fails with just one byte more.
        QTest::newRow("100 bytes, limit 100") << hundred << qint64(100) << Failure::None;
    }
    void answerPastTheLimitIsRefusedUnread()
    {
        QFETCH(HttpTestServer::Reply, reply);
        QFETCH(qint64, limit);
        QFETCH(Failure, failure);
        server->setReply(QStringLiteral("/big"), reply);

        // The 20 s are long so that the size ends the transfer and not the clock; a time-out would
        // show as another Failure.
        const auto response =
            platform::http::get(server->url(QStringLiteral("/big")), {}, 20000, limit);

        QCOMPARE(response.failure, failure);
        if (failure == Failure::TooLarge) {
            QCOMPARE(response.error, QStringLiteral("The server's answer is too large."));
            // Bytes that arrived before the refusal are dropped too, so a caller never sees part
            // of an answer as if it were whole.
            QVERIFY(response.body.isEmpty());
        } else {
            QCOMPARE(response.body, reply.body);
        }
        // The client stopped reading: what left the server is what the
        // sockets' buffers hold, not the answer.
        QVERIFY2(server->bytesSent() < (16 << 20),
                 qPrintable(QString::number(server->bytesSent())));
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("location"); // %1: the server's port
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QByteArrayList>("targets");

        QTest::newRow("same host")
            << "http://127.0.0.1:%1/to" << Failure::None << QByteArrayList{"/from", "/to"};
        QTest::newRow("same host, relative")
            << "/to" << Failure::None << QByteArrayList{"/from", "/to"};
        // localhost is the same machine, so a followed redirect would reach
        // this server again.
        QTest::newRow("another host")
            << "http://localhost:%1/to?key=secret" << Failure::Redirect << QByteArrayList{"/from"};
    }
    void redirects()
    {
        QFETCH(QString, location);
        QFETCH(Failure, failure);
        QFETCH(QByteArrayList, targets);
        HttpTestServer::Reply redirect{302, "moved", 0, false, false};
        const QString port = QString::number(server->url().port());
        // The server's port is known only at run time. replace() works in place, hence the copy of
        // the fetched text, and it leaves the relative "/to" alone, where arg() would warn about
        // the missing %1.
        redirect.location = QString(location).replace(QLatin1String("%1"), port).toUtf8();
        server->setReply(QStringLiteral("/from"), redirect);
        // Set in every row, also where the redirect must be refused: a client that followed it
        // would get a good answer and show up as a second target.
        server->setReply(QStringLiteral("/to"), {200, "arrived", 0, false, false});

        const auto response = platform::http::get(server->url(QStringLiteral("/from")), {}, 5000);

        QCOMPARE(response.failure, failure);
        QByteArrayList sent;
        for (const auto &request : server->requests())
            sent << request.target;
        // Comparing the whole list checks order and number as well: /from once, then /to once or
        // not at all.
        QCOMPARE(sent, targets);
        if (failure == Failure::None) {
            QCOMPARE(response.body, QByteArray("arrived"));
        } else {
            // The error names the refused address, without its query.
            QVERIFY2(
                response.error.contains(QString::fromUtf8(redirect.location).section('?', 0, 0)),
                qPrintable(response.error));
            // The query of a refused address can hold a key, as in the row for another host, and
            // must not reach a message shown to the user.
            QVERIFY(!response.error.contains(QStringLiteral("secret")));
            // The reason for a log names nothing of any address.
            const QString reason = platform::http::failureReason(response);
            QVERIFY(!reason.isEmpty());
            QVERIFY2(!reason.contains(QLatin1String("localhost")), qPrintable(reason));
        }
    }

    void redirectLoopEndsAtTheLimit()
    {
        HttpTestServer::Reply loop{302, "again", 0, false, false};
        // The address points to itself, so only the count of redirects can end the chain.
        loop.location = "/loop";
        server->setReply(QStringLiteral("/loop"), loop);
        const auto response = platform::http::get(server->url(QStringLiteral("/loop")), {}, 5000);
        QCOMPARE(response.failure, Failure::Redirect);
        // The first request is not a redirect, hence the + 1: with a limit of 5 the server would
        // see 6 requests, and the redirect in the last answer is not followed.
        QCOMPARE(server->requests().size(), platform::http::MaxRedirects + 1);
    }

    // The rule is tested as a plain function of two addresses, so nothing is sent and the hosts
    // need not exist. The host must stay the same, the port may change, and https must not fall
    // back to http.
    void redirectRule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("http to https, same host") << "http://sms.example/a"
                                                  << "https://sms.example/b" << true;
        QTest::newRow("https to https, other port") << "https://sms.example/a"
                                                    << "https://sms.example:8443/b" << true;
        QTest::newRow("https to http") << "https://sms.example/a"
                                       << "http://sms.example/a" << false;
        QTest::newRow("another host") << "https://sms.example/a"
                                      << "https://evil.example/a" << false;
        QTest::newRow("a sub-domain is another host") << "https://sms.example/a"
                                                      << "https://x.sms.example/a" << false;
        // The host is the same on both sides, so the scheme alone decides this row.
        QTest::newRow("not http") << "http://sms.example/a"
                                  << "file://sms.example/etc/passwd" << false;
    }
    void redirectRule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QCOMPARE(platform::http::redirectAllowed(QUrl(from), QUrl(to)), allowed);
    }

    void defaultTimeOutApplies()
    {
        QCOMPARE(platform::http::defaultTimeoutMs(), 30000);
        // The default holds for the whole process. The get below passes no time-out of its own and
        // so must pick up the 250 ms.
        platform::http::setDefaultTimeoutMs(250);
        server->setReply(QStringLiteral("/never"), {200, "", 0, true, false});
        const auto response = platform::http::get(server->url(QStringLiteral("/never")));
        // The reset stands before the comparisons because a failing QCOMPARE leaves the function
        // at once, and later tests would then run with 250 ms.
        platform::http::setDefaultTimeoutMs(0); // back to the standard 30 s
        QCOMPARE(response.failure, Failure::Timeout);
        QCOMPARE(platform::http::defaultTimeoutMs(), 30000);
    }

    void postSendsBodyAndHeaders()
    {
        // No reply was set for /form: the server then answers 200 with the body "OK", which the
        // next two checks rely on.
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
        // The header was sent as Content-Type and is looked up in lower case, the form in which
        // the server keeps header names.
        QCOMPARE(request.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Probe 1"));
    }

    void unusableAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << QString();
        QTest::newRow("no scheme") << QStringLiteral("just some words");
        // Address and host are well formed here, so the scheme is the only ground for refusing it.
        QTest::newRow("not http") << QStringLiteral("ftp://127.0.0.1/x");
        QTest::newRow("no host") << QStringLiteral("http://");
    }
    void unusableAddresses()
    {
        QFETCH(QString, address);
        const auto response = platform::http::get(QUrl(address), {}, 1000);
        QCOMPARE(response.failure, Failure::InvalidUrl);
        // A refused address must not cost a request, so the check has to come before anything is
        // sent.
        QVERIFY(server->requests().isEmpty());
    }

    void refusedPortIsATransportFailure()
    {
        // The address has to be taken while the server still lives, since its port goes with it.
        const QUrl url = server->url(QStringLiteral("/x"));
        server.reset(); // nobody listens on the port any more
        const auto response = platform::http::get(url, {}, 5000);
        QCOMPARE(response.failure, Failure::Transport);
    }

private:
    std::unique_ptr<HttpTestServer> server;
};

// The .moc include below holds the meta-object code of the class; a Q_OBJECT class in a .cpp file
// does not link without it.
ORVANTA_TEST(TestHttp)
#include "tst_http.moc"
