#include "support/httptestserver.h"
#include "support/testmain.h"
#include "tools/wexolin/downloader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using wexolin::Downloader;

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
        QTest::newRow("https without size") << "https://vendor.example/setup.exe" << qint64(0);
    }

    void refusesLinksThatAreNotHttps()
    {
        QFETCH(QString, link);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QString target = dir.filePath("setup.exe");
        Downloader downloader;
        QCOMPARE(downloader.fetch(QUrl(link), target, size), Downloader::Result::RefusedLink);
        QVERIFY(!QFile::exists(target));
        QVERIFY(!QFile::exists(target + ".part"));
    }

    void keepsTheFileOnlyWithTheNamedSize_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("bodySize");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<int>("result");
        QTest::newRow("exact size") << 200 << 1000 << qint64(1000) << int(Downloader::Result::Done);
        QTest::newRow("short file")
            << 200 << 999 << qint64(1000) << int(Downloader::Result::WrongSize);
        QTest::newRow("long file")
            << 200 << 1001 << qint64(1000) << int(Downloader::Result::WrongSize);
        QTest::newRow("not found")
            << 404 << 1000 << qint64(1000) << int(Downloader::Result::TransferFailed);
    }

    void keepsTheFileOnlyWithTheNamedSize()
    {
        QFETCH(int, status);
        QFETCH(int, bodySize);
        QFETCH(qint64, expected);
        QFETCH(int, result);
        testsupport::HttpTestServer server;
        server.setDefaultReply({status, QByteArray(bodySize, 's')});
        QTemporaryDir dir;
        const QString target = dir.filePath("setup.exe");
        Downloader downloader(Downloader::Schemes::AlsoPlainHttp, 5000);
        QCOMPARE(int(downloader.fetch(server.url(QStringLiteral("/setup.exe")), target, expected)),
                 result);
        QCOMPARE(QFile::exists(target), result == int(Downloader::Result::Done));
        QVERIFY(!QFile::exists(target + ".part"));
        if (result == int(Downloader::Result::Done))
            QCOMPARE(QFileInfo(target).size(), expected);
    }
};

ORVANTA_TEST(TestWexolin)
#include "tst_wexolin.moc"
