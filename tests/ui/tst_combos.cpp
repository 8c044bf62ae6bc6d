#include "data/dbmodule.h"
#include "support/freshcompany.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/combos.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

class TestCombos : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = openFreshCompany();
        QVERIFY(folder);
        modCombo::SkipAutoComplete() = false;
    }
    void cleanup() { folder.reset(); }

    void fillSkipsNullTextsAndKeepsIds()
    {
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        modCombo::FillCombo(folder->session().company(), &combo,
                            QStringLiteral("SELECT 7, 'Bran' UNION ALL SELECT 8, NULL "
                                           "UNION ALL SELECT 9, 'Cake'"));
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(0), QStringLiteral("Bran"));
        QCOMPARE(combo.itemData(0).toLongLong(), 7);
        QCOMPARE(combo.itemText(1), QStringLiteral("Cake"));
        QCOMPARE(combo.itemData(1).toLongLong(), 9);
    }

    void fillWithNoRowsLeavesTheBoxEmpty()
    {
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        modCombo::FillCombo(folder->session().company(), &combo,
                            QStringLiteral("SELECT ItemID, ItemName FROM Items"));
        QCOMPARE(combo.count(), 0);
    }

    void fillErrorShowsNumberAndDescription()
    {
        testsupport::ScriptedDesktop desktop;
        desktop.expectBox();
        QComboBox combo;
        modCombo::FillCombo(folder->session().company(), &combo,
                            QStringLiteral("SELECT ItemID, ItemName FROM NoSuchTable"));
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(desktop.boxes().first().text.startsWith(QStringLiteral("3078\n")));
        QCOMPARE(combo.count(), 0);
    }

    void itemData()
    {
        QComboBox combo;
        QCOMPARE(modCombo::GetComboItemData(&combo), 0);
        combo.addItem(QStringLiteral("a"), 5);
        combo.addItem(QStringLiteral("b"), 6);
        combo.addItem(QStringLiteral("c"), 5);
        combo.setCurrentIndex(-1);
        QCOMPARE(modCombo::GetComboItemData(&combo), 0);
        combo.setCurrentIndex(1);
        QCOMPARE(modCombo::GetComboItemData(&combo), 6);
        QCOMPARE(modCombo::FindComboItemData(&combo, 5), 2); // the later of two
        QCOMPARE(modCombo::FindComboItemData(&combo, 6), 1);
        QCOMPARE(modCombo::FindComboItemData(&combo, 42), 0); // none: the first
    }

    void dropDownSelectsTheFirstOnlyWithoutSelection()
    {
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        combo.setCurrentIndex(-1);
        combo.show();
        modCombo::DropDownCombo(&combo);
        QCOMPARE(combo.currentIndex(), 0);
        combo.hidePopup();
        combo.setCurrentIndex(1);
        modCombo::DropDownCombo(&combo);
        QCOMPARE(combo.currentIndex(), 1);
        combo.hidePopup();

        QComboBox empty;
        empty.show();
        modCombo::DropDownCombo(&empty);
        QCOMPARE(empty.currentIndex(), -1);
    }

    void typingCompletesAndBackspaceDoesNotComeBack()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems(
            {QStringLiteral("Bank"), QStringLiteral("Cash"), QStringLiteral("Cattle feed")});
        combo.setCurrentIndex(-1);
        connect(&combo, &QComboBox::editTextChanged, &combo,
                [&combo] { modCombo::AutoCompleteCombo(&combo); });
        // The narration box's key handler: Delete and Backspace skip one completion.
        struct KeyHook : QObject
        {
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::KeyPress) {
                    const int key = static_cast<QKeyEvent *>(event)->key();
                    if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
                        modCombo::SkipAutoComplete() = true;
                }
                return false;
            }
        } hook;
        combo.lineEdit()->installEventFilter(&hook);
        combo.show();
        combo.lineEdit()->setFocus();

        QTest::keyClicks(combo.lineEdit(), QStringLiteral("ca"));
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("cash"));
        QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("sh"));
        QCOMPARE(combo.lineEdit()->cursorPosition(), 2);
        QVERIFY(!modCombo::SkipAutoComplete());

        QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("ca"));
        QVERIFY(!modCombo::SkipAutoComplete());

        QTest::keyClicks(combo.lineEdit(), QStringLiteral("t"));
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("cattle feed"));
        QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("tle feed"));
    }

    void noCompletionWithoutAMatchOrWhenComplete_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no entry begins with it") << QStringLiteral("xy");
        QTest::newRow("exactly an entry") << QStringLiteral("CASH");
        QTest::newRow("empty box") << QString();
    }
    void noCompletionWithoutAMatchOrWhenComplete()
    {
        QFETCH(QString, typed);
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({QStringLiteral("Cash"), QStringLiteral("Bank")});
        combo.lineEdit()->setText(typed);
        modCombo::AutoCompleteCombo(&combo);
        QCOMPARE(combo.lineEdit()->text(), typed);
        QVERIFY(!modCombo::SkipAutoComplete());
    }

    void skipFlagOnlyClears()
    {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItem(QStringLiteral("Cash"));
        combo.lineEdit()->setText(QStringLiteral("c"));
        modCombo::SkipAutoComplete() = true;
        modCombo::AutoCompleteCombo(&combo);
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("c"));
        QVERIFY(!modCombo::SkipAutoComplete());
    }

private:
    std::unique_ptr<testsupport::ProgramFolder> folder;
};

ORVANTA_TEST(TestCombos)
#include "tst_combos.moc"
