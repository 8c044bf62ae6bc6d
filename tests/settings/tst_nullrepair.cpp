/*
 * Exercises the Null repair at three levels: the fixed company columns, a single table and the
 * screen whose button starts a repair. Each test plants rows through db(), runs the repair and
 * reads the cells back with value() or dump(). Qt Test calls init() before and cleanup() after
 * each test, so a test may drop columns or create tables without spoiling the next one. db()
 * dereferences the folder, so it works only between those two calls.
 */
#include "data/nullrepair.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "settings/frmremovenull.h"
#include "support/freshcompany.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QPushButton>
#include <QTest>

// Q_OBJECT in a class declared in a source file needs the moc output included at the end of that
// file.
class TestNullRepair : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> folder;

    const platform::Database &db() const { return folder->session().company(); }

    QVariant value(const QString &sql) const { return db().scalar(sql); }

    // Every row of a table as text, Nulls marked, to see whether a run
    // changed anything.
    QString dump(const QString &table) const
    {
        // A Null cell adds "<null>|" and an empty text just "|", so the two stay distinct. The
        // query sets no order: two dumps compare equal only while the rows come back in the same
        // sequence.
        QString text;
        const platform::RecordSet rs = db().query(QStringLiteral("SELECT * FROM ") + table);
        for (const QVariantList &row : rs.rows()) {
            for (const QVariant &cell : row)
                text += cell.isNull() ? QStringLiteral("<null>|") : cell.toString() + u'|';
            text += u'\n';
        }
        return text;
    }

    // The clause is pasted into the UPDATE as it stands, so it must be valid SQL; only the ID is
    // bound. Columns it does not name keep what the INSERT gave them.
    void addAccount(int id, const QString &setClause)
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (?, ?)"),
                     {id, QStringLiteral("Farmer %1").arg(id)});
        db().execute(QStringLiteral("UPDATE Account SET ") + setClause +
                         QStringLiteral(" WHERE AccountID = ?"),
                     {id});
    }

private slots:
    void init()
    {
        folder = openFreshCompany();
        QVERIFY(folder);
    }
    void cleanup() { folder.reset(); }

    void fixedColumnsTakeTheirDefaults()
    {
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, PurchaseBillNo, "
                                    "LongNarration) VALUES (901, NULL, 'kept')"));
        // City holds exactly '1', while phone only begins with 1 and State has a space before it,
        // which tests that the placeholder is matched as a whole.
        addAccount(901, QStringLiteral("City = '1', Address = NULL, phone = '12', "
                                       "State = ' 1', TDSCategoryID = 1, PayeeID = NULL, "
                                       "TDSCategoryName = NULL, Email = NULL"));
        db().execute(QStringLiteral("INSERT INTO Items (ItemID, ItemName, OT1) VALUES "
                                    "(901, 'Feed', NULL)"));

        nullrepair::RepairCompanyFields(db());

        QCOMPARE(value(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = 901")),
                 QVariant(QString()));
        QCOMPARE(value(QStringLiteral("SELECT LongNarration FROM Voucher WHERE VoucherID = 901")),
                 QVariant(QStringLiteral("kept")));
        // Joining with || gives Null as soon as one operand is Null, so a single Null left in a
        // listed column would spoil the whole text. Only Email is wrapped in IFNULL, because its
        // Null has to survive.
        const QString account = QStringLiteral(
            "SELECT City || '|' || Address || '|' || phone || '|' || State || '|' || "
            "TDSCategoryID || '|' || PayeeID || '|' || TDSCategoryName || '|' || "
            "IFNULL(Email, '<null>') FROM Account WHERE AccountID = 901");
        // The placeholder "1" goes, "12" and " 1" stay; a 1 in a number column
        // is a value; columns outside the list keep their Nulls.
        QCOMPARE(value(account).toString(), QStringLiteral("||12| 1|1|0||<null>"));
        QCOMPARE(value(QStringLiteral("SELECT OT1 FROM Items WHERE ItemID = 901")),
                 QVariant(QString()));

        // The snapshot is taken after the first run, so equality shows that a second run finds
        // nothing more to change.
        const QString before = dump(QStringLiteral("Account")) + dump(QStringLiteral("Voucher"));
        nullrepair::RepairCompanyFields(db());
        QCOMPARE(dump(QStringLiteral("Account")) + dump(QStringLiteral("Voucher")), before);
    }

    void aRefusedColumnLeavesEverythingAsItWas()
    {
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, PurchaseBillNo) VALUES "
                                    "(902, NULL)"));
        // Without this column the repair must throw. The Voucher cell still being Null afterwards
        // shows that the repair is all or nothing, whichever table it handles first.
        db().execute(QStringLiteral("ALTER TABLE Items DROP COLUMN OT1"));
        QVERIFY_THROWS_EXCEPTION(platform::DbError, nullrepair::RepairCompanyFields(db()));
        QVERIFY(value(QStringLiteral("SELECT PurchaseBillNo FROM Voucher WHERE VoucherID = 902"))
                    .isNull());
    }

    void aTableIsFilledByItsColumnKinds()
    {
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, Date, VchNo, "
                                    "TransactionType) VALUES (903, NULL, NULL, NULL)"));
        // The declared types decide the fill: BIT and CURRENCY get 0, VARCHAR gets an empty text.
        db().execute(QStringLiteral("CREATE TABLE Extra (Id TEXT, Flag BIT, Money CURRENCY, "
                                    "Note VARCHAR(20))"));
        db().execute(QStringLiteral("INSERT INTO Extra VALUES (NULL, NULL, NULL, NULL)"));

        nullrepair::RepairTable(db(), QStringLiteral("Voucher"));
        nullrepair::RepairTable(db(), QStringLiteral("Extra"));

        QCOMPARE(value(QStringLiteral("SELECT Date FROM Voucher WHERE VoucherID = 903")),
                 QVariant(QStringLiteral("1899-12-30")));
        QCOMPARE(value(QStringLiteral("SELECT VchNo FROM Voucher WHERE VoucherID = 903")).toInt(),
                 0);
        QCOMPARE(value(QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = 903")),
                 QVariant(QString()));
        // The first column is never touched; numbers of every kind take 0.
        QCOMPARE(dump(QStringLiteral("Extra")), QStringLiteral("<null>|0|0||\n"));
        QVERIFY_THROWS_EXCEPTION(platform::DbError,
                                 nullrepair::RepairTable(db(), QStringLiteral("Nowhere")));
    }

    void theScreenSaysOkOnlyWhenDone()
    {
        testsupport::ScriptedDesktop desktop;
        frmRemoveNull screen(folder->session());
        // click() runs the handler before it returns, so the box has to be announced beforehand
        // and can be checked right after.
        desktop.expectBox();
        screen.findChild<QPushButton *>(QStringLiteral("cmdRemoveNull"))->click();
        QCOMPARE(desktop.boxTexts(), QStringList(QStringLiteral("OK")));

        // Forgets the first OK, so that the count of 1 below covers the failing run alone.
        desktop.clear();
        db().execute(QStringLiteral("ALTER TABLE Items DROP COLUMN OT1"));
        desktop.expectBox();
        screen.findChild<QPushButton *>(QStringLiteral("cmdRemoveNull"))->click();
        QCOMPARE(desktop.boxes().size(), 1);
        QVERIFY(desktop.boxes().first().text != QLatin1String("OK"));
    }
};

ORVANTA_TEST(TestNullRepair)
#include "tst_nullrepair.moc"
