#include "data/dbmodule.h"
#include "data/schema.h"
#include "platform/db/database.h"
#include "support/httptestserver.h"
#include "support/testmain.h"
#include "tools/drumlet/sender.h"

#include <QTemporaryDir>
#include <QTest>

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
        QTest::addColumn<QStringList>("logged");  // messages logged as sent, in order
        QTest::addColumn<QStringList>("queued");  // messages left in the queue, in order
        QTest::addColumn<bool>("stopped");

        QTest::newRow("all sent") << QStringList{"ok", "ok", "ok"} << QStringList{"m1", "m2", "m3"}
                                  << QStringList{} << false;
        QTest::newRow("a refused message stays, the others go")
            << QStringList{"ok", "refused", "ok"} << QStringList{"m1", "m3"} << QStringList{"m2"}
            << false;
        QTest::newRow("a request that is no address stays")
            << QStringList{"bad", "ok"} << QStringList{"m2"} << QStringList{"m1"} << false;
        QTest::newRow("a silent gateway stops the run")
            << QStringList{"ok", "silent", "ok"} << QStringList{"m1"} << QStringList{"m2", "m3"}
            << true;
        QTest::newRow("a gateway that drops the line stops the run")
            << QStringList{"down", "ok"} << QStringList{} << QStringList{"m1", "m2"} << true;
    }
    void sendsWhatTheGatewayTakes()
    {
        QFETCH(QStringList, replies);
        QFETCH(QStringList, logged);
        QFETCH(QStringList, queued);
        QFETCH(bool, stopped);

        QTemporaryDir dir;
        const QString file = dir.filePath(QLatin1String(dbModule::SmsFileName));
        schema::createFile(file, schema::DataFile::Sms);
        const platform::Database db = platform::Database::open(file);
        HttpTestServer gateway;
        for (int i = 0; i < replies.size(); ++i) {
            const QString path = QStringLiteral("/send%1").arg(i + 1);
            HttpTestServer::Reply reply;
            reply.body = "accepted " + path.toUtf8();
            if (replies[i] == u"refused")
                reply.status = 500;
            reply.silent = replies[i] == u"silent";
            reply.dropAtOnce = replies[i] == u"down";
            gateway.setReply(path, reply);
            const QString request = replies[i] == u"bad"
                                        ? QStringLiteral("not an address")
                                        : gateway.urlText(path + QStringLiteral("?to=98"));
            db.execute(QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES (?, ?, ?)"),
                       {request, QStringLiteral("98"), QStringLiteral("m%1").arg(i + 1)});
        }

        const drumlet::Outcome outcome = drumlet::sendQueue(file, 300);

        QCOMPARE(column(db, QStringLiteral("SELECT M4 FROM Printing1 ORDER BY rowid")), logged);
        QCOMPARE(column(db, QStringLiteral("SELECT M4 FROM Printing ORDER BY rowid")), queued);
        QCOMPARE(outcome.sent, logged.size());
        QCOMPARE(outcome.left, queued.size());
        QCOMPARE(!outcome.stoppedBecause.isEmpty(), stopped);
        // The log keeps the gateway's answer, never the request with its login.
        const auto log = db.query(QStringLiteral("SELECT m1, M2 FROM Printing1")).rows();
        for (const QVariantList &row : log) {
            QCOMPARE(row.at(0).toString(), QString());
            QVERIFY(row.at(1).toString().startsWith(QLatin1String("accepted /send")));
        }
    }

private:
    static QStringList column(const platform::Database &db, const QString &sql)
    {
        QStringList values;
        const platform::RecordSet rs = db.query(sql);
        for (const QVariantList &row : rs.rows())
            values << row.first().toString();
        return values;
    }
};

ORVANTA_TEST(TestDrumlet)
#include "tst_drumlet.moc"
