#include "app/screenregistry.h"
#include "data/dbmodule.h"
#include "data/rights.h"
#include "shell/mdimain.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/datebox.h"
#include "ui/screen.h"
#include "ui/screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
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
    ui::Screen *open(const QString &name, const screens::Request &request)
    {
        QWidget *opened = screens::open(name, request);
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

    // Is the box in sight in its window: as much of it shows as the
    // window's scrolling holder has room for?
    static bool inSight(const QWidget *box, const QScrollArea *holder)
    {
        const QWidget *view = holder->viewport();
        const QRect shown = QRect(box->mapTo(view, QPoint(0, 0)), box->size()) & view->rect();
        return shown.width() >= std::min(box->width(), view->width()) &&
               shown.height() >= std::min(box->height(), view->height());
    }

    // The names of every registered screen.
    static QStringList registeredScreens()
    {
        screens::clearForTests();
        data::Session listing; // only the names are read; nothing is opened
        RegisterAllScreens(listing);
        const QStringList names = screens::registeredNames();
        screens::clearForTests();
        return names;
    }

    // The Alt keys of the screen's shown buttons and of its labels that lead
    // to a box, with what each names; a key named twice is a clash.
    static QStringList altKeyClashes(const QWidget *screen)
    {
        QMap<QString, QStringList> named;
        const auto note = [&](const QWidget *w, const QString &text) {
            const QKeySequence key = QKeySequence::mnemonic(text);
            if (!key.isEmpty() && w->isVisibleTo(screen))
                named[key.toString()] << (w->objectName().isEmpty() ? text : w->objectName());
        };
        for (const QAbstractButton *button : screen->findChildren<QAbstractButton *>())
            note(button, button->text());
        for (const QLabel *label : screen->findChildren<QLabel *>())
            if (label->buddy())
                note(label, label->text());
        for (const QGroupBox *box : screen->findChildren<QGroupBox *>())
            if (box->isCheckable())
                note(box, box->title());
        QStringList clashes;
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            if (it->size() > 1)
                clashes << it.key() + QStringLiteral(": ") + it->join(QStringLiteral(", "));
        return clashes;
    }

    // The title bar of the window shows its whole title, and every titled
    // box is as wide as its title.
    static QStringList cutTitles(const QMdiSubWindow *frame, const QWidget *screen)
    {
        QStringList cut;
        QStyleOptionTitleBar option;
        option.initFrom(frame);
        option.rect = QRect(0, 0, frame->width(), 30);
        option.titleBarFlags = frame->windowFlags();
        option.subControls = QStyle::SC_All;
        option.titleBarState = Qt::WindowActive;
        const QRect label = frame->style()->subControlRect(QStyle::CC_TitleBar, &option,
                                                           QStyle::SC_TitleBarLabel, frame);
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        if (label.width() < QFontMetrics(font).horizontalAdvance(screen->windowTitle()))
            cut << screen->windowTitle();
        for (const QGroupBox *box : screen->findChildren<QGroupBox *>()) {
            if (!box->isVisibleTo(screen) || box->title().isEmpty())
                continue;
            const int need = box->fontMetrics().horizontalAdvance(box->title());
            if (box->width() < need + 2 * box->style()->pixelMetric(QStyle::PM_LayoutLeftMargin))
                cut << box->title();
        }
        return cut;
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
        // The ribbon stands above the area as after a login.
        m_main->MakeMenuOn();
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
        QTest::addColumn<bool>("companyDetails");
        for (const QString &name : registeredScreens()) {
            QTest::newRow(qPrintable(name + QStringLiteral(" 1366x768")))
                << name << QSize(1366, 768) << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" 1024x768")))
                << name << QSize(1024, 768) << false;
        }
        // The company form also edits the open company's details.
        QTest::newRow("frmCreateCompany editing 1366x768")
            << QString::fromLatin1(screens::frmCreateCompany) << QSize(1366, 768) << true;
    }

    void everyScreen()
    {
        QFETCH(QString, name);
        QFETCH(QSize, display);
        QFETCH(bool, companyDetails);
        m_main->setGeometry(QRect(QPoint(0, 0), display));
        QTest::qWait(20);
        closeAll();
        // The main window itself fits the display.
        QCOMPARE(m_main->width(), display.width());

        ui::Screen *screen = open(
            name, companyDetails ? screens::Request{.subject = screens::CompanyDetailsRequest{}}
                                 : screens::Request{});
        QVERIFY2(screen, "a registered screen stands on the screen layer");
        QMdiSubWindow *frame = ui::frameOf(screen);
        QVERIFY(frame);
        QVERIFY(!screen->windowTitle().isEmpty());

        QVERIFY2(cutTitles(frame, screen).isEmpty(),
                 qPrintable(QStringLiteral("cut: ") +
                            cutTitles(frame, screen).join(QStringLiteral(" | "))));

        // Every date box is the program's own, which reads a typed date whole.
        for (const QDateEdit *box : screen->findChildren<QDateEdit *>())
            QVERIFY2(qobject_cast<const ui::DateBox *>(box), qPrintable(box->objectName()));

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

        // Tab goes round in reading order and reaches every box, and the
        // window shows each box as it takes the focus.
        chain.first()->setFocus(Qt::OtherFocusReason);
        QVERIFY2(inSight(chain.first(), holder), qPrintable(chain.first()->objectName()));
        QWidget *before = chain.first();
        for (qsizetype i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            QVERIFY2(now && (now == chain.at(i) || chain.at(i)->isAncestorOf(now)),
                     qPrintable(QStringLiteral("Tab %1 reached %2")
                                    .arg(i)
                                    .arg(now ? now->objectName() : QStringLiteral("nothing"))));
            QVERIFY2(inSight(chain.at(i), holder),
                     qPrintable(chain.at(i)->objectName() + QStringLiteral(" out of sight")));
            QVERIFY2(readsAfter(before, chain.at(i), screen),
                     qPrintable(chain.at(i)->objectName() + QStringLiteral(" before ") +
                                before->objectName()));
            before = chain.at(i);
        }

        // Enter moves from every input to the next box (or to the one the
        // screen sends it to); a focused button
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
            QWidget *next = screen->enterGoesTo(box);
            if (!next)
                next = now.at((at + 1) % now.size());
            QVERIFY2(focus && (focus == next || next->isAncestorOf(focus)),
                     qPrintable(QStringLiteral("Enter in %1 reached %2, not %3")
                                    .arg(box->objectName(),
                                         focus ? focus->objectName() : QStringLiteral("nothing"),
                                         next->objectName())));
        }
        closeAll();
    }

    // No Alt key names two things of one screen: every registered screen as
    // it opens, and with the panels its buttons open.
    void altKeysAreUnique_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("press");
        for (const QString &name : registeredScreens())
            QTest::newRow(qPrintable(name)) << name << QStringList();
        QTest::newRow("frmAddressBook with its SMS panel")
            << QString::fromLatin1(screens::frmAddressBook) << QStringList{"cmdSMS"};
        QTest::newRow("frmAddressBook with its import panel")
            << QString::fromLatin1(screens::frmAddressBook) << QStringList{"cmdImport"};
    }

    void altKeysAreUnique()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, press);
        m_main->setGeometry(QRect(0, 0, 1366, 768));
        ui::Screen *screen = open(name, {});
        QVERIFY(screen);
        for (const QString &button : press) {
            auto *pressed = screen->findChild<QAbstractButton *>(button);
            QVERIFY(pressed);
            pressed->click();
            QTest::qWait(20);
        }
        const QStringList clashes = altKeyClashes(screen);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QStringLiteral("; "))));
        // A panel and the screen's buttons fit on the display together: the
        // window grows for the panel and nothing is pushed out of sight.
        if (!press.isEmpty()) {
            QMdiSubWindow *frame = ui::frameOf(screen);
            auto *holder = qobject_cast<QScrollArea *>(frame->widget());
            QTRY_COMPARE(holder->verticalScrollBar()->maximum(), 0);
            QCOMPARE(holder->horizontalScrollBar()->maximum(), 0);
            QVERIFY(m_main->mdiArea()->viewport()->rect().contains(frame->geometry()));
        }
        closeAll();
    }

    // Escape closes every screen as it opens (the users screen answers it
    // only while a new user is being added).
    void escapeClosesEveryScreen_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : registeredScreens())
            if (name != QLatin1String(screens::frmUsers))
                QTest::newRow(qPrintable(name)) << name;
    }

    void escapeClosesEveryScreen()
    {
        QFETCH(QString, name);
        QPointer<ui::Screen> screen = open(name, {});
        QVERIFY(screen);
        QTRY_VERIFY(QApplication::focusWidget() &&
                    screen->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!screen || !screen->isVisible());
        closeAll();
    }
};

ORVANTA_TEST(TestScreens)
#include "tst_screens.moc"
