/*
 * Tests the start routine SubMain::Main against a staged program folder: it brings the settings
 * file up to date, then calls the splash callback it was given, and goes on even when that file is
 * missing. The files are checked through connections of the test's own. The last test starts the
 * built program as a separate process instead.
 */
#include "data/dbmodule.h"
#include "platform/db/database.h"
#include "startup/submain.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using platform::Database;

class TestSubMain : public QObject
{
    Q_OBJECT

private:
    static QString listFile(const testsupport::ProgramFolder &folder)
    {
        return folder.filePath(QStringLiteral("Companies12.mdb"));
    }

    // A settings file as releases before the backup settings wrote it.
    static void makeOldPathTable(const QString &file)
    {
        QFile::remove(file);
        Database db = Database::open(file, Database::Mode::Create);
        db.execute(QStringLiteral("CREATE TABLE Path (DefaultPath TEXT COLLATE NOCASE)"));
        // No column list is needed, as DefaultPath is the table's only column.
        db.execute(QStringLiteral("INSERT INTO Path VALUES ('D:/Milk')"));
        db.close();
    }

private slots:
    void upgradesAnOldSettingsFileThenShowsTheSplash()
    {
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        makeOldPathTable(listFile(folder));
        int splashes = 0;
        QVERIFY(SubMain::Main([&] { ++splashes; }));
        QCOMPARE(splashes, 1);
        QCOMPARE(SubMain::SoftwareId(), QStringLiteral("tarvo"));
        const Database db = Database::open(listFile(folder));
        const QStringList columns = db.columns(QStringLiteral("Path"));
        // DefaultPath stays at position 0 and 81 columns follow it. Since the old table had no
        // other column, the additions stand in the order they were made, so BackupPath at 1 and
        // ON20 at the end can be checked by position.
        QCOMPARE(columns.size(), 82);
        QCOMPARE(columns.at(1), QStringLiteral("BackupPath"));
        QCOMPARE(columns.last(), QStringLiteral("ON20"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT DefaultPath FROM Path")).toString(),
                 QStringLiteral("D:/Milk"));
        QVERIFY(desktop.boxes().isEmpty());
    }

    void leavesACurrentFileAlone()
    {
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        // Collects the SQL of every schema object and then each field of the first Path row, so a
        // change to either shows up. It opens the file read-only so that looking can't alter it.
        auto snapshot = [&] {
            const Database db = Database::open(listFile(folder), Database::Mode::ReadOnly);
            QStringList lines;
            const platform::RecordSet tables =
                db.query(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name"));
            for (const QVariantList &row : tables.rows())
                lines << row.at(0).toString();
            const platform::RecordSet path = db.query(QStringLiteral("SELECT * FROM Path"));
            for (int i = 0; i < path.fields().size(); ++i)
                lines << path.at(0, path.fields().at(i)).toString();
            return lines;
        };
        const QStringList before = snapshot();
        // An empty callback is passed, so Main has to cope without a splash to show.
        QVERIFY(SubMain::Main({}));
        dbModule::ResetForTests();
        QCOMPARE(snapshot(), before);
        QVERIFY(desktop.boxes().isEmpty());
    }

    void missingSettingsFileShowsOneBoxAndGoesOn()
    {
        testsupport::ProgramFolder folder(false);
        testsupport::ScriptedDesktop desktop;
        QVERIFY(QFile::remove(listFile(folder)));
        desktop.expectBox();
        int splashes = 0;
        // The missing file costs one box, but Main still returns true and shows the splash once.
        QVERIFY(SubMain::Main([&] { ++splashes; }));
        QCOMPARE(splashes, 1);
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(desktop.boxes().first().text.startsWith(
            QStringLiteral("Information Message No. : 3024")));
    }

    // The real program comes up on a fresh staged program folder and keeps
    // running until it is closed.
    void programStartsOffscreen()
    {
        const QString program = QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/orvanta");
        if (!QFile::exists(program))
            QSKIP("the program is not built");
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The offscreen platform plugin lets the program run on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.start(program);
        QVERIFY(process.waitForStarted());
        // waitForFinished returns false when the time runs out, so this passes only if the program
        // is still running after two seconds.
        QVERIFY(!process.waitForFinished(2000));
        QCOMPARE(process.state(), QProcess::Running);
        process.kill();
        // Waits for the killed process to end, so that the QProcess isn't destroyed while it still
        // runs.
        process.waitForFinished();
    }
};

ORVANTA_TEST(TestSubMain)
#include "tst_submain.moc"
