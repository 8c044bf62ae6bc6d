/*
 * Checks which downloads are kept, first with links that must be refused outright, then against a
 * local HTTP server whose bodies lie around the named size of 1000 bytes. Each _data function
 * fills the table that the test of the same name runs over, row by row. The result code is checked
 * together with the target and the ".part" file beside it, so a failed fetch has to leave neither.
 */
#include "support/httptestserver.h"
#include "support/testmain.h"
#include "tools/wexolin/downloader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using wexolin::Downloader;

// addColumn and QFETCH carry their values in a QVariant, which needs the type declared at file
// scope before its first use.
Q_DECLARE_METATYPE(wexolin::Downloader::Result)

class TestWexolin : public QObject
{
    Q_OBJECT

private slots:
    void refusesLinksThatAreNotHttps_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<qint64>("size");
        QTest::newRow("plain http") << "http://127.0.0.1:9/setup.exe" << qint64(10);
        QTest::newRow("local file") << "file:///etc/passwd" << qint64(10);
        // The scheme is accepted here, so the refusal rests on the size of 0 alone.
        QTest::newRow("https without size") << "https://vendor.example/setup.exe" << qint64(0);
    }

    void refusesLinksThatAreNotHttps()
    {
        QFETCH(QString, link);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString target = dir.filePath("setup.exe");
        Downloader downloader;
        // RefusedLink, not TransferFailed: the link is turned down for what it is, not because
        // nothing answered.
        QCOMPARE(downloader.fetch(QUrl(link), target, size), Downloader::Result::RefusedLink);
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + ".part"));
    }

    void keepsTheFileOnlyWithTheNamedSize_data()
    {
        using Reply = testsupport::HttpTestServer::Reply;
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<Downloader::Result>("result");

        // Makes a 200 reply of the given size. Without a length in the reply, the size can be
        // judged only by counting the bytes that arrive.
        const auto body = [](int size, bool withLength = true) {
            Reply reply{200, QByteArray(size, 's')};
            reply.withoutLength = !withLength;
            return reply;
        };
        Reply endless;
        endless.streamed = -1;
        Reply notFound{404, QByteArray(1000, 's')};
        Reply elsewhere{302, "moved"};
        // The port is known only once the server runs, so "%1" is filled in by the test. The name
        // localhost differs from the host in the server's own address, which is enough to make
        // this another host.
        elsewhere.location = "http://localhost:%1/setup.exe";
        Reply sameHost{302, "moved"};
        // A location without a host resolves against the link just asked, so the host stays the
        // same.
        sameHost.location = "/files/setup.exe";

        QTest::newRow("exact size") << body(1000) << Downloader::Result::Done;
        QTest::newRow("short file") << body(999) << Downloader::Result::WrongSize;
        QTest::newRow("long file") << body(1001) << Downloader::Result::WrongSize;
        QTest::newRow("short file without a length")
            << body(999, false) << Downloader::Result::WrongSize;
        QTest::newRow("long file without a length")
            << body(1001, false) << Downloader::Result::WrongSize;
        QTest::newRow("endless file") << endless << Downloader::Result::WrongSize;
        QTest::newRow("not found") << notFound << Downloader::Result::TransferFailed;
        QTest::newRow("redirect to another host") << elsewhere << Downloader::Result::RefusedLink;
        QTest::newRow("redirect on the same host") << sameHost << Downloader::Result::Done;
    }

    void keepsTheFileOnlyWithTheNamedSize()
    {
        QFETCH(testsupport::HttpTestServer::Reply, reply);
        QFETCH(Downloader::Result, result);
        testsupport::HttpTestServer server;
        // Changes the fetched copy for this row; a reply without "%1" passes through as it is.
        reply.location.replace("%1", QByteArray::number(server.url().port()));
        server.setReply(QStringLiteral("/setup.exe"), reply);
        // Where the redirect on the same host ends: exactly 1000 bytes, so that row comes out as
        // Done.
        server.setReply(QStringLiteral("/files/setup.exe"), {200, QByteArray(1000, 's')});
        QTemporaryDir dir;
        const QString target = dir.filePath("setup.exe");
        // The test server speaks plain HTTP, which a default Downloader refuses, as the test above
        // shows.
        Downloader downloader(Downloader::Schemes::AlsoPlainHttp, 5000);

        QCOMPARE(downloader.fetch(server.url(QStringLiteral("/setup.exe")), target, 1000), result);

        // Holds both ways: the file must be there after Done and must be missing after every other
        // result.
        QCOMPARE(QFile::exists(target), result == Downloader::Result::Done);
        QVERIFY(!QFile::exists(target + ".part"));
        if (result == Downloader::Result::Done)
            QCOMPARE(QFileInfo(target).size(), 1000);
        // A refused redirect is not followed: localhost would reach this
        // server again.
        if (result == Downloader::Result::RefusedLink)
            QCOMPARE(server.requests().size(), 1);
        // An endless body is cut where it passes the size, not read on.
        QVERIFY(server.bytesSent() < (16 << 20));
    }
};

ORVANTA_TEST(TestWexolin)
#include "tst_wexolin.moc"
