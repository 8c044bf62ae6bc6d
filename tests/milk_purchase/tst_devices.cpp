/*
 * Plays a milk analyzer and a weighing scale on a pseudo-terminal and checks what
 * CollectionDevices makes of their bytes. Qt Test runs init and cleanup around each data row, so a
 * row starts with a fresh program folder, company database and pty. A device test first writes the
 * options and port mapping with configure, then builds CollectionDevices, attaches signal spies,
 * calls setUp, and starts the analyzer with openForFarmer or the scale with startWeighing.
 * Readings, weights and failures come back as signals, so the tests wait in the event loop until
 * the expected count is reached. Two tests need no device: portNames checks the port lookup and
 * scaleReply checks the text buffer of the scale.
 */
#include "milk_purchase/devices.h"
#include "platform/serial/serial.h"
#include "support/programfolder.h"
#include "support/ptydevice.h"
#include "support/testmain.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace milk_purchase;
using testsupport::PtyDevice;

// QTest::addColumn and QFETCH carry the model inside a QVariant, which needs this declaration. It
// has to stand at global scope and before the first use of the type in a test table.
Q_DECLARE_METATYPE(testsupport::PtyDevice::Model)

namespace {

// Joins the five fields in a fixed order and writes "-" for an absent one, so a missing value
// keeps its place and differs from an empty text. A reading with fat and SNF but no CLR or water
// gives "4.5|8.3|-|-|Cow".
QString shown(const AnalyzerReading &r)
{
    const auto part = [](const std::optional<QString> &v) { return v ? *v : QStringLiteral("-"); };
    return QStringList{part(r.fat), part(r.snf), part(r.clr), part(r.addedWater), part(r.milkType)}
        .join(QLatin1Char('|'));
}

// These texts go into the option that selects the analyzer, so they must match the program's
// spelling exactly. The noReading row with "gtech machine" shows that other letter case selects no
// decoder.
QString modelName(PtyDevice::Model model)
{
    switch (model) {
    case PtyDevice::Model::EkoMilkMachine:
        return QStringLiteral("Eko Milk Machine");
    case PtyDevice::Model::GTechMachine:
        return QStringLiteral("GTech Machine");
    case PtyDevice::Model::GTechNew:
        return QStringLiteral("GTech New");
    case PtyDevice::Model::EkoMilkUltra:
        return QStringLiteral("Eko Milk Ultra");
    case PtyDevice::Model::LactoMachine:
        return QStringLiteral("Lacto Machine");
    case PtyDevice::Model::LactoNew:
        return QStringLiteral("Lacto New");
    }
    // Reached only for a value outside the enumerators above. A new model needs a case here, in
    // valuesOf and in decodedOf, and an entry in AllModels, or the looped tests skip it.
    return {};
}

// What each model sends in these tests, and what it decodes to.
PtyDevice::Values valuesOf(PtyDevice::Model model)
{
    using M = PtyDevice::Model;
    // The order is fat, SNF, CLR, water; {} leaves out a value for models whose expected reading
    // has none. The odd spellings are deliberate input: the blank in "4 .5" and the percent signs
    // must be gone after decoding, as decodedOf expects.
    switch (model) {
    case M::EkoMilkMachine:
        return {QStringLiteral("4.5"), QStringLiteral("8.3"), {}, {}};
    case M::GTechMachine:
        return {QStringLiteral("6.20"), QStringLiteral("8.90"), QStringLiteral("27.50"),
                QStringLiteral("00.80")};
    case M::GTechNew:
        return {QStringLiteral("4 .5"), QStringLiteral("8.60"), QStringLiteral("27.5"),
                QStringLiteral("01.20")};
    case M::EkoMilkUltra:
        return {QStringLiteral("04.50"), QStringLiteral("08.50"), QStringLiteral("27.00"),
                QStringLiteral("01.25")};
    case M::LactoMachine:
        return {QStringLiteral("04.50"), QStringLiteral("08.50"), {}, {}};
    case M::LactoNew:
        return {QStringLiteral("06.50%"), QStringLiteral("08.70%"), QStringLiteral("28.00"),
                QStringLiteral("01.25%")};
    }
    return {};
}

// The expected text in the form that shown builds. Number formatting differs by model: GTech
// Machine turns "27.50" into 27.5 and "00.80" into 0.8 but keeps "6.20", while Eko Milk Ultra
// turns "27.00" into 27 and keeps "01.25". In these cases the milk type is Cow at a fat of 4.5 and
// Buffalo at 6.20 and 6.50.
QString decodedOf(PtyDevice::Model model)
{
    using M = PtyDevice::Model;
    switch (model) {
    case M::EkoMilkMachine:
        return QStringLiteral("4.5|8.3|-|-|Cow");
    case M::GTechMachine:
        return QStringLiteral("6.20|8.90|27.5|0.8|Buffalo");
    case M::GTechNew:
        return QStringLiteral("4.5|8.60|27.5|1.2|Cow");
    case M::EkoMilkUltra:
        return QStringLiteral("04.50|08.50|27|01.25|Cow");
    case M::LactoMachine:
        return QStringLiteral("04.50|08.50|-|-|Cow");
    case M::LactoNew:
        return QStringLiteral("06.50|08.70|28|1.25|Buffalo");
    }
    return {};
}

// The rows of readingArrives and the silent rows of noReading are generated from this list.
const QList<PtyDevice::Model> AllModels = {
    PtyDevice::Model::EkoMilkMachine, PtyDevice::Model::GTechMachine, PtyDevice::Model::GTechNew,
    PtyDevice::Model::EkoMilkUltra,   PtyDevice::Model::LactoMachine, PtyDevice::Model::LactoNew,
};

// One scale answer with its line end. The line end matters: without it ScaleReply has no complete
// line to read.
QByteArray weight(const char *digits)
{
    return QByteArray(digits) + "\r\n";
}

} // namespace

// The collection screen's analyzer and scale, through the real serial port
// code on a pseudo-terminal that plays the device.
class TestDevices : public QObject
{
    Q_OBJECT

private:
    // Owns the session whose company database db() refers to, so that reference is good only
    // between init and cleanup. The CollectionDevices objects are locals of the tests and are gone
    // before cleanup runs.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<PtyDevice> m_pty;

    const platform::Database &db() const { return m_folder->session().company(); }

    // Options of the devices; the analyzer on port 3 and the scale on
    // port 5, both mapped to the pseudo-terminal.
    void configure(const QVariant &analyzerModel, bool analyzer, bool scale,
                   const QVariant &divisor = 1000)
    {
        // The four bound values follow the question marks: analyzer in use, analyzer model, scale
        // in use, divisor. The port numbers 3 and 5 are fixed in the statement and must agree with
        // the Serial/Port3 and Serial/Port5 keys below. An empty QVariant is stored as Null.
        db().execute(QStringLiteral("UPDATE Options SET OT5 = ?, OT24 = ?, OT7 = '3', OT20 = ?, "
                                    "OT21 = '5', ON5 = ?"),
                     {analyzer ? QStringLiteral("Y") : QStringLiteral("N"), analyzerModel,
                      scale ? QStringLiteral("Y") : QStringLiteral("N"), divisor});
        QSettings ini(m_folder->filePath(QStringLiteral("Orvanta.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Serial/Port3"), m_pty->slavePath());
        ini.setValue(QStringLiteral("Serial/Port5"), m_pty->slavePath());
        // Writes the mapping to disk now, so the port code finds it whichever way it opens the
        // file.
        ini.sync();
    }

    void sendAs(const QString &style, const QByteArray &frame)
    {
        // A style not named here, such as "whole", falls through to the plain send at the end.
        if (style == QLatin1String("split")) {
            m_pty->sendSplit(frame);
            // The wait runs the event loop, so the port code can receive the pieces while they are
            // still being sent. A timeout returns from sendAs only; the calling test then goes on
            // to its own checks.
            QTRY_VERIFY_WITH_TIMEOUT(!m_pty->isSending(), 10000);
        } else if (style == QLatin1String("burst")) {
            m_pty->send(frame + frame + frame);
        } else if (style == QLatin1String("garbage")) {
            // The noise is a finished line of its own, so the decoder has to skip it and still
            // find the frame that directly follows.
            m_pty->send("#noise\r\n" + frame);
        } else {
            m_pty->send(frame);
        }
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(m_folder->openCompany());
        m_pty = std::make_unique<PtyDevice>();
        QVERIFY(m_pty->isValid());
    }
    void cleanup()
    {
        // The device end is closed before the folder with the settings and database is taken down.
        m_pty.reset();
        m_folder.reset();
    }

    void portNames_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("device");
        QTest::newRow("set in the settings file") << "3"
                                                  << "/dev/pts/mapped";
        // An unmapped number n falls back to the serial device n - 1: port 1 gives ttyS0 and port
        // 12 gives ttyS11. Numbers outside 1 to 12 and texts that are no number give an empty
        // name.
        QTest::newRow("not set: the first ports") << "1"
                                                  << "/dev/ttyS0";
        QTest::newRow("blanks around the number") << " 12 "
                                                  << "/dev/ttyS11";
        QTest::newRow("13 is no port") << "13"
                                       << "";
        QTest::newRow("0 is no port") << "0"
                                      << "";
        QTest::newRow("not a number") << "COM3"
                                      << "";
    }
    void portNames()
    {
        QFETCH(QString, number);
        QFETCH(QString, device);
        const QString file = m_folder->filePath(QStringLiteral("Orvanta.ini"));
        // The temporary QSettings writes its change when it is destroyed at the end of this
        // statement, so the file is complete before DeviceName reads it.
        QSettings(file, QSettings::IniFormat)
            .setValue(QStringLiteral("Serial/Port3"), QStringLiteral("/dev/pts/mapped"));
        QCOMPARE(platform::serial::DeviceName(file, number), device);
    }

    void readingArrives_data()
    {
        QTest::addColumn<PtyDevice::Model>("model");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("readings");

        for (const PtyDevice::Model model : AllModels) {
            const QByteArray name = modelName(model).toLatin1();
            const bool binary = model == PtyDevice::Model::EkoMilkMachine;
            QTest::newRow(QByteArray(name + ", whole").constData()) << model << "whole" << 1;
            QTest::newRow(QByteArray(name + ", split at every byte").constData())
                << model << "split" << 1;
            // The binary model takes everything waiting at once; the "("
            // model closes its port after one good reading. The others cut
            // their buffer by length at a read's end, so only the first
            // frame of a burst is sure to be whole (0: at least one).
            const bool oneOnly = binary || model == PtyDevice::Model::EkoMilkUltra;
            QTest::newRow(QByteArray(name + ", three in one burst").constData())
                << model << "burst" << (oneOnly ? 1 : 0);
        }
        using M = PtyDevice::Model;
        // Only these three models get a row with noise in front of the frame.
        for (const M model : {M::GTechMachine, M::GTechNew, M::LactoNew})
            QTest::newRow(QByteArray(modelName(model).toLatin1() + ", garbage before").constData())
                << model << "garbage" << 1;
    }
    void readingArrives()
    {
        QFETCH(PtyDevice::Model, model);
        QFETCH(QString, style);
        QFETCH(int, readings);

        configure(modelName(model), true, false);
        CollectionDevices devices(db());
        QSignalSpy decoded(&devices, &CollectionDevices::readingDecoded);
        QSignalSpy failed(&devices, &CollectionDevices::portFailed);
        // The order is part of the test: setUp reads the configured options, and openForFarmer
        // then makes the analyzer ready before the frame is sent.
        devices.setUp();
        devices.openForFarmer();
        sendAs(style, PtyDevice::frame(model, valuesOf(model)));

        // With readings at 0 the exact count is unknown, so the test waits for at least one. For a
        // fixed count it waits for that many.
        QTRY_VERIFY_WITH_TIMEOUT(decoded.size() >= std::max(readings, 1), 5000);
        QTest::qWait(200); // nothing more comes of it
        if (readings > 0)
            QCOMPARE(decoded.size(), readings);
        // When the count is open, only the first reading is compared, because later frames of the
        // burst may have been cut.
        const qsizetype checked = readings > 0 ? decoded.size() : 1;
        for (qsizetype i = 0; i < checked; ++i)
            QCOMPARE(shown(decoded.at(i).at(0).value<AnalyzerReading>()), decodedOf(model));
        QCOMPARE(failed.size(), 0);
    }

    // Unlike the other analyzer tests, this one never calls openForFarmer: with Lacto Machine
    // configured, setUp alone must leave the port open and listening.
    void lactoListensFromSetUp()
    {
        configure(QStringLiteral("Lacto Machine"), true, false);
        CollectionDevices devices(db());
        QSignalSpy decoded(&devices, &CollectionDevices::readingDecoded);
        devices.setUp();
        m_pty->send(PtyDevice::frame(PtyDevice::Model::LactoMachine,
                                     valuesOf(PtyDevice::Model::LactoMachine)));
        QTRY_COMPARE(decoded.size(), 1);
    }

    // A device that says nothing, or says another model's frames, gives no
    // reading and no failure; the screen goes on.
    void noReading_data()
    {
        QTest::addColumn<QVariant>("configured");
        QTest::addColumn<QByteArray>("sent");

        using M = PtyDevice::Model;
        // Repeats the frame n times in a single send, so a decoder waiting for another model's
        // format gets much more than one frame of foreign bytes to work through.
        const auto frames = [](M model, int n) {
            return PtyDevice::frame(model, valuesOf(model)).repeated(n);
        };
        for (const M model : AllModels)
            QTest::newRow(QByteArray(modelName(model).toLatin1() + ", silent").constData())
                << QVariant(modelName(model)) << QByteArray();
        QTest::newRow("GTech Machine set, Lacto Machine sends")
            << QVariant(QStringLiteral("GTech Machine")) << frames(M::LactoMachine, 25);
        QTest::newRow("GTech New set, Ultra sends")
            << QVariant(QStringLiteral("GTech New")) << frames(M::EkoMilkUltra, 10);
        QTest::newRow("Ultra set, GTech Machine sends")
            << QVariant(QStringLiteral("Eko Milk Ultra")) << frames(M::GTechMachine, 1);
        QTest::newRow("a model name in other letters")
            << QVariant(QStringLiteral("gtech machine")) << frames(M::GTechMachine, 1);
    }
    void noReading()
    {
        QFETCH(QVariant, configured);
        QFETCH(QByteArray, sent);

        configure(configured, true, false);
        CollectionDevices devices(db());
        QSignalSpy decoded(&devices, &CollectionDevices::readingDecoded);
        QSignalSpy failed(&devices, &CollectionDevices::portFailed);
        devices.setUp();
        devices.openForFarmer();
        m_pty->send(sent);
        // Nothing can be waited for when nothing should happen, so the test gives the bytes a
        // fixed time to be read before it counts the signals.
        QTest::qWait(400);
        QCOMPARE(decoded.size(), 0);
        QCOMPARE(failed.size(), 0);
    }

    void vanishedPort_data()
    {
        QTest::addColumn<bool>("scale");
        QTest::newRow("analyzer") << false;
        QTest::newRow("scale while weighing") << true;
    }
    void vanishedPort()
    {
        QFETCH(bool, scale);
        // Exactly one of the two devices is in use, so the failure counted below can come from
        // that one only.
        configure(QStringLiteral("GTech Machine"), !scale, scale);
        m_pty->setScaleReplies({weight("12345")});
        CollectionDevices devices(db());
        QSignalSpy failed(&devices, &CollectionDevices::portFailed);
        QSignalSpy weights(&devices, &CollectionDevices::weightChanged);
        devices.setUp();
        devices.openForFarmer();
        if (scale) {
            devices.startWeighing();
            // Waits for a first weight so that the poll is surely running when the port
            // disappears.
            QTRY_COMPARE(weights.size(), 1);
        }
        m_pty->vanish();
        QTRY_COMPARE(failed.size(), 1);
        // The loss must be reported once. The extra wait would show a second report from a later
        // poll or read.
        QTest::qWait(400);
        QCOMPARE(failed.size(), 1);
        QVERIFY(!devices.isWeighing());
        // The clerk is told which device failed, on the port he knows; the
        // scale may meet the loss while it reopens its port for a poll.
        const QString message = failed.at(0).at(0).toString();
        QVERIFY2(message.startsWith(scale ? QStringLiteral("The weighing scale on COM5 ")
                                          : QStringLiteral("The analyzer on COM3 stopped "
                                                           "answering: ")),
                 qPrintable(message));
        // The message names the COM number and must not show the path of the device behind it.
        QVERIFY2(!message.contains(m_pty->slavePath()), qPrintable(message));
    }

    void openFailureIsSaid()
    {
        configure(QStringLiteral("GTech Machine"), true, false);
        // Overrides the mapping made by configure with a path where no file exists, so opening the
        // port has to fail.
        QSettings(m_folder->filePath(QStringLiteral("Orvanta.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("Serial/Port3"), m_folder->filePath(QStringLiteral("none")));
        CollectionDevices devices(db());
        QSignalSpy failed(&devices, &CollectionDevices::portFailed);
        devices.setUp();
        // For this model setUp does not try the port yet; the failure comes with openForFarmer. It
        // is counted right after the call without a wait, so the signal must be emitted before
        // openForFarmer returns.
        QCOMPARE(failed.size(), 0);
        devices.openForFarmer();
        QCOMPARE(failed.size(), 1);
        const QString message = failed.at(0).at(0).toString();
        // The fixed opening is 39 characters long, so a size above 40 means that a reason follows
        // it.
        QVERIFY2(message.startsWith(QStringLiteral("The analyzer on COM3 cannot be opened: ")) &&
                     message.size() > 40,
                 qPrintable(message));
    }

    // A garbled frame (a value past a double's range) gives no reading and
    // no failure; the port goes on and the next good frame is read.
    void garbledFrameIsDropped_data()
    {
        QTest::addColumn<PtyDevice::Model>("model");
        QTest::addColumn<QByteArray>("garbled");
        using M = PtyDevice::Model;
        // Takes the good values of the model, lets the caller spoil one field and builds the frame
        // from the result, so everything else in the frame stays valid.
        const auto with = [](M model, auto change) {
            PtyDevice::Values values = valuesOf(model);
            change(values);
            return PtyDevice::frame(model, values);
        };
        // Written out by hand, with d as the exponent letter: 2d355 is 2 times 10 to the power
        // 355, while a double ends near 1.8 times 10 to the power 308. The 9E999 in the other rows
        // goes past the same limit.
        QTest::newRow("Lacto Machine") << M::LactoMachine << QByteArray("(2d355 08.50");
        QTest::newRow("Lacto New")
            << M::LactoNew << with(M::LactoNew, [](auto &v) { v.fat = QStringLiteral("9E999"); });
        QTest::newRow("GTech Machine")
            << M::GTechMachine
            << with(M::GTechMachine, [](auto &v) { v.clr = QStringLiteral("9E999"); });
        QTest::newRow("GTech New")
            << M::GTechNew << with(M::GTechNew, [](auto &v) { v.water = QStringLiteral("9E999"); });
    }
    void garbledFrameIsDropped()
    {
        QFETCH(PtyDevice::Model, model);
        QFETCH(QByteArray, garbled);
        configure(modelName(model), true, false);
        CollectionDevices devices(db());
        QSignalSpy decoded(&devices, &CollectionDevices::readingDecoded);
        QSignalSpy failed(&devices, &CollectionDevices::portFailed);
        devices.setUp();
        devices.openForFarmer();
        m_pty->send(garbled);
        // Gives the garbled bytes time to be handled by themselves, so the good frame sent next
        // does not arrive in the same read.
        QTest::qWait(300);
        QCOMPARE(decoded.size(), 0);
        m_pty->send(PtyDevice::frame(model, valuesOf(model)));
        QTRY_COMPARE(decoded.size(), 1);
        QCOMPARE(shown(decoded.at(0).at(0).value<AnalyzerReading>()), decodedOf(model));
        QCOMPARE(failed.size(), 0);
    }

    // Each answer of the scale, and the poll answer at which the weight is
    // taken by itself.
    void steadyWeight_data()
    {
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<int>("takenAt");

        // Ten weights, a zero and one more weight; the device goes on repeating its last reply.
        // The count is 10 + 1 for the zero + 1 for the dropped weight + 26 equal ones, so the
        // weight is taken at answer 38.
        QList<QByteArray> zeroBetween(10, weight("12345"));
        zeroBetween << weight("0") << weight("12345");
        QTest::newRow("26 equal readings") << QList<QByteArray>{weight("12345")} << 26;
        // The zero is listed, the next weight differs from it and is dropped.
        QTest::newRow("a zero breaks the run") << zeroBetween << 10 + 1 + 1 + 26;
        // The 12399 is the third answer and breaks the run of two. The run starts anew with the
        // answer after it, so 26 equal ones end at answer 29.
        QTest::newRow("another weight restarts the run")
            << QList<QByteArray>{weight("12345"), weight("12345"), weight("12399"), weight("12345")}
            << 3 + 26;
    }
    void steadyWeight()
    {
        QFETCH(QList<QByteArray>, replies);
        QFETCH(int, takenAt);

        configure(QVariant(), false, true);
        m_pty->setScaleReplies(replies);
        CollectionDevices devices(db());
        QSignalSpy steady(&devices, &CollectionDevices::weightSteady);
        int answeredAtSteady = -1;
        // The count is taken inside the signal, because the waiting loop below notices the signal
        // only some time later.
        connect(&devices, &CollectionDevices::weightSteady, this,
                [&] { answeredAtSteady = m_pty->requestsAnswered(); });
        devices.setUp();
        QVERIFY(devices.scaleInUse());
        devices.startWeighing();
        QVERIFY(devices.isWeighing());

        QTRY_COMPARE_WITH_TIMEOUT(steady.size(), 1, 20000);
        // 12345 divided by 1000 is 12.345, shown with one decimal as 12.3.
        QCOMPARE(steady.at(0).at(0).toString(), QStringLiteral("12.3"));
        QCOMPARE(answeredAtSteady, takenAt);
        QCOMPARE(devices.weightText(), QStringLiteral("12.3"));
        // Taking the steady weight also ends the weighing, without a call to stopWeighing.
        QVERIFY(!devices.isWeighing());
    }

    // A second weighing must report its weight even when it equals the one already taken;
    // otherwise a farmer with the same weight as the last would get none.
    void sameWeightTakenAgain()
    {
        configure(QVariant(), false, true);
        m_pty->setScaleReplies({weight("12345")});
        CollectionDevices devices(db());
        QSignalSpy steady(&devices, &CollectionDevices::weightSteady);
        devices.setUp();
        devices.startWeighing();
        QTRY_COMPARE_WITH_TIMEOUT(steady.size(), 1, 20000);
        devices.startWeighing();
        QTRY_COMPARE_WITH_TIMEOUT(steady.size(), 2, 20000);
        QCOMPARE(steady.at(1).at(0).toString(), QStringLiteral("12.3"));
    }

    void divisors_data()
    {
        QTest::addColumn<QVariant>("divisor");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("shown");

        // The expected text depends on the divisor. Null and 0 act as 1000. With 100, 1225 becomes
        // 12.25, and the tie goes to the even digit, 12.2. With 10000 the text "AB012.34" is cut
        // to characters 3 to 7, "012.3", and keeps its leading zero. With 100000 the digits after
        // "AB" give 12.345, cut to 12.3 and written as "12.300".
        QTest::newRow("1000") << QVariant(1000) << weight("12345") << "12.3";
        QTest::newRow("Null stands for 1000") << QVariant() << weight("12345") << "12.3";
        QTest::newRow("0 stands for 1000") << QVariant(0) << weight("12345") << "12.3";
        QTest::newRow("1: litres as sent") << QVariant(1) << weight("12.34") << "12.3";
        QTest::newRow("half to even") << QVariant(100) << weight("1225") << "12.2";
        QTest::newRow("10000: characters 3 to 7")
            << QVariant(10000) << weight("AB012.34") << "012.3";
        QTest::newRow("100000: cut to tenths") << QVariant(100000) << weight("AB12345") << "12.300";
    }
    void divisors()
    {
        QFETCH(QVariant, divisor);
        QFETCH(QByteArray, reply);
        // This local hides the helper function shown for the rest of the test.
        QFETCH(QString, shown);

        configure(QVariant(), false, true, divisor);
        m_pty->setScaleReplies({reply});
        CollectionDevices devices(db());
        QSignalSpy weights(&devices, &CollectionDevices::weightChanged);
        devices.setUp();
        // The text before any answer of the scale; silentScale expects it to stay when no answer
        // comes.
        QCOMPARE(devices.weightText(), QStringLiteral("00.000"));
        devices.startWeighing();
        QTRY_COMPARE(weights.size(), 1);
        QCOMPARE(weights.at(0).at(0).toString(), shown);
        QCOMPARE(devices.weightText(), shown);
        devices.stopWeighing();
    }

    // Stopping ends the poll at once: no more questions to the scale.
    void pollStops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stop weighing") << "stop";
        QTest::newRow("save") << "save";
        QTest::newRow("next farmer") << "farmer";
    }
    void pollStops()
    {
        QFETCH(QString, how);
        configure(QVariant(), false, true);
        m_pty->setScaleReplies({weight("12345")});
        CollectionDevices devices(db());
        devices.setUp();
        devices.startWeighing();
        // Two questions prove that the poll repeats, so a later standstill is due to the call
        // below and not to a poll that asked only once.
        QTRY_VERIFY(m_pty->requestsSeen() >= 2);
        if (how == QLatin1String("stop"))
            devices.stopWeighing();
        else if (how == QLatin1String("save"))
            devices.closeAfterSave();
        else
            devices.openForFarmer();
        QVERIFY(!devices.isWeighing());
        // A question written just before the stop may still be on its way to the device. This
        // short wait lets it be counted before the number is noted.
        QTest::qWait(50);
        const int asked = m_pty->requestsSeen();
        QTest::qWait(400);
        QCOMPARE(m_pty->requestsSeen(), asked);
    }

    // The answer of one poll keeps only its newest characters, and the
    // weight is read from its last complete line.
    void scaleReply_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QString>("lastLine"); // "-": none
        QTest::addColumn<QString>("answer");
        using L = QList<QByteArray>;
        QTest::newRow("one line") << L{"12345\r\n"} << "12345"
                                  << "12345";
        QTest::newRow("no line end yet") << L{"12345"} << "-"
                                         << "12345";
        // The line end of 456 is split between two chunks, so the line becomes complete only with
        // the second. The 78 after it is unfinished and is left out of the answer.
        QTest::newRow("a line and the start of the next") << L{"123\r\n456\r", "\n78"} << "456"
                                                          << "456";
        // The empty line made by the second line feed does not replace the last line that has
        // text.
        QTest::newRow("line feeds alone") << L{"ST 12.3\n\n"} << "ST 12.3"
                                          << "ST 12.3";
        // About 700,000 bytes in one chunk, then one more line: the old lines may be dropped, but
        // the newest must survive.
        QTest::newRow("endless lines")
            << L{QByteArray("99999\r\n").repeated(100000), "12345\r\n"} << "12345"
            << "12345";
        QTest::newRow("a megabyte without a line end, then a line")
            << L{QByteArray(1 << 20, '7'), "\r\n12345\r\n"} << "12345"
            << "12345";
    }
    void scaleReply()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QString, lastLine);
        QFETCH(QString, answer);
        ScaleReply reply;
        for (const QByteArray &chunk : chunks) {
            reply.append(chunk);
            // Checked after each chunk, so the buffer has to be within its limit even after a
            // single append far larger than it.
            QVERIFY(reply.size() <= ScaleReply::Limit);
        }
        // Without a complete line the first result is empty, here "-", while answer falls back to
        // the unfinished text: "12345" gives "-" and "12345".
        QCOMPARE(reply.lastCompleteLine().value_or(QStringLiteral("-")), lastLine);
        QCOMPARE(reply.answer(), answer);
    }

    // A scale that sends its weight without a pause never falls quiet: its
    // answer is read from the last line it completed.
    void scaleThatNeverPauses()
    {
        configure(QVariant(), false, true);
        CollectionDevices devices(db());
        QSignalSpy weights(&devices, &CollectionDevices::weightChanged);
        QSignalSpy failed(&devices, &CollectionDevices::portFailed);
        QTimer stream;
        stream.setTimerType(Qt::PreciseTimer);
        connect(&stream, &QTimer::timeout, this, [this] { m_pty->send("12345\r\n"); });
        // A full line every 2 milliseconds, sent whether or not the scale was asked. The timer
        // fires only while the event loop runs, that is, inside the wait below.
        stream.start(2);
        devices.setUp();
        devices.startWeighing();
        QTRY_COMPARE_WITH_TIMEOUT(weights.size(), 1, 5000);
        // The stream is stopped before the weighing, so no more lines are sent while the port is
        // being closed.
        stream.stop();
        devices.stopWeighing();
        QCOMPARE(weights.at(0).at(0).toString(), QStringLiteral("12.3"));
        QCOMPARE(failed.size(), 0);
    }

    void silentScale()
    {
        configure(QVariant(), false, true);
        CollectionDevices devices(db());
        QSignalSpy weights(&devices, &CollectionDevices::weightChanged);
        QSignalSpy failed(&devices, &CollectionDevices::portFailed);
        devices.setUp();
        devices.startWeighing();
        // The poll keeps asking without waiting forever on any one answer.
        QTRY_VERIFY_WITH_TIMEOUT(m_pty->requestsSeen() >= 3, 5000);
        // An unanswered question is neither a failure nor a weight of zero: the weighing stays on,
        // no signal is sent and the old text remains until stopWeighing is called.
        QVERIFY(devices.isWeighing());
        QCOMPARE(weights.size(), 0);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(devices.weightText(), QStringLiteral("00.000"));
        devices.stopWeighing();
        QVERIFY(!devices.isWeighing());
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it. Without that include the slots could not be found and run as tests.
ORVANTA_TEST(TestDevices)
#include "tst_devices.moc"
