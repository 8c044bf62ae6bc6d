#include "ui/background.h"

#include "support/testmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <stdexcept>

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
};

ORVANTA_TEST(TestBackground)
#include "tst_background.moc"
