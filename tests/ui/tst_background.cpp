#include "ui/background.h"

#include "data/errorreport.h"
#include "platform/db/transaction.h"
#include "support/testmain.h"
#include "ui/trap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <tuple>

class TestBackground : public QObject
{
    Q_OBJECT

private slots:
    // The window's thread keeps turning while the work runs: timers fire,
    // and the bar shows in front of the windows once the work takes long.
    void windowAnswersDuringLongWork()
    {
        QWidget window;
        window.show();
        int ticks = 0;
        qint64 longestGap = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer heartbeat;
        connect(&heartbeat, &QTimer::timeout, this, [&] {
            ++ticks;
            longestGap = std::max(longestGap, sinceTick.restart());
        });
        heartbeat.start(10);
        QString modal;
        QTimer::singleShot(600, this, [&] {
            if (QWidget *front = QApplication::activeModalWidget())
                modal = front->objectName();
        });
        ui::RunInBackground(QStringLiteral("Working"), [&](const ui::Progress &progress) {
            for (int p = 0; p <= 100; p += 10) {
                progress(p);
                QThread::msleep(80);
            }
        });
        // The work takes nearly a second; a blocked thread would show it whole.
        QVERIFY2(ticks > 20, qPrintable(QString::number(ticks)));
        QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));
        QCOMPARE(modal, QStringLiteral("BusyDialog"));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The Cancel button (and Escape) of a cancellable bar raise the flag the
    // work asks; the work stops where it chooses and its exception comes
    // back here.
    void cancelStopsTheWork_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Escape") << true;
    }
    void cancelStopsTheWork()
    {
        QFETCH(bool, byEscape);
        QWidget window;
        window.show();
        QTimer press;
        press.setInterval(50);
        connect(&press, &QTimer::timeout, this, [&] {
            auto *bar = qobject_cast<QWidget *>(QApplication::activeModalWidget());
            auto *cancel =
                bar ? bar->findChild<QPushButton *>(QStringLiteral("cmdCancel")) : nullptr;
            if (!cancel || !bar->isVisible())
                return;
            press.stop();
            if (byEscape)
                QTest::keyClick(bar, Qt::Key_Escape);
            else
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        press.start();
        bool sawCancel = false;
        try {
            ui::RunCancellableInBackground(
                QStringLiteral("Working"),
                [&](const ui::Progress &, const ui::CancelRequested &cancelled) {
                    for (int i = 0; i < 1000 && !cancelled(); ++i)
                        QThread::msleep(10);
                    sawCancel = cancelled();
                    if (sawCancel)
                        throw std::runtime_error("stopped");
                });
            QFAIL("the work was not stopped");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("stopped"));
        }
        QVERIFY(sawCancel);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // Without Cancel the bar stays as it was: Escape does not stop the work.
    void plainBarHasNoCancel()
    {
        QString buttons = QStringLiteral("none seen");
        QTimer::singleShot(600, this, [&] {
            if (QWidget *bar = QApplication::activeModalWidget()) {
                buttons = QString::number(bar->findChildren<QPushButton *>().size());
                QTest::keyClick(bar, Qt::Key_Escape);
            }
        });
        bool finished = false;
        ui::RunInBackground(QStringLiteral("Working"), [&](const ui::Progress &) {
            QThread::msleep(900);
            finished = true;
        });
        QVERIFY(finished);
        QCOMPARE(buttons, QStringLiteral("0"));
    }

    void failureIsThrownOnTheWindowsThread()
    {
        Qt::HANDLE worker = nullptr;
        try {
            ui::RunInBackground(QStringLiteral("Working"), [&](const ui::Progress &) {
                worker = QThread::currentThreadId();
                throw std::runtime_error("disk gone");
            });
            QFAIL("no error");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("disk gone"));
        }
        QVERIFY(worker && worker != QThread::currentThreadId());
    }

    // A handler that fails while the work runs (a timer, a port) does not
    // leave the work running on a frame that is gone: its failure comes out
    // once the work is done.
    void aFailingHandlerWaitsForTheWork()
    {
        std::atomic<bool> done{false};
        QTimer::singleShot(50, this, [] { throw std::runtime_error("handler failed"); });
        try {
            ui::RunInBackground(QStringLiteral("Working"), [&](const ui::Progress &) {
                QThread::msleep(400);
                done = true;
            });
            QFAIL("no error");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("handler failed"));
        }
        QVERIFY(done);
    }

    // A read behind the bar runs on a worker with a connection of its own
    // to the same file; the failures the data layer reports meanwhile reach
    // the clerk on the window's thread, in their order, once it is done.
    // Inside a transaction the read stays on the connection itself, which
    // alone sees the rows not yet committed.
    void readOnAConnectionOfItsOwn()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const platform::Database db = platform::Database::open(
            dir.filePath(QStringLiteral("company.db")), platform::Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE Line (Qty INTEGER)"));
        db.execute(QStringLiteral("INSERT INTO Line VALUES (4)"));
        QList<std::pair<int, Qt::HANDLE>> reported;
        // The boxes come back for the tests that follow.
        const std::shared_ptr<void> boxesBack(nullptr, [](void *) { ui::InstallErrorBoxes(); });
        data::setErrorReporter([&](const platform::DbError &error, data::ErrorSign) {
            reported.append({error.number(), QThread::currentThreadId()});
        });
        const auto readSum = [&] {
            Qt::HANDLE reader = nullptr;
            const QString connection = db.handle().connectionName();
            bool sameConnection = false;
            qint64 sum = 0;
            ui::ReadInBackground(
                QStringLiteral("Reading"), db,
                [&](const platform::Database &own, const ui::Progress &) {
                    reader = QThread::currentThreadId();
                    sameConnection = own.handle().connectionName() == connection;
                    sum = own.scalar(QStringLiteral("SELECT SUM(Qty) FROM Line")).toLongLong();
                    data::reportError(platform::DbError(3021, QString()));
                    data::reportError(platform::DbError(3024, QString()));
                });
            return std::tuple(reader != QThread::currentThreadId(), sameConnection, sum);
        };
        QCOMPARE(readSum(), std::tuple(true, false, qint64(4)));
        const QList<std::pair<int, Qt::HANDLE>> here{{3021, QThread::currentThreadId()},
                                                     {3024, QThread::currentThreadId()}};
        QCOMPARE(reported, here);

        reported.clear();
        {
            platform::WriteTransaction transaction(db);
            db.execute(QStringLiteral("INSERT INTO Line VALUES (5)"));
            QCOMPARE(readSum(), std::tuple(false, true, qint64(9)));
        }
        QCOMPARE(reported, here);

        // A read that fails still reports what came before its failure.
        reported.clear();
        try {
            ui::ReadInBackground(QStringLiteral("Reading"), db,
                                 [&](const platform::Database &own, const ui::Progress &) {
                                     data::reportError(platform::DbError(3021, QString()));
                                     own.query(QStringLiteral("SELECT * FROM Missing"));
                                 });
            QFAIL("no error");
        } catch (const platform::DbError &) {
        }
        QCOMPARE(reported.size(), 1);

        // A closed connection lends nothing: the read meets it closed, as
        // it would without the bar, and fails as it would.
        platform::Database(db).close();
        bool metClosed = false;
        ui::ReadInBackground(QStringLiteral("Reading"), db,
                             [&](const platform::Database &own, const ui::Progress &) {
                                 metClosed = !own.isOpen();
                             });
        QVERIFY(metClosed);
    }
};

ORVANTA_TEST(TestBackground)
#include "tst_background.moc"
