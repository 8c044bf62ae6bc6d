#include "devices.h"

#include "analyzerdecoders.h"
#include "data/dbmodule.h"
#include "data/options.h"
#include "platform/serial/serial.h"

#include <QSerialPort>
#include <QTimer>
#include <QtDebug>

#include <exception>

namespace milk_purchase {

namespace {

constexpr int PollIntervalMs = 100;
// A scale that has not begun to answer by then is taken as silent for this
// tick; the next tick asks again. A scale still sending then never pauses:
// its answer is read from the last line it completed.
constexpr int ScaleReplyWaitMs = 300;
// The scale's answer is complete once the line has been quiet this long.
constexpr int ScaleReplySettleMs = 15;
// One read of a text analyzer's port returns at most this many characters,
// and each read extends the buffer and may complete a frame.
constexpr qint64 TextReadLength = 18;
// The "(" model stops taking characters once its buffer holds this many.
constexpr qsizetype UltraBufferCap = 30;

const auto InitialWeight = QLatin1String("00.000");

qint32 baudRateOf(AnalyzerModel model)
{
    switch (model) {
    case AnalyzerModel::EkoMilkMachine:
        return 1200;
    case AnalyzerModel::EkoMilkUltra:
    case AnalyzerModel::LactoMachine:
        return 2400;
    case AnalyzerModel::GTechMachine:
    case AnalyzerModel::GTechNew:
    case AnalyzerModel::LactoNew:
    case AnalyzerModel::Unknown:
        break;
    }
    return 9600;
}

// How a device is named to the clerk: by what it is and the port number
// of the settings, as on the cable's label.
QString deviceLabel(const char *device, const QString &portNumber)
{
    const QString number = portNumber.trimmed();
    return QLatin1String(device) + (number.isEmpty() ? QStringLiteral(" (no port set)")
                                                     : QStringLiteral(" on COM") + number);
}

// A slot of a port never lets a failure out into the event loop, where it
// would end the program: what went wrong is noted, recover() puts the port's
// state right, and the port goes on.
template <class R, class F> void guarded(const char *what, R &&recover, F &&slot)
{
    try {
        slot();
        return;
    } catch (const std::exception &error) {
        qWarning("%s: %s", what, error.what());
    } catch (...) {
        qWarning("%s: an unknown failure", what);
    }
    recover();
}

} // namespace

struct CollectionDevices::Private
{
    CollectionDevices *q;
    platform::Database db;

    // Options as last read.
    bool analyzerInUse = false;
    AnalyzerModel model = AnalyzerModel::Unknown;
    QString analyzerPort; // the port number of the settings
    QString analyzerDevice;
    bool scaleOn = false;
    QString scalePort;
    QString scaleDevice;

    // The analyzer: one port, set up for the model in use.
    QSerialPort analyzer;
    QString buffer;      // what a text model has sent since the last frame
    QTimer firstReading; // the binary model's poll for its first reading
    bool analyzerFailing = false;

    // The scale: opened, asked and closed by each poll.
    QSerialPort scale;
    QTimer scalePoll;
    QTimer replyWait;
    QTimer replySettle;
    bool pollBusy = false;
    bool scaleFailing = false;
    ScaleReply reply;
    ScaleReading reading;
    QString weight = InitialWeight;

    explicit Private(CollectionDevices *owner, platform::Database database)
        : q(owner), db(std::move(database))
    {
        firstReading.setInterval(PollIntervalMs);
        scalePoll.setInterval(PollIntervalMs);
        replyWait.setSingleShot(true);
        replyWait.setInterval(ScaleReplyWaitMs);
        replySettle.setSingleShot(true);
        replySettle.setInterval(ScaleReplySettleMs);

        // A reading that failed half-way is dropped; the next starts afresh.
        const auto dropReading = [this] { buffer.clear(); };
        on(&analyzer, &QSerialPort::readyRead, "analyzer data", dropReading,
           &Private::analyzerData);
        onError(analyzer, "analyzer error", &Private::analyzerError);
        on(&firstReading, &QTimer::timeout, "analyzer reading", dropReading,
           &Private::firstReadingTick);

        // A poll that failed half-way ends; the next tick asks again.
        const auto endThisPoll = [this] { endPoll(); };
        on(&scalePoll, &QTimer::timeout, "scale poll", endThisPoll, &Private::pollScale);
        on(&scale, &QSerialPort::readyRead, "scale data", endThisPoll, &Private::scaleData);
        onError(scale, "scale error", &Private::scaleError);
        on(&replyWait, &QTimer::timeout, "scale answer", endThisPoll, &Private::replyWaitOver);
        on(&replySettle, &QTimer::timeout, "scale answer", endThisPoll, &Private::replyComplete);
    }

    // Runs the step on the sender's signal, guarded: a failure is logged
    // under what and recover runs.
    template <class Sender, class Signal, class Recover>
    void on(Sender *sender, Signal signal, const char *what, Recover recover,
            void (Private::*step)())
    {
        QObject::connect(sender, signal, q,
                         [=, this] { guarded(what, recover, [this, step] { (this->*step)(); }); });
    }

    // The port's errors, guarded: a failure is logged under what.
    void onError(QSerialPort &port, const char *what,
                 void (Private::*step)(QSerialPort::SerialPortError))
    {
        QObject::connect(&port, &QSerialPort::errorOccurred, q,
                         [=, this](QSerialPort::SerialPortError e) {
                             guarded(
                                 what, [] {}, [&] { (this->*step)(e); });
                         });
    }

    // The analyzer's part is taken only at set-up: its port is chosen then.
    void readOptions(bool withAnalyzer)
    {
        const data::Options options = data::Options::read(db);
        if (!options.found()) {
            scaleOn = false;
            if (withAnalyzer)
                analyzerInUse = false;
            return;
        }
        const QString settingsFile =
            dbModule::ProgramPath(QLatin1String(dbModule::SettingsFileName));
        if (withAnalyzer) {
            analyzerInUse = options.analyzerInUse();
            model = ModelOf(options.analyzerModel());
            analyzerPort = options.analyzerPort();
            analyzerDevice = platform::serial::DeviceName(settingsFile, analyzerPort);
        }
        scaleOn = options.scaleInUse();
        scalePort = options.scalePort();
        scaleDevice = platform::serial::DeviceName(settingsFile, scalePort);
        reading.setDivisor(options.weightDivisor());
    }

    // ---- analyzer ----

    bool openAnalyzer(bool reportFailure)
    {
        if (analyzer.isOpen())
            return true;
        const QString why = platform::serial::OpenPort(analyzer, analyzerDevice, baudRateOf(model));
        if (!why.isEmpty()) {
            if (reportFailure)
                emit q->portFailed(deviceLabel("The analyzer", analyzerPort) +
                                   QStringLiteral(" cannot be opened: ") + why);
            return false;
        }
        analyzerFailing = false;
        return true;
    }

    void closeAnalyzer()
    {
        firstReading.stop();
        analyzer.close();
    }

    void analyzerData()
    {
        // The binary model's bytes wait in the port for the first-reading
        // poll, which takes all of them at once.
        if (model == AnalyzerModel::EkoMilkMachine || model == AnalyzerModel::Unknown)
            return;
        while (analyzer.isOpen() && analyzer.bytesAvailable() > 0) {
            const QString chunk = QString::fromLatin1(analyzer.read(TextReadLength));
            if (model == AnalyzerModel::EkoMilkUltra && buffer.size() >= UltraBufferCap)
                continue;
            buffer += chunk;
            TextDecode decoded = DecodeText(model, buffer);
            buffer = decoded.rest;
            if (!decoded.reading)
                continue;
            // One reading per farmer: the next waits for the next selection.
            if (model == AnalyzerModel::EkoMilkUltra)
                closeAnalyzer();
            emit q->readingDecoded(*decoded.reading);
        }
    }

    void firstReadingTick()
    {
        if (!analyzer.isOpen()) {
            firstReading.stop();
            return;
        }
        if (analyzer.bytesAvailable() < 1)
            return;
        const QByteArray bytes = analyzer.readAll();
        firstReading.stop();
        emit q->readingDecoded(DecodeEkoFrame(bytes));
    }

    void analyzerError(QSerialPort::SerialPortError error)
    {
        if (error == QSerialPort::NoError || !analyzer.isOpen() || analyzerFailing)
            return;
        analyzerFailing = true;
        firstReading.stop();
        const QString why = deviceLabel("The analyzer", analyzerPort) +
                            QStringLiteral(" stopped answering: ") + analyzer.errorString();
        // Closed once the port's own handling of the error has returned.
        QTimer::singleShot(0, q, [this] { analyzer.close(); });
        emit q->portFailed(why);
    }

    // ---- scale ----

    void pollScale()
    {
        if (pollBusy)
            return;
        pollBusy = true;
        reply.clear();
        const QString why = platform::serial::OpenPort(scale, scaleDevice, 9600);
        if (!why.isEmpty()) {
            failScale(deviceLabel("The weighing scale", scalePort) +
                      QStringLiteral(" cannot be opened: ") + why);
            return;
        }
        scaleFailing = false;
        // An answer that came too late for the last poll is not this one's.
        scale.clear(QSerialPort::Input);
        scale.write("H6\r");
        scale.write("A1\r");
        replyWait.start();
    }

    void scaleData()
    {
        if (!pollBusy)
            return;
        reply.append(scale.readAll());
        if (!reply.isEmpty())
            replySettle.start();
    }

    // The answer's time is up. A scale that is still sending never pauses
    // between its lines: the last line it completed is its answer, and with
    // none this tick gives no reading.
    void replyWaitOver()
    {
        const std::optional<QString> line = reply.lastCompleteLine();
        endPoll();
        if (line)
            takeReply(*line);
    }

    void replyComplete()
    {
        const QString text = reply.answer();
        endPoll();
        takeReply(text);
    }

    void endPoll()
    {
        replyWait.stop();
        replySettle.stop();
        scale.close();
        pollBusy = false;
    }

    void stopPoll()
    {
        scalePoll.stop();
        endPoll();
    }

    void failScale(const QString &why)
    {
        stopPoll();
        emit q->portFailed(why);
    }

    void scaleError(QSerialPort::SerialPortError error)
    {
        if (error == QSerialPort::NoError || !scale.isOpen() || scaleFailing)
            return;
        scaleFailing = true;
        const QString why = deviceLabel("The weighing scale", scalePort) +
                            QStringLiteral(" stopped answering: ") + scale.errorString();
        scalePoll.stop();
        replyWait.stop();
        replySettle.stop();
        QTimer::singleShot(0, q, [this] {
            scale.close();
            pollBusy = false;
        });
        emit q->portFailed(why);
    }

    void setWeight(const QString &text)
    {
        if (text == weight)
            return;
        weight = text;
        emit q->weightChanged(text);
    }

    void takeReply(const QString &text)
    {
        const ScaleReading::Outcome outcome = reading.take(text);
        if (outcome.weight)
            setWeight(*outcome.weight);
        if (outcome.steady) {
            stopPoll();
            emit q->weightSteady(*outcome.weight);
        }
    }
};

CollectionDevices::CollectionDevices(platform::Database db, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, std::move(db)))
{
}

CollectionDevices::~CollectionDevices()
{
    d->firstReading.stop();
    d->stopPoll();
    d->analyzer.close();
}

void CollectionDevices::setUp()
{
    closeAll();
    d->buffer.clear();
    d->readOptions(true);
    // The Lacto models listen from the start; a port that will not open
    // says so when a farmer is selected.
    if (d->analyzerInUse &&
        (d->model == AnalyzerModel::LactoMachine || d->model == AnalyzerModel::LactoNew))
        d->openAnalyzer(false);
}

void CollectionDevices::openForFarmer()
{
    if (d->analyzerInUse && d->model != AnalyzerModel::Unknown && d->openAnalyzer(true) &&
        d->model == AnalyzerModel::EkoMilkMachine)
        d->firstReading.start();
    if (d->scaleOn)
        d->stopPoll();
}

void CollectionDevices::closeAfterSave()
{
    if (d->analyzerInUse)
        d->closeAnalyzer();
    d->firstReading.stop();
    d->stopPoll();
}

void CollectionDevices::closeAll()
{
    d->closeAnalyzer();
    d->stopPoll();
}

bool CollectionDevices::scaleInUse() const
{
    return d->scaleOn;
}

void CollectionDevices::startWeighing()
{
    d->readOptions(false);
    if (!d->scaleOn)
        return;
    d->stopPoll();
    d->reading.restart();
    d->scalePoll.start();
}

void CollectionDevices::stopWeighing()
{
    d->stopPoll();
}

bool CollectionDevices::isWeighing() const
{
    return d->scalePoll.isActive();
}

QString CollectionDevices::weightText() const
{
    return d->weight;
}

} // namespace milk_purchase
