/*
 * Plays a serial device over a pseudo-terminal pair. The constructor opens both ends, frame()
 * builds the bytes of one reading, and send() or sendSplit() puts bytes on the master for whoever
 * opened the slave. Bytes coming back wake a socket notifier, gather in m_heard and are answered
 * from m_replies. Paced sending and replies both run on the event loop, so a test must keep it
 * turning. vanish() closes both ends, after which writes do nothing.
 */
#include "ptydevice.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

namespace {

// A text already at or over the length comes back unchanged; nothing is cut.
QByteArray padded(QByteArray text, int length)
{
    while (text.size() < length)
        text += '-';
    return text;
}

// With valueAt 20 the marker is filled to 19 characters, so the value starts at the 20th. A marker
// longer than that is not cut and would push the value to the right.
QByteArray line(const char *marker, int valueAt, const QString &value, const char *tail = "")
{
    // valueAt is the 1-based place of the value in the marker's window.
    return QByteArray(marker).leftJustified(valueAt - 1, ' ') + value.toLatin1() + tail + "\r\n";
}

QByteArray digitsOf(const QString &value)
{
    // "04.50" becomes "0450". The dot goes but the zeros stay, so the width of the value decides
    // how many digits it gives.
    return QString(value).remove(QLatin1Char('.')).toLatin1();
}

// "u.t" as a units byte and a tenths byte of the binary model.
std::pair<char, char> halves(const QString &value, bool tenAsBit5)
{
    const QStringList parts = value.split(QLatin1Char('.'));
    const int units = parts.value(0).toInt();
    const int tenths = parts.value(1).toInt();
    // With the flag set, "10.3" gives 0x10 and 0x30; without it, ten units give 0x0A. "4.5" gives
    // 0x04 and 0x50 either way, and a value without a dot has zero tenths.
    const int low = units >= 10 && tenAsBit5 ? 0x10 : (units & 0x0F);
    return {static_cast<char>(low), static_cast<char>((tenths & 0x0F) << 4)};
}

} // namespace

PtyDevice::PtyDevice(QObject *parent) : QObject(parent)
{
    char name[256] = {};
    if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        // With both descriptors at -1, isValid() is false, the path stays empty and no notifier is
        // made.
        m_master = m_slave = -1;
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Raw both ways, as a serial line: no echo, no line editing, no CR/LF
    // translation, whoever opens the slave and whenever.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    // The master is non-blocking by now, so the read loop this starts ends when the line is empty
    // instead of hanging the test.
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { readRequests(); });
}

PtyDevice::~PtyDevice()
{
    vanish();
}

QByteArray PtyDevice::frame(Model model, const Values &v)
{
    switch (model) {
    case Model::EkoMilkMachine: {
        const auto [fatUnits, fatTenths] = halves(v.fat, true);
        const auto [snfUnits, snfTenths] = halves(v.snf, false);
        // Starting from an empty array makes each + append a byte; adding the chars to each other
        // would be integer arithmetic. FAT "4.5" and SNF "8.2" give 04 50 08 20.
        return QByteArray{} + fatUnits + fatTenths + snfUnits + snfTenths;
    }
    case Model::GTechMachine:
        return padded(line("Fat", 20, v.fat, "%") + line("SNF", 20, v.snf, "%") +
                          line("Density", 19, v.clr) + line("Added water", 19, v.water),
                      250);
    case Model::GTechNew:
        return padded(line("Fat", 16, v.fat, "%") + line("SNF", 16, v.snf, "%") +
                          line("Density", 16, v.clr) + line("Added water", 13, v.water),
                      200);
    case Model::LactoNew:
        return padded(line("Fat", 16, v.fat) + line("SNF", 16, v.snf) + line("Density", 16, v.clr) +
                          line("Added water", 16, v.water),
                      250);
    // The twenty digits hold only if each value is written "dd.dd", as four values of four digits
    // and the closing zeros make them up.
    case Model::EkoMilkUltra:
        // Twenty digits: the four values and four the program does not use.
        return "(" + digitsOf(v.fat) + digitsOf(v.snf) + digitsOf(v.clr) + digitsOf(v.water) +
               "0000)\r\n\n";
    case Model::LactoMachine:
        return " " + v.fat.toLatin1() + " " + v.snf.toLatin1();
    }
    return {};
}

void PtyDevice::writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    // A short write goes on from where it stopped. A full buffer or a signal is retried at once,
    // so the call lasts until the reader makes room; other errors drop the rest.
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
    }
}

void PtyDevice::send(const QByteArray &bytes)
{
    writeAll(bytes);
}

void PtyDevice::sendSplit(const QByteArray &bytes, int gapMs)
{
    // Only an empty queue starts the chain. While bytes are waiting a timer is already due, and a
    // second chain would send them at twice the pace. The new gap also applies to bytes queued
    // earlier.
    const bool idle = m_pending.isEmpty();
    m_pending += bytes;
    m_gapMs = gapMs;
    if (idle)
        sendNext();
}

void PtyDevice::sendNext()
{
    // A timer still due after vanish() ends here, without sendingDone().
    if (m_pending.isEmpty())
        return;
    writeAll(m_pending.left(1));
    m_pending.remove(0, 1);
    if (m_pending.isEmpty())
        emit sendingDone();
    else
        QTimer::singleShot(m_gapMs, this, [this] { sendNext(); });
}

void PtyDevice::setScaleReplies(const QList<QByteArray> &replies)
{
    m_replies = replies;
    // The new list starts from its first reply, while m_requests goes on counting across lists.
    m_answered = 0;
}

void PtyDevice::readRequests()
{
    char chunk[256];
    for (;;) {
        const ssize_t n = ::read(m_master, chunk, sizeof chunk);
        if (n <= 0)
            break;
        // A request may arrive in pieces, so an unfinished one stays in m_heard until the next
        // wake-up.
        m_heard.append(chunk, n);
    }
    // The scale answers once both questions have been asked.
    const QByteArray request = "H6\rA1\r";
    qsizetype at;
    while ((at = m_heard.indexOf(request)) >= 0) {
        // Whatever came before the request goes with it, so noise on the line cannot block later
        // matches.
        m_heard.remove(0, at + request.size());
        ++m_requests;
        if (m_replies.isEmpty())
            continue;
        // With two replies, the third request asks for index 2, which is past the end, and gets
        // the last one again.
        writeAll(m_replies.value(m_answered, m_replies.last()));
        ++m_answered;
    }
}

void PtyDevice::vanish()
{
    // The notifier goes before the descriptor it watches is closed. Setting both descriptors to -1
    // below lets the destructor call this again after a test has.
    m_notifier.reset();
    m_pending.clear();
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

} // namespace testsupport
