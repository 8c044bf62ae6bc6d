#include "data/session.h"
#include "support/companydesk.h"
#include "support/testmain.h"
#include "ui/forms.h"
#include "ui/periodscreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// A small period screen: a list of three rows with ticks, and a box of its
// own between the To date and O.K. when its To date goes on to the next box.
class TinyReport : public ui::PeriodScreen
{
public:
    using Enter = EnterInTo;
    using Keys = RowKeys;

    TinyReport(data::Session &session, EnterInTo enter, RowKeys keys)
        : ui::PeriodScreen(session, "tstReport", QStringLiteral("TINY REPORT"))
    {
        const Titles heading = makeHeading({"lblTiny", "Tiny", 3});
        const ui::PeriodPickers &period = makePeriod(
            QStringLiteral("From tip"), QStringLiteral("To tip"), QStringLiteral("&O.K."), enter);
        auto *choice = ui::make<QCheckBox>(this, "chkChoice", QStringLiteral("Choice"));
        list = ui::RowList(this, "LV1", {QStringLiteral("Name")}, {200});
        for (const char *name : {"one", "two", "three"}) {
            auto *row = new QTreeWidgetItem(list, {QLatin1String(name)});
            row->setCheckState(0, Qt::Unchecked);
        }
        ui::Column{
            ui::Row{heading.title, heading.regional, period.from, period.to, choice, period.ok,
                    makePrint(), makeClose()},
            ui::Grow{list},
        }
            .attachTo(this);
        // As every screen binds its handlers by name: the period screen's
        // buttons must still run theirs once.
        ui::ConnectHandlers(this);
        opensRows(
            list,
            [this] {
                if (const QTreeWidgetItem *row = list->currentItem())
                    opened << row->text(0);
            },
            keys);
        setFirstBox(period.from);
    }

    void cmdOK_Click() override { ++listed; }
    void load() { loadPeriod(); }

    QTreeWidget *list = nullptr;
    int listed = 0, printed = 0, closes = 0;
    QStringList opened;

protected:
    void cmdPrint_Click() override { ++printed; }
    void cmdClose_Click() override
    {
        ++closes;
        ui::PeriodScreen::cmdClose_Click();
    }
};

} // namespace

class TestPeriodScreen : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(desk.start()); }
    void cleanup()
    {
        screen.reset();
        desk.finish();
    }

    // Enter goes from the From date to the To date, and from there to O.K.
    // or to the screen's own box after it; Enter on O.K. lists once.
    void periodKeys_data()
    {
        QTest::addColumn<bool>("toOk");
        QTest::newRow("on to O.K.") << true;
        QTest::newRow("on to the next box") << false;
    }
    void periodKeys()
    {
        QFETCH(bool, toOk);
        open(toOk ? TinyReport::Enter::GoesToOk : TinyReport::Enter::NextBox);
        QCOMPARE(QApplication::focusWidget(), screen->period().from);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->period().to);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QWidget *next = toOk ? static_cast<QWidget *>(screen->period().ok)
                             : screen->findChild<QCheckBox *>(QStringLiteral("chkChoice"));
        QCOMPARE(QApplication::focusWidget(), next);
        screen->period().ok->setFocus();
        QTest::keyClick(screen->period().ok, Qt::Key_Return);
        QCOMPARE(screen->listed, 1);
    }

    // O.K., Print and Close each run their handler once, by a click or an
    // Alt key, and Escape presses Close.
    void buttonsRunTheirHandlersOnce()
    {
        open();
        button("cmdOK")->click();
        button("cmdPrint")->click();
        QCOMPARE(screen->listed, 1);
        QCOMPARE(screen->printed, 1);
        QTest::keyClick(screen->period().to, Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(screen->printed, 2);
        QTest::keyClick(screen->period().to, Qt::Key_Escape);
        QCOMPARE(screen->closes, 1);
        QVERIFY(!screen->isVisible());
    }

    // The row in hand opens by a double click, by Enter, and by Space unless
    // the list's Space ticks its rows; the list answers Enter itself, also
    // when it has no rows.
    void rowsOpen_data()
    {
        QTest::addColumn<bool>("spaceOpens");
        QTest::newRow("Enter or Space") << true;
        QTest::newRow("Enter; Space ticks") << false;
    }
    void rowsOpen()
    {
        QFETCH(bool, spaceOpens);
        open(TinyReport::Enter::GoesToOk,
             spaceOpens ? TinyReport::Keys::EnterOrSpace : TinyReport::Keys::Enter);
        QTreeWidget *list = screen->list;
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(1));
        emit list->itemDoubleClicked(list->topLevelItem(1), 0);
        QCOMPARE(screen->opened, QStringList{"two"});
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(screen->opened.size(), 2);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(screen->opened.size(), spaceOpens ? 3 : 2);
        QCOMPARE(list->topLevelItem(1)->checkState(0), spaceOpens ? Qt::Unchecked : Qt::Checked);

        list->clear();
        const qsizetype before = screen->opened.size();
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(screen->opened.size(), before);
    }

    // The heading carries the title; loading puts today into both dates and
    // opens a closed company again.
    void loading()
    {
        open();
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("Label11"))->text(),
                 QStringLiteral("TINY REPORT"));
        QVERIFY(screen->findChild<QLabel *>(QStringLiteral("lblTiny")));
        screen->period().from->setDate(QDate(2020, 1, 1));
        screen->period().to->setDate(QDate(2020, 1, 2));
        desk.session().closeCompany();
        screen->load();
        QVERIFY(desk.session().isCompanyOpen());
        QCOMPARE(screen->period().from->date(), QDate::currentDate());
        QCOMPARE(screen->period().to->date(), QDate::currentDate());
    }

    // Each box stands under its caption; one without a caption has an empty
    // cell above it.
    void boxesUnderCaptions()
    {
        QWidget form;
        auto *first = new QCheckBox(&form);
        auto *button = new QPushButton(&form);
        ui::UnderCaptions(&form, {{QStringLiteral("First"), first}, {QString(), button}})
            .attachTo(&form);
        auto *grid = qobject_cast<QGridLayout *>(form.layout());
        QVERIFY(grid);
        auto *caption = qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget());
        QVERIFY(caption);
        QCOMPARE(caption->text(), QStringLiteral("First"));
        QCOMPARE(grid->itemAtPosition(1, 0)->widget(), first);
        QVERIFY(!grid->itemAtPosition(0, 1));
        QCOMPARE(grid->itemAtPosition(1, 1)->widget(), button);
    }

    // A row's cells stand as their column's heading: a figure's right, a
    // centred one centred, both in the middle of the row's height; a left
    // column's cells keep no alignment of their own.
    void rowCellsAlignAsTheirHeadings()
    {
        QWidget form;
        QTreeWidget *list = ui::RowList(&form, "LV1",
                                        {{QStringLiteral("Name"), Qt::AlignLeft, 100},
                                         {QStringLiteral("Shift"), Qt::AlignHCenter, 60},
                                         {QStringLiteral("Amount"), Qt::AlignRight, 80}});
        const std::unique_ptr<QTreeWidgetItem> item(ui::ListItem(
            list, {QStringLiteral("Ram"), QStringLiteral("M"), QStringLiteral("12.50")}));
        QCOMPARE(item->text(2), QStringLiteral("12.50"));
        QVERIFY(!item->data(0, Qt::TextAlignmentRole).isValid());
        QCOMPARE(Qt::Alignment(item->textAlignment(1)), Qt::AlignHCenter | Qt::AlignVCenter);
        QCOMPARE(Qt::Alignment(item->textAlignment(2)), Qt::AlignRight | Qt::AlignVCenter);
    }

private:
    void open(TinyReport::Enter enter = TinyReport::Enter::GoesToOk,
              TinyReport::Keys keys = TinyReport::Keys::EnterOrSpace)
    {
        screen = std::make_unique<TinyReport>(desk.session(), enter, keys);
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(testsupport::showActive(screen.get()));
        QTRY_COMPARE(QApplication::focusWidget(), screen->period().from);
    }
    QPushButton *button(const char *name) const
    {
        return screen->findChild<QPushButton *>(QLatin1String(name));
    }

    testsupport::CompanyDesk desk;
    std::unique_ptr<TinyReport> screen;
};

ORVANTA_TEST(TestPeriodScreen)
#include "tst_periodscreen.moc"
