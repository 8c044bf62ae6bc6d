#include "data/dbmodule.h"
#include "data/rights.h"
#include "support/freshcompany.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/entryopen.h"
#include "ui/screens.h"

#include <QDate>
#include <QTest>
#include <QWidget>

using namespace modVoucherModify;

class TestEntryOpen : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        folder = openFreshCompany();
        QVERIFY(folder);
        opened.clear();
        EntryMode() = 0;
        VoucherRecordset() = {};
        ModifyItemId() = 0;
        folder->session().signIn({2, QStringLiteral("clerk"), QStringLiteral("Clerk")}, 1);
        for (const char *name :
             {"frmPayment", "frmReceipt", "frmPurchase", "frmSale1", "frmBill", "frmMilkPurchase",
              "frmMilkPurchase2", "frmMilkSale", "frmCommissionEntry", "frmAccounts", "frmItems"}) {
            const QString screen = QLatin1String(name);
            screens::registerOpener(screen, [this, screen](const QVariantMap &args) {
                // What the screen's load would see.
                opened.append({screen, args, EntryMode(),
                               VoucherRecordset().isEmpty()
                                   ? QVariant()
                                   : VoucherRecordset().value(u"VoucherID")});
                return static_cast<QWidget *>(nullptr);
            });
        }
    }
    void cleanup()
    {
        screens::clearForTests();
        folder.reset();
    }

    void voucherOpensTheScreenOfItsType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("entryMode");
        QTest::newRow("payment") << QStringLiteral("Payment") << QStringLiteral("frmPayment")
                                 << "new" << 1;
        QTest::newRow("receipt") << QStringLiteral("Receipt") << QStringLiteral("frmReceipt")
                                 << "new" << 1;
        QTest::newRow("purchase") << QStringLiteral("Purchase") << QStringLiteral("frmPurchase")
                                  << "shared" << 1;
        QTest::newRow("purchase return")
            << QStringLiteral("Purchase Return") << QStringLiteral("frmPurchase") << "shared" << 1;
        QTest::newRow("sale") << QStringLiteral("Sale") << QStringLiteral("frmSale1") << "shared"
                              << 1;
        // The bill viewer has no entry mode: a mode left at 1 would make the
        // next entry screen show the bill as its own entry.
        QTest::newRow("bill") << QStringLiteral("Bill") << QStringLiteral("frmBill") << "shared"
                              << 0;
        QTest::newRow("milk purchase")
            << QStringLiteral("Milk Purchase") << QStringLiteral("frmMilkPurchase") << "new" << 1;
        QTest::newRow("milk sale")
            << QStringLiteral("Milk Sale") << QStringLiteral("frmMilkSale") << "new" << 1;
    }
    void voucherOpensTheScreenOfItsType()
    {
        QFETCH(QString, type);
        QFETCH(QString, screen);
        QFETCH(QString, window);
        QFETCH(int, entryMode);
        addVoucher(41, type);
        EntryMode() = 0;
        ModifyVoucher(folder->session(), 41);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, screen);
        QCOMPARE(opened[0].args.value(QStringLiteral("VoucherID")).toLongLong(), 41);
        QCOMPARE(opened[0].args.value(QStringLiteral("Window")).toString(), window);
        QCOMPARE(opened[0].entryMode, entryMode);
        QCOMPARE(opened[0].voucherId.toLongLong(), 41);
    }

    void paymentOpenedTwiceGivesTwoWindows()
    {
        addVoucher(3, QStringLiteral("Payment"));
        ModifyVoucher(folder->session(), 3);
        ModifyVoucher(folder->session(), 3);
        QCOMPARE(opened.size(), 2);
    }

    void nothingOpens_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("no such voucher") << qint64(99);
        QTest::newRow("type in other letter case") << qint64(2);
        QTest::newRow("type without a screen") << qint64(4);
    }
    void nothingOpens()
    {
        QFETCH(qint64, id);
        addVoucher(2, QStringLiteral("payment"));
        addVoucher(4, QStringLiteral("Journal"));
        EntryMode() = 0;
        testsupport::ScriptedDesktop desktop;
        ModifyVoucher(folder->session(), id);
        QVERIFY(opened.isEmpty());
        QVERIFY(desktop.boxes().isEmpty());
        QCOMPARE(EntryMode(), 0);
        QVERIFY(VoucherRecordset().isEmpty());
    }

    void refusedViewRightOpensNothing()
    {
        addVoucher(5, QStringLiteral("Receipt"));
        addVoucher(6, QStringLiteral("Milk Purchase"));
        folder->session().execute(
            QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"View\") "
                           "VALUES ('Clerk', 'Acocunt Vouchers', 'N')"));
        testsupport::ScriptedDesktop desktop;
        ModifyVoucher(folder->session(), 5);
        QVERIFY(opened.isEmpty());
        QVERIFY(desktop.boxes().isEmpty());
        ModifyVoucher(folder->session(), 6); // milk entries ask no right here
        QCOMPARE(opened.size(), 1);
    }

    void milkPurchaseScreenFollowsTheOption_data()
    {
        QTest::addColumn<QVariant>("ot18");
        QTest::addColumn<QString>("screen");
        QTest::newRow("null") << QVariant() << QStringLiteral("frmMilkPurchase");
        QTest::newRow("N") << QVariant(QStringLiteral("N")) << QStringLiteral("frmMilkPurchase");
        QTest::newRow("Y") << QVariant(QStringLiteral("Y")) << QStringLiteral("frmMilkPurchase2");
    }
    void milkPurchaseScreenFollowsTheOption()
    {
        QFETCH(QVariant, ot18);
        QFETCH(QString, screen);
        folder->session().execute(QStringLiteral("UPDATE Options SET OT18 = ?"), {ot18});
        addVoucher(8, QStringLiteral("Milk Purchase"));
        ModifyVoucher(folder->session(), 8);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, screen);
    }

    void purchaseHeadingAndSaleDateAndShift_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("purchase") << QStringLiteral("Purchase") << QString()
                                  << QVariantMap{
                                         {QStringLiteral("lblHeader"), QStringLiteral("PURCHASE")}};
        QTest::newRow("purchase return")
            << QStringLiteral("Purchase Return") << QString()
            << QVariantMap{{QStringLiteral("lblHeader"), QStringLiteral("PURCHASE RETURN")}};
        QTest::newRow("sale, evening")
            << QStringLiteral("Sale") << QStringLiteral("Evening")
            << QVariantMap{{QStringLiteral("dtpDate"), QDate(2024, 3, 5)},
                           {QStringLiteral("cboShift"), 1}};
        QTest::newRow("sale, unknown shift")
            << QStringLiteral("Sale") << QStringLiteral("Noon")
            << QVariantMap{{QStringLiteral("dtpDate"), QDate(2024, 3, 5)}};
    }
    void purchaseHeadingAndSaleDateAndShift()
    {
        QFETCH(QString, type);
        QFETCH(QString, shift);
        QFETCH(QVariantMap, expected);
        addVoucher(9, type, shift);
        ModifyVoucher(folder->session(), 9);
        QCOMPARE(opened.size(), 1);
        QVariantMap args = opened[0].args;
        args.remove(QStringLiteral("VoucherID"));
        args.remove(QStringLiteral("Window"));
        QCOMPARE(args, expected);
    }

    void commissionLeavesEntryModeAlone()
    {
        addVoucher(12, QStringLiteral("Commission"));
        EntryMode() = 0;
        ModifyVoucher(folder->session(), 12);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, QStringLiteral("frmCommissionEntry"));
        QCOMPARE(opened[0].entryMode, 0);
        QCOMPARE(opened[0].voucherId.toLongLong(), 12);
    }

    void absentScreenShowsNothing()
    {
        screens::clearForTests();
        addVoucher(3, QStringLiteral("Payment"));
        testsupport::ScriptedDesktop desktop;
        ModifyVoucher(folder->session(), 3);
        QVERIFY(desktop.boxes().isEmpty());
    }

    void readErrorShowsTheDataLayerBox()
    {
        folder->session().closeCompany();
        testsupport::ScriptedDesktop desktop;
        desktop.expectBox();
        ModifyVoucher(folder->session(), 1);
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(
            desktop.boxes().first().text.startsWith(QStringLiteral("Information Message No. : ")));
        QVERIFY(opened.isEmpty());
    }

    void account()
    {
        folder->session().execute(
            QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (70, 'Ram')"));
        ModifyAccount(folder->session(), 71);
        QVERIFY(opened.isEmpty());
        ModifyAccount(folder->session(), 70);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, QStringLiteral("frmAccounts"));
        QCOMPARE(opened[0].args.value(QStringLiteral("AccountID")).toLongLong(), 70);
        QCOMPARE(opened[0].entryMode, 0);
    }

    void itemAboveSixteenBits()
    {
        const qint64 id = 40000;
        folder->session().execute(
            QStringLiteral("INSERT INTO Items (ItemID, ItemName) VALUES (?, 'Cake')"), {id});
        ModifyItem(folder->session(), id + 1);
        QVERIFY(opened.isEmpty());
        QCOMPARE(ModifyItemId(), 0);
        ModifyItem(folder->session(), id);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].screen, QStringLiteral("frmItems"));
        QCOMPARE(opened[0].args.value(QStringLiteral("Window")).toString(),
                 QStringLiteral("shared"));
        QCOMPARE(opened[0].entryMode, 1);
        QCOMPARE(ModifyItemId(), id);
    }

private:
    struct Opened
    {
        QString screen;
        QVariantMap args;
        int entryMode;
        QVariant voucherId;
    };

    void addVoucher(qint64 id, const QString &type, const QString &shift = {})
    {
        folder->session().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, "
                           "Shift) VALUES (?, ?, '2024-03-05', ?)"),
            {id, type, shift});
    }

    std::unique_ptr<testsupport::ProgramFolder> folder;
    QList<Opened> opened;
};

ORVANTA_TEST(TestEntryOpen)
#include "tst_entryopen.moc"
