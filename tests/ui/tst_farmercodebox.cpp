#include "support/programfolder.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/farmercodebox.h"
#include "ui/screen.h"
#include "ui/screens.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// A collection screen in small: the entry number, the code box with its
// floating list, and one box after it. It keeps the chosen farmer as the
// entry screens do, and drops it when a lookup finds nothing.
class CodeScreen : public ui::Screen
{
public:
    explicit CodeScreen(const platform::Database &db)
        : ui::Screen("frmCodeBoxTest", QStringLiteral("Code box"))
    {
        auto *grid = new QGridLayout(this);
        txtVchNo = new QLineEdit;
        txtPartyCode = new QLineEdit;
        txtNext = new QLineEdit;
        grid->addWidget(txtVchNo, 0, 0);
        grid->addWidget(txtPartyCode, 1, 0);
        grid->addWidget(txtNext, 2, 0);
        grid->setRowStretch(3, 1);
        fraLV = new QFrame(this);
        lvwTemp = new QTreeWidget(fraLV);
        (new QVBoxLayout(fraLV))->addWidget(lvwTemp);
        fraLV->setGeometry(0, 120, 400, 260);
        box = new ui::FarmerCodeBox(
            db, txtPartyCode, fraLV, lvwTemp, [this] { return chosen; }, this);
        connect(box, &ui::FarmerCodeBox::farmerChosen, this, [this, db](qint64 id) {
            chosen = id;
            txtPartyCode->setText(
                db.scalar(QStringLiteral("SELECT PartyCode FROM Account WHERE AccountID = ?"), {id})
                    .toString());
        });
        connect(box, &ui::FarmerCodeBox::notFound, this, [this] {
            chosen = 0;
            txtVchNo->setFocus();
        });
        resize(420, 400);
    }
    bool previewKey(QWidget *target, QKeyEvent *event) override
    {
        return box->previewKey(target, event);
    }

    QLineEdit *txtVchNo, *txtPartyCode, *txtNext;
    QFrame *fraLV;
    QTreeWidget *lvwTemp;
    ui::FarmerCodeBox *box;
    qint64 chosen = 0;
};

} // namespace

class TestFarmerCodeBox : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> folder;
    std::unique_ptr<testsupport::ScriptedDesktop> desktop;
    std::unique_ptr<CodeScreen> screen;

    platform::Database db() const { return folder->session().company(); }
    static QWidget *focus() { return QApplication::focusWidget(); }

    void addFarmer(qint64 id, const QVariant &code, const QString &name,
                   const QVariant &mobile = QVariant())
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, "
                                    "Mobile) VALUES (?, ?, ?, ?)"),
                     {id, code, name, mobile});
    }
    void addVillage()
    {
        addFarmer(1, 1, QStringLiteral("Ramesh"), QStringLiteral("9000000001"));
        addFarmer(2, 12, QStringLiteral("rajesh"));
        addFarmer(3, 120, QStringLiteral("RAVI"), QStringLiteral("9000000003"));
        addFarmer(4, 21, QStringLiteral("Suresh"));
        addFarmer(5, 10, QStringLiteral("Amit"));
        addFarmer(6, 300, QStringLiteral("1 Star Dairy"));
        addFarmer(7, QVariant(), QStringLiteral("Mohan"));
        addFarmer(8, 400, QStringLiteral("O'Brien"));
        addFarmer(9, 50, QStringLiteral("Same Name"));
        addFarmer(10, 51, QStringLiteral("Same Name"));
    }
    void showScreen()
    {
        screen = std::make_unique<CodeScreen>(db());
        screen->show();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        screen->txtPartyCode->setFocus();
        QTRY_COMPARE(focus(), screen->txtPartyCode);
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < screen->lvwTemp->topLevelItemCount(); ++i)
            names << screen->lvwTemp->topLevelItem(i)->text(0);
        return names;
    }
    void type(const QString &text)
    {
        screen->txtPartyCode->clear();
        QTest::keyClicks(screen->txtPartyCode, text);
    }

private slots:
    void init()
    {
        folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(folder->openCompany());
        desktop = std::make_unique<testsupport::ScriptedDesktop>();
        // Only the farmers each test makes (not the company's own accounts).
        db().execute(QStringLiteral("DELETE FROM Account"));
    }
    void cleanup()
    {
        screen.reset();
        screens::clearForTests();
        desktop.reset();
        folder.reset();
    }

    // What the list shows for what is typed (or pasted: the box's key
    // filter refuses ] ' # [, a paste does not).
    void listMatches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("names in any case, by name")
            << "ra" << false << QStringList{"rajesh", "Ramesh", "RAVI"};
        QTest::newRow("codes and names starting with 1")
            << "1" << false << QStringList{"1 Star Dairy", "Amit", "rajesh", "Ramesh", "RAVI"};
        QTest::newRow("refused characters typed")
            << "r]a'[" << false << QStringList{"rajesh", "Ramesh", "RAVI"};
        QTest::newRow("typed ? stands for one character") << "r?v" << false << QStringList{"RAVI"};
        QTest::newRow("pasted # stands for one digit")
            << "1#" << true << QStringList{"Amit", "rajesh", "RAVI"};
        QTest::newRow("pasted quote") << "o'b" << true << QStringList{"O'Brien"};
        QTest::newRow("pasted quote and bracket") << "ra'; [x" << true << QStringList{};
        QTest::newRow("nothing matches") << "zzz" << false << QStringList{};
    }
    void listMatches()
    {
        QFETCH(QString, text);
        QFETCH(bool, pasted);
        QFETCH(QStringList, names);
        addVillage();
        showScreen();
        if (pasted) {
            screen->txtPartyCode->setText(text);
            screen->box->showSearchList();
        } else {
            type(text);
        }
        QCOMPARE(listed(), names);
        QVERIFY(screen->box->isListShown());
        QVERIFY(desktop->boxes().isEmpty());
    }

    // The empty box lists everyone with a name or a code; the row holds the
    // hidden id, and empty cells for a Null code or mobile.
    void rowsAndEmptyBox()
    {
        addVillage();
        showScreen();
        QCOMPARE(listed().size(), 10);
        QVERIFY(screen->box->isListShown());
        QTreeWidgetItem *mohan = screen->lvwTemp->findItems(QStringLiteral("Mohan"), {}).value(0);
        QVERIFY(mohan);
        QCOMPARE(mohan->text(1), QStringLiteral("7"));
        QCOMPARE(mohan->text(2), QString());
        QCOMPARE(mohan->text(3), QString());
        QVERIFY(screen->lvwTemp->isColumnHidden(1));
        QTreeWidgetItem *ravi = screen->lvwTemp->findItems(QStringLiteral("RAVI"), {}).value(0);
        QCOMPARE(ravi->text(2), QStringLiteral("120"));
        QCOMPARE(ravi->text(3), QStringLiteral("9000000003"));
    }

    // 25 matches show the first 20 by name; the query walks the name index
    // and stops there, whatever the size of the company.
    void twentyRowsByTheNameIndex()
    {
        for (int i = 25; i >= 1; --i)
            addFarmer(100 + i, 1000 + i, QStringLiteral("Ra %1").arg(i, 2, 10, QLatin1Char('0')));
        showScreen();
        testsupport::StatementLog log(db());
        type(QStringLiteral("ra"));
        const QStringList names = listed();
        QCOMPARE(names.size(), ui::FarmerCodeBox::MaxRows);
        QCOMPARE(names.first(), QStringLiteral("Ra 01"));
        QCOMPARE(names.last(), QStringLiteral("Ra 20"));

        const auto search =
            std::find_if(log.statements().cbegin(), log.statements().cend(), [](const QString &s) {
                return s.contains(QLatin1String("FROM Account")) &&
                       s.contains(QLatin1String("LikePattern"));
            });
        QVERIFY(search != log.statements().cend());
        const QString plan = testsupport::queryPlan(db(), *search).join(QLatin1Char('\n'));
        QVERIFY2(plan.contains(QLatin1String("USING INDEX")), qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(plan));
    }

    // Enter looks the text up: the code as a number, then the full name,
    // then the mobile, then the list's only row. Found: the screen moves on
    // to the next box. Not found: the screen drops its farmer and sends the
    // focus to the entry number, from where Enter's move goes on.
    void enterLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("chosen"); // 0: not found
        QTest::newRow("code with leading zero") << "012" << qint64(2);
        QTest::newRow("full name in another case") << "ramesh" << qint64(1);
        QTest::newRow("full mobile") << "9000000003" << qint64(3);
        QTest::newRow("the list's only row") << "mo" << qint64(7);
        QTest::newRow("shared name, two rows listed") << "same name" << qint64(0);
        QTest::newRow("nothing matches") << "zzz" << qint64(0);
    }
    void enterLookup()
    {
        QFETCH(QString, text);
        QFETCH(qint64, chosen);
        addVillage();
        showScreen();
        screen->chosen = 5; // a farmer chosen before
        QSignalSpy found(screen->box, &ui::FarmerCodeBox::farmerChosen);
        QSignalSpy missed(screen->box, &ui::FarmerCodeBox::notFound);
        type(text);
        QTest::keyClick(screen->txtPartyCode, Qt::Key_Return);
        QCOMPARE(screen->chosen, chosen);
        if (chosen != 0) {
            QCOMPARE(found.size(), 1);
            QCOMPARE(missed.size(), 0);
            QCOMPARE(focus(), screen->txtNext);
        } else {
            QCOMPARE(found.size(), 0);
            QCOMPARE(missed.size(), 1);
            // From the entry number, the next box is the code box again.
            QCOMPARE(focus(), screen->txtPartyCode);
        }
        QVERIFY(desktop->boxes().isEmpty());
    }

    // Enter on an empty box takes the company's only farmer.
    void enterOnEmptyBox_data()
    {
        QTest::addColumn<int>("farmers");
        QTest::addColumn<qint64>("chosen");
        QTest::newRow("one farmer") << 1 << qint64(1);
        QTest::newRow("two farmers") << 2 << qint64(0);
    }
    void enterOnEmptyBox()
    {
        QFETCH(int, farmers);
        QFETCH(qint64, chosen);
        for (int i = 1; i <= farmers; ++i)
            addFarmer(i, i, QStringLiteral("Farmer %1").arg(i));
        showScreen();
        QTest::keyClick(screen->txtPartyCode, Qt::Key_Return);
        QCOMPARE(screen->chosen, chosen);
    }

    // Enter on the shown farmer's own code only hides the list; another
    // text looks up again.
    void enterOnOwnCode()
    {
        addVillage();
        showScreen();
        type(QStringLiteral("12"));
        QTest::keyClick(screen->txtPartyCode, Qt::Key_Return);
        QCOMPARE(screen->chosen, qint64(2));
        QVERIFY(screen->box->isListShown()); // a lookup that finds keeps it

        QSignalSpy found(screen->box, &ui::FarmerCodeBox::farmerChosen);
        screen->txtPartyCode->setFocus();
        QTest::keyClick(screen->txtPartyCode, Qt::Key_Return);
        QCOMPARE(found.size(), 0);
        QVERIFY(!screen->box->isListShown());
        QCOMPARE(focus(), screen->txtNext);
    }

    // Down into the list, Backspace back to the box (text whole, caret at
    // the end), Enter or a double-click takes the highlighted row.
    void listKeys()
    {
        addVillage();
        showScreen();
        type(QStringLiteral("ra"));
        QTest::keyClick(screen->txtPartyCode, Qt::Key_Down);
        QCOMPARE(focus(), screen->lvwTemp);
        QCOMPARE(screen->lvwTemp->currentItem()->text(0), QStringLiteral("rajesh"));

        QTest::keyClick(screen->lvwTemp, Qt::Key_Backspace);
        QCOMPARE(focus(), screen->txtPartyCode);
        QCOMPARE(screen->txtPartyCode->text(), QStringLiteral("ra"));
        QCOMPARE(screen->txtPartyCode->cursorPosition(), 2);
        QVERIFY(!screen->txtPartyCode->hasSelectedText());
        QVERIFY(screen->box->isListShown());

        QTest::keyClick(screen->txtPartyCode, Qt::Key_Down);
        QTest::keyClick(screen->lvwTemp, Qt::Key_Down);
        QTest::keyClick(screen->lvwTemp, Qt::Key_Return);
        QCOMPARE(screen->chosen, qint64(1));
        QVERIFY(!screen->box->isListShown());
        QCOMPARE(focus(), screen->txtNext);

        screen->txtPartyCode->setFocus();
        type(QStringLiteral("ra"));
        QTreeWidgetItem *ravi = screen->lvwTemp->topLevelItem(2);
        const QPoint at = screen->lvwTemp->visualItemRect(ravi).center();
        QTest::mouseClick(screen->lvwTemp->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(screen->lvwTemp->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(screen->chosen, qint64(3));
        QVERIFY(!screen->box->isListShown());
        QCOMPARE(focus(), screen->txtPartyCode);
    }

    void f3OpensTheFarmerScreen()
    {
        int opened = 0;
        screens::registerOpener(QLatin1String(screens::frmAccounts), [&](const screens::Request &) {
            ++opened;
            return nullptr;
        });
        addVillage();
        showScreen();
        QTest::keyClick(screen->txtPartyCode, Qt::Key_F3);
        QTest::keyClick(screen->txtPartyCode, Qt::Key_Down);
        QTest::keyClick(screen->lvwTemp, Qt::Key_F3);
        QCOMPARE(opened, 2);
        QVERIFY(screen->box->isListShown());
    }

    // A failing list shows the "Error No. : " box and keeps its rows; a
    // failing lookup the "Information Message No. : " box.
    void errorsShowTheirBoxes()
    {
        addVillage();
        showScreen();
        QSignalSpy failed(screen->box, &ui::FarmerCodeBox::failed);
        screen->txtPartyCode->setText(QStringLiteral("ramesh"));
        screen->box->showSearchList();
        const int rows = screen->lvwTemp->topLevelItemCount();
        QCOMPARE(rows, 1);
        folder->session().closeCompany();
        desktop->expectBox();
        screen->box->showSearchList();
        QCOMPARE(screen->lvwTemp->topLevelItemCount(), rows);
        desktop->expectBox();
        screen->box->findFarmer();
        QCOMPARE(failed.size(), 1);
        QCOMPARE(desktop->boxes().size(), 2);
        QVERIFY(desktop->boxes().at(0).text.startsWith(QLatin1String("Error No. : ")));
        QVERIFY(
            desktop->boxes().at(1).text.startsWith(QLatin1String("Information Message No. : ")));
    }
};

ORVANTA_TEST(TestFarmerCodeBox)
#include "tst_farmercodebox.moc"
