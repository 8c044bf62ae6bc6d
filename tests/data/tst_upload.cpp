/*
 * Checks what UploadFiles puts on the wire, byte for byte, and what it hands back. The tests write
 * small files into the program folder, post them to a local server at /up and compare the recorded
 * request with the expected values. init sets up a new folder, a new server and a good reply for
 * each row; a test that needs another reply replaces it before the call.
 */
#include "data/dbmodule.h"
#include "data/upload.h"
#include "support/httptestserver.h"
#include "support/programfolder.h"
#include "support/testmain.h"

#include <QFile>
#include <QSettings>
#include <QTest>

using testsupport::HttpTestServer;
using namespace modUpload;

namespace {

// One part as the services expect it, without the delimiter before it.
QByteArray part(const QByteArray &fileName, const QByteArray &content)
{
    // The first CR-LF ends the delimiter line and the empty line parts the headers from the
    // content. The last CR-LF belongs to the delimiter that follows, not to the file, so it is
    // there even for an empty file.
    return "\r\nContent-Disposition: form-data; name=\"myfile\"; filename=\"" + fileName +
           "\"\r\nContent-type: file\r\n\r\n" + content + "\r\n";
}

// Gives 130 bytes: a zero, 128 to 255 and a zero again; 1 to 127 are not in it. A zero would cut
// the content short if it were handled as C text, and a text conversion could change the high
// bytes.
QByteArray everyByte()
{
    QByteArray bytes;
    bytes.append('\0');
    for (int b = 128; b < 256; ++b)
        bytes.append(char(b));
    bytes.append('\0');
    return bytes;
}

} // namespace

class TestUpload : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<testsupport::ProgramFolder>(false);
        server = std::make_unique<HttpTestServer>();
        QVERIFY(server->isListening());
        // The default reply for tests that expect success; members left out of Reply keep their
        // defaults.
        server->setReply(QStringLiteral("/up"), HttpTestServer::Reply{200, "stored-1"});
    }
    void cleanup()
    {
        server.reset();
        folder.reset();
    }

    void wireFormat_data()
    {
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");

        // The number of files goes in front as slots=1& and the caller's query follows. The & is
        // written even when no query comes after it.
        QTest::newRow("one empty file, empty query leaves the address ending in &")
            << QList<QByteArray>{""} << QStringList{QStringLiteral("C:\\PDFs\\a.pdf")} << QString()
            << QByteArray("/up?slots=1&")
            << QByteArray("--Xu02=$" + part("C:\\PDFs\\a.pdf", "") + "--Xu02=$--");
        // A delimiter is two hyphens and the boundary Xu02=$, and the closing one has two more
        // hyphens at its end. The query arrives with %26 as given, not encoded a second time. The
        // line feed that ends the second file stays in front of the added CR-LF.
        QTest::newRow("two files: one inner delimiter, both named myfile")
            << QList<QByteArray>{"first", "second\n"}
            << QStringList{QStringLiteral("one.pdf"), QStringLiteral("two.pdf")}
            << QStringLiteral("a=1&b=x%26y") << QByteArray("/up?slots=2&a=1&b=x%26y")
            << QByteArray("--Xu02=$" + part("one.pdf", "first") + "--Xu02=$" +
                          part("two.pdf", "second\n") + "--Xu02=$--");
        QTest::newRow("bytes 0 and 128 to 255 unchanged")
            << QList<QByteArray>{everyByte()} << QStringList{QStringLiteral("b.pdf")}
            << QStringLiteral("k=v") << QByteArray("/up?slots=1&k=v")
            << QByteArray("--Xu02=$" + part("b.pdf", everyByte()) + "--Xu02=$--");
        // The accented letter goes out as the single byte E9, where UTF-8 would take two.
        QTest::newRow("Latin-1 name in single bytes")
            << QList<QByteArray>{"x"} << QStringList{QStringLiteral("Jos\u00E9.pdf")} << QString()
            << QByteArray("/up?slots=1&")
            << QByteArray("--Xu02=$" + part("Jos\xE9.pdf", "x") + "--Xu02=$--");
        // These two letters have no Latin-1 byte, so the name goes out in UTF-8 with three bytes
        // for each of them.
        QTest::newRow("name beyond Latin-1 in UTF-8")
            << QList<QByteArray>{"x"} << QStringList{QStringLiteral("\u0930\u093E.pdf")}
            << QString() << QByteArray("/up?slots=1&")
            << QByteArray("--Xu02=$" + part("\xE0\xA4\xB0\xE0\xA4\xBE.pdf", "x") + "--Xu02=$--");
    }
    void wireFormat()
    {
        QFETCH(QList<QByteArray>, contents);
        QFETCH(QStringList, names);
        QFETCH(QString, query);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);

        UploadFileList files;
        // On disk the files are f0.pdf, f1.pdf and so on, while the request must carry names[i]. A
        // mix-up of path and given name would therefore show in the body.
        for (qsizetype i = 0; i < contents.size(); ++i)
            files.append({writeFile(QStringLiteral("f%1.pdf").arg(i), contents[i]), names[i]});

        const UploadResult result =
            UploadFiles(files, server->urlText(QStringLiteral("/up")), query);

        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.body, QStringLiteral("stored-1"));
        // All files travel in one request, not one request each.
        QCOMPARE(server->requests().size(), 1);
        const HttpTestServer::Request &request = server->requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, target);
        // The header gives the boundary without the two leading hyphens that each delimiter in the
        // body has.
        QCOMPARE(request.headers.value("content-type"),
                 QByteArray("multipart/form-data; boundary=Xu02=$"));
        QVERIFY(!request.headers.contains("authorization"));
        QCOMPARE(request.body, body);
    }

    void credentialsOnlyWithBoth_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("authorization");
        // Basic credentials are user and password joined by a colon and encoded in Base64. The
        // first colon divides them, so the password p:w may hold one of its own.
        QTest::newRow("both") << QStringLiteral("shop") << QStringLiteral("p:w")
                              << QByteArray("Basic ") + QByteArray("shop:p:w").toBase64();
        // One half of the credentials alone sends no header at all, instead of one with an empty
        // half.
        QTest::newRow("user without password")
            << QStringLiteral("shop") << QString() << QByteArray();
        QTest::newRow("password without user") << QString() << QStringLiteral("pw") << QByteArray();
    }
    void credentialsOnlyWithBoth()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, authorization);
        const UploadFileList files{{writeFile(QStringLiteral("a.pdf"), "x"), QStringLiteral("a")}};

        QVERIFY(UploadFiles(files, server->urlText(QStringLiteral("/up")), {}, user, password).ok);

        QCOMPARE(server->requests().size(), 1);
        // A header that was not sent reads as an empty QByteArray, which the last two rows expect.
        QCOMPARE(server->requests().first().headers.value("authorization"), authorization);
    }

    void answerLineFeedsBecomeCrLf()
    {
        server->setReply(QStringLiteral("/up"), HttpTestServer::Reply{200, "Mail sent\nto a\r\n"});
        const UploadFileList files{{writeFile(QStringLiteral("a.pdf"), "x"), QStringLiteral("a")}};
        const UploadResult result = UploadFiles(files, server->urlText(QStringLiteral("/up")), {});
        QVERIFY(result.ok);
        // Each LF gets a CR put before it even where one stands already, so the CR-LF at the end
        // of the reply comes out as CR-CR-LF.
        QCOMPARE(result.body, QStringLiteral("Mail sent\r\nto a\r\r\n"));
    }

    // A failure is never mistaken for an answer: ok is false, the answer is
    // empty, and where a file is missing nothing reaches the service.
    void failures_data()
    {
        QTest::addColumn<HttpTestServer::Reply>("reply");
        QTest::addColumn<int>("files"); // 0: none; -1: the second file is missing
        QTest::addColumn<bool>("sent");
        // The first file exists here, so an empty request list shows that the missing second one
        // was noticed before anything was sent.
        QTest::newRow("missing second file sends nothing")
            << HttpTestServer::Reply{} << -1 << false;
        QTest::newRow("no file sends nothing") << HttpTestServer::Reply{} << 0 << false;
        // The text of an error page must not come back as the answer, so body is expected to be
        // empty although the server sent one.
        QTest::newRow("HTTP error status")
            << HttpTestServer::Reply{500, "Fatal error in upload.php"} << 1 << true;
        QTest::newRow("not found") << HttpTestServer::Reply{404, "no such page"} << 1 << true;
        QTest::newRow("connection dropped")
            << HttpTestServer::Reply{200, "", 0, false, true} << 1 << true;
        QTest::newRow("time-out") << HttpTestServer::Reply{200, "", 0, true} << 1 << true;
    }
    void failures()
    {
        QFETCH(HttpTestServer::Reply, reply);
        QFETCH(int, files);
        QFETCH(bool, sent);
        // The temporary QSettings writes its value when it is destroyed at the end of this
        // statement, before the upload starts. One second keeps the time-out row short.
        QSettings(folder->filePath(QLatin1String(dbModule::SettingsFileName)), QSettings::IniFormat)
            .setValue(QStringLiteral("Network/TimeoutSeconds"), 1);
        server->setReply(QStringLiteral("/up"), reply);
        UploadFileList list;
        // With -1 both conditions hold: a.pdf is written and gone.pdf is listed without being
        // created. With 1 only the first holds, and with 0 the list stays empty.
        if (files != 0)
            list.append({writeFile(QStringLiteral("a.pdf"), "x"), QStringLiteral("a")});
        if (files < 0)
            list.append({folder->filePath(QStringLiteral("gone.pdf")), QStringLiteral("gone")});

        const UploadResult result = UploadFiles(list, server->urlText(QStringLiteral("/up")), {});

        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(result.body.isEmpty());
        // Tells failures before the send from those after it: in the latter the request did reach
        // the server.
        QCOMPARE(!server->requests().isEmpty(), sent);
    }

private:
    // Writes a file into the program folder and returns its full path. QVERIFY cannot be used in a
    // method that returns a value, so a failed or short write ends the program through qFatal. The
    // file is closed on return, so its content is written out before the upload reads it.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = folder->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Both are made anew by init and released by cleanup, so files and recorded requests belong to
    // one row only.
    std::unique_ptr<testsupport::ProgramFolder> folder;
    std::unique_ptr<HttpTestServer> server;
};

ORVANTA_TEST(TestUpload)
#include "tst_upload.moc"
