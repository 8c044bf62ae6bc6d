#include "data/dbmodule.h"
#include "data/schema.h"
#include "platform/db/database.h"
#include "support/httptestserver.h"
#include "support/testmain.h"
#include "tools/drumlet/sender.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using testsupport::HttpTestServer;

class TestDrumlet : public QObject
{
    Q_OBJECT

private slots:
    // Each queued row asks its own path of the gateway; the path's reply
    // decides what becomes of the row.
    void sendsWhatTheGatewayTakes_data()
    {
        QTest::addColumn<QStringList>("replies"); // per row: ok, refused, silent, down, bad
        QTest::addColumn<QStringList>("sent");    // messages logged as sent, in order
        QTest::addColumn<QStringList>("failed");  // messages logged as not sent, in order
        QTest::addColumn<QStringList>("queued");  // messages left in the queue, in order
        QTest::addColumn<bool>("stopped");

        QTest::newRow("all sent") << QStringList{"ok", "ok", "ok"} << QStringList{"m1", "m2", "m3"}
                                  << QStringList{} << QStringList{} << false;
        QTest::newRow("a refused message stays, the others go")
            << QStringList{"ok", "refused", "ok"} << QStringList{"m1", "m3"} << QStringList{"m2"}
            << QStringList{"m2"} << false;
        QTest::newRow("a request that is no address stays")
            << QStringList{"bad", "ok"} << QStringList{"m2"} << QStringList{"m1"}
            << QStringList{"m1"} << false;
        QTest::newRow("a silent gateway stops the run")
            << QStringList{"ok", "silent", "ok"} << QStringList{"m1"} << QStringList{"m2"}
            << QStringList{"m2", "m3"} << true;
        QTest::newRow("a gateway that drops the line stops the run")
            << QStringList{"down", "ok"} << QStringList{} << QStringList{"m1"}
            << QStringList{"m1", "m2"} << true;
    }
    void sendsWhatTheGatewayTakes()
    {
        QFETCH(QStringList, replies);
        QFETCH(QStringList, sent);
        QFETCH(QStringList, failed);
        QFETCH(QStringList, queued);
        QFETCH(bool, stopped);

        for (int i = 0; i < replies.size(); ++i) {
            const QString path = QStringLiteral("/send%1").arg(i + 1);
            HttpTestServer::Reply reply;
            reply.body = "accepted " + path.toUtf8();
            if (replies[i] == u"refused")
                reply.status = 500;
            reply.silent = replies[i] == u"silent";
            reply.dropAtOnce = replies[i] == u"down";
            gateway->setReply(path, reply);
            const QString request = replies[i] == u"bad"
                                        ? QStringLiteral("not an address")
                                        : gateway->urlText(path + QStringLiteral("?key=SECRET"));
            queue(request, QStringLiteral("m%1").arg(i + 1));
        }

        const drumlet::Outcome outcome = drumlet::sendQueue(smsFile(), 300);

        QCOMPARE(column(QStringLiteral("SELECT M4 FROM Printing1 WHERE M2 LIKE 'accepted%' "
                                       "ORDER BY rowid")),
                 sent);
        QCOMPARE(column(QStringLiteral("SELECT M4 FROM Printing1 WHERE M2 LIKE 'Unable to Send "
                                       "SMS: %' ORDER BY rowid")),
                 failed);
        QCOMPARE(column(QStringLiteral("SELECT M4 FROM Printing ORDER BY rowid")), queued);
        QCOMPARE(outcome.sent, sent.size());
        QCOMPARE(outcome.failed, failed.size());
        QCOMPARE(outcome.left, queued.size());
        QCOMPARE(!outcome.stoppedBecause.isEmpty(), stopped);
        // What stays queued waits for the next run, unmarked.
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing WHERE M2 IS NOT NULL")).toInt(),
            0);
        // The log keeps the gateway's answer or why it failed, never the
        // request with its login, nor the gateway's host.
        const auto log = db.query(QStringLiteral("SELECT m1, M2 FROM Printing1")).rows();
        QCOMPARE(log.size(), sent.size() + failed.size());
        for (const QVariantList &row : log) {
            QCOMPARE(row.at(0).toString(), QString());
            QVERIFY2(!row.at(1).toString().contains(QLatin1String("SECRET")) &&
                         !row.at(1).toString().contains(QLatin1String("127.0.0.1")),
                     qPrintable(row.at(1).toString()));
        }
    }

    // Two senders started together on one queue: the second waits for the
    // first, and every message reaches the gateway once.
    void twoSendersSendEachMessageOnce()
    {
        HttpTestServer::Reply slow;
        slow.delayMs = 20;
        gateway->setDefaultReply(slow);
        for (int i = 1; i <= 20; ++i)
            queue(gateway->urlText(QStringLiteral("/send?n=%1").arg(i)),
                  QStringLiteral("m%1").arg(i));

        const std::unique_ptr<QProcess> first = startSender();
        const std::unique_ptr<QProcess> second = startSender();
        waitForEnd(*first);
        waitForEnd(*second);

        QByteArrayList targets;
        for (const auto &request : gateway->requests())
            targets << request.target;
        QCOMPARE(targets.size(), 20);
        std::sort(targets.begin(), targets.end());
        QCOMPARE(std::adjacent_find(targets.cbegin(), targets.cend()), targets.cend());
        QCOMPARE(count(QStringLiteral("Printing")), 0);
        QCOMPARE(count(QStringLiteral("Printing1")), 20);
    }

    // A sender that has read the queue for the last time may still hold the
    // lock when a screen queues a row and starts another: that one waits and
    // sends the row once the first has gone.
    void aLaterStartWaitsForTheRunningOne()
    {
        QLockFile running(drumlet::lockFilePath(smsFile()));
        QVERIFY(running.tryLock());
        queue(gateway->urlText(QStringLiteral("/late")), QStringLiteral("late"));
        const std::unique_ptr<QProcess> sender = startSender();
        QTest::qWait(600);
        QCOMPARE(sender->state(), QProcess::Running);
        QVERIFY(gateway->requests().isEmpty());

        running.unlock();
        waitForEnd(*sender);
        QCOMPARE(gateway->requests().size(), 1);
        QCOMPARE(count(QStringLiteral("Printing")), 0);
    }

    // A sender killed while the gateway holds its request: the row was
    // claimed before it went out, so the next sender (which takes over the
    // dead one's lock) neither sends it again nor drops it unseen; it sends
    // the rest.
    void aRowInFlightWhenTheSenderDiesIsNeverSentTwice()
    {
        HttpTestServer::Reply silent;
        silent.silent = true;
        gateway->setReply(QStringLiteral("/first"), silent);
        queue(gateway->urlText(QStringLiteral("/first")), QStringLiteral("first"));
        queue(gateway->urlText(QStringLiteral("/second")), QStringLiteral("second"));

        const std::unique_ptr<QProcess> dying = startSender();
        QTRY_COMPARE_WITH_TIMEOUT(gateway->requests().size(), 1, 10000);
        dying->kill();
        QVERIFY(dying->waitForFinished(5000));
        QCOMPARE(column(QStringLiteral("SELECT M2 FROM Printing ORDER BY rowid")),
                 QStringList({QLatin1String(drumlet::SendingMark), QString()}));

        const std::unique_ptr<QProcess> next = startSender();
        waitForEnd(*next);
        QCOMPARE(gateway->requests().size(), 2);
        QCOMPARE(gateway->requests().last().target, QByteArray("/second"));
        QCOMPARE(column(QStringLiteral("SELECT M4 || ' ' || M2 FROM Printing")),
                 QStringList(QStringLiteral("first ") + QLatin1String(drumlet::InterruptedMark)));
        QCOMPARE(column(QStringLiteral("SELECT M4 || ': ' || M2 FROM Printing1 ORDER BY rowid")),
                 QStringList({QStringLiteral("first: ") + QLatin1String(drumlet::InterruptedText),
                              QStringLiteral("second: OK")}));

        // Said once: a later run leaves it alone.
        const drumlet::Outcome outcome = drumlet::sendQueue(smsFile(), 1000);
        QCOMPARE(outcome.interrupted, 0);
        QCOMPARE(outcome.left, 1);
        QCOMPARE(gateway->requests().size(), 2);
        QCOMPARE(count(QStringLiteral("Printing1")), 2);
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        schema::createFile(smsFile(), schema::DataFile::Sms);
        db = platform::Database::open(smsFile());
        gateway = std::make_unique<HttpTestServer>();
        QVERIFY(gateway->isListening());
    }
    void cleanup()
    {
        gateway.reset();
        db.close();
        dir.reset();
    }

private:
    QString smsFile() const { return dir->filePath(QLatin1String(dbModule::SmsFileName)); }

    void queue(const QString &request, const QString &message)
    {
        db.execute(QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES (?, '98', ?)"),
                   {request, message});
    }

    // The sender as the screens start it: the program of the folder that
    // holds the SMS file, without arguments.
    std::unique_ptr<QProcess> startSender()
    {
        const QString program = dir->filePath(QStringLiteral("drumlet"));
        if (!QFile::exists(program))
            QFile::copy(QStringLiteral(DRUMLET_PROGRAM), program);
        auto sender = std::make_unique<QProcess>();
        sender->setProcessChannelMode(QProcess::ForwardedChannels);
        sender->start(program, {});
        return sender;
    }

    // Waits with the event loop turning, as the gateway runs on this thread.
    static void waitForEnd(QProcess &sender)
    {
        QTRY_COMPARE_WITH_TIMEOUT(sender.state(), QProcess::NotRunning, 30000);
        QCOMPARE(sender.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sender.exitCode(), 0);
    }

    QStringList column(const QString &sql) const
    {
        QStringList values;
        const platform::RecordSet rs = db.query(sql);
        for (const QVariantList &row : rs.rows())
            values << row.first().toString();
        return values;
    }

    int count(const QString &table) const
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    std::unique_ptr<QTemporaryDir> dir;
    platform::Database db;
    std::unique_ptr<HttpTestServer> gateway;
};

ORVANTA_TEST(TestDrumlet)
#include "tst_drumlet.moc"
