/*
 * Drives the window that adds, changes and deletes stock items, and checks the result both in its
 * widgets and in the stored rows. Keys go to whatever widget holds the focus, so the tests also
 * prove that the window moves the focus as the clerk expects. Message boxes are handled by the
 * desk's desktop: a test sets the answer or the expected box before the action that raises it and
 * reads the texts afterwards. The window must be active before keys are typed, and is deleted
 * before the desk is finished.
 */
#include "stockfixture.h"

#include "stock/frmitems.h"
#include "stock/itemsmaster.h"
#include "support/companydesk.h"
#include "support/testmain.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::MsgAnswer;

// The items master by the keyboard: a new item with its number, proper case
// and rate, the change and the delete of a stored item, the delete refused
// while a line names the item, the Cancel question, and the rights.
class TestItemsMaster : public QObject
{
    Q_OBJECT

private:
    testsupport::CompanyDesk m_desk;
    // A QPointer turns null by itself when the window is destroyed, so the delete in cleanup does
    // no harm if the window is gone already or was never made.
    QPointer<stock::frmItems> m_screen;

    const platform::Database &db() const { return m_desk.db(); }
    void open()
    {
        m_screen = new stock::frmItems(m_desk.session());
        // QVERIFY returns from the function it stands in, here the lambda: a failure is recorded
        // and open() itself runs to its end. An active window is needed because
        // QApplication::focusWidget() is null without one.
        [&] { QVERIFY(testsupport::showActive(m_screen)); }();
    }
    template <class T = QLineEdit> T *control(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }
    // The keys follow the focus rather than a named box, so text ends up in the wrong field, and
    // the test fails, if the window did not move the focus. Some widget must hold the focus when
    // this is called.
    void keys(const QString &typed) const { QTest::keyClicks(QApplication::focusWidget(), typed); }
    void enter() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    QString lastBox() const { return m_desk.desktop().boxTexts().last(); }
    QString stored(qint64 id) const
    {
        // Joining text with NULL gives NULL in SQL, so a missing opening stock is spelled out as
        // null and can be told from a stored 0. A real number keeps its decimal when written as
        // text, which is why a rate of 7 reads 7.0 in the tests.
        return db()
            .scalar(QStringLiteral("SELECT ItemName || '|' || SalePrice || '|' || "
                                   "COALESCE(OpStock, 'null') FROM Items WHERE ItemID = ?"),
                    {id})
            .toString();
    }

private slots:
    void init() { QVERIFY(m_desk.start()); }
    void cleanup()
    {
        delete m_screen;
        m_desk.finish();
    }

    void newItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("stored");
        QTest::newRow("small letters") << "cattle feed"
                                       << "12.5"
                                       << "Cattle Feed|12.5|0.0";
        // Capitals in odd places are put right, and the rate is read up to the second point, so
        // 12.5.3 is stored as 12.5.
        QTest::newRow("mixed case") << "cATTLE fEED"
                                    << "12.5.3"
                                    << "Cattle Feed|12.5|0.0";
        // A name wholly in capitals is left as typed, unlike the mixed one above, and an empty
        // rate is stored as 0.
        QTest::newRow("capitals") << "CATTLE FEED"
                                  << ""
                                  << "CATTLE FEED|0.0|0.0";
        // Blanks at both ends are dropped while the one between the words stays.
        QTest::newRow("blanks round") << "  dana mix "
                                      << "7"
                                      << "Dana Mix|7.0|0.0";
    }
    // New, the name with Enter, the rate, Save: the next number, the name
    // in proper case, the rate's leading number, opening stock 0.
    void newItem()
    {
        QFETCH(QString, typed);
        QFETCH(QString, rate);
        QFETCH(QString, stored);
        // With 4 as the highest number in store, the new item has to become 5, the id looked up
        // below.
        stockfixture::addItem(db(), 4, QStringLiteral("Salt"));
        open();
        QVERIFY(!control<QGroupBox>("fraInformation")->isEnabled());
        // The same button is New and then Save, so the first click only starts the entry and the
        // second one below stores it; the caption tells which state the window is in.
        button("cmdAdd")->click();
        QCOMPARE(button("cmdAdd")->text(), QStringLiteral("&Save"));
        QCOMPARE(button("cmdClose")->text(), QStringLiteral("&Cancel"));
        QCOMPARE(focused(), QStringLiteral("txtItemName"));
        keys(typed);
        enter();
        QCOMPARE(focused(), QStringLiteral("txtSalePrice"));
        keys(rate);
        // The box has to be announced before the click, because click() comes back only when the
        // window's handler has finished, box included.
        m_desk.desktop().expectBox();
        button("cmdAdd")->click();
        QCOMPARE(lastBox(), QStringLiteral("New Items has been Added."));
        // The fetched text hides the method of the same name, hence the this-> in front of the
        // call.
        QCOMPARE(this->stored(5), stored);
        QCOMPARE(button("cmdAdd")->text(), QStringLiteral("&New"));
        QCOMPARE(control("txtItemName")->text(), QString());
        // Update now has nothing in hand.
        m_desk.desktop().expectBox();
        button("cmdUpdate")->click();
        QCOMPARE(lastBox(), QStringLiteral("No Items to update"));
    }

    // An empty name is refused; Cancel asks and gives the entry up on Yes.
    void emptyNameAndCancel()
    {
        open();
        button("cmdAdd")->click();
        m_desk.desktop().expectBox();
        button("cmdAdd")->click();
        QCOMPARE(lastBox(), QStringLiteral("Fill up Items Name"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toLongLong(), 0);
        // Typed with no click in between, this reaches the name box only if the refusal left the
        // focus there.
        keys(QStringLiteral("feed"));
        // Escape during an entry is answered with No, which must keep both the entry and the typed
        // name; the Cancel button below is then answered with Yes.
        m_desk.desktop().answer(MsgAnswer::No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(control("txtItemName")->text(), QStringLiteral("feed"));
        m_desk.desktop().answer(MsgAnswer::Yes);
        button("cmdClose")->click();
        QCOMPARE(m_desk.desktop().boxTexts().last(),
                 QStringLiteral("Do you want to Cancel Transaction?"));
        QCOMPARE(button("cmdClose")->text(), QStringLiteral("&Close"));
        QCOMPARE(control("txtItemName")->text(), QString());
        // Giving up the entry turns Cancel back into Close but must not close the window.
        QVERIFY(m_screen->isVisible());
    }

    // A stored item changed, then deleted once no line names it.
    void changeAndDelete()
    {
        stockfixture::addItem(db(), 1, QStringLiteral("Cattle Feed"), 0, 150);
        stockfixture::addItem(db(), 2, QStringLiteral("Salt"), 0, 10);
        // This line makes item 2 one that is in use; item 1 has none and can be deleted.
        stockfixture::addLine(db(), {.id = 7, .itemId = 2});
        open();
        m_screen->ShowItem(1);
        QCOMPARE(control("txtItemName")->text(), QStringLiteral("Cattle Feed"));
        QCOMPARE(control("txtSalePrice")->text(), QStringLiteral("150"));
        QVERIFY(!button("cmdAdd")->isEnabled());
        control("txtSalePrice")->setText(QStringLiteral("155.5"));
        m_desk.desktop().expectBox();
        button("cmdUpdate")->click();
        QCOMPARE(lastBox(), QStringLiteral("Items Updated"));
        QCOMPARE(stored(1), QStringLiteral("Cattle Feed|155.5|0.0"));

        // No answer is set here: the update ended the work on item 1, so moving on to item 2 asks
        // nothing.
        m_screen->ShowItem(2);
        m_desk.desktop().expectBox();
        button("cmdDelete")->click();
        QCOMPARE(m_desk.desktop().boxes().last().title, QStringLiteral("Can Not Delete"));
        // The routine is also called directly, to show that the refusal comes from it and not just
        // from the window.
        QCOMPARE(stock::DeleteItem(db(), 2), stock::ItemDeletion::InUse);

        // Another item asked for while this one is in hand: the question.
        m_desk.desktop().answer(MsgAnswer::Yes);
        // Yes gives up item 2, and item 1 takes its place as the one the delete below works on.
        m_screen->ShowItem(1);
        QCOMPARE(m_desk.desktop().boxTexts().last(),
                 QStringLiteral("Do you want to Cancel Transaction?"));
        // Deleting raises two boxes, the question and then the notice, so both are arranged here
        // in that order. Afterwards the question is the last box but one, hence size() - 2.
        m_desk.desktop().answer(MsgAnswer::Yes);
        m_desk.desktop().expectBox();
        button("cmdDelete")->click();
        QCOMPARE(m_desk.desktop().boxTexts().at(m_desk.desktop().boxTexts().size() - 2),
                 QStringLiteral("Items Name: Cattle Feed\rAre you sure you want to Delete this "
                                "Items?"));
        QCOMPARE(lastBox(), QStringLiteral("Items Deleted"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Items")).toLongLong(), 1);
        // The highest number gone, it is given again.
        QCOMPARE(stock::AddItem(db(), QStringLiteral("Bran"), QStringLiteral("3")), 3);
        // AddItem wrote to the database only and put nothing in the window, so there is still no
        // item in hand to delete.
        m_desk.desktop().expectBox();
        button("cmdDelete")->click();
        QCOMPARE(lastBox(), QStringLiteral("No Items to Delete."));
    }

    // The rights of "Item Masters": New and Delete hidden when refused; an
    // item is not shown without View.
    void rights()
    {
        stockfixture::addItem(db(), 1, QStringLiteral("Cattle Feed"));
        // The refusal is stored under the position and the entry name, and the sign-in below has
        // to use the same position for it to count. Both come before open(), so the window is
        // built with these rights in force.
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify, "
                                    "\"Delete\", View) VALUES ('CLERK', 'Item Masters', 'N', "
                                    "'N', 'N', 'N')"));
        m_desk.session().signIn({1, QStringLiteral("clerk"), QStringLiteral("CLERK")}, 1);
        open();
        // isVisible() is false for every child of a window not yet shown, so these checks mean
        // something only because open() waits for the window to be up.
        QVERIFY(!button("cmdAdd")->isVisible());
        QVERIFY(!button("cmdDelete")->isVisible());
        m_screen->ShowItem(1);
        QCOMPARE(control("txtItemName")->text(), QString());
    }
};

ORVANTA_TEST(TestItemsMaster)
#include "tst_itemsmaster.moc"
