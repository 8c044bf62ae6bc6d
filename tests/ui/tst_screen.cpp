#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/screen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// A screen whose own keys are counted.
class KeyScreen : public ui::Screen
{
public:
    KeyScreen() : ui::Screen("frmKeys", QStringLiteral("Keys")) {}
    bool previewKey(QWidget *, QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_F7)
            return false;
        ++ownF7;
        return true;
    }
    int ownF7 = 0;
};

} // namespace

// The keyboard, the focus and the window of every screen.
class TestScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QMainWindow> m_main;
    QMdiArea *m_area = nullptr;
    QToolButton *m_outside = nullptr; // a focusable button of the main window (the ribbon)

    static QWidget *focus() { return QApplication::focusWidget(); }

    template <class T> static T *add(QGridLayout *grid, int row, int column, const char *name)
    {
        auto *widget = new T;
        widget->setObjectName(QLatin1String(name));
        grid->addWidget(widget, row, column);
        return widget;
    }

private slots:
    void init()
    {
        m_main = std::make_unique<QMainWindow>();
        auto *frame = new QWidget;
        auto *layout = new QVBoxLayout(frame);
        m_outside = new QToolButton;
        m_outside->setObjectName(QStringLiteral("ribbonButton"));
        m_outside->setFocusPolicy(Qt::TabFocus);
        m_area = new QMdiArea;
        layout->addWidget(m_outside);
        layout->addWidget(m_area, 1);
        m_main->setCentralWidget(frame);
        m_main->resize(1000, 700);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }

    void cleanup() { m_main.reset(); }

    // Enter from each kind of input to the next box in reading order, even
    // when the boxes were made in another order; Enter on a button presses it.
    void enterMovesInReadingOrder()
    {
        auto *screen = new ui::Screen("frmOrder", QStringLiteral("Order"));
        auto *grid = new QGridLayout(screen);
        // Made bottom-up and right-to-left on purpose.
        auto *save = add<QPushButton>(grid, 3, 0, "cmdSave");
        auto *list = add<QListWidget>(grid, 2, 1, "lstItems");
        auto *date = add<QDateEdit>(grid, 2, 0, "dtpDate");
        auto *editable = add<QComboBox>(grid, 1, 1, "cboState");
        editable->setEditable(true);
        editable->addItems({QStringLiteral("Gujarat"), QStringLiteral("Punjab")});
        auto *plain = add<QComboBox>(grid, 1, 0, "cboCountry");
        plain->addItems({QStringLiteral("India"), QStringLiteral("Nepal")});
        auto *second = add<QLineEdit>(grid, 0, 1, "txtCity");
        auto *first = add<QLineEdit>(grid, 0, 0, "txtName");
        int saves = 0;
        connect(save, &QPushButton::clicked, this, [&] { ++saves; });
        ui::showInArea(m_area, screen);
        QTRY_COMPARE(focus(), first);

        const QList<QWidget *> order{first, second, plain, editable, date, list, save};
        QCOMPARE(screen->focusChain(), order);
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            QTest::keyClick(focus(), Qt::Key_Return);
            QVERIFY2(order.at(i + 1) == focus() || order.at(i + 1)->isAncestorOf(focus()),
                     qPrintable(order.at(i + 1)->objectName()));
        }
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(saves, 1);
        QCOMPARE(plain->currentText(), QStringLiteral("India")); // Enter typed nothing

        // Tab goes round the screen, never out to the main window.
        QTest::keyClick(focus(), Qt::Key_Tab);
        QCOMPARE(focus(), first);
        QTest::keyClick(focus(), Qt::Key_Backtab);
        QCOMPARE(focus(), save);
    }

    // Escape presses the screen's cancel button; a key the screen claims is
    // the screen's even where the main window has it as a shortcut.
    void escapeAndClaimedKeys()
    {
        auto *screen = new KeyScreen;
        auto *layout = new QVBoxLayout(screen);
        auto *box = new QLineEdit;
        auto *cancel = new QPushButton(QStringLiteral("&Cancel"));
        layout->addWidget(box);
        layout->addWidget(cancel);
        screen->setCancelButton(cancel);
        screen->claimKeys({Qt::Key_F7});
        int cancels = 0;
        int menuF7 = 0;
        connect(cancel, &QPushButton::clicked, this, [&] { ++cancels; });
        auto *shortcut = new QAction(m_main.get());
        shortcut->setShortcut(QKeySequence(Qt::Key_F7));
        m_main->addAction(shortcut);
        connect(shortcut, &QAction::triggered, this, [&] { ++menuF7; });
        ui::showInArea(m_area, screen);
        QTRY_COMPARE(focus(), box);

        QTest::keyClick(box, Qt::Key_F7);
        QCOMPARE(screen->ownF7, 1);
        QCOMPARE(menuF7, 0);
        QTest::keyClick(box, Qt::Key_Escape);
        QCOMPARE(cancels, 1);
    }

    // The box a window opens on has its text selected: typing replaces a
    // prompt such as "Enter User Name".
    void typingReplacesTheFirstBoxText()
    {
        auto *screen = new ui::Screen("frmPrompt", QStringLiteral("Prompt"));
        auto *box = new QLineEdit(QStringLiteral("Enter User Name"));
        (new QVBoxLayout(screen))->addWidget(box);
        ui::showInArea(m_area, screen);
        QTRY_COMPARE(box->selectedText(), box->text());
        QCOMPARE(focus(), box);
        QTest::keyClicks(box, QStringLiteral("owner"));
        QCOMPARE(box->text(), QStringLiteral("owner"));
    }

    // A save that disables its own button (and the boxes) leaves the focus in
    // the screen, not on the main window's buttons.
    void focusStaysInTheScreenAfterASave()
    {
        auto *screen = new ui::Screen("frmSave", QStringLiteral("Save"));
        auto *layout = new QVBoxLayout(screen);
        auto *name = new QLineEdit;
        auto *save = new QPushButton(QStringLiteral("&Save"));
        auto *search = new QLineEdit;
        layout->addWidget(name);
        layout->addWidget(save);
        layout->addWidget(search);
        connect(save, &QPushButton::clicked, this, [=] {
            save->setEnabled(false);
            name->setEnabled(false);
        });
        ui::showInArea(m_area, screen);
        QTRY_COMPARE(focus(), name);
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Return);
        QTRY_COMPARE(focus(), search);
        QVERIFY(!m_outside->hasFocus());
    }

    // Windows stand at the top-left corner (or where the screen asks), the
    // same every time; a form taller than the area scrolls to the box with
    // the focus.
    // A panel shown later makes the window grow to show it, inside the area.
    // A screen held in a child window hears each time its window becomes
    // the active one again, as the lists that refresh on activation need.
    void activationReachesTheScreen()
    {
        auto *first = new ui::Screen("frmFirst", QStringLiteral("First"));
        first->setAttribute(Qt::WA_DeleteOnClose);
        (new QVBoxLayout(first))->addWidget(new QLineEdit);
        QSignalSpy activations(first, &ui::Screen::activated);
        QMdiSubWindow *firstFrame = ui::showInArea(m_area, first);
        m_area->setActiveSubWindow(firstFrame);
        auto *second = new ui::Screen("frmSecond", QStringLiteral("Second"));
        second->setAttribute(Qt::WA_DeleteOnClose);
        (new QVBoxLayout(second))->addWidget(new QLineEdit);
        m_area->setActiveSubWindow(ui::showInArea(m_area, second));
        const qsizetype before = activations.size();
        m_area->setActiveSubWindow(firstFrame);
        QTRY_COMPARE(activations.size(), before + 1);
        first->close();
        second->close();
    }

    // A step of one window that opened another (a slip after a save) leaves
    // the keys with the new window; the box asked for takes the focus when
    // the first window is active again.
    void focusWaitsForTheWindow()
    {
        auto *first = new ui::Screen("frmFirst", QStringLiteral("First"));
        first->setAttribute(Qt::WA_DeleteOnClose);
        auto *firstLayout = new QVBoxLayout(first);
        firstLayout->addWidget(new QLineEdit);
        auto *wanted = new QLineEdit;
        firstLayout->addWidget(wanted);
        QMdiSubWindow *firstFrame = ui::showInArea(m_area, first);
        m_area->setActiveSubWindow(firstFrame);
        auto *second = new ui::Screen("frmSecond", QStringLiteral("Second"));
        second->setAttribute(Qt::WA_DeleteOnClose);
        auto *report = new QLineEdit;
        (new QVBoxLayout(second))->addWidget(report);
        m_area->setActiveSubWindow(ui::showInArea(m_area, second));
        QTRY_COMPARE(QApplication::focusWidget(), report);

        first->focusBox(wanted);
        QCOMPARE(QApplication::focusWidget(), report);
        second->close();
        QTRY_COMPARE(QApplication::focusWidget(), wanted);

        first->focusBox(first->findChild<QLineEdit *>());
        QCOMPARE(QApplication::focusWidget(), first->findChild<QLineEdit *>());
        first->close();
    }

    void windowGrowsForAPanel()
    {
        m_main->resize(1000, 700);
        auto *screen = new ui::Screen("frmPanel", QStringLiteral("Panel"));
        screen->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QHBoxLayout(screen);
        layout->addWidget(new QLineEdit);
        auto *panel = new QWidget;
        panel->setMinimumSize(500, 300);
        panel->hide();
        layout->addWidget(panel);
        QMdiSubWindow *frame = ui::showInArea(m_area, screen);
        const QSize before = frame->size();
        panel->show();
        QTRY_VERIFY(frame->width() >= before.width() + 400);
        QVERIFY(m_area->viewport()->rect().contains(frame->geometry()));
        auto *holder = qobject_cast<QScrollArea *>(frame->widget());
        QCOMPARE(holder->horizontalScrollBar()->isVisible(), false);
        screen->close();
    }

    void placementAndScrolling()
    {
        m_main->resize(800, 400);
        QTest::qWait(20);
        auto *tall = new ui::Screen("frmTall", QStringLiteral("Tall"));
        tall->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(tall);
        QList<QLineEdit *> boxes;
        for (int i = 0; i < 40; ++i) {
            boxes << new QLineEdit;
            layout->addWidget(boxes.last());
        }
        QMdiSubWindow *frame = ui::showInArea(m_area, tall);
        QCOMPARE(frame->pos(), QPoint(0, 0));
        QVERIFY(m_area->viewport()->rect().contains(frame->geometry()));
        auto *holder = qobject_cast<QScrollArea *>(frame->widget());
        QVERIFY(holder);
        QCOMPARE(holder->verticalScrollBar()->value(), 0);
        boxes.last()->setFocus();
        QTRY_VERIFY(holder->verticalScrollBar()->value() > 0);
        const QRect shown = holder->viewport()->rect();
        const QRect box(boxes.last()->mapTo(holder->viewport(), QPoint(0, 0)),
                        boxes.last()->size());
        QVERIFY(shown.contains(box));
        tall->close();
        QTRY_VERIFY(m_area->subWindowList().isEmpty());

        for (int round = 0; round < 2; ++round) {
            auto *placed = new ui::Screen("frmPlaced", QStringLiteral("Placed"));
            placed->setAttribute(Qt::WA_DeleteOnClose);
            (new QVBoxLayout(placed))->addWidget(new QLineEdit);
            placed->setPlacement(QPoint(50, 40));
            QCOMPARE(ui::showInArea(m_area, placed)->pos(), QPoint(50, 40));
            placed->close();
            QTRY_VERIFY(m_area->subWindowList().isEmpty());
        }
    }
};

ORVANTA_TEST(TestScreen)
#include "tst_screen.moc"
