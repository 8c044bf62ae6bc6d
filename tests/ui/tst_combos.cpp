/*
 * Checks the combo box helpers: filling a list from a query, reading and finding the number stored
 * with an entry, opening the list, and completing a text while it is typed. The fill tests run
 * their queries on a fresh company database; the others need just a combo box of their own. The
 * typing tests send real key events, since completion must follow the clerk's keys and leave alone
 * a text set by the program.
 */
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
    // Every test gets a new company, so the Items table that one of them expects to be empty has
    // no rows from an earlier test.
    void init()
    {
        folder = openFreshCompany();
        QVERIFY(folder);
    }
    void cleanup() { folder.reset(); }

    // The first column becomes the entry's data, the second its text. The row 8 with a NULL text
    // is left out, and Cake keeps its own id 9 at index 1. The old entry is gone, so filling
    // replaces the list.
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

    // A query without rows still clears what was in the box before.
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
        // Made before the fill, so that the error box reaches this desktop and can be checked. The
        // old number 3078 stands on the first line of the box, with the description after it.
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
        // 0 stands for no selection, here in a box without entries and below in a filled one.
        QCOMPARE(modCombo::GetComboItemData(&combo), 0);
        combo.addItem(QStringLiteral("a"), 5);
        combo.addItem(QStringLiteral("b"), 6);
        combo.addItem(QStringLiteral("c"), 5);
        // Qt selects the first entry added to an empty box, so the selection has to be removed to
        // test this case.
        combo.setCurrentIndex(-1);
        QCOMPARE(modCombo::GetComboItemData(&combo), 0);
        combo.setCurrentIndex(1);
        QCOMPARE(modCombo::GetComboItemData(&combo), 6);
        // The search gives back an index, not the data. Index 0 therefore means either a match on
        // the first entry or no match, and a caller cannot tell the two apart.
        QCOMPARE(modCombo::FindComboItemData(&combo, 5), 2); // the later of two
        QCOMPARE(modCombo::FindComboItemData(&combo, 6), 1);
        QCOMPARE(modCombo::FindComboItemData(&combo, 42), 0); // none: the first
    }

    // Opening the list selects entry 0 if nothing is selected, and keeps an existing choice such
    // as index 1. A box without entries stays at -1.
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
        modCombo::CompleteWhileTyping(&combo);
        combo.show();
        combo.lineEdit()->setFocus();

        // The first entry that begins with "ca", whatever the case, is Cash. The typed letters
        // stay as they are and the rest "sh" is added selected, with the caret at 2, so the next
        // key replaces it.
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("ca"));
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("cash"));
        QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("sh"));
        QCOMPARE(combo.lineEdit()->cursorPosition(), 2);

        // Backspace removes the selected "sh". Completing again at this point would bring it
        // straight back, and the clerk could never shorten the text.
        QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("ca"));

        // "cat" no longer fits Cash, so the completion moves on to Cattle feed.
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("t"));
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("cattle feed"));
        QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("tle feed"));

        // Delete takes the added rest away as well; typing on completes.
        QTest::keyClick(combo.lineEdit(), Qt::Key_Delete);
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("cat"));
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("t"));
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("cattle feed"));
        QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("le feed"));
    }

    void noCompletionWithoutAMatchOrWhenComplete_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no entry begins with it") << QStringLiteral("xy");
        // Equal to Cash apart from the case: nothing is left to add, and the clerk's capitals are
        // not rewritten.
        QTest::newRow("exactly an entry") << QStringLiteral("CASH");
        // Any entry begins with an empty text, so without this rule the first one would fill an
        // empty box.
        QTest::newRow("empty box") << QString();
    }
    void noCompletionWithoutAMatchOrWhenComplete()
    {
        QFETCH(QString, typed);
        QComboBox combo;
        combo.setEditable(true);
        combo.addItems({QStringLiteral("Cash"), QStringLiteral("Bank")});
        combo.lineEdit()->setText(typed);
        // Called directly, without key events, to test the completion step by itself.
        modCombo::AutoCompleteCombo(&combo);
        QCOMPARE(combo.lineEdit()->text(), typed);
    }

    // A text the program puts in the box, and a refill of the list under
    // the clerk's text, are never completed: the box keeps what it was given.
    void textSetByTheProgramIsNotCompleted()
    {
        QComboBox combo;
        combo.setEditable(true);
        // An editable QComboBox brings Qt's own completer; it is removed so that it has no part in
        // the result.
        combo.setCompleter(nullptr);
        combo.addItem(QStringLiteral("Cash"));
        modCombo::CompleteWhileTyping(&combo);
        combo.setEditText(QStringLiteral("c"));
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("c"));
        combo.setEditText(QStringLiteral("ba"));
        // "ba" would fit the new entry Bank, yet it must stay without an added or selected rest.
        // The count of 2 shows that the old Cash was replaced, not kept beside the new list.
        modCombo::RefillKeepingText(&combo, {QStringLiteral("Bank"), QStringLiteral("Cash")});
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.lineEdit()->text(), QStringLiteral("ba"));
        QCOMPARE(combo.lineEdit()->selectedText(), QString());
    }

private:
    std::unique_ptr<testsupport::ProgramFolder> folder;
};

ORVANTA_TEST(TestCombos)
#include "tst_combos.moc"
