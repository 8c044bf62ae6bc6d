#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/keyfilters.h"
#include "ui/mainwindow.h"
#include "ui/screen.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <stdexcept>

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

// A screen with its Close button.
class ClosingScreen : public ui::Screen
{
public:
    ClosingScreen() : ui::Screen("frmClosing", QStringLiteral("Closing"))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        box = new QLineEdit;
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(makeCloseButton());
    }
    QLineEdit *box = nullptr;
};

} // namespace

Q_DECLARE_METATYPE(std::optional<ui::ErrorBox>)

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

    // An Alt key that names a button presses it; one that names none types
    // nothing, neither into a plain box nor into a filtered one.
    void altKeysNeverType()
    {
        auto *screen = new ui::Screen("frmAlt", QStringLiteral("Alt"));
        screen->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(screen);
        auto *code = new QLineEdit(QStringLiteral("12"));
        dbModule::KeyFilter::install(code, dbModule::KeyFilter::Kind::Decimal);
        auto *name = new QLineEdit;
        auto *save = new QPushButton(QStringLiteral("&Save"));
        layout->addWidget(code);
        layout->addWidget(name);
        layout->addWidget(save);
        int saves = 0;
        connect(save, &QPushButton::clicked, this, [&] { ++saves; });
        ui::showInArea(m_area, screen);
        QTRY_COMPARE(focus(), code);
        code->end(false);
        for (QLineEdit *box : {code, name}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_U, Qt::AltModifier);
            QTest::keyClick(box, Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier);
        }
        QCOMPARE(code->text(), QStringLiteral("12"));
        QCOMPARE(name->text(), QString());
        QTest::keyClick(name, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(saves, 1); // a mnemonic presses its button as a click shown
        QTest::keyClicks(name, QStringLiteral("ud"));
        QCOMPARE(name->text(), QStringLiteral("ud"));
        screen->close();
    }

    // Escape closes a screen that names no cancel button; in a grid's cell
    // it only drops the typing.
    void escapeClosesAScreenWithoutCancel()
    {
        QPointer<ui::Screen> screen = new ui::Screen("frmNoCancel", QStringLiteral("No Cancel"));
        screen->setAttribute(Qt::WA_DeleteOnClose);
        auto *box = new QLineEdit;
        auto *grid = new QTableWidget(1, 1);
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("4.5")));
        auto *layout = new QVBoxLayout(screen);
        layout->addWidget(box);
        layout->addWidget(grid);
        ui::showInArea(m_area, screen);
        QTRY_COMPARE(focus(), box);
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        grid->editItem(grid->item(0, 0));
        QTRY_VERIFY(focus() && grid->isAncestorOf(focus()));
        QTest::keyClick(focus(), Qt::Key_Escape);
        QVERIFY(screen);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("4.5"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!screen);
        QTRY_VERIFY(m_area->subWindowList().isEmpty());
    }

    // The box with the focus, combo boxes and date boxes included, shows the
    // focus colour, and the box it left the field colour again; a colour the
    // screen gave a box itself is its own.
    void focusColourFollowsTheFocus()
    {
        auto *screen = new ui::Screen("frmColours", QStringLiteral("Colours"));
        screen->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(screen);
        auto *name = new QLineEdit;
        auto *shift = new QComboBox;
        shift->addItems({QStringLiteral("Morning"), QStringLiteral("Evening")});
        auto *state = new QComboBox;
        state->setEditable(true);
        auto *date = new QDateEdit;
        auto *own = new QLineEdit;
        QPalette ownPalette = own->palette();
        ownPalette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        own->setPalette(ownPalette);
        auto *save = new QPushButton(QStringLiteral("&Save"));
        const QList<QWidget *> boxes{name, shift, state, date};
        for (QWidget *w : boxes + QList<QWidget *>{own, save})
            layout->addWidget(w);
        ui::showInArea(m_area, screen);
        QTRY_COMPARE(focus(), name);

        const QColor focusColour = modVoucherModify::FocusBackColor();
        const QColor fieldColour = modVoucherModify::FieldBackColor();
        QVERIFY(focusColour != fieldColour);
        const auto colour = [](QWidget *w) {
            // A combo box without typing is drawn as a button.
            auto *combo = qobject_cast<QComboBox *>(w);
            return w->palette().color(QPalette::Active, combo && !combo->isEditable()
                                                            ? QPalette::Button
                                                            : QPalette::Base);
        };
        for (QWidget *box : boxes) {
            if (focus() != box)
                QTest::keyClick(focus(), Qt::Key_Return);
            QCOMPARE(focus(), box);
            for (QWidget *other : boxes)
                QVERIFY2(colour(other) == (other == box ? focusColour : fieldColour),
                         qPrintable(QStringLiteral("focus in %1, %2 shows %3")
                                        .arg(boxes.indexOf(box))
                                        .arg(boxes.indexOf(other))
                                        .arg(colour(other).name())));
        }
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), own);
        QCOMPARE(colour(own), focusColour);
        QTest::keyClick(focus(), Qt::Key_Return);
        QCOMPARE(focus(), save);
        QCOMPARE(colour(own), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(colour(date), fieldColour);
        // A disabled box keeps the disabled look.
        name->setEnabled(false);
        QVERIFY(name->palette().color(QPalette::Disabled, QPalette::Base) != fieldColour);
        screen->close();
    }

    // A click into a filled box selects what it holds, as the keys do.
    void clickSelectsTheText()
    {
        auto *screen = new ui::Screen("frmClick", QStringLiteral("Click"));
        screen->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(screen);
        auto *first = new QLineEdit;
        auto *filled = new QLineEdit(QStringLiteral("Ram Singh"));
        auto *date = new QDateEdit(QDate(2024, 4, 1));
        layout->addWidget(first);
        layout->addWidget(filled);
        layout->addWidget(date);
        ui::showInArea(m_area, screen);
        QTRY_COMPARE(focus(), first);
        QTest::qWait(20); // the window has put its first box in place
        QTest::mouseClick(filled, Qt::LeftButton, {}, QPoint(10, filled->height() / 2));
        QCOMPARE(focus(), filled);
        QTRY_COMPARE(filled->selectedText(), filled->text());
        auto *dateText = date->findChild<QLineEdit *>();
        QTest::mouseClick(dateText, Qt::LeftButton, {}, QPoint(5, dateText->height() / 2));
        QCOMPARE(focus(), date);
        QTRY_COMPARE(dateText->selectedText(), dateText->text());
        screen->close();
    }

    // A window closed goes back to the window it was opened from (a bill's
    // preview to the bill, not to the book the bill came from), and the
    // keys with it: closed by its window's close box or by its own key.
    void closingGivesTheKeysBackToTheOpener()
    {
        const auto screen = [this](const char *name) {
            auto *s = new ui::Screen(name, QString::fromLatin1(name));
            s->setAttribute(Qt::WA_DeleteOnClose);
            (new QVBoxLayout(s))->addWidget(new QLineEdit);
            return s;
        };
        const auto settled = [] { QTest::qWait(20); };
        ui::Screen *book = screen("frmBook");
        QMdiSubWindow *bookFrame = ui::showInArea(m_area, book);
        QTRY_VERIFY(book->isAncestorOf(focus()));
        ui::Screen *bill = screen("frmBillViewer");
        QMdiSubWindow *billFrame = ui::showInArea(m_area, bill);
        QTRY_VERIFY(bill->isAncestorOf(focus()));
        for (const bool byCloseBox : {true, false}) {
            ui::Screen *preview = screen("frmPreview");
            ui::showInArea(m_area, preview);
            QTRY_VERIFY(preview->isAncestorOf(focus()));
            if (byCloseBox)
                ui::frameOf(preview)->close();
            else
                QTest::keyClick(focus(), Qt::Key_Escape);
            QTRY_COMPARE(m_area->subWindowList().size(), 2);
            settled();
            QCOMPARE(m_area->activeSubWindow(), billFrame);
            QVERIFY(focus() && bill->isAncestorOf(focus()));
        }
        billFrame->close();
        settled();
        QCOMPARE(m_area->activeSubWindow(), bookFrame);
        QVERIFY(focus() && book->isAncestorOf(focus()));
        book->close();
    }

    // A window is wide enough to show its whole title.
    void titleIsNotCut()
    {
        auto *screen =
            new ui::Screen("frmTitle", QStringLiteral("Farmer Entry Form With A Long Name"));
        screen->setAttribute(Qt::WA_DeleteOnClose);
        (new QVBoxLayout(screen))->addWidget(new QLineEdit);
        screen->findChild<QLineEdit *>()->setMaximumWidth(60);
        QMdiSubWindow *frame = ui::showInArea(m_area, screen);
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
        QVERIFY(label.width() >= QFontMetrics(font).horizontalAdvance(screen->windowTitle()));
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

    // A screen wider than the area scrolls sideways (and down too when it is
    // taller as well), never down for the room its sideways scroll bar
    // takes, and each box that takes the focus is brought into sight.
    void wideScreenScrolls_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("scrollsDown");
        QTest::newRow("wide") << 1 << false;
        QTest::newRow("wide and tall") << 16 << true;
    }

    void wideScreenScrolls()
    {
        QFETCH(int, rows);
        QFETCH(bool, scrollsDown);
        m_main->resize(800, 400);
        QTest::qWait(20);
        auto *wide = new ui::Screen("frmWide", QStringLiteral("Wide"));
        wide->setAttribute(Qt::WA_DeleteOnClose);
        auto *grid = new QGridLayout(wide);
        QList<QLineEdit *> boxes;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < 12; ++column) {
                boxes << new QLineEdit;
                boxes.last()->setMinimumWidth(90);
                grid->addWidget(boxes.last(), row, column);
            }
        }
        QMdiSubWindow *frame = ui::showInArea(m_area, wide);
        QVERIFY(m_area->viewport()->rect().contains(frame->geometry()));
        auto *holder = qobject_cast<QScrollArea *>(frame->widget());
        QVERIFY(holder->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(holder->verticalScrollBar()->maximum() > 0, scrollsDown);
        QTRY_COMPARE(focus(), boxes.first());
        QTest::qWait(20); // the window has put the focus into its screen
        for (QLineEdit *box : {boxes.last(), boxes.first()}) {
            box->setFocus();
            QTRY_VERIFY(holder->viewport()->rect().contains(
                QRect(box->mapTo(holder->viewport(), QPoint(0, 0)), box->size())));
        }
        wide->close();
        QTRY_VERIFY(m_area->subWindowList().isEmpty());
    }

    // A list takes the room the area has: a window whose list holds more
    // rows or wider columns than it shows grows to show them, whether the
    // list is filled before the window opens or after, as far as the area
    // allows, and scrolls beyond that.
    void listsTakeTheRoomTheyHave_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("fillLater");
        QTest::addColumn<bool>("allShown");
        QTest::addColumn<bool>("floating");
        QTest::newRow("filled before, room for all") << 12 << false << true << false;
        QTest::newRow("filled after, room for all") << 12 << true << true << false;
        QTest::newRow("more rows than room") << 200 << true << false << false;
        // A search list floating over the form is not what the window shows.
        QTest::newRow("floating over the form") << 12 << true << false << true;
    }

    void listsTakeTheRoomTheyHave()
    {
        QFETCH(int, rows);
        QFETCH(bool, fillLater);
        QFETCH(bool, allShown);
        QFETCH(bool, floating);
        auto *screen = new ui::Screen("frmList", QStringLiteral("List"));
        screen->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(screen);
        layout->addWidget(new QLineEdit);
        auto *list = new QTableWidget(0, 6, screen);
        for (int column = 0; column < 6; ++column)
            list->setColumnWidth(column, 140);
        if (floating)
            list->setGeometry(0, 30, 300, 100);
        else
            layout->addWidget(list);
        layout->addWidget(new QPushButton(QStringLiteral("Close")));
        const auto fill = [&] {
            list->setRowCount(rows);
            for (int row = 0; row < rows; ++row)
                list->setItem(row, 0, new QTableWidgetItem(QString::number(row)));
        };
        if (!fillLater)
            fill();
        QMdiSubWindow *frame = ui::showInArea(m_area, screen);
        QTest::qWait(20);
        const QSize opened = frame->size();
        if (fillLater)
            fill();
        QTest::qWait(50);
        QVERIFY(m_area->viewport()->rect().contains(frame->geometry()));
        QCOMPARE(list->horizontalScrollBar()->maximum() == 0, !floating);
        QCOMPARE(list->verticalScrollBar()->maximum() == 0, allShown);
        if (floating)
            QCOMPARE(frame->size(), opened);
        screen->close();
        QTRY_VERIFY(m_area->subWindowList().isEmpty());
    }

    // A failing handler of a screen, an engine error or any other failure,
    // ends in the box the screen was made with; unnamed, the "Information
    // Message No. : " box. A handler that goes through shows nothing.
    void failingHandlerShowsTheScreensBox_data()
    {
        QTest::addColumn<std::optional<ui::ErrorBox>>("named");
        QTest::addColumn<bool>("engineError");
        QTest::newRow("unnamed, engine error") << std::optional<ui::ErrorBox>() << true;
        QTest::newRow("unnamed, other failure") << std::optional<ui::ErrorBox>() << false;
        QTest::newRow("Error No., engine error")
            << std::optional<ui::ErrorBox>(ui::ErrorBox::ErrorNo) << true;
        QTest::newRow("Info No. with the program's title, other failure")
            << std::optional<ui::ErrorBox>(ui::ErrorBox::InfoProgramTitle) << false;
        QTest::newRow("description alone, engine error")
            << std::optional<ui::ErrorBox>(ui::ErrorBox::Description) << true;
    }
    void failingHandlerShowsTheScreensBox()
    {
        QFETCH(std::optional<ui::ErrorBox>, named);
        QFETCH(bool, engineError);
        const ui::ErrorBox kind = named.value_or(ui::ErrorBox::Information);
        const platform::DbError error =
            engineError
                ? platform::DbError(3021, QStringLiteral("No record."))
                : platform::DbError(platform::dberr::Generic, QStringLiteral("out of paper"));
        QList<testsupport::ScriptedDesktop::Box> expected;
        {
            testsupport::ScriptedDesktop alone;
            alone.expectBox();
            ui::ShowError(kind, error);
            expected = alone.boxes();
        }
        QCOMPARE(expected.size(), 1);

        testsupport::ScriptedDesktop desktop;
        const auto screen =
            named ? std::make_unique<ui::Screen>("frmTrap", QStringLiteral("Trap"), *named)
                  : std::make_unique<ui::Screen>("frmTrap", QStringLiteral("Trap"));
        QCOMPARE(screen->errorBox(), kind);
        bool ran = false;
        screen->trapped([&] { ran = true; });
        QVERIFY(ran);
        QVERIFY(desktop.boxes().isEmpty());

        desktop.expectBox();
        screen->trapped([&] {
            if (engineError)
                throw error;
            throw std::runtime_error("out of paper");
        });
        QCOMPARE(desktop.boxes().size(), 1);
        const testsupport::ScriptedDesktop::Box &shown = desktop.boxes().first();
        QCOMPARE(shown.text, expected.first().text);
        QCOMPARE(shown.title, expected.first().title);
        QCOMPARE(shown.icon, expected.first().icon);
        QVERIFY(desktop.unexpected().isEmpty());
    }

    // The screen's Close button closes it, and Escape presses it.
    void closeButtonClosesTheScreen()
    {
        for (const bool byEscape : {false, true}) {
            QPointer<ClosingScreen> screen = new ClosingScreen;
            auto *close = screen->findChild<QPushButton *>(QStringLiteral("cmdClose"));
            QVERIFY(close);
            QCOMPARE(close->text(), QStringLiteral("&Close"));
            QCOMPARE(screen->cancelButton(), close);
            QSignalSpy pressed(close, &QPushButton::clicked);
            ui::showInArea(m_area, screen);
            QTRY_COMPARE(focus(), screen->box);
            if (byEscape)
                QTest::keyClick(screen->box, Qt::Key_Escape);
            else
                close->click();
            QCOMPARE(pressed.count(), 1);
            QTRY_VERIFY(!screen);
            QTRY_VERIFY(m_area->subWindowList().isEmpty());
        }
    }
};

ORVANTA_TEST(TestScreen)
#include "tst_screen.moc"
