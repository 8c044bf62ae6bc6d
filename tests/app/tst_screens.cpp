#include "app/screenregistry.h"
#include "data/dbmodule.h"
#include "data/rights.h"
#include "shell/mdimain.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/screen.h"
#include "ui/screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

// Every screen the program registers, opened as the program opens it in a
// main window of a 1366×768 display (and of 1024×768): it fits the main
// window's area or scrolls, its first box has the focus, Tab goes round its
// boxes in reading order, and Enter moves from each input to the next. A
// screen added later is checked by being registered.
class TestScreens : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    std::unique_ptr<MdiMain> m_main;

    // The screen open under name, with its window, or nullptr.
    ui::Screen *open(const QString &name, const QVariantMap &args)
    {
        QWidget *opened = screens::open(name, args);
        QTest::qWait(20);
        return qobject_cast<ui::Screen *>(opened);
    }

    void closeAll()
    {
        m_main->mdiArea()->closeAllSubWindows();
        QTest::qWait(20);
    }

    // Reading order checked on its own terms: each box starts in a later row
    // than the one before, or in the same row further right.
    static bool readsAfter(const QWidget *before, const QWidget *after, const QWidget *screen)
    {
        const QRect a(before->mapTo(screen, QPoint(0, 0)), before->size());
        const QRect b(after->mapTo(screen, QPoint(0, 0)), after->size());
        const bool sameRow = b.top() < a.top() + std::max(1, a.height() / 2) &&
                             a.top() < b.top() + std::max(1, b.height() / 2);
        return sameRow ? b.left() > a.left() : b.top() > a.top();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(m_folder->openCompany());
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        screens::clearForTests();
        RegisterAllScreens(m_folder->session());
        m_folder->session().signIn({1, QStringLiteral("admin"), QStringLiteral("SUPER USER")}, 1);
        m_main = std::make_unique<MdiMain>(m_folder->session());
        m_main->show();
        m_main->SetCompanyOpenState();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    void cleanup()
    {
        m_main.reset();
        screens::clearForTests();
        m_desktop.reset();
        m_folder.reset();
    }

    void everyScreen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<QVariantMap>("args");
        screens::clearForTests();
        data::Session listing; // only the names are read; nothing is opened
        RegisterAllScreens(listing);
        const QStringList names = screens::registeredNames();
        screens::clearForTests();
        for (const QString &name : names) {
            QTest::newRow(qPrintable(name + QStringLiteral(" 1366x768")))
                << name << QSize(1366, 768) << QVariantMap();
            QTest::newRow(qPrintable(name + QStringLiteral(" 1024x768")))
                << name << QSize(1024, 768) << QVariantMap();
        }
        // The company form also edits the open company's details.
        QTest::newRow("frmCreateCompany editing 1366x768")
            << QString::fromLatin1(screens::frmCreateCompany) << QSize(1366, 768)
            << QVariantMap{{QStringLiteral("modifyFields"), true}};
    }

    void everyScreen()
    {
        QFETCH(QString, name);
        QFETCH(QSize, display);
        QFETCH(QVariantMap, args);
        m_main->setGeometry(QRect(QPoint(0, 0), display));
        QTest::qWait(20);
        closeAll();

        ui::Screen *screen = open(name, args);
        QVERIFY2(screen, "a registered screen stands on the screen layer");
        QMdiSubWindow *frame = ui::frameOf(screen);
        QVERIFY(frame);
        QVERIFY(!screen->windowTitle().isEmpty());

        // It fits the area, or scrolls to show what does not.
        const QRect area = m_main->mdiArea()->viewport()->rect();
        QVERIFY2(area.contains(frame->geometry()),
                 qPrintable(QStringLiteral("window %1,%2 %3x%4 in area %5x%6")
                                .arg(frame->x())
                                .arg(frame->y())
                                .arg(frame->width())
                                .arg(frame->height())
                                .arg(area.width())
                                .arg(area.height())));
        auto *holder = qobject_cast<QScrollArea *>(frame->widget());
        QVERIFY(holder);
        const QSize need = screen->minimumSizeHint().expandedTo(screen->minimumSize());
        const QSize shown = holder->viewport()->size();
        // A screen that can fit is not left to scroll.
        if (need.width() + 40 < area.width() && need.height() + 40 < area.height()) {
            QCOMPARE(holder->horizontalScrollBar()->maximum(), 0);
            QCOMPARE(holder->verticalScrollBar()->maximum(), 0);
        }
        if (need.height() > shown.height())
            QVERIFY(holder->verticalScrollBar()->maximum() > 0);
        if (need.width() > shown.width())
            QVERIFY(holder->horizontalScrollBar()->maximum() > 0);

        // The first box has the focus.
        const QList<QWidget *> chain = screen->focusChain();
        QVERIFY(!chain.isEmpty());
        QTRY_COMPARE(QApplication::focusWidget(), screen->firstBox());

        // Tab goes round in reading order and reaches every box.
        chain.first()->setFocus(Qt::OtherFocusReason);
        QWidget *before = chain.first();
        for (qsizetype i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            QVERIFY2(now && (now == chain.at(i) || chain.at(i)->isAncestorOf(now)),
                     qPrintable(QStringLiteral("Tab %1 reached %2")
                                    .arg(i)
                                    .arg(now ? now->objectName() : QStringLiteral("nothing"))));
            QVERIFY2(readsAfter(before, chain.at(i), screen),
                     qPrintable(chain.at(i)->objectName() + QStringLiteral(" before ") +
                                before->objectName()));
            before = chain.at(i);
        }

        // Enter moves from every input to the next box; a focused button
        // would be pressed, and a list that opens its row on Enter does so,
        // so those are left out here.
        for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
            QWidget *box = chain.at(i);
            if (qobject_cast<QAbstractButton *>(box) || screen->actsOnEnter(box) ||
                !screen->isVisible())
                continue;
            QList<QWidget *> now = screen->focusChain();
            now.removeIf([&](QWidget *w) { return w != box && screen->enterPassesOver(w); });
            if (!now.contains(box))
                continue; // a handler of an earlier box changed the screen
            const qsizetype at = now.indexOf(box);
            box->setFocus(Qt::OtherFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QWidget *focus = QApplication::focusWidget();
            QWidget *next = now.at((at + 1) % now.size());
            QVERIFY2(focus && (focus == next || next->isAncestorOf(focus)),
                     qPrintable(QStringLiteral("Enter in %1 reached %2, not %3")
                                    .arg(box->objectName(),
                                         focus ? focus->objectName() : QStringLiteral("nothing"),
                                         next->objectName())));
        }
        closeAll();
    }
};

ORVANTA_TEST(TestScreens)
#include "tst_screens.moc"
