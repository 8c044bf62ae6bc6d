#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;

namespace testsupport {

// A device on the far side of a pseudo-terminal pair: the program opens the
// slave's path as its serial port (through the port mapping of the settings
// file), the test speaks through the master. It plays the milk analyzers
// (frames sent whole, a byte at a time, several at once or after garbage)
// and the weighing scale (an answer to each "H6\r" "A1\r" request), and can
// go silent or vanish while the program holds the port open.
class PtyDevice : public QObject
{
    Q_OBJECT
public:
    enum class Model
    {
        EkoMilkMachine,
        GTechMachine,
        GTechNew,
        EkoMilkUltra,
        LactoMachine,
        LactoNew,
    };
    // The values a frame carries, as the device prints them. The "(" model
    // takes them as "dd.dd"; the binary model as "u.t" (FAT up to 10.x).
    struct Values
    {
        QString fat, snf, clr, water;
    };

    explicit PtyDevice(QObject *parent = nullptr);
    ~PtyDevice() override;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    // One reading of a model as it comes down the line.
    static QByteArray frame(Model model, const Values &values);

    // One write of the bytes.
    void send(const QByteArray &bytes);
    // One write per byte, gapMs apart; sendingDone() when the last is out.
    void sendSplit(const QByteArray &bytes, int gapMs = 1);
    bool isSending() const { return !m_pending.isEmpty(); }

    // The scale's answers, one per request in this order, the last repeated
    // for every later request. None: the scale is silent.
    void setScaleReplies(const QList<QByteArray> &replies);
    int requestsAnswered() const { return m_answered; }
    int requestsSeen() const { return m_requests; }

    // The device is unplugged: the master closes under the open port.
    void vanish();

signals:
    void sendingDone();

private:
    void readRequests();
    void sendNext();
    void writeAll(const QByteArray &bytes);

    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_heard;
    QList<QByteArray> m_replies;
    int m_requests = 0;
    int m_answered = 0;
    QByteArray m_pending;
    int m_gapMs = 1;
};

} // namespace testsupport
