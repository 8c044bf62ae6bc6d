#include "background.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <exception>

namespace ui {

namespace {

// A bar that cannot be closed: the work it stands for goes on regardless,
// and closing it would let input reach the windows before the work is done.
class BusyDialog : public QDialog
{
public:
    BusyDialog(const QString &label, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("BusyDialog"));
        setWindowTitle(QApplication::applicationName());
        setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint &
                       ~Qt::WindowContextHelpButtonHint);
        setWindowModality(Qt::ApplicationModal);
        auto *text = new QLabel(label, this);
        text->setObjectName(QStringLiteral("lblBusy"));
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("barBusy"));
        m_bar->setRange(0, 100);
        m_bar->setMinimumWidth(360);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(text);
        layout->addWidget(m_bar);
    }
    void setPercent(int percent) { m_bar->setValue(percent); }
    void reject() override {}

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }

private:
    QProgressBar *m_bar;
};

// Work shorter than this shows no bar at all.
constexpr int ShowAfterMs = 300;

} // namespace

void RunInBackground(const QString &label, const std::function<void(const Progress &)> &work)
{
    std::atomic<int> percent{0};
    std::exception_ptr failure;
    QEventLoop loop;
    QThread *thread = QThread::create([&] {
        try {
            work([&percent](int p) { percent.store(std::clamp(p, 0, 100)); });
        } catch (...) {
            failure = std::current_exception();
        }
    });
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);

    QPointer<QWidget> before = QApplication::activeWindow();
    BusyDialog dialog(label, before);
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        dialog.setPercent(percent.load());
        if (dialog.isHidden())
            dialog.show();
    });
    QTimer::singleShot(ShowAfterMs, &poll, [&poll] { poll.start(); });
    // Input is held back from the first moment, before the bar shows.
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents;
    thread->start();
    // A handler that runs meanwhile (a timer, a port) and fails must not
    // unwind this frame while the work still uses it: the failure waits
    // until the work is done.
    std::exception_ptr meanwhile;
    while (!thread->isFinished()) {
        try {
            loop.exec(flags);
        } catch (...) {
            if (!meanwhile)
                meanwhile = std::current_exception();
        }
    }
    thread->wait();
    delete thread;
    poll.stop();
    if (dialog.isVisible()) {
        dialog.hide();
        // The keys go back to the window that had them; without a window
        // manager to do it they would go nowhere.
        if (before)
            before->activateWindow();
    }
    if (meanwhile)
        std::rethrow_exception(meanwhile);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace ui
