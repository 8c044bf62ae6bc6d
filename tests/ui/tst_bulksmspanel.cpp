/*
 * Drives the bulk SMS panel through its widgets and callbacks, with a test HTTP server, desktop
 * and program folder around it. The sending tests store the gateway row and the sender program
 * they need, set a text and click Send. The text then decides the way: without a placeholder it
 * leaves as one HTTP request, with one it is expanded per recipient into rows of the Printing
 * table, and a timer starts the sender program afterwards. Results are read from the server's
 * requests, that table, the status label and the message boxes. Other tests cover the length
 * counts, the template list and the layout.
 */
#include "data/dbmodule.h"
#include "data/sms.h"
#include "platform/db/dberror.h"
#include "support/httptestserver.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/bulksmspanel.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using testsupport::HttpTestServer;
using ui::BulkSmsPanel;

// Qt Test runs all the test functions on one instance, so whatever a test leaves in a member
// reaches the next one unless init or cleanup resets it.
class TestBulkSmsPanel : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The panel comes last because it is built
    // on the session of the opened company.
    void init()
    {
        folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(folder->openCompany());
        desktop = std::make_unique<testsupport::ScriptedDesktop>();
        server = std::make_unique<HttpTestServer>();
        QVERIFY(server->isListening());
        panel = std::make_unique<BulkSmsPanel>(folder->session(), QStringLiteral("Address Book"));
        // Row 2 has no mobile, so a normal send reaches two of the three: ids 1 and 3.
        recipients = {
            {1, QStringLiteral("9000000001")}, {2, QString()}, {3, QStringLiteral("9000000003")}};
        // The callback reads the member at the time of the call, so a test may still change
        // recipients after init.
        panel->setRecipients([this] { return recipients; });
        expanded.clear();
        // The id is noted before the failure check, so expanded also lists a row whose expansion
        // throws. Otherwise {Code} becomes ten times the id: 3 gives "30".
        panel->setExpand([this](const QString &text, qint64 id) {
            expanded << id;
            if (id == failingId)
                throw platform::DbError(3061, QStringLiteral("no such column"));
            return QString(text).replace(QStringLiteral("{Code}"), QString::number(id * 10));
        });
        // No recipient has the id -1, so nothing fails until a test names a row. The reset keeps
        // the value of an earlier test from leaking in.
        failingId = -1;
    }
    // Takes things down in the reverse order of init: the panel uses the session and has to go
    // before the folder that provides it.
    void cleanup()
    {
        panel.reset();
        server.reset();
        desktop.reset();
        folder.reset();
    }

    // A message holds 160 characters and a started one counts in full: 160 gives 1, 161 gives 2,
    // 321 gives 3. An empty text counts as 0, not 1.
    void counts_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("messages");
        QTest::newRow("empty") << 0 << "0";
        QTest::newRow("one full message") << 160 << "1";
        QTest::newRow("one character more") << 161 << "2";
        QTest::newRow("two full messages") << 320 << "2";
        QTest::newRow("three") << 321 << "3";
    }
    void counts()
    {
        QFETCH(int, length);
        QFETCH(QString, messages);
        // The text is put straight into the edit box, so both labels have to follow its change
        // without another call to the panel.
        panel->findChild<QPlainTextEdit *>(QStringLiteral("txtMessage"))
            ->setPlainText(QString(length, QLatin1Char('a')));
        QCOMPARE(label("lblLength"), QString::number(length));
        QCOMPARE(label("lblSMS"), messages);
    }

    void templatesEnabledFirstThenDefault()
    {
        // The flags are QVariant so that a row can hold NULL as well as 0 or 1. ON2 takes the
        // enabled flag and ON1 the default flag; Tax names the screen the template belongs to.
        const auto add = [this](int id, const char *text, QVariant enabled, QVariant isDefault,
                                const char *key = "Address Book") {
            folder->session().execute(
                QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, ON2, ON1) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, QLatin1String(key), QLatin1String(text), enabled, isDefault});
        };
        add(1, "disabled default", 0, 1);
        add(2, "enabled", 1, 0);
        add(3, "never set", QVariant(), QVariant());
        add(4, "enabled default", 1, 1);
        add(5, "another enabled", 1, 0);
        add(6, "other screen", 1, 1, "Payment");

        panel->LoadSmsTemplates();
        auto *grid = panel->findChild<QTableWidget *>(QStringLiteral("GridSMS"));
        QStringList shown;
        for (int row = 0; row < grid->rowCount(); ++row)
            shown << grid->item(row, 0)->text();
        // Enabled rows come first with the default at their head, so id 4 precedes ids 2 and 5.
        // The disabled default (id 1) follows in spite of its flag, then the row with NULL flags.
        // Id 6 is absent, as its Tax is "Payment".
        QCOMPARE(shown, QStringList({"enabled default", "enabled", "another enabled",
                                     "disabled default", "never set"}));
        // Loading alone already puts the top template into the message.
        QCOMPARE(panel->message(), QStringLiteral("enabled default"));

        // The signal is emitted directly in place of a real double click. Row 2, counted from 0,
        // is "another enabled".
        grid->setCurrentCell(2, 0);
        Q_EMIT grid->cellDoubleClicked(2, 0);
        QCOMPARE(panel->message(), QStringLiteral("another enabled"));
    }

    // Send SMS stays where it is whatever the status line says: a short
    // answer, a long one that wraps, none; also in a window that grows to
    // what its screen asks, as the main window's child windows do.
    void sendKeepsItsPlaceAsTheStatusChanges()
    {
        QWidget screen;
        auto *row = new QHBoxLayout(&screen);
        row->addWidget(new QTableWidget(5, 3), 1);
        auto *shown = new BulkSmsPanel(folder->session(), QStringLiteral("Address Book"));
        row->addWidget(shown);
        screen.resize(900, 500);
        screen.show();
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *send = shown->findChild<QPushButton *>(QStringLiteral("cmdSendSMS"));
        auto *status = shown->findChild<QLabel *>(QStringLiteral("lblStatus"));
        // Settles the layout before measuring: pending events are delivered, the layout is
        // recomputed, and the window grows to its size hint. expandedTo never shrinks it, so a
        // long status text could leave a lasting shift that the next comparison would show.
        const auto place = [&] {
            QApplication::sendPostedEvents();
            screen.layout()->activate();
            screen.resize(screen.size().expandedTo(screen.sizeHint()));
            QApplication::sendPostedEvents();
            return QRect(send->mapTo(&screen, QPoint(0, 0)), send->size());
        };
        const QRect first = place();
        // The third text is 264 characters with blanks to wrap at; the fourth holds a run of 120
        // digits without a blank, which tests the width instead of the height.
        for (const QString &text : {QStringLiteral("Accepted 2"), QString(),
                                    QStringLiteral("The gateway answered: ").repeated(12),
                                    QStringLiteral("{\"status\":\"success\",\"id\":\"%1\"}")
                                        .arg(QStringLiteral("0123456789").repeated(12)),
                                    QStringLiteral("2 messages queued for sending.")}) {
            status->setText(text);
            QCOMPARE(place(), first);
        }
    }

    // A text without placeholders goes out as one request naming the ticked
    // mobiles; nothing is queued and the sender is not started.
    void commonTextIsOneRequest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Hello all";
        // A brace that is never closed makes no placeholder, so this text must take the single
        // request too.
        QTest::newRow("an opening brace only") << "Rate {up";
    }
    void commonTextIsOneRequest()
    {
        QFETCH(QString, text);
        setGateway();
        // The sender program is present, so its not being started comes from the way chosen and
        // not from a missing file.
        makeSender();
        server->setReply(QStringLiteral("/send"), {200, "Accepted 2"});
        panel->setMessage(text);
        send();

        QCOMPARE(server->requests().size(), 1);
        const QByteArray target = server->requests().first().target;
        QVERIFY2(target.startsWith("/send?to=9000000001,9000000003&msg="), target.constData());
        QVERIFY(target.endsWith("&key=K"));
        // Cuts out the text between the gateway's fixed parts: 5 skips "&msg=" and 6 drops
        // "&key=K". Decoding it must give back exactly what was typed.
        QCOMPARE(QUrl::fromPercentEncoding(target.mid(target.indexOf("&msg=") + 5).chopped(6)),
                 text);
        QCOMPARE(label("lblStatus"), QStringLiteral("Accepted 2"));
        QCOMPARE(queued(), 0);
        QVERIFY(desktop->startedPrograms().isEmpty());
    }

    // Placeholders: one queue row per ticked row with a mobile, after what
    // is queued already; the sender starts after the pause, minimised.
    void placeholdersAreQueuedAndTheSenderStarted()
    {
        setGateway();
        makeSender();
        // The SMS database has to be opened before SmsDatabase() is used. The row added here
        // stands for an earlier unsent message that the send must leave alone.
        QVERIFY(dbModule::OpenSmsDb());
        dbModule::SmsDatabase().execute(
            QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES ('x', '1', 'unsent')"));
        panel->setMessage(QStringLiteral("Code {Code} & more"));
        send();

        // Row 2 is expanded although it has no mobile; it is dropped only when the queue is
        // written.
        QCOMPARE(expanded, (QList<qint64>{1, 2, 3}));
        const platform::RecordSet rs = dbModule::SmsDatabase().query(
            QStringLiteral("SELECT m1, M3, M4 FROM Printing ORDER BY QueueID"));
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.at(0, u"M4").toString(), QStringLiteral("unsent"));
        QCOMPARE(rs.at(1, u"M3").toString(), QStringLiteral("9000000001"));
        QCOMPARE(rs.at(1, u"M4").toString(), QStringLiteral("Code 10 & more"));
        // m1 holds the complete request address. The text is percent-encoded in it, with "&" as
        // %26, since a bare "&" would end the msg parameter; M4 keeps the readable text.
        QCOMPARE(rs.at(1, u"m1").toString(),
                 server->urlText(QStringLiteral("/send?to=")) +
                     QStringLiteral("9000000001&msg=Code%2010%20%26%20more&key=K"));
        QCOMPARE(rs.at(2, u"M4").toString(), QStringLiteral("Code 30 & more"));
        QVERIFY(server->requests().isEmpty());
        // Counts the rows this send added: 2, though the table now holds 3.
        QCOMPARE(label("lblStatus"), QStringLiteral("2 messages queued for sending."));

        // The pause holds nothing: the sender is started by the timer.
        QVERIFY(desktop->startedPrograms().isEmpty());
        auto *timer = panel->findChild<QTimer *>(QStringLiteral("tmrSender"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), BulkSmsPanel::SenderPauseMs);
        // Fires the timer at once instead of waiting out the pause; the direct connection runs the
        // handler before the call returns. Emitting timeout does not stop a QTimer, so the
        // inactive timer afterwards shows that the handler stopped it.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
        QVERIFY(!timer->isActive());
        QCOMPARE(desktop->startedPrograms().size(), 1);
        QCOMPARE(desktop->startedPrograms().first().program, data::BulkSmsSenderPath());
        QVERIFY(desktop->startedPrograms().first().minimized);
        QVERIFY(desktop->boxes().isEmpty());
    }

    // makeSender is left out on purpose. The rows for ids 1 and 3 stay queued, one box reports the
    // missing program, and the timer is not started.
    void missingSenderKeepsTheRowsAndSaysSo()
    {
        setGateway();
        panel->setMessage(QStringLiteral("{Code}"));
        // The box is announced before the click, because it comes up while the click is still
        // being handled.
        desktop->expectBox();
        send();
        QCOMPARE(queued(), 2);
        QCOMPARE(desktop->boxTexts(), QStringList(QLatin1String(data::BulkSmsSenderMissingText)));
        QVERIFY(!panel->findChild<QTimer *>(QStringLiteral("tmrSender"))->isActive());
        QVERIFY(desktop->startedPrograms().isEmpty());
    }

    void aRowThatCannotBeFilledIsSkippedAfterItsBox()
    {
        setGateway();
        makeSender();
        // Id 1 throws DbError 3061 and is reported in a box, id 2 has no mobile, so id 3 is the
        // one row queued.
        failingId = 1;
        panel->setMessage(QStringLiteral("{Code}"));
        desktop->expectBox();
        send();
        QCOMPARE(desktop->boxes().size(), 1);
        QVERIFY(desktop->boxes().first().title.startsWith(QStringLiteral("Info No. : 3061")));
        QCOMPARE(queued(), 1);
    }

    // A Send that puts nothing out says why, whichever way it would have gone.
    void aSendThatPutsNothingOutSaysWhy_data()
    {
        QTest::addColumn<bool>("gateway");
        QTest::addColumn<QStringList>("mobiles"); // of the ticked rows
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("box");
        // Apart from the empty text, each lack is tried with "Hello" and with "{Code}", so both
        // ways of sending must give the same reason. An empty list means nobody is ticked; a list
        // with one null string means a ticked row without a mobile.
        const QStringList one{QStringLiteral("9000000001")};
        const QString noGateway = QLatin1String(BulkSmsPanel::GatewayMissingText);
        const QString noneSelected = QLatin1String(BulkSmsPanel::NoneSelectedText);
        const QString noMobile = QLatin1String(BulkSmsPanel::NoMobileText);
        QTest::newRow("no gateway, one request") << false << one << "Hello" << noGateway;
        QTest::newRow("no gateway, queued") << false << one << "{Code}" << noGateway;
        QTest::newRow("nobody ticked, one request")
            << true << QStringList() << "Hello" << noneSelected;
        QTest::newRow("nobody ticked, queued") << true << QStringList() << "{Code}" << noneSelected;
        QTest::newRow("no mobile, one request")
            << true << QStringList{QString()} << "Hello" << noMobile;
        QTest::newRow("no mobile, queued")
            << true << QStringList{QString()} << "{Code}" << noMobile;
        QTest::newRow("no text") << true << one << ""
                                 << QString::fromLatin1(BulkSmsPanel::NoMessageText);
    }
    void aSendThatPutsNothingOutSaysWhy()
    {
        QFETCH(bool, gateway);
        QFETCH(QStringList, mobiles);
        QFETCH(QString, text);
        QFETCH(QString, box);
        if (gateway)
            setGateway();
        // With the sender in place, the box that appears cannot be the one about a missing sender.
        makeSender();
        recipients.clear();
        for (const QString &mobile : mobiles)
            recipients.append({recipients.size() + 1, mobile});
        panel->setMessage(text);
        desktop->expectBox();
        send();
        QCOMPARE(desktop->boxTexts(), QStringList(box));
        QVERIFY(server->requests().isEmpty());
        QCOMPARE(queued(), 0);
        QVERIFY(!panel->findChild<QTimer *>(QStringLiteral("tmrSender"))->isActive());
    }

private:
    // Stores the gateway in the table that also holds the templates, told apart by Tax. A request
    // is OM1, the mobiles, OM2, the text and OM3 joined: "/send?to=" + "9000000001" + "&msg=" +
    // "Hello" + "&key=K".
    void setGateway()
    {
        folder->session().execute(
            QStringLiteral("INSERT INTO VatJournal (Tax, OM1, OM2, OM3) VALUES (?, ?, ?, ?)"),
            {QStringLiteral("SMS Setting"), server->urlText(QStringLiteral("/send?to=")),
             QStringLiteral("&msg="), QStringLiteral("&key=K")});
    }
    // Puts a small script where the panel looks for the sender and adds the owner's execute right
    // to the permissions it was created with.
    void makeSender()
    {
        QFile sender(data::BulkSmsSenderPath());
        QVERIFY(sender.open(QIODevice::WriteOnly));
        sender.write("#!/bin/sh\n");
        sender.close();
        sender.setPermissions(sender.permissions() | QFile::ExeOwner);
    }
    void send() { panel->findChild<QPushButton *>(QStringLiteral("cmdSendSMS"))->click(); }
    // Counts the whole Printing table, earlier rows included. -1 for a database that does not open
    // keeps a comparison with 0 from passing by mistake.
    int queued()
    {
        if (!dbModule::OpenSmsDb())
            return -1;
        return dbModule::SmsDatabase()
            .scalar(QStringLiteral("SELECT count(*) FROM Printing"))
            .toInt();
    }
    // The name must be that of an existing label, as the pointer found is used unchecked.
    QString label(const char *name) const
    {
        return panel->findChild<QLabel *>(QLatin1String(name))->text();
    }

    std::unique_ptr<testsupport::ProgramFolder> folder;
    std::unique_ptr<testsupport::ScriptedDesktop> desktop;
    std::unique_ptr<HttpTestServer> server;
    std::unique_ptr<BulkSmsPanel> panel;
    QList<ui::SmsRecipient> recipients;
    QList<qint64> expanded;
    qint64 failingId = -1;
};

ORVANTA_TEST(TestBulkSmsPanel)
#include "tst_bulksmspanel.moc"
