/*
 * Tests the desktop layer from two sides. The first two tests drive real modal Qt boxes through
 * QtDesktop, with a zero-delay timer acting as the user. The rest put a ScriptedDesktop in place,
 * load it with answers or expected boxes, call the free functions in the desktop namespace, and
 * then read back what was recorded. Those functions are not passed the scripted object, so it has
 * to be constructed, and its answers set, before the call under test.
 */
#include "platform/db/database.h"
#include "platform/desktop/desktop.h"
#include "platform/desktop/qtdesktop.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace platform;

// Qt Test runs the private slots as tests. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once for each row, so the two names have to stay paired.
// Each run builds its own desktop object, so no answers or records carry over between rows.
class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    // A box with a short text ("3 Entries Deleted ") is still wide enough for
    // its whole title beside the title bar's icon and buttons.
    void shortTextKeepsItsTitle()
    {
        QtDesktop qt;
        int width = 0;
        // Queued before messageBox because that call does not return until the box is closed; the
        // timer fires inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                // The width is read while the box is still open. If no dialog is found it stays 0
                // and the check below fails.
                width = box->width();
                box->done(0);
            }
        });
        const QString title = QStringLiteral("Orvanta");
        qt.messageBox(
            {QStringLiteral("3 Entries Deleted "), title, MsgIcon::None, MsgButtons::Ok, 0});
        // Measures with the font Qt uses for that title bar class, since the title may be drawn in
        // another font than the box's text. The 150 pixels stand for the icon and buttons: a title
        // 60 pixels wide needs a box of at least 210.
        const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
        QVERIFY2(width >= metrics.horizontalAdvance(title) + 150,
                 qPrintable(QString::number(width)));
    }

    // The box shows the picture it is asked for and gives back the button
    // pressed.
    void boxShowsItsPictureAndAnswersItsButton_data()
    {
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<int>("press"); // a QMessageBox::StandardButton
        QTest::addColumn<int>("shown"); // a QMessageBox::Icon
        QTest::addColumn<MsgAnswer>("answer");
        using B = QMessageBox;
        // Across the rows each of the seven buttons is pressed once. The row "question, No", for
        // example, asks for Yes, No and Cancel, clicks No, and must see the Question picture and
        // get MsgAnswer::No.
        QTest::newRow("no picture, O.K.")
            << MsgIcon::None << MsgButtons::Ok << int(B::Ok) << int(B::NoIcon) << MsgAnswer::Ok;
        QTest::newRow("information, Cancel")
            << MsgIcon::Information << MsgButtons::OkCancel << int(B::Cancel) << int(B::Information)
            << MsgAnswer::Cancel;
        QTest::newRow("warning, Yes") << MsgIcon::Warning << MsgButtons::YesNo << int(B::Yes)
                                      << int(B::Warning) << MsgAnswer::Yes;
        QTest::newRow("question, No") << MsgIcon::Question << MsgButtons::YesNoCancel << int(B::No)
                                      << int(B::Question) << MsgAnswer::No;
        QTest::newRow("critical, Retry") << MsgIcon::Critical << MsgButtons::RetryCancel
                                         << int(B::Retry) << int(B::Critical) << MsgAnswer::Retry;
        QTest::newRow("Abort") << MsgIcon::Critical << MsgButtons::AbortRetryIgnore << int(B::Abort)
                               << int(B::Critical) << MsgAnswer::Abort;
        QTest::newRow("Ignore") << MsgIcon::Warning << MsgButtons::AbortRetryIgnore
                                << int(B::Ignore) << int(B::Warning) << MsgAnswer::Ignore;
    }
    void boxShowsItsPictureAndAnswersItsButton()
    {
        QFETCH(MsgIcon, icon);
        QFETCH(MsgButtons, buttons);
        QFETCH(int, press);
        QFETCH(int, shown);
        QFETCH(MsgAnswer, answer);
        QtDesktop qt;
        // Starts at -1, which is no QMessageBox icon. NoIcon is 0, so starting at 0 would let the
        // first row pass even if no box was seen.
        int seen = -1;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                seen = box->icon();
                // button() gives null when the box lacks that button. Closing the box anyway lets
                // messageBox return, where otherwise the test would wait for ever.
                if (QAbstractButton *button = box->button(QMessageBox::StandardButton(press)))
                    button->click();
                else
                    box->done(0);
            }
        });
        const MsgAnswer got = qt.messageBox(
            {QStringLiteral("Save the entry?"), QStringLiteral("Orvanta"), icon, buttons, 0});
        QCOMPARE(seen, shown);
        QCOMPARE(got, answer);
    }

    // A data file the engine has open here is never handed out by a file
    // choice, under any spelling, nor its log; a pipe is not handed out to
    // be read.
    void chosenFilesThatMustNotBeOpened_data()
    {
        // The choice is a file name inside the temporary directory, and save selects between
        // saveFile and openFile.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the open data file") << "live.db" << false << true;
        QTest::newRow("the open data file, to save over") << "live.db" << true << true;
        QTest::newRow("its log") << "live.db-wal" << false << true;
        QTest::newRow("a link to it") << "link.db" << false << true;
        QTest::newRow("a pipe") << "pipe" << false << true;
        // The counterpart to the first row: a data file is accepted once closed, so the refusal
        // must hang on its being open, not on its kind.
        QTest::newRow("a closed data file") << "closed.db" << false << false;
        QTest::newRow("a file not there yet, to save") << "new.xlsx" << true << false;
    }
    void chosenFilesThatMustNotBeOpened()
    {
        QFETCH(QString, choice);
        QFETCH(bool, save);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        // Stays open until after the file choice; closing it earlier would take away the reason
        // for refusing the live.db rows.
        platform::Database live = platform::Database::open(dir.filePath(QStringLiteral("live.db")),
                                                           platform::Database::Mode::Create);
        live.execute(QStringLiteral("CREATE TABLE t (x)"));
        platform::Database::open(dir.filePath(QStringLiteral("closed.db")),
                                 platform::Database::Mode::Create)
            .close();
        // The link has a different path but leads to the same file, so comparing path texts alone
        // would not catch it.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("live.db")),
                            dir.filePath(QStringLiteral("link.db"))));
        // Opening a pipe for reading normally blocks until something opens it for writing, which
        // would hang a program that took it for a plain file.
        QCOMPARE(
            ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        testsupport::ScriptedDesktop desktop;
        desktop.answerFile(dir.filePath(choice));
        if (refused)
            desktop.expectBox();
        const QString chosen = save ? desktop::saveFile(QStringLiteral("Export"), QString())
                                    : desktop::openFile(QStringLiteral("Import"), QString());
        // A refusal comes back as an empty string, just one box being shown; an accepted path
        // comes back unchanged.
        QCOMPARE(chosen, refused ? QString() : dir.filePath(choice));
        QCOMPARE(desktop.boxes().size(), refused ? 1 : 0);
        QVERIFY(desktop.unexpected().isEmpty());
        live.close();
    }

    void errorBoxes_data()
    {
        // Selects the function: 0 is showInformationError, 1 is showInfoError, 2 is showErrorNo.
        // All get the same number and description, so the rows differ only in heading, title and
        // closing sentence.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("information message")
            << 0 << "Information Message No. : 3078\nno such table: Tran"
            << "Orvanta";
        QTest::newRow("info no, titled by number") << 1 << "Info No. : 3078\nno such table: Tran"
                                                   << "Info No. : 3078";
        // The blank after "vendor." belongs to the expected text, and trimming it on either side
        // breaks the comparison.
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
        // The count comes first because first() must not be called on an empty list; a failed
        // QCOMPARE leaves the test here.
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes().first().text, text);
        QCOMPARE(desktop.boxes().first().title, title);
        QCOMPARE(desktop.boxes().first().buttons, MsgButtons::Ok);
    }

    // A file or link that nothing on the desktop can open is said in a box;
    // one that opens shows none.
    void openingSaysWhenNothingStarts_data()
    {
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("box");
        const QString file = QDir::toNativeSeparators(QStringLiteral("/data/Farmers.xlsx"));
        // An empty box text doubles as the sign that no box is expected.
        QTest::newRow("workbook opens") << false << true << QString();
        QTest::newRow("no spreadsheet program")
            << false << false
            << QStringLiteral("No program could be started to open this file:\n") + file;
        QTest::newRow("link opens") << true << true << QString();
        QTest::newRow("no browser")
            << true << false << QStringLiteral("No web browser could be started to open the link.");
    }
    void openingSaysWhenNothingStarts()
    {
        QFETCH(bool, link);
        QFETCH(bool, opens);
        QFETCH(QString, box);
        testsupport::ScriptedDesktop desktop;
        desktop.setUrlResult(opens);
        if (!box.isEmpty())
            desktop.expectBox();
        const bool opened = link ? desktop::openLink(QUrl(QStringLiteral("https://example.org/a")))
                                 : desktop::openDocument(QStringLiteral("/data/Farmers.xlsx"));
        QCOMPARE(opened, opens);
        // The attempt is recorded even when opening fails, and documents as well as links arrive
        // in this one list.
        QCOMPARE(desktop.openedUrls().size(), 1);
        QCOMPARE(desktop.boxTexts(), box.isEmpty() ? QStringList() : QStringList(box));
        QVERIFY(desktop.unexpected().isEmpty());
    }

    void answersComeFromTheQueue()
    {
        testsupport::ScriptedDesktop desktop;
        // Answers are used in the order they were queued: No makes the first question false, Yes
        // makes the second true. Taking them in reverse would fail both checks.
        desktop.answer(MsgAnswer::No);
        desktop.answer(MsgAnswer::Yes);
        QVERIFY(!desktop::askYesNo(QStringLiteral("Delete?")));
        QVERIFY(desktop::askYesNo(QStringLiteral("Really?")));
        desktop.answerInput(QStringLiteral("42"));
        // A missing input becomes an empty string here, which differs from "42" and so fails the
        // comparison.
        QCOMPARE(desktop::input(QStringLiteral("Number")).value_or(QString()),
                 QStringLiteral("42"));
        desktop.answerFile(QStringLiteral("/tmp/x.xlsx"));
        QCOMPARE(desktop::openFile(QStringLiteral("Open"), QString()),
                 QStringLiteral("/tmp/x.xlsx"));
        // No result was set for opening addresses or starting programs, so these two lines also
        // pin the scripted desktop's default to success.
        QVERIFY(desktop::openUrl(QUrl(QStringLiteral("https://example.invalid/"))));
        QVERIFY(desktop::startProgram(QStringLiteral("drumlet")));
        QCOMPARE(desktop.startedPrograms().size(), 1);
        // A leftover answer would mean that one of the calls above never asked its question.
        QVERIFY(desktop.allAnswersUsed());
        QVERIFY(desktop.unexpected().isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output has to be included below, after
// the class definition, or its meta-object code would be missing at link time.
ORVANTA_TEST(TestDesktop)
#include "tst_desktop.moc"
