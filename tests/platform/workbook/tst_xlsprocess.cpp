// `.xls` files are read by the xlsread program: whatever a damaged file does
// to that process (a crash, a hang, nonsense on its output) reaches the
// operator as one clean message, never as a crash of the program.

#include "platform/workbook/workbook.h"
#include "support/testmain.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using platform::workbook::Workbook;
using platform::workbook::WorkbookError;
using platform::workbook::XlsReader;

namespace {

// The failures of the process that carry no text of their own are compared with this exact
// sentence, so a change of wording in the program has to be made here too.
const QString Damaged = QStringLiteral("The workbook is damaged: it cannot be read.");

QString fixture()
{
    return QStringLiteral(WORKBOOK_FIXTURE_DIR "/farmers.xls");
}

// Returns "(opened)" on success, which matches no expected message, so a file that opens by
// mistake fails the test. Exceptions other than WorkbookError are not caught.
QString openError(const QString &path)
{
    try {
        Workbook::open(path);
    } catch (const WorkbookError &error) {
        return error.message();
    }
    return QStringLiteral("(opened)");
}

} // namespace

// The tests swap the program that reads `.xls` files through setXlsReader(). That setting is
// shared by the process, so init() puts the real program back before each run and cleanup() clears
// it.
class TestXlsProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    QString path(const QString &name) const { return dir->filePath(name); }

    // A stand-in for the reading program: a shell script with the given body.
    QString script(const QString &name, const QByteArray &body) const
    {
        // Returns the path of the script, or an empty string if it could not be written.
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + body + '\n') < 0)
            return {};
        // Closing writes out the buffered text; the script must be complete on disk before it is
        // started.
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return f.fileName();
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        platform::workbook::setXlsReader({QStringLiteral(XLSREAD_PROGRAM)});
    }
    void cleanup() { platform::workbook::setXlsReader({}); }

    // Random bytes over a stretch of the fixture past its signature: the
    // file is refused with a message, and the test goes on.
    void damagedXls_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("count");
        // The signature takes the first 8 bytes, and 8 + 504 = 512 ends the header. The next case
        // starts at that point, and the last one asks for more than the loop will use, since it
        // stops at the end of the file.
        QTest::newRow("header") << 8 << 504;
        QTest::newRow("first sectors") << 512 << 4096;
        QTest::newRow("all but the signature") << 8 << (1 << 20);
    }
    void damagedXls()
    {
        QFETCH(int, from);
        QFETCH(int, count);
        QFile in(fixture());
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        // The seed is fixed for each row, for example 8 + 504 = 512, so the same damage comes back
        // on each run and a failure can be repeated.
        QRandomGenerator random(quint32(from + count));
        for (qsizetype at = from; at < bytes.size() && at < from + count; ++at)
            bytes[at] = char(random.bounded(256));
        QFile out(path("damaged.xls"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();

        const QString message = openError(out.fileName());
        // Either refusal will do. "(opened)" fits neither, so damage that went unnoticed fails
        // here.
        QVERIFY2(message.startsWith(QStringLiteral("The workbook is damaged")) ||
                     message == QStringLiteral("The file is not a workbook."),
                 qPrintable(message));
    }

    // The ways the reading process can fail, each with its message.
    void failingReader_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("message");
        // `$$` is the shell's own process number, so the script ends by a signal and not with an
        // exit code.
        QTest::newRow("crash") << QByteArray("kill -SEGV $$") << 10000 << Damaged;
        // `exec` puts sleep in the place of the shell, so stopping the process stops the sleep
        // itself. The limit of 300 ms is far below its 30 seconds.
        QTest::newRow("hang") << QByteArray("exec sleep 30") << 300 << Damaged;
        QTest::newRow("the file echoed back") << QByteArray("cat \"$1\"") << 10000 << Damaged;
        // The output begins like a proper answer but stops early, without the "END." that closes
        // the complete answer in the last case.
        QTest::newRow("cut short")
            << QByteArray("printf 'OXLS\\001\\000\\000\\000\\000\\000\\000\\001\\000\\000\\000'")
            << 10000 << Damaged;
        // Four bytes of \377 make the largest count that 32 bits hold, with no data after it. It
        // must be refused and not used to reserve memory or to read on.
        QTest::newRow("a count past the end")
            << QByteArray("printf 'OXLS\\001\\000\\000\\000\\000\\000\\000\\377\\377\\377\\377'")
            << 10000 << Damaged;
        QTest::newRow("strange exit code") << QByteArray("exit 7") << 10000 << Damaged;
        // A complete answer with exit code 1 carries a message: length 5, then "Hello". This text
        // reaches the operator unchanged, unlike exit code 7 above.
        QTest::newRow("the reader's own text")
            << QByteArray("printf 'OXLS\\001\\001\\005\\000\\000\\000HelloEND.'; exit 1") << 10000
            << QStringLiteral("Hello");
    }
    void failingReader()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, timeoutMs);
        QFETCH(QString, message);
        XlsReader reader;
        reader.program = script(QStringLiteral("reader"), body);
        reader.timeoutMs = timeoutMs;
        platform::workbook::setXlsReader(reader);
        QCOMPARE(openError(fixture()), message);
    }

    void outputOverTheLimit()
    {
        XlsReader reader;
        reader.program = QStringLiteral(XLSREAD_PROGRAM);
        // The real program runs here, but its answer for the fixture is longer than 100 bytes. The
        // message speaks of size, not of damage.
        reader.maxOutputBytes = 100;
        platform::workbook::setXlsReader(reader);
        QCOMPARE(openError(fixture()), QStringLiteral("The workbook is too large to read."));
    }

    void missingReader()
    {
        // The folder does not exist, so the program cannot be started. This has its own message,
        // because the installation is at fault and not the workbook.
        platform::workbook::setXlsReader({path("nowhere/xlsread")});
        QVERIFY(
            openError(fixture()).contains(QStringLiteral("that reads .xls workbooks is missing")));
    }
};

ORVANTA_TEST(TestXlsProcess)
#include "tst_xlsprocess.moc"
