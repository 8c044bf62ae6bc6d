#include "platform/desktop/desktop.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

using namespace platform;

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void errorBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("information message")
            << 0 << "Information Message No. : 3078\nno such table: Tran"
            << "Orvanta";
        QTest::newRow("info no, titled by number") << 1 << "Info No. : 3078\nno such table: Tran"
                                                   << "Info No. : 3078";
        QTest::newRow("error no, closing sentence with blank")
            << 2
            << "Error No. : 3078\nno such table: Tran\n\nIf you continuously experience such "
               "errors "
               "then please contact your Program vendor. "
            << "Orvanta";
    }
    void errorBoxes()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, title);
        testsupport::ScriptedDesktop desktop;
        desktop.expectBox();
        const QString description = QStringLiteral("no such table: Tran");
        if (kind == 0)
            desktop::showInformationError(3078, description);
        else if (kind == 1)
            desktop::showInfoError(3078, description);
        else
            desktop::showErrorNo(3078, description);
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes().first().text, text);
        QCOMPARE(desktop.boxes().first().title, title);
        QCOMPARE(desktop.boxes().first().buttons, MsgButtons::Ok);
    }

    void answersComeFromTheQueue()
    {
        testsupport::ScriptedDesktop desktop;
        desktop.answer(MsgAnswer::No);
        desktop.answer(MsgAnswer::Yes);
        QVERIFY(!desktop::askYesNo(QStringLiteral("Delete?")));
        QVERIFY(desktop::askYesNo(QStringLiteral("Really?")));
        desktop.answerInput(QStringLiteral("42"));
        QCOMPARE(desktop::input(QStringLiteral("Number")).value_or(QString()),
                 QStringLiteral("42"));
        desktop.answerFile(QStringLiteral("/tmp/x.xlsx"));
        QCOMPARE(desktop::openFile(QStringLiteral("Open"), QString()),
                 QStringLiteral("/tmp/x.xlsx"));
        QVERIFY(desktop::openUrl(QUrl(QStringLiteral("https://example.invalid/"))));
        QVERIFY(desktop::startProgram(QStringLiteral("drumlet")));
        QCOMPARE(desktop.startedPrograms().size(), 1);
        QVERIFY(desktop.allAnswersUsed());
        QVERIFY(desktop.unexpected().isEmpty());
    }
};

ORVANTA_TEST(TestDesktop)
#include "tst_desktop.moc"
