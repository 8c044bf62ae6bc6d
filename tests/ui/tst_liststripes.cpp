/*
 * Checks that StripeListView leaves an empty list's delegate alone, replaces it once there is a
 * row, and keeps the view paintable after the model is emptied again.
 */
#include "support/testmain.h"
#include "ui/liststripes.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace modVoucherModify;

class TestListStripes : public QObject
{
    Q_OBJECT

private slots:
    void stripes()
    {
        QTableView list;
        QStandardItemModel model;
        list.setModel(&model);
        QAbstractItemDelegate *plain = list.itemDelegate();
        StripeListView(&list, false);
        QCOMPARE(list.itemDelegate(), plain); // an empty list gets no lines
        model.appendRow(new QStandardItem(QStringLiteral("row")));
        StripeListView(&list, true, Qt::lightGray);
        QVERIFY(list.itemDelegate() != plain);
        list.resize(200, 100);
        // grab renders the view into a pixmap, so the new delegate paints without a window on
        // screen.
        QVERIFY(!list.grab().isNull());
        model.clear();
        StripeListView(&list, false);
        QVERIFY(list.itemDelegate() != nullptr);
        QVERIFY(!list.grab().isNull());
    }
};

ORVANTA_TEST(TestListStripes)
#include "tst_liststripes.moc"
