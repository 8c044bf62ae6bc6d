#include "background.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <exception>

namespace platform::desktop {

namespace {

// A bar that cannot be closed: the work it stands for goes on regardless,
// and closing it would let input reach the windows before the work is done.
// With a cancel flag it has a Cancel button, which raises the flag.
class BusyDialog : public QDialog
{
public:
    BusyDialog(const QString &label, QWidget *parent, std::atomic<bool> *cancel = nullptr)
        : QDialog(parent), m_cancel(cancel)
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
        if (m_cancel) {
            m_cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
            m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
            // Enter typed just before the bar showed must not stop the work.
            m_cancelButton->setAutoDefault(false);
            layout->addWidget(m_cancelButton, 0, Qt::AlignRight);
            connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
        }
    }
    void setPercent(int percent) { m_bar->setValue(percent); }
    // Escape, and the Cancel button, ask a cancellable work to stop.
    void reject() override
    {
        if (!m_cancel || m_cancel->exchange(true))
            return;
        m_cancelButton->setEnabled(false);
        m_cancelButton->setText(QStringLiteral("Cancelling ..."));
    }

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }

private:
    QProgressBar *m_bar;
    std::atomic<bool> *m_cancel;
    QPushButton *m_cancelButton = nullptr;
};

// Work shorter than this shows no bar at all.
constexpr int ShowAfterMs = 300;

// The work on a thread of its own: its progress goes to percent, and its
// failure is kept for the caller.
QThread *workThread(const std::function<void(const Progress &)> &work, std::atomic<int> &percent,
                    std::exception_ptr &failure)
{
    return QThread::create([&work, &percent, &failure] {
        try {
            work([&percent](int p) { percent.store(std::clamp(p, 0, 100)); });
        } catch (...) {
            failure = std::current_exception();
        }
    });
}

// Runs the loop until the thread is done, with the flags as they stand at
// each start. A handler that runs meanwhile (a timer, a port) and fails must
// not unwind the caller's frame while the work still uses it: the first such
// failure is returned once the work is done.
std::exception_ptr waitFor(const QThread &thread, QEventLoop &loop,
                           const QEventLoop::ProcessEventsFlags &flags)
{
    std::exception_ptr meanwhile;
    while (!thread.isFinished()) {
        try {
            loop.exec(flags);
        } catch (...) {
            if (!meanwhile)
                meanwhile = std::current_exception();
        }
    }
    return meanwhile;
}

void closeBar(BusyDialog &dialog, QWidget *before)
{
    if (!dialog.isVisible())
        return;
    dialog.hide();
    // The keys go back to the window that had them; without a window
    // manager to do it they would go nowhere.
    if (before)
        before->activateWindow();
}

void runBehindBar(const QString &label, const std::function<void(const Progress &)> &work,
                  std::atomic<bool> *cancel)
{
    std::atomic<int> percent{0};
    std::exception_ptr failure;
    QEventLoop loop;
    QThread *thread = workThread(work, percent, failure);
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);

    QPointer<QWidget> before = QApplication::activeWindow();
    BusyDialog dialog(label, before, cancel);
    // Input is held back from the first moment, before the bar shows. A bar
    // with Cancel takes input once it shows: being modal, it keeps it from
    // every other window.
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        dialog.setPercent(percent.load());
        if (dialog.isHidden()) {
            dialog.show();
            if (cancel) {
                flags = QEventLoop::AllEvents;
                loop.quit(); // to wait again with the new flags
            }
        }
    });
    QTimer::singleShot(ShowAfterMs, &poll, [&poll] { poll.start(); });
    thread->start();
    const std::exception_ptr meanwhile = waitFor(*thread, loop, flags);
    thread->wait();
    delete thread;
    poll.stop();
    closeBar(dialog, before);
    if (meanwhile)
        std::rethrow_exception(meanwhile);
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

bool IsProgressBar(const QWidget *widget)
{
    return dynamic_cast<const BusyDialog *>(widget) != nullptr;
}

void RunInBackground(const QString &label, const std::function<void(const Progress &)> &work)
{
    runBehindBar(label, work, nullptr);
}

void RunCancellableInBackground(
    const QString &label,
    const std::function<void(const Progress &, const CancelRequested &)> &work)
{
    std::atomic<bool> cancel{false};
    const CancelRequested cancelled = [&cancel] { return cancel.load(); };
    runBehindBar(
        label, [&](const Progress &progress) { work(progress, cancelled); }, &cancel);
}

} // namespace platform::desktop
