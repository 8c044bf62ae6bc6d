/*
 * Checks the SMS sending code against a local HTTP server: message cleaning, the gateway address,
 * the send with its log row, the plain post and the time-out setting. init gives each test row a
 * fresh program folder and server, so settings, log rows and recorded requests do not carry over.
 * The sending tests may script the server's reply for a path, then call the function and look at
 * the recorded requests and the rows in Printing1. The time-out travels through the settings file
 * in the folder, so it has to be written before the call.
 */
#include "data/dbmodule.h"
#include "data/sms.h"
#include "support/httptestserver.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QFile>
#include <QSettings>
#include <QTest>

using testsupport::HttpTestServer;
using namespace modVoucherModify;

// Qt Test runs the private slots. A slot ending in _data fills the table for the slot of the same
// name, and init and cleanup run around each row of it.
class TestSms : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = std::make_unique<testsupport::ProgramFolder>();
        server = std::make_unique<HttpTestServer>();
        // When this check fails in init, Qt Test skips the test function, so no test runs without
        // a listening server.
        QVERIFY(server->isListening());
    }
    void cleanup()
    {
        server.reset();
        folder.reset();
    }

    void cleanForUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        // Only the sign is removed; the blank on each side of it stays.
        QTest::newRow("ampersand between blanks leaves two blanks")
            << QStringLiteral("Ram & Shyam") << QStringLiteral("Ram  Shyam");
        // Line breaks are treated by form: a CR-LF pair vanishes, a CR alone turns into a blank,
        // and an LF alone is left in place.
        QTest::newRow("CR-LF pair joins the parts")
            << QStringLiteral("Total\r\nPaid") << QStringLiteral("TotalPaid");
        QTest::newRow("lone CR becomes a blank")
            << QStringLiteral("Total\rPaid") << QStringLiteral("Total Paid");
        QTest::newRow("lone LF stays") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
        // Pins the order of steps. With # taken out first, the CR and LF become neighbours and
        // vanish as a pair; handling line breaks first would turn the CR into a blank and keep the
        // LF.
        QTest::newRow("removed sign between CR and LF makes a pair")
            << QStringLiteral("A\r#\nB") << QStringLiteral("AB");
        // Tabs are removed like a sign and the remaining blanks are trimmed, so nothing is left.
        QTest::newRow("blanks and tabs only") << QStringLiteral("  \t \t ") << QString();
        QTest::newRow("number and percent signs around a name")
            << QStringLiteral("#Ramesh%") << QStringLiteral("Ramesh");
        QTest::newRow("every removed sign")
            << QStringLiteral("a'b[c]d&e`f~g$h#i%j^k\tl") << QStringLiteral("abcdefghijkl");
        // The ends lose more than blanks, as the next rows show, but Devanagari there must
        // survive, or names written in it would lose their outer characters.
        QTest::newRow("regional script at both ends stays")
            << QStringLiteral("\u0930\u093E\u092E abc \u0936\u094D\u092F\u093E\u092E")
            << QStringLiteral("\u0930\u093E\u092E abc \u0936\u094D\u092F\u093E\u092E");
        QTest::newRow("accented letter and no-break blank at the ends go")
            << QStringLiteral("\u00E9Ram\u00A0") << QStringLiteral("Ram");
        QTest::newRow("euro sign at the end goes")
            << QStringLiteral("Rs\u20AC") << QStringLiteral("Rs");
        QTest::newRow("empty") << QString() << QString();
    }
    void cleanForUrl()
    {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(CleanForUrl(text), cleaned);
    }

    void gatewayAddressEncodesNumbersAndMessage()
    {
        const QString address = data::SmsGatewayAddress(
            QStringLiteral("http://gw/send?key=K&to="), QStringLiteral("+9198,9197"),
            QStringLiteral("&text="), QStringLiteral("Milk 5 L = Rs 200?\nThanks"),
            QStringLiteral("&route=1"));
        // Only the numbers and the message are percent-encoded; the fixed parts go in as they
        // stand, so their ? & = keep their meaning. The + becomes %2B, since a bare + in a query
        // can be read as a blank, while the comma between numbers stays. The line feed becomes %0a
        // with a small a, and the comparison is strict about that.
        QCOMPARE(address, QStringLiteral("http://gw/send?key=K&to=%2B9198,9197&text="
                                         "Milk%205%20L%20%3D%20Rs%20200%3F%0aThanks&route=1"));
    }

    void gatewayAddressEmptyWhenNothingToSend_data()
    {
        QTest::addColumn<QString>("part1");
        QTest::addColumn<QString>("mobiles");
        QTest::addColumn<QString>("message");
        // Each row leaves out one of first part, mobiles and message and fills the other two.
        QTest::newRow("no first part") << QString() << QStringLiteral("98") << QStringLiteral("m");
        QTest::newRow("no mobile")
            << QStringLiteral("http://g/?") << QString() << QStringLiteral("m");
        QTest::newRow("no message")
            << QStringLiteral("http://g/?") << QStringLiteral("98") << QString();
    }
    void gatewayAddressEmptyWhenNothingToSend()
    {
        QFETCH(QString, part1);
        QFETCH(QString, mobiles);
        QFETCH(QString, message);
        QVERIFY(data::SmsGatewayAddress(part1, mobiles, {}, message, {}).isEmpty());
    }

    void gatewayAddressFromSettingsRow()
    {
        QVERIFY(folder->openCompany());
        // Without the settings row the result is empty, not a half-built address.
        QVERIFY(data::SmsGatewayAddress(folder->session().company(), QStringLiteral("98"),
                                        QStringLiteral("hi"))
                    .isEmpty());
        // The row labelled SMS Setting carries the fixed address parts in OM1 to OM3. OM3 is NULL
        // here and must add nothing, so the address ends with the message.
        folder->session().execute(
            QStringLiteral(
                "INSERT INTO VatJournal (VatID, Tax, OM1, OM2, OM3) VALUES (1, ?, ?, ?, NULL)"),
            {QStringLiteral("SMS Setting"), QStringLiteral("http://g/?to="),
             QStringLiteral("&m=")});
        QCOMPARE(data::SmsGatewayAddress(folder->session().company(), QStringLiteral("98"),
                                         QStringLiteral("hi there")),
                 QStringLiteral("http://g/?to=98&m=hi%20there"));
    }

    // Every send is logged, a failed one with why; the log never holds the
    // address, its host or its key.
    void submitSms_data()
    {
        // In these rows a true fourth value in Reply keeps the server silent, and a true fifth
        // value makes it close the connection without an answer.
        QTest::addColumn<HttpTestServer::Reply>("reply");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("logged"); // the log's answer column
        QTest::newRow("answer is returned and logged")
            << HttpTestServer::Reply{200, "Message accepted", 0, false, false}
            << QStringLiteral("Message accepted") << QStringLiteral("Message accepted");
        QTest::newRow("404 is server not found, logged")
            << HttpTestServer::Reply{404, "nothing here", 0, false, false}
            << QStringLiteral("SMS Server not Found") << QStringLiteral("SMS Server not Found");
        // The body of an error answer may repeat the key, so neither the result nor the log takes
        // it over; the log keeps just the status.
        QTest::newRow("500 is a failure, logged with its status")
            << HttpTestServer::Reply{500, "broken key=SECRET", 0, false, false}
            << QStringLiteral("Unable to Send SMS")
            << QStringLiteral("Unable to Send SMS: the server answered with status 500");
        // The caller gets the same short text for a status 500, a closed connection and a
        // time-out; the log column tells them apart.
        QTest::newRow("closed connection is a failure, logged")
            << HttpTestServer::Reply{200, "", 0, false, true}
            << QStringLiteral("Unable to Send SMS")
            << QStringLiteral("Unable to Send SMS: no connection to the server, or it closed "
                              "without an answer");
        QTest::newRow("silent gateway times out, logged")
            << HttpTestServer::Reply{200, "", 0, true, false}
            << QStringLiteral("Unable to Send SMS")
            << QStringLiteral("Unable to Send SMS: no answer within the time-out");
    }
    void submitSms()
    {
        QFETCH(HttpTestServer::Reply, reply);
        QFETCH(QString, result);
        QFETCH(QString, logged);
        // The silent row waits out the whole time-out, so one second replaces the default of 30.
        setTimeoutSeconds(1);
        server->setReply(QStringLiteral("/send"), reply);
        const QString address = server->urlText(QStringLiteral("/send?key=SECRET&to=98&m=hi"));

        // The number and text are given a second time, beside the address, and turn up in M3 and
        // M4 of the log row.
        QCOMPARE(SubmitSms(address, QStringLiteral("98"), QStringLiteral("hi")), result);

        // A failed QVERIFY leaves the test, so first() is not called on an empty list.
        QVERIFY(!server->requests().isEmpty());
        QCOMPARE(server->requests().first().target, QByteArray("/send?key=SECRET&to=98&m=hi"));
        const auto log = logRows();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().value(0).toString(), QString()); // m1: no address, no key
        QCOMPARE(log.first().value(1).toString(), logged);
        QCOMPARE(log.first().value(2).toString(), QStringLiteral("98"));
        QCOMPARE(log.first().value(3).toString(), QStringLiteral("hi"));
        // FromDate takes the day of the send and ToDate its time of day, so the two are not a
        // range.
        QCOMPARE(log.first().value(4).toString(), QDate::currentDate().toString(Qt::ISODate));
        QVERIFY(QTime::fromString(log.first().value(5).toString(), QStringLiteral("hh:mm:ss"))
                    .isValid());
    }

    void twoSendsTwoLogRowsWhateverTheQueue()
    {
        // The test uses SmsDatabase directly, so it has to open the database itself first.
        QVERIFY(dbModule::OpenSmsDb());
        // Printing holds a queued row while the log is Printing1. A send must neither log nor
        // remove the queued row, so the counts end at 2 in Printing1 and 1 in Printing.
        dbModule::SmsDatabase().execute(
            QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES ('x', '1', 'queued')"));
        SubmitSms(server->urlText(QStringLiteral("/a")), QStringLiteral("1"),
                  QStringLiteral("one"));
        SubmitSms(server->urlText(QStringLiteral("/a")), QStringLiteral("2"),
                  QStringLiteral("two"));
        QCOMPARE(logRows().size(), 2);
        QCOMPARE(
            dbModule::SmsDatabase().scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(),
            1);
    }

    void withoutSmsFileNothingIsLogged()
    {
        dbModule::ResetForTests();
        dbModule::SetProgramFolder(folder->path());
        // The removal must succeed, which also proves that the file was there before.
        QVERIFY(QFile::remove(folder->filePath(QLatin1String(dbModule::SmsFileName))));
        testsupport::ScriptedDesktop desktop;
        // No reply was set for /a, so the server's default text OK comes back.
        QCOMPARE(SubmitSms(server->urlText(QStringLiteral("/a")), QStringLiteral("1"),
                           QStringLiteral("one")),
                 QStringLiteral("OK"));
        // The message still goes out once, and the lack of a log file brings neither a box nor a
        // new file.
        QCOMPARE(server->requests().size(), 1);
        QVERIFY(desktop.boxes().isEmpty());
        QVERIFY(!QFile::exists(folder->filePath(QLatin1String(dbModule::SmsFileName))));
    }

    void failedLogStillReturnsTheAnswer()
    {
        QVERIFY(dbModule::OpenSmsDb());
        // With its table gone the log insert has to fail although the database is open.
        dbModule::SmsDatabase().execute(QStringLiteral("DROP TABLE Printing1"));
        testsupport::ScriptedDesktop desktop;
        // The box is announced before the send, which then shows one for the failed log row and
        // still returns the gateway's answer.
        desktop.expectBox();
        QCOMPARE(SubmitSms(server->urlText(QStringLiteral("/send?key=SECRET")), QStringLiteral("1"),
                           QStringLiteral("one")),
                 QStringLiteral("OK"));
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(
            desktop.boxes().first().text.startsWith(QStringLiteral("Information Message No. : ")));
        // The user sees this text, so the key in the address must not slip into it.
        QVERIFY(!desktop.boxes().first().text.contains(QStringLiteral("SECRET")));
    }

    void httpPostSendsTheFixedForm()
    {
        server->setReply(QStringLiteral("/short"), {200, "https://s.example/x", 0, false, false});
        // The query stays in the request target, and the body is the fixed form with nothing from
        // the address in it.
        QCOMPARE(HttpPost(server->urlText(QStringLiteral("/short?url=abc"))),
                 QStringLiteral("https://s.example/x"));
        const auto &request = server->requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/short?url=abc"));
        QCOMPARE(request.body, QByteArray("param1=value2&param2=value2"));
        QCOMPARE(request.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Firefox 3.6.4"));
        // A plain post writes no log row, unlike SubmitSms.
        QVERIFY(logRows().isEmpty());
    }

    void httpPostFailuresGiveEmpty_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpTestServer::Reply>("reply");
        // The three failures all give the same empty text, so a caller cannot tell a 404 from a
        // time-out, and the error page is not passed on.
        QTest::newRow("error status")
            << QStringLiteral("/p") << HttpTestServer::Reply{404, "gone", 0, false, false};
        QTest::newRow("time-out") << QStringLiteral("/p")
                                  << HttpTestServer::Reply{200, "", 0, true, false};
        QTest::newRow("closed") << QStringLiteral("/p")
                                << HttpTestServer::Reply{200, "", 0, false, true};
    }
    void httpPostFailuresGiveEmpty()
    {
        QFETCH(QString, path);
        QFETCH(HttpTestServer::Reply, reply);
        setTimeoutSeconds(1);
        server->setReply(path, reply);
        QCOMPARE(HttpPost(server->urlText(path)), QString());
    }

    void httpPostOfAnUnparsableAddressIsEmpty()
    {
        QCOMPARE(HttpPost(QStringLiteral("not an address at all")), QString());
        // For an address that cannot be used, SubmitSms returns its failure text where HttpPost
        // returns an empty one; neither reaches the server.
        QCOMPARE(SubmitSms(QStringLiteral(":::"), QStringLiteral("1"), QStringLiteral("m")),
                 QStringLiteral("Unable to Send SMS"));
        QVERIFY(server->requests().isEmpty());
    }

    void timeoutSetting_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("seconds");
        // A missing, zero or non-numeric entry falls back to 30 seconds; a usable number such as 5
        // is taken as it is.
        QTest::newRow("unset") << QVariant() << 30;
        QTest::newRow("set") << QVariant(5) << 5;
        QTest::newRow("zero") << QVariant(0) << 30;
        QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 30;
    }
    void timeoutSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, seconds);
        // An invalid QVariant stands for no entry, so nothing is written. The folder is new for
        // each row, so no earlier value can be found either.
        if (stored.isValid())
            setTimeoutSeconds(stored);
        QCOMPARE(data::HttpTimeoutSeconds(), seconds);
    }

private:
    void setTimeoutSeconds(const QVariant &value)
    {
        // The local QSettings writes its changes when it is destroyed at the end of this method,
        // so the value is in the file before the tested code reads it.
        QSettings settings(folder->filePath(QLatin1String(dbModule::SettingsFileName)),
                           QSettings::IniFormat);
        settings.setValue(QStringLiteral("Network/TimeoutSeconds"), value);
    }
    // The tests index the rows by the column order of this query: 0 is m1, 1 the answer, 2 the
    // number, 3 the text, 4 the date and 5 the time. A database that cannot be opened gives an
    // empty list.
    QList<QVariantList> logRows()
    {
        if (!dbModule::OpenSmsDb())
            return {};
        return dbModule::SmsDatabase()
            .query(QStringLiteral("SELECT m1, M2, M3, M4, FromDate, ToDate FROM Printing1"))
            .rows();
    }

    std::unique_ptr<testsupport::ProgramFolder> folder;
    std::unique_ptr<HttpTestServer> server;
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it; without that its meta-object code would be missing.
ORVANTA_TEST(TestSms)
#include "tst_sms.moc"
