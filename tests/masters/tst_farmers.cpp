/*
 * Calls the farmer functions directly and checks both what they return and what they leave in the
 * tables. Most tests put rows into Account by plain SQL, build or load a FarmerEntry, pass it to
 * SaveFarmer() or DeleteFarmer(), and then query Account and RawMaterial, the table in which
 * deletions are logged. The desk is started anew before a test and finished after it, and the
 * exact log counts depend on it starting without log rows. Farmers are added from ID 40 on, and
 * the counts are limited to that range.
 */
#include "masters/farmers.h"
#include "support/companydesk.h"
#include "support/testmain.h"

#include <QTest>

using namespace masters;

// Lets a FarmerEntry be held in a QVariant, which is how addColumn() and QFETCH pass it from the
// data rows to the test. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(masters::FarmerEntry)

// The farmer service without its screen: the checks, the row written, and
// deletes that keep entries and the log in step.
class TestFarmers : public QObject
{
    Q_OBJECT

private:
    testsupport::CompanyDesk m_desk;

    const platform::Database &db() const { return m_desk.db(); }
    int count(const QString &sql) const { return db().scalar(sql).toInt(); }
    // Writes the row past SaveFarmer(), so none of its checks apply and the test picks the ID
    // itself.
    void addFarmer(qint64 id, const QString &code, const QString &name) const
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName) "
                                    "VALUES (?, ?, ?)"),
                     {id, code, name});
    }
    // Leaves stored and accountId as they are by default, so SaveFarmer() takes the result for a
    // new farmer.
    static FarmerEntry entry(const QString &code, const QString &name)
    {
        FarmerEntry e;
        e.partyCode = code;
        e.accountName = name;
        return e;
    }

private slots:
    void init() { QVERIFY(m_desk.start()); }
    void cleanup() { m_desk.finish(); }

    void nextPartyCode()
    {
        QCOMPARE(NextPartyCode(db()), 1.0);
        addFarmer(40, QStringLiteral("12.5"), QStringLiteral("Ram"));
        addFarmer(41, QStringLiteral("3"), QStringLiteral("Shyam"));
        // The next code is the highest one plus 1, with its fraction kept: 12.5 gives 13.5. Codes
        // count as numbers; compared as text, 3 would be the highest and the result 4.
        QCOMPARE(NextPartyCode(db()), 13.5);
    }

    void refusedSaves_data()
    {
        QTest::addColumn<FarmerEntry>("farmer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const int code = int(FarmerBox::PartyCode);
        // This is farmer 40 with its code changed from 1 to 7, which farmer 41, Shyam, already
        // holds.
        FarmerEntry stored = entry(QStringLiteral("7"), QStringLiteral("Ram"));
        stored.stored = true;
        stored.accountId = 40;
        // Code 7 is taken here too, yet the message is about the missing ID, so that check has to
        // come before the one for a code held by another.
        FarmerEntry noId = stored;
        noId.accountId = 0;
        QTest::newRow("no name") << entry(QStringLiteral("9"), QString())
                                 << QStringLiteral("Fill up Account Name")
                                 << int(FarmerBox::AccountName);
        QTest::newRow("empty code")
            << entry(QString(), QStringLiteral("Mohan"))
            << QStringLiteral("Party Code Can not be empty or zero") << code;
        QTest::newRow("code reads 0")
            << entry(QStringLiteral(".0"), QStringLiteral("Mohan"))
            << QStringLiteral("Party Code Can not be empty or zero") << code;
        // 7.0 and the stored 7 are the same number, so writing the code differently does not get
        // it past the check. The wording differs from the one for a stored farmer below.
        QTest::newRow("new farmer, code held")
            << entry(QStringLiteral("7.0"), QStringLiteral("Mohan"))
            << QStringLiteral("Party Code has been already assigned to : Shyam") << code;
        QTest::newRow("stored farmer, code of another")
            << stored << QStringLiteral("Party Code is also assigned to : Shyam") << code;
        QTest::newRow("stored farmer without id")
            << noId << QStringLiteral("No Account has been selected to update")
            << int(FarmerBox::AccountName);
    }
    void refusedSaves()
    {
        QFETCH(FarmerEntry, farmer);
        QFETCH(QString, message);
        QFETCH(int, focus);
        addFarmer(40, QStringLiteral("1"), QStringLiteral("Ram"));
        addFarmer(41, QStringLiteral("7"), QStringLiteral("Shyam"));
        const SaveResult result = SaveFarmer(db(), farmer);
        QVERIFY(!result.saved);
        QCOMPARE(result.message, message);
        QCOMPARE(int(result.focus), focus);
        // A refused save must leave the table alone: no third row, and farmer 40 still has code 1
        // and not the 7 it asked for.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID >= 40")), 2);
        QCOMPARE(db().scalar(QStringLiteral("SELECT PartyCode FROM Account WHERE AccountID = 40"))
                     .toInt(),
                 1);
    }

    void newFarmerGetsTheNextIdAndNumbersAsRead()
    {
        addFarmer(40, QStringLiteral("1"), QStringLiteral("Ram"));
        addFarmer(45, QStringLiteral("2"), QStringLiteral("Shyam"));
        // The boxes hold free text, read as a number from the left: blanks are skipped, so " 1 2"
        // is 12, a comma ends the number, so "-1,500" is -1, and an exponent counts, so "2e1" is
        // 20.
        FarmerEntry e = entry(QStringLiteral(" 1 2"), QStringLiteral("  Mohan "));
        e.opBal = QStringLiteral("-1,500");
        e.bmRate = QStringLiteral("45.5");
        e.perBM = QStringLiteral("Ltr");
        e.age = QStringLiteral("2e1");
        const SaveResult result = SaveFarmer(db(), e);
        QVERIFY(result.saved);
        // The new ID is the highest plus 1; the gap between 40 and 45 is not filled.
        QCOMPARE(result.accountId, qint64(46));
        QCOMPARE(result.message, QStringLiteral("New Account has been Added."));
        const auto row = db().query(QStringLiteral("SELECT PartyCode, AccountName, OPBal, ON1, "
                                                   "OT1, ON2, ON5, Mobile, Batti FROM Account "
                                                   "WHERE AccountID = 46"));
        QCOMPARE(row.value(0).toDouble(), 12.0);
        // The name is stored with its outer blanks; it is not trimmed.
        QCOMPARE(row.value(1).toString(), QStringLiteral("  Mohan "));
        QCOMPARE(row.value(2).toDouble(), -1.0);
        QCOMPARE(row.value(3).toDouble(), 45.5);
        QCOMPARE(row.value(4).toString(), QStringLiteral("Ltr"));
        // The rate left empty is stored as 0.
        QCOMPARE(row.value(5).toDouble(), 0.0);
        QCOMPARE(row.value(6).toDouble(), 20.0);
        QCOMPARE(row.value(7).toString(), QString());
        // A null and an empty QString compare equal, so the line above cannot tell them apart.
        // This one makes sure that a box left empty is stored as an empty text and not as Null.
        QVERIFY(!row.value(7).isNull());
        QCOMPARE(row.value(8).toInt(), 0);
    }

    // Each box is stored in its own column and read back into the same box.
    void everyBoxComesBackAsSaved()
    {
        // No two boxes hold the same value, so a mix-up of two of them shows in the comparison.
        // The account number starts with zeros, which would be lost if it were stored as a number.
        FarmerEntry e = entry(QStringLiteral("12"), QStringLiteral("Mohan"));
        e.printName = QStringLiteral("Mohan Lal");
        e.opBal = QStringLiteral("150");
        e.mobile = QStringLiteral("9800000001");
        e.photo = QStringLiteral("/photos/mohan.jpg");
        e.bmRate = QStringLiteral("45.5");
        e.perBM = QStringLiteral("Ltr");
        e.cmRate = QStringLiteral("31");
        e.perCM = QStringLiteral("Fat");
        e.bmClr = QStringLiteral("28");
        e.cmClr = QStringLiteral("26.5");
        e.address = QStringLiteral("Main Road");
        e.city = QStringLiteral("Rampur");
        e.age = QStringLiteral("42");
        e.gender = QStringLiteral("Male");
        e.caste = QStringLiteral("General");
        e.bankName = QStringLiteral("Gram Bank");
        e.accountNo = QStringLiteral("001234");
        e.ifscCode = QStringLiteral("GRAM0000123");
        e.micrCode = QStringLiteral("110000123");
        e.idCardNo = QStringLiteral("ID-77");
        const SaveResult result = SaveFarmer(db(), e);
        QVERIFY(result.saved);
        const std::optional<FarmerEntry> back = LoadFarmer(db(), result.accountId);
        QVERIFY(back);
        // A loaded farmer is marked as stored and has an ID, so the saved entry is brought to the
        // same state.
        e.stored = true;
        e.accountId = result.accountId;
        const auto boxes = [](const FarmerEntry &f) {
            return QStringList{f.partyCode, f.accountName, f.printName, f.opBal,     f.mobile,
                               f.photo,     f.bmRate,      f.perBM,     f.cmRate,    f.perCM,
                               f.bmClr,     f.cmClr,       f.address,   f.city,      f.age,
                               f.gender,    f.caste,       f.bankName,  f.accountNo, f.ifscCode,
                               f.micrCode,  f.idCardNo};
        };
        QCOMPARE(boxes(*back), boxes(e));
        QCOMPARE(back->accountId, e.accountId);
        QVERIFY(back->stored);
        // The columns the other screens read the farmer's texts from.
        const auto row = db().query(
            QStringLiteral("SELECT PrintName, Mobile, OM1, Address, City, OT5, OT11, OT12, OT13, "
                           "OT14, OT15, OT16, ON3, ON4 FROM Account WHERE AccountID = ?"),
            {result.accountId});
        // Reading back through LoadFarmer() would not notice two columns swapped in both saving
        // and loading. Comparing the columns themselves does.
        QStringList stored;
        for (int c = 0; c < 14; ++c)
            stored << platform::textOf(row.value(c));
        QCOMPARE(stored, (QStringList{e.printName, e.mobile, e.photo, e.address, e.city, e.gender,
                                      e.caste, e.bankName, e.accountNo, e.ifscCode, e.micrCode,
                                      e.idCardNo, e.bmClr, e.cmClr}));
    }

    // A rate or CLR of 0 or Null shows an empty box; a basis other than
    // "Ltr" shows "Fat".
    void loadedRatesAndBasis_data()
    {
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QVariant>("basis");
        QTest::addColumn<QString>("rateShown");
        QTest::addColumn<QString>("basisShown");
        QTest::newRow("rate and litre basis") << QVariant(45.5) << QVariant(QStringLiteral("Ltr"))
                                              << QStringLiteral("45.5") << QStringLiteral("Ltr");
        // An empty text and a Null are different values in the column, so each has its own row,
        // with the same boxes expected.
        QTest::newRow("rate 0, empty basis")
            << QVariant(0) << QVariant(QString("")) << QString() << QStringLiteral("Fat");
        QTest::newRow("both Null")
            << QVariant() << QVariant() << QString() << QStringLiteral("Fat");
        // The comparison with "Ltr" is exact, so small letters do not count as the litre basis.
        QTest::newRow("basis in other letters") << QVariant(30) << QVariant(QStringLiteral("ltr"))
                                                << QStringLiteral("30") << QStringLiteral("Fat");
    }
    void loadedRatesAndBasis()
    {
        QFETCH(QVariant, rate);
        QFETCH(QVariant, basis);
        QFETCH(QString, rateShown);
        QFETCH(QString, basisShown);
        addFarmer(40, QStringLiteral("7"), QStringLiteral("Ram"));
        db().execute(QStringLiteral("UPDATE Account SET ON1 = ?, ON2 = ?, ON3 = ?, ON4 = ?, "
                                    "OT1 = ?, OT2 = ? WHERE AccountID = 40"),
                     {rate, rate, rate, rate, basis, basis});
        const std::optional<FarmerEntry> e = LoadFarmer(db(), 40);
        QVERIFY(e);
        // One rate went into four columns and one basis into two, so the boxes of each group must
        // all show the same text.
        QCOMPARE((QStringList{e->bmRate, e->cmRate, e->bmClr, e->cmClr}),
                 QStringList(4, rateShown));
        QCOMPARE((QStringList{e->perBM, e->perCM}), QStringList(2, basisShown));
    }

    void storedFarmerKeepsItsCodeAndComesBackWhenDeletedMeanwhile()
    {
        addFarmer(40, QStringLiteral("7"), QStringLiteral("Ram"));
        // Neither column belongs to a box of the entry. They show what saving does to the rest of
        // the row: Batti is set back to 0, while DC keeps its D.
        db().execute(QStringLiteral("UPDATE Account SET Batti = 1, DC = 'D' WHERE AccountID = 40"));
        std::optional<FarmerEntry> e = LoadFarmer(db(), 40);
        QVERIFY(e);
        e->city = QStringLiteral("Rampur");
        // The farmer's own row holds code 7 as well, so the check for a taken code must leave that
        // row out.
        QVERIFY(SaveFarmer(db(), *e).saved);
        QCOMPARE(db().scalar(QStringLiteral("SELECT City || Batti || DC FROM Account WHERE "
                                            "AccountID = 40"))
                     .toString(),
                 QStringLiteral("Rampur0D"));
        db().execute(QStringLiteral("DELETE FROM Account WHERE AccountID = 40"));
        // The entry still says it is stored, but its row is gone. Saving then puts the farmer back
        // under the same ID and code, with the message of an ordinary update.
        const SaveResult again = SaveFarmer(db(), *e);
        QVERIFY(again.saved);
        QCOMPARE(again.message, QStringLiteral("Account has been Saved Successfully"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 40 AND "
                                      "PartyCode = 7")),
                 1);
    }

    void deleteRefusedWhileAnEntryNamesTheFarmer_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("ledger posting") << QStringLiteral("Tran");
        QTest::newRow("entry header") << QStringLiteral("Voucher");
        QTest::newRow("milk waiting for its bill") << QStringLiteral("Transaction1");
        QTest::newRow("item line") << QStringLiteral("\"Transaction\"");
        QTest::newRow("commission line") << QStringLiteral("Transaction2");
    }
    void deleteRefusedWhileAnEntryNamesTheFarmer()
    {
        QFETCH(QString, table);
        addFarmer(40, QStringLiteral("7"), QStringLiteral("Ram"));
        db().execute(
            QStringLiteral("INSERT INTO %1 (VoucherID, AccountID) VALUES (9, 40)").arg(table));
        QVERIFY(FarmerInUse(db(), 40));
        // The refusal is a return value and not an exception, and it leaves both the farmer and
        // the log untouched.
        QVERIFY(DeleteFarmer(db(), 40) == DeleteOutcome::InUse);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 40")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial")), 0);
    }

    void deleteLogsOnlyWhatItRemoved()
    {
        addFarmer(40, QStringLiteral("7"), QStringLiteral("Ram"));
        QVERIFY(DeleteFarmer(db(), 40) == DeleteOutcome::Deleted);
        // The second call finds no row, so it reports Missing and adds nothing to the log; the
        // total stays at 1.
        QVERIFY(DeleteFarmer(db(), 40) == DeleteOutcome::Missing);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial WHERE ProcessID = 40 AND "
                                      "ProcessName = 'Account'")),
                 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial")), 1);
    }

    void deleteWhoseLogFailsLeavesTheFarmer()
    {
        addFarmer(40, QStringLiteral("7"), QStringLiteral("Ram"));
        // The trigger makes the log insert fail, and that error reaches the caller as a DbError.
        // The farmer is still there afterwards, so the delete and its log row have to succeed or
        // fail together.
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON RawMaterial "
                                    "BEGIN SELECT RAISE(ABORT, 'log refused'); END"));
        QVERIFY_THROWS_EXCEPTION(platform::DbError, DeleteFarmer(db(), 40));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 40")), 1);
    }
};

ORVANTA_TEST(TestFarmers)
#include "tst_farmers.moc"
