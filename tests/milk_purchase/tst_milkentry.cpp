/*
 * Runs the save, load, delete and numbering functions of milk purchases against a real company
 * file and checks the rows they leave. One entry is a Voucher row, a Transaction1 milk line and,
 * when its flag is Y, a Tran posting that carries the subtotal. Most tests build an entry with
 * entry(), store it with save() at a fixed time, and compare the tables or the entry read back by
 * LoadStoredEntry. checkEntriesWhole states the rules between the three tables and is called after
 * updates, after killed programs and after two programs saved at once. Those last two cases start
 * a separate saver program on the same file.
 */
#include "data/numbering.h"
#include "milk_purchase/milkentry.h"
#include "support/programfolder.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

using namespace milk_purchase;
using rates::Box;

// The save service of a milk purchase without its screen: the rows one save
// writes, updates, the bill lock, numbering, deletes, and what stays whole
// when a saving program dies or two save at once.
class TestMilkEntry : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    // Stands in for the desktop during a test; cleanup fails the test if it noted anything
    // unexpected.
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    // The clock handed to SaveEntry, so the stored entry time is known: 15:04:05 becomes "03:04:05
    // PM".
    const QDateTime m_now{QDate(2024, 5, 1), QTime(15, 4, 5)};

    const platform::Database &db() const { return m_folder->session().company(); }
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const
    {
        return db().scalar(sql, values);
    }
    // Reads the first value as an int, so it also serves for a number such as VchNo or a MAX. Null
    // reads as 0.
    int count(const QString &sql, const QVariantList &values = {}) const
    {
        return scalar(sql, values).toInt();
    }
    // The texts are built from the ID: 11 gives "Farmer 11", "Print 11", "9876511" and
    // "photo11.jpg". entry() builds the same names, so a saved entry agrees with its account.
    void addFarmer(qint64 id, const QString &code) const
    {
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, "
                                    "PrintName, Mobile, OM1) VALUES (?, ?, ?, ?, ?, ?)"),
                     {id, code, QStringLiteral("Farmer %1").arg(id),
                      QStringLiteral("Print %1").arg(id), QStringLiteral("98765%1").arg(id),
                      QStringLiteral("photo%1.jpg").arg(id)});
    }
    // Null or N in this option posts an entry at once (flag Y); Y or empty text leaves it unposted
    // (flag N).
    void setOption(const QVariant &ot16) const
    {
        db().execute(QStringLiteral("UPDATE Options SET OT16 = ?"), {ot16});
    }
    // Two separate modes: MilkPurchase steers NextEntryNumber, while Purchase is the column that
    // the tests name to EntryNumberTaken and NumberNotRequired.
    void setNumbering(const QString &milkPurchase, const QString &purchase) const
    {
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET MilkPurchase = ?, Purchase = ?"),
                     {milkPurchase, purchase});
    }
    // Writes the voucher alone, without a milk line. That is enough for IDs and numbering, but
    // checkEntriesWhole would fail on such a file.
    void addVoucher(qint64 id, const QString &type, const QVariant &vchNo,
                    const QDate &date = QDate(2024, 5, 1),
                    const QString &shift = QStringLiteral("Morning")) const
    {
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                    "\"Date\", Shift) VALUES (?, ?, ?, ?, ?)"),
                     {id, type, vchNo, date.toString(Qt::ISODate), shift});
    }
    // A bill holds an entry through ON1, which carries the entry's VoucherID; VchNo is the bill
    // number that a refused save or delete reports. The table name is quoted because TRANSACTION
    // is an SQL keyword.
    void addBill(qint64 entryId, int billNo) const
    {
        db().execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, TransactionType, "
                                    "VchNo, ON1) VALUES (900, 'Bill', ?, ?)"),
                     {billNo, entryId});
    }
    // A valid evening entry for farmer 11 with no voucherId, so saving it makes a new one. The
    // account and the code have to belong together (11 with 101, 12 with 102), or the save is
    // refused.
    static MilkEntry entry(qint64 accountId = 11, const QString &code = QStringLiteral("101"))
    {
        MilkEntry e;
        e.accountId = accountId;
        e.partyCode = code;
        e.accountName = QStringLiteral("Farmer %1").arg(accountId);
        e.printName = QStringLiteral("Print %1").arg(accountId);
        e.mobile = QStringLiteral("98765%1").arg(accountId);
        e.vchNo = QStringLiteral("14");
        e.date = QDate(2024, 5, 1);
        e.shift = QStringLiteral("Evening");
        e.milkType = QStringLiteral("Cow");
        // The figures fit together as on a real entry: 10.5 litres at 4.5 % are 0.4725, shown as
        // 0.473 kg of fat, and 10.5 × 30.35 = 318.675, shown as 318.68. They are given as text
        // because the boxes hold what was typed.
        const std::pair<Box, const char *> texts[] = {
            {Box::Qty, "10.500"},        {Box::FatPercentage, "4.5"}, {Box::CLRPercentage, "28"},
            {Box::SNFPercentage, "8.4"}, {Box::SNFAddition, "0.5"},   {Box::FATKg, "0.473"},
            {Box::SNFKg, "0.882"},       {Box::FatRate, "300"},       {Box::SNFRate, "200"},
            {Box::FatAmt, "141.9"},      {Box::SNFAmt, "176.4"},      {Box::MilkRate, "30.35"},
            {Box::Subtotal, "318.68"}};
        for (const auto &[box, text] : texts)
            e.boxes.setText(box, QLatin1String(text));
        e.milk6Percentage = QStringLiteral("1.5");
        return e;
    }
    // Saves at m_now. A voucherId in the entry makes a Screen save an update; an Import save
    // ignores it.
    SaveResult save(const MilkEntry &e, SaveMode mode = SaveMode::Screen) const
    {
        return SaveEntry(db(), e, mode, m_now);
    }
    // Every row of the entry in the three tables, for "nothing changed".
    QString rowsOf(qint64 id) const
    {
        // Values are joined in column order, so any changed text, number or flag alters the
        // result. With no row in any of the three tables the result is empty, which deleteEntry
        // relies on. Null and empty text look alike here, and bills are not included.
        QStringList all;
        for (const char *table : {"Voucher", "Transaction1", "Tran"}) {
            const platform::RecordSet rs =
                db().query(QStringLiteral("SELECT * FROM ") + QLatin1String(table) +
                               QStringLiteral(" WHERE VoucherID = ?"),
                           {id});
            for (const QVariantList &row : rs.rows())
                for (const QVariant &v : row)
                    all << v.toString();
        }
        return all.join(QLatin1Char('|'));
    }

    // The invariants of the stored entries: each voucher has exactly its
    // milk line, a posting exactly when it is posted and for its amount, no
    // line or posting without its voucher, and each farmer's posted balance
    // is the sum of his posted amounts.
    void checkEntriesWhole() const
    {
        // A failing check returns from this function only. The failure is still recorded, but the
        // calling test goes on, so callers make this their last step or repeat it.
        QVERIFY(db().integrityOk());
        // Counting the lines of each voucher and asking for other than 1 finds a missing line as
        // well as a doubled one.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Voucher v WHERE (SELECT COUNT(*) FROM Transaction1 t "
                     "WHERE t.VoucherID = v.VoucherID) <> 1")),
                 0);
        // Expects one posting for flag Y and none for any other flag, Null included.
        QCOMPARE(count(QStringLiteral(
                     "SELECT COUNT(*) FROM Voucher v WHERE (SELECT COUNT(*) FROM Tran p WHERE "
                     "p.VoucherID = v.VoucherID) <> (CASE v.OT16 WHEN 'Y' THEN 1 ELSE 0 END)")),
                 0);
        // IS NOT treats Null as a value. With <> a flag that is Null on one side would give Null,
        // and the mismatch would go uncounted.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Transaction1 t JOIN Voucher v USING "
                                      "(VoucherID) WHERE t.OT16 IS NOT v.OT16")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Transaction1 WHERE VoucherID NOT IN "
                                      "(SELECT VoucherID FROM Voucher)")),
                 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Tran WHERE VoucherID NOT IN "
                                      "(SELECT VoucherID FROM Voucher)")),
                 0);
        // TOTAL gives 0.0 for a farmer without rows where SUM would give Null, so such a farmer
        // compares 0 with 0.
        const platform::RecordSet balances = db().query(QStringLiteral(
            "SELECT a.AccountID, (SELECT TOTAL(Amount) FROM Tran p WHERE p.AccountID = "
            "a.AccountID AND p.DC = 'C'), (SELECT TOTAL(Subtotal) FROM Transaction1 t WHERE "
            "t.AccountID = a.AccountID AND t.OT16 = 'Y') FROM Account a"));
        // The two sums may add the same amounts in a different order, so they are compared within
        // half a hundredth and not exactly.
        for (const QVariantList &row : balances.rows())
            QVERIFY2(qAbs(row.at(1).toDouble() - row.at(2).toDouble()) < 0.005,
                     qPrintable(row.at(0).toString()));
    }

    // Starts the saver program on the open company file and returns at once, without waiting for
    // it. The arguments are the file, the number of saves, the random seed and whether it also
    // updates entries; with a count of 0 it goes on until it is killed. The caller owns the
    // process.
    QProcess *startSaver(int count, quint32 seed, bool updates) const
    {
        auto *saver = new QProcess;
        // The saver's error output goes to the test's own, so the reason for a failed run can be
        // read there.
        saver->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // MILKENTRY_SAVER has to be a string literal defined by the build, since QStringLiteral
        // takes nothing else.
        saver->start(QStringLiteral(MILKENTRY_SAVER),
                     {m_folder->companyFile(), QString::number(count), QString::number(seed),
                      updates ? QStringLiteral("1") : QStringLiteral("0")});
        return saver;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QVERIFY(m_folder->openCompany());
        // The IDs and codes run in step (11 with 101 up to 13 with 103), which
        // hotQueriesUseIndexes uses to work out matching pairs.
        addFarmer(11, QStringLiteral("101"));
        addFarmer(12, QStringLiteral("102"));
        addFarmer(13, QStringLiteral("103"));
    }
    void cleanup()
    {
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    // Values no pour can have are sent back before a save; empty boxes and
    // ordinary figures pass.
    void pourValues_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("fat");
        QTest::addColumn<QString>("snf");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("faultBox"); // -1: no fault
        const int none = -1;
        QTest::newRow("ordinary") << "12.5"
                                  << "6.5"
                                  << "8.5"
                                  << "45" << none;
        QTest::newRow("empty boxes store 0") << ""
                                             << ""
                                             << ""
                                             << "" << none;
        // The largest litres tried that pass; 1000 below is refused.
        QTest::newRow("999.9 litres") << "999.9"
                                      << "6.5"
                                      << "8.5"
                                      << "45" << none;
        // FAT 15 itself is still allowed, 15.1 below is not.
        QTest::newRow("FAT 15") << "10"
                                << "15"
                                << "8.5"
                                << "45" << none;
        QTest::newRow("pasted words in litres") << "ten"
                                                << "6.5"
                                                << "8.5"
                                                << "45" << int(rates::Box::Qty);
        QTest::newRow("negative litres") << "-5"
                                         << "6.5"
                                         << "8.5"
                                         << "45" << int(rates::Box::Qty);
        QTest::newRow("1000 litres") << "1000"
                                     << "6.5"
                                     << "8.5"
                                     << "45" << int(rates::Box::Qty);
        QTest::newRow("FAT 15.1") << "10"
                                  << "15.1"
                                  << "8.5"
                                  << "45" << int(rates::Box::FatPercentage);
        // The text has to be a number as a whole. Reading only its beginning would take this as
        // 8.5 and let it pass.
        QTest::newRow("two points in SNF") << "10"
                                           << "6.5"
                                           << "8.5.1"
                                           << "45" << int(rates::Box::SNFPercentage);
        QTest::newRow("a letter after the rate") << "10"
                                                 << "6.5"
                                                 << "8.5"
                                                 << "45x" << int(rates::Box::MilkRate);
    }
    void pourValues()
    {
        QFETCH(QString, qty);
        QFETCH(QString, fat);
        QFETCH(QString, snf);
        QFETCH(QString, rate);
        QFETCH(int, faultBox);
        rates::EntryBoxes boxes;
        boxes.setText(rates::Box::Qty, qty);
        boxes.setText(rates::Box::FatPercentage, fat);
        boxes.setText(rates::Box::SNFPercentage, snf);
        boxes.setText(rates::Box::MilkRate, rate);
        // No value means that the boxes may be saved. Otherwise the fault names the box, so the
        // test can tell a refusal for the right box from one for another.
        const std::optional<milk_purchase::PourFault> fault = milk_purchase::CheckPourValues(boxes);
        QCOMPARE(fault ? int(fault->box) : -1, faultBox);
        if (fault)
            QVERIFY(!fault->message.isEmpty());
    }

    void completion_data()
    {
        QTest::addColumn<QStringList>("typed");     // Qty, FAT, CLR, SNF, SNF add, FAT kg, SNF kg
        QTest::addColumn<QStringList>("completed"); // SNF, FAT kg, SNF kg
        // The expected SNF agrees with 28 / 4 + 0.2 × 4.5 + 0.5 = 8.4. The kilograms are 10 litres
        // at 4.5 % and at 8.4 %, so 0.450 and 0.840.
        QTest::newRow("fat kg, snf from clr, snf kg")
            << QStringList{"10", "4.5", "28", "", "0.5", "", ""}
            << QStringList{"8.400", "0.450", "0.840"};
        // The SNF keeps its typed form, 8.25 and not 8.250. A 0 in a kilogram box counts as not
        // filled, so both are worked out: 10 × 8.25 / 100 = 0.825.
        QTest::newRow("typed snf is used as it stands")
            << QStringList{"10", "4.5", "0", "8.25", "0", "0", "0"}
            << QStringList{"8.25", "0.450", "0.825"};
        // 7.6446 shows as 7.645, and 10 litres of that are 0.7645 → 0.765
        // (0.764 from the unrounded SNF).
        QTest::newRow("derived snf enters its kilograms rounded")
            << QStringList{"10", "4.1", "27.3", "", "-0.0004", "", ""}
            << QStringList{"7.645", "0.410", "0.765"};
        // With both kilograms present nothing is derived: the SNF box stays empty although CLR and
        // FAT would give 8.4.
        QTest::newRow("kilograms the rate left are kept")
            << QStringList{"10", "4.5", "28", "", "0.5", "1.2", "0.9"}
            << QStringList{"", "1.2", "0.9"};
    }
    void completion()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, completed);
        rates::EntryBoxes boxes;
        // Has to follow the order of the typed column in completion_data, since the loop pairs the
        // two by position.
        const Box order[] = {Box::Qty,           Box::FatPercentage, Box::CLRPercentage,
                             Box::SNFPercentage, Box::SNFAddition,   Box::FATKg,
                             Box::SNFKg};
        for (int i = 0; i < 7; ++i)
            boxes.setText(order[i], typed.at(i));
        // Works on the boxes in place; only the three that it may fill are compared afterwards.
        CompleteEntry(boxes);
        QCOMPARE(boxes.text(Box::SNFPercentage), completed.at(0));
        QCOMPARE(boxes.text(Box::FATKg), completed.at(1));
        QCOMPARE(boxes.text(Box::SNFKg), completed.at(2));
    }

    void savedRows()
    {
        MilkEntry e = entry();
        // Added water is optional and entry() leaves it unset; here it is set to show which column
        // receives it.
        e.addedWater = QStringLiteral("2.5");
        const SaveResult r = save(e);
        QCOMPARE(int(r.status), int(SaveResult::Status::Saved));
        // The file has no vouchers yet, so the first ID is 1.
        QCOMPARE(r.voucherId, qint64(1));
        QCOMPARE(r.time, QStringLiteral("03:04:05 PM"));
        QCOMPARE(r.postingFlag, QStringLiteral("Y"));

        const platform::RecordSet v = db().query(QStringLiteral("SELECT * FROM Voucher"));
        QCOMPARE(v.recordCount(), 1);
        // The number and the party code are text in the entry but come back as the numbers 14 and
        // 101. The time of the save is kept in Transport, and fields that a milk purchase does not
        // use hold 0 or empty text rather than Null.
        const QVariantMap voucher{{"VoucherID", 1},
                                  {"TransactionType", "Milk Purchase"},
                                  {"VchNo", 14},
                                  {"Date", "2024-05-01"},
                                  {"PurchaseTypeID", 0},
                                  {"AccountID", 11},
                                  {"AccountName", "Farmer 11"},
                                  {"PartyCode", 101},
                                  {"PrintName", "Print 11"},
                                  {"Mobile", "9876511"},
                                  {"TransactionAccountID", 0},
                                  {"TransactionAccountName", ""},
                                  {"LongNarration", ""},
                                  {"Transport", "03:04:05 PM"},
                                  {"GRRRNo", ""},
                                  {"TotalQty", ""},
                                  {"PurchaseBillDate", ""},
                                  {"Shift", "Evening"},
                                  {"milktype", "Cow"},
                                  {"OT16", "Y"}};
        // All columns go through one loop, so the message names the column that differs.
        for (auto it = voucher.begin(); it != voucher.end(); ++it)
            QVERIFY2(v.value(it.key()) == it.value(), qPrintable(it.key()));
        // The added water belongs to the milk line; the voucher's column of the same name stays
        // Null.
        QVERIFY(v.value(QStringLiteral("OT1")).isNull());

        const platform::RecordSet t = db().query(QStringLiteral("SELECT * FROM Transaction1"));
        QCOMPARE(t.recordCount(), 1);
        // The milk line repeats the voucher's date, number, farmer, shift, milk type and posting
        // flag. OT1 holds the added water as text, while the box values are stored as numbers.
        const QVariantMap line{{"VoucherID", 1},
                               {"Date", "2024-05-01"},
                               {"VchNo", 14},
                               {"TransactionType", "Milk Purchase"},
                               {"AccountID", 11},
                               {"PartyCode", 101},
                               {"AccountName", "Farmer 11"},
                               {"Qty", 10.5},
                               {"FatPercentage", 4.5},
                               {"CLRPercentage", 28.0},
                               {"SNFPercentage", 8.4},
                               {"SNFAddition", 0.5},
                               {"FatKG", 0.473},
                               {"SNFKg", 0.882},
                               {"FatRate", 300.0},
                               {"SNFRate", 200.0},
                               {"FATAmt", 141.9},
                               {"SNFAmt", 176.4},
                               {"MilkRate", 30.35},
                               {"Subtotal", 318.68},
                               {"Milk6Percentage", 1.5},
                               {"Shift", "Evening"},
                               {"milktype", "Cow"},
                               {"OT1", "2.5"},
                               {"OT16", "Y"}};
        for (auto it = line.begin(); it != line.end(); ++it)
            QVERIFY2(t.value(it.key()) == it.value(), qPrintable(it.key()));
        // A column that the save does not write stays Null.
        QVERIFY(t.value(QStringLiteral("Batti")).isNull());

        const platform::RecordSet p = db().query(QStringLiteral("SELECT * FROM Tran"));
        QCOMPARE(p.recordCount(), 1);
        // The amount is the entry's subtotal. Credit, C, is the side that checkEntriesWhole adds
        // up for each farmer.
        const QVariantMap posting{
            {"VoucherID", 1},  {"Date", "2024-05-01"},       {"TranType", "Milk Purchase"},
            {"AccountID", 11}, {"AccountName", "Farmer 11"}, {"Amount", 318.68},
            {"DC", "C"}};
        for (auto it = posting.begin(); it != posting.end(); ++it)
            QVERIFY2(p.value(it.key()) == it.value(), qPrintable(it.key()));
        for (const char *unwritten : {"PartyCode", "ShortNarration", "Batti"})
            QVERIFY2(p.value(QString::fromLatin1(unwritten)).isNull(), unwritten);
    }

    void timeAndAddedWater_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("fromAnalyzer");
        // The two edges of the 12-hour clock: the hour after midnight is written as 12 AM, not 00,
        // and noon is 12 PM.
        QTest::newRow("after midnight, no analyzer")
            << QTime(0, 30, 0) << QStringLiteral("12:30:00 AM") << false;
        // The analyzer was used but gave no water, so the entry carries empty text, which is not
        // the same as no value.
        QTest::newRow("noon, analyzer without water")
            << QTime(12, 0, 9) << QStringLiteral("12:00:09 PM") << true;
    }
    void timeAndAddedWater()
    {
        QFETCH(QTime, time);
        QFETCH(QString, transport);
        QFETCH(bool, fromAnalyzer);
        // The operator's locale has its own day-half markers; the rows keep
        // the English ones.
        const QLocale before;
        // Set before the save, so a time written with the default locale's markers would show up
        // in the compared text.
        QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
        MilkEntry e = entry();
        // An unset value is stored as Null and empty text as text, so the row still tells whether
        // an analyzer took part.
        if (fromAnalyzer)
            e.addedWater = QStringLiteral("");
        const SaveResult r = SaveEntry(db(), e, SaveMode::Screen, QDateTime(m_now.date(), time));
        // Put back before the first comparison: a failing QCOMPARE leaves the test at once, and
        // the tests after it would run with the Hindi locale.
        QLocale::setDefault(before);
        QCOMPARE(r.time, transport);
        QCOMPARE(scalar(QStringLiteral("SELECT Transport FROM Voucher")).toString(), transport);
        const QVariant water = scalar(QStringLiteral("SELECT OT1 FROM Transaction1"));
        QCOMPARE(water.isNull(), !fromAnalyzer);
    }

    void postingFlag_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<QString>("flag");
        QTest::newRow("Null posts") << QVariant() << QStringLiteral("Y");
        QTest::newRow("N posts") << QVariant(QStringLiteral("N")) << QStringLiteral("Y");
        QTest::newRow("Y waits for the bill")
            << QVariant(QStringLiteral("Y")) << QStringLiteral("N");
        // Empty text behaves like Y here and not like Null, so the two must not be treated as one.
        QTest::newRow("empty text waits") << QVariant(QStringLiteral("")) << QStringLiteral("N");
    }
    void postingFlag()
    {
        QFETCH(QVariant, setting);
        QFETCH(QString, flag);
        setOption(setting);
        // The import follows the same rule.
        for (SaveMode mode : {SaveMode::Screen, SaveMode::Import})
            QCOMPARE(save(entry(), mode).postingFlag, flag);
        // Two rows because the entry was saved once in each mode. The flag has to be the same on
        // the voucher and on the milk line.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE OT16 = ?"), {flag}), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Transaction1 WHERE OT16 = ?"), {flag}),
                 2);
        // A waiting entry has its voucher and milk line but no posting.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Tran")), flag == "Y" ? 2 : 0);
    }

    void idsCountOverEveryType()
    {
        QCOMPARE(save(entry()).voucherId, qint64(1));
        // A voucher of another type with a higher ID. IDs are shared by all types, so the next
        // entry must go above it.
        addVoucher(7, QStringLiteral("Payment"), 3);
        // The highest ID plus one, 7 + 1 = 8; the free IDs 2 to 6 are not used.
        QCOMPARE(save(entry()).voucherId, qint64(8));
        QCOMPARE(save(entry(), SaveMode::Import).voucherId, qint64(9));
    }

    void updateKeepsIdAndRewrites()
    {
        // Both entries are saved unposted at first, so the update below has to create a posting
        // and not just change one.
        setOption(QStringLiteral("Y"));
        const qint64 id = save(entry()).voucherId;
        save(entry(12, QStringLiteral("102")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Tran")), 0);

        // The setting changed meanwhile: the update posts the entry.
        setOption(QStringLiteral("N"));
        // The loaded entry carries its voucherId, which is what makes the next save an update.
        MilkEntry e = *LoadStoredEntry(db(), id);
        e.boxes.setText(Box::Qty, QStringLiteral("12"));
        e.boxes.setText(Box::Subtotal, QStringLiteral("400.5"));
        // Saved a minute later, to show that an update also rewrites the entry time, from 03:04:05
        // PM to 03:05:05 PM.
        const SaveResult r = SaveEntry(db(), e, SaveMode::Screen, m_now.addSecs(60));
        QCOMPARE(int(r.status), int(SaveResult::Status::Saved));
        QCOMPARE(r.voucherId, id);
        // Still the two entries saved above: the update added none.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM Transaction1 WHERE VoucherID = ?"), {id}),
            1);
        QCOMPARE(scalar(QStringLiteral("SELECT Qty FROM Transaction1 WHERE VoucherID = ?"), {id}),
                 QVariant(12.0));
        // This value was not touched after loading. It came back as the text 1.50 and has to be
        // stored as 1.5 again, so loading and saving lose nothing.
        QCOMPARE(scalar(QStringLiteral("SELECT Milk6Percentage FROM Transaction1 WHERE "
                                       "VoucherID = ?"),
                        {id}),
                 QVariant(1.5));
        QCOMPARE(scalar(QStringLiteral("SELECT Transport FROM Voucher WHERE VoucherID = ?"), {id}),
                 QVariant(QStringLiteral("03:05:05 PM")));
        // The posting takes the new subtotal, 400.5, and not the 318.68 of the first save.
        QCOMPARE(scalar(QStringLiteral("SELECT Amount FROM Tran WHERE VoucherID = ?"), {id}),
                 QVariant(400.5));
        checkEntriesWhole();
    }

    void refusedSaves_data()
    {
        QTest::addColumn<qint64>("accountId");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("billed");
        QTest::addColumn<int>("status");
        const int farmer = int(SaveResult::Status::InvalidFarmer);
        QTest::newRow("no farmer")
            << qint64(0) << QStringLiteral("101") << false << false << farmer;
        // Code 102 exists but belongs to account 12. Both parts are valid alone, and only the pair
        // is wrong.
        QTest::newRow("code of another farmer")
            << qint64(11) << QStringLiteral("102") << false << false << farmer;
        QTest::newRow("code of nobody")
            << qint64(11) << QStringLiteral("999") << false << false << farmer;
        QTest::newRow("empty code") << qint64(11) << QStringLiteral("") << false << false << farmer;
        QTest::newRow("update, code of another farmer")
            << qint64(11) << QStringLiteral("102") << true << false << farmer;
        // The farmer is right here, so the bill is the only reason to refuse.
        QTest::newRow("update of a billed entry") << qint64(11) << QStringLiteral("101") << true
                                                  << true << int(SaveResult::Status::BillLocked);
    }
    void refusedSaves()
    {
        QFETCH(qint64, accountId);
        QFETCH(QString, code);
        QFETCH(bool, update);
        QFETCH(bool, billed);
        QFETCH(int, status);
        // One good entry is stored first, so each row can show that a refusal neither adds an
        // entry nor changes this one.
        const qint64 stored = save(entry()).voucherId;
        if (billed)
            addBill(stored, 12);
        const QString before = rowsOf(stored);
        MilkEntry e = entry(accountId, code);
        // A changed subtotal, so that an update carried out by mistake would show in rowsOf.
        e.boxes.setText(Box::Subtotal, QStringLiteral("999"));
        if (update)
            e.voucherId = stored;
        const SaveResult r = save(e);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.billNo, billed ? QStringLiteral("12") : QString());
        // A refused save reports ID 0, also when it was an update of an entry that has an ID.
        QCOMPARE(r.voucherId, qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
        QCOMPARE(rowsOf(stored), before);
    }

    void updateOfADeletedEntryIsRefused()
    {
        const qint64 id = save(entry()).voucherId;
        // Loaded before the delete, like a screen that still shows an entry which is removed
        // meanwhile.
        MilkEntry e = *LoadStoredEntry(db(), id);
        QVERIFY(DeleteEntry(db(), id).deleted);
        // The ID no longer exists, so the save is refused. Storing it as a new entry instead would
        // bring a deleted purchase back.
        QCOMPARE(int(save(e).status), int(SaveResult::Status::EntryMissing));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Transaction1")), 0);
    }

    void importStoresValuesAsNewEntries()
    {
        const qint64 stored = save(entry()).voucherId;
        const QString before = rowsOf(stored);
        MilkEntry e = entry();
        e.voucherId = stored; // whatever the row carries, it is a new entry
        // One kilogram box is empty and the other holds 0. Both are stored as 0; working them out
        // from the litres would give 0.473 and 0.882.
        e.boxes.setText(Box::FATKg, QString());
        e.boxes.setText(Box::SNFKg, QStringLiteral("0"));
        e.printName.clear();
        e.milk6Percentage.clear();
        const SaveResult r = save(e, SaveMode::Import);
        // The next free ID and not the one set above, so the stored entry is left alone.
        QCOMPARE(r.voucherId, stored + 1);
        QCOMPARE(rowsOf(stored), before);
        const platform::RecordSet t = db().query(
            QStringLiteral("SELECT FatKG, SNFKg, Milk6Percentage, OT1 FROM Transaction1 WHERE "
                           "VoucherID = ?"),
            {r.voucherId});
        QCOMPARE(t.value(0), QVariant(0.0));
        QCOMPARE(t.value(1), QVariant(0.0));
        QCOMPARE(t.value(2), QVariant(0.0));
        QVERIFY(t.value(3).isNull());
        // A missing print name is stored as empty text; it is not filled in from the account,
        // where it is "Print 11".
        QCOMPARE(scalar(QStringLiteral("SELECT PrintName FROM Voucher WHERE VoucherID = ?"),
                        {r.voucherId}),
                 QVariant(QStringLiteral("")));
    }

    void loadStoredEntry()
    {
        MilkEntry e = entry();
        e.boxes.setText(Box::Qty, QStringLiteral("12.5"));
        e.boxes.setText(Box::Subtotal, QStringLiteral("345.6"));
        e.addedWater = QStringLiteral("3.1");
        const qint64 id = save(e).voucherId;
        const std::optional<MilkEntry> loaded = LoadStoredEntry(db(), id);
        QVERIFY(loaded);
        QCOMPARE(loaded->voucherId, id);
        QCOMPARE(loaded->transactionType, QStringLiteral("Milk Purchase"));
        QCOMPARE(loaded->date, QDate(2024, 5, 1));
        QCOMPARE(loaded->vchNo, QStringLiteral("14"));
        // The empty fallback makes a missing time fail the comparison instead of reading an
        // optional that has no value.
        QCOMPARE(loaded->entryTime.value_or(QString()), QStringLiteral("03:04:05 PM"));
        QCOMPARE(loaded->accountId, qint64(11));
        QCOMPARE(loaded->partyCode, QStringLiteral("101"));
        QCOMPARE(loaded->accountName, QStringLiteral("Farmer 11"));
        QCOMPARE(loaded->printName, QStringLiteral("Print 11"));
        QCOMPARE(loaded->mobile, QStringLiteral("9876511"));
        // entry() sets no photo, so this one comes from the farmer's account.
        QCOMPARE(loaded->photo, QStringLiteral("photo11.jpg"));
        QCOMPARE(loaded->shift, QStringLiteral("Evening"));
        QCOMPARE(loaded->milkType, QStringLiteral("Cow"));
        // Numbers come back in the fixed format of their box: litres and rate with three decimals,
        // the subtotal with two. Thus 12.5 shows as 12.500 and 345.6 as 345.60.
        QCOMPARE(loaded->boxes.text(Box::Qty), QStringLiteral("12.500"));
        QCOMPARE(loaded->boxes.text(Box::MilkRate), QStringLiteral("30.350"));
        QCOMPARE(loaded->boxes.text(Box::FATKg), QStringLiteral("0.473"));
        QCOMPARE(loaded->boxes.text(Box::Subtotal), QStringLiteral("345.60"));
        QCOMPARE(loaded->milk6Percentage, QStringLiteral("1.50"));
        QCOMPARE(loaded->addedWater.value_or(QString()), QStringLiteral("3.1"));

        // Nulls show as empty or 0 in their format.
        db().execute(QStringLiteral("UPDATE Voucher SET Transport = NULL"));
        // Null litres show as 0.000, while Null water has to stay no value, so that saving the
        // entry again does not claim an analyzer was used.
        db().execute(QStringLiteral("UPDATE Transaction1 SET OT1 = NULL, Qty = NULL"));
        const std::optional<MilkEntry> nulls = LoadStoredEntry(db(), id);
        QVERIFY(nulls);
        QVERIFY(!nulls->entryTime);
        QVERIFY(!nulls->addedWater);
        QCOMPARE(nulls->boxes.text(Box::Qty), QStringLiteral("0.000"));
    }

    void loadWithARowMissing_data()
    {
        QTest::addColumn<QString>("removal");
        QTest::newRow("voucher") << QStringLiteral("DELETE FROM Voucher");
        QTest::newRow("milk line") << QStringLiteral("DELETE FROM Transaction1");
        QTest::newRow("farmer") << QStringLiteral("DELETE FROM Account WHERE AccountID = 11");
    }
    void loadWithARowMissing()
    {
        QFETCH(QString, removal);
        const qint64 id = save(entry()).voucherId;
        db().execute(removal);
        // The voucher, the milk line and the account are all needed. Without one of them there is
        // no entry at all, not a half-filled one.
        QVERIFY(!LoadStoredEntry(db(), id));
    }

    void nextEntryNumber_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QVariantList>("stored"); // (VchNo, day offset, shift) triples
        QTest::addColumn<QString>("shift");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        const int number = int(NumberProposal::Kind::Number);
        const QString m = QStringLiteral("Morning");
        const QString ev = QStringLiteral("Evening");
        QTest::newRow("automatic, nothing stored")
            << QStringLiteral("Automatic") << QVariantList{} << m << number << 1;
        // Numbers 1, 2 and 7 are stored, so the next is 8 and not 3. The 2 is from another day and
        // the other shift, neither of which matters in this mode.
        QTest::newRow("automatic, gaps not filled")
            << QStringLiteral("Automatic") << QVariantList{1, 0, m, 2, -3, ev, 7, 0, ev} << m
            << number << 8;
        // Each shift of a day counts on its own: the evening has reached 5, but the morning starts
        // at 1.
        QTest::newRow("daily, empty morning")
            << QStringLiteral("Daily") << QVariantList{1, 0, ev, 5, 0, ev} << m << number << 1;
        QTest::newRow("daily, evening")
            << QStringLiteral("Daily") << QVariantList{1, 0, ev, 5, 0, ev} << ev << number << 6;
        // Yesterday's 5 does not count, so the same shift starts again at 1.
        QTest::newRow("daily, next day")
            << QStringLiteral("Daily") << QVariantList{5, -1, ev} << ev << number << 1;
        // The result fits adding 1 first and then rounding half to even: 5.5 becomes 6. Rounding
        // 4.5 first would give 4 and then 5.
        QTest::newRow("4.5 gives 6")
            << QStringLiteral("Automatic") << QVariantList{4.5, 0, m} << m << number << 6;
        // By the same steps 6.5 becomes 6, so the next number is the same as for 4.5.
        QTest::newRow("5.5 gives 6")
            << QStringLiteral("Automatic") << QVariantList{5.5, 0, m} << m << number << 6;
        QTest::newRow("not required") << QStringLiteral("Not Required") << QVariantList{3, 0, m}
                                      << m << int(NumberProposal::Kind::NotRequired) << 0;
        // In this mode the user types the number, so the stored 3 leads to no proposal.
        QTest::newRow("manual") << QStringLiteral("Manual") << QVariantList{3, 0, m} << m
                                << int(NumberProposal::Kind::Typed) << 0;
    }
    void nextEntryNumber()
    {
        QFETCH(QString, mode);
        QFETCH(QVariantList, stored);
        QFETCH(QString, shift);
        QFETCH(int, kind);
        QFETCH(int, number);
        // The Purchase mode stays Automatic throughout, so reading that column by mistake would
        // give a number in the manual and not required rows.
        setNumbering(mode, QStringLiteral("Automatic"));
        const QDate day(2024, 5, 1);
        // Takes three values at a time; i + 1 gives the vouchers the distinct IDs 1, 4, 7 and so
        // on.
        for (int i = 0; i < stored.size(); i += 3)
            addVoucher(i + 1, QStringLiteral("Milk Purchase"), stored.at(i),
                       day.addDays(stored.at(i + 1).toInt()), stored.at(i + 2).toString());
        // Other entry types never raise the number.
        addVoucher(100, QStringLiteral("Milk Sale"), 40, day, shift);
        const NumberProposal p = NextEntryNumber(db(), day, shift);
        QCOMPARE(int(p.kind), kind);
        // Without a number to propose, the field is 0.
        QCOMPARE(p.number, number);
        // A screen whose type box was cleared proposes nothing.
        QCOMPARE(int(NextEntryNumber(db(), day, shift, QString()).kind),
                 int(NumberProposal::Kind::Typed));
    }

    // The number box of a stored entry greys only under "Not Required" in the
    // column the screen checks; a Null mode or a missing row does not grey it.
    void numberNotRequired_data()
    {
        QTest::addColumn<QVariant>("purchase");
        QTest::addColumn<bool>("rowThere");
        QTest::addColumn<bool>("greyed");
        QTest::newRow("not required") << QVariant(QStringLiteral("Not Required")) << true << true;
        QTest::newRow("automatic") << QVariant(QStringLiteral("Automatic")) << true << false;
        QTest::newRow("Null") << QVariant() << true << false;
        QTest::newRow("no numbering row") << QVariant() << false << false;
    }
    void numberNotRequired()
    {
        QFETCH(QVariant, purchase);
        QFETCH(bool, rowThere);
        QFETCH(bool, greyed);
        // The milk purchases' own mode is another column: it never decides.
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET MilkPurchase = 'Not Required', "
                                    "Purchase = ?"),
                     {purchase});
        // Without a row the mode cannot be read, and the box has to stay usable.
        if (!rowThere)
            db().execute(QStringLiteral("DELETE FROM VoucherNumbering"));
        // The column to look at is given by the caller, which is why the mode set for MilkPurchase
        // above must have no effect.
        QCOMPARE(NumberNotRequired(db(), QStringLiteral("Purchase")), greyed);
    }

    // Two programs offered the same number: the second to save stores the
    // next free one of its day and shift, on the voucher and its line; the
    // other shift counts apart, and an import keeps the sheet's number.
    void numberTakenMeanwhile()
    {
        // Daily mode, so a number is taken only within its own day and shift.
        setNumbering(QStringLiteral("Daily"), QStringLiteral("Automatic"));
        // A second connection to the same file plays the other program.
        const platform::Database other = platform::Database::open(m_folder->companyFile());
        // This save finds 14 free in the evening of that day and keeps it.
        QVERIFY(!SaveEntry(other, entry(), SaveMode::Screen, m_now).renumberedTo);
        const SaveResult ours = save(entry(12, QStringLiteral("102")));
        // Both entries ask for 14 in the same evening. The later one gets 15 and is told so, so
        // that the user can be shown the new number.
        QCOMPARE(ours.renumberedTo, std::optional<qint64>(15));
        for (const char *table : {"Voucher", "Transaction1"})
            QCOMPARE(count(QStringLiteral("SELECT VchNo FROM %1 WHERE VoucherID = ?")
                               .arg(QLatin1String(table)),
                           {ours.voucherId}),
                     15);
        // The same day and number in the other shift, where 14 is still free.
        MilkEntry morning = entry(13, QStringLiteral("103"));
        morning.shift = QStringLiteral("Morning");
        QVERIFY(!save(morning).renumberedTo);
        // Evening again, where 14 is taken by now; the import still keeps it.
        QVERIFY(!save(entry(13, QStringLiteral("103")), SaveMode::Import).renumberedTo);
        // The other program's evening entry, the morning entry and the imported one; ours has
        // moved to 15.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Voucher WHERE VchNo = 14")), 3);
    }

    void entryNumberTaken_data()
    {
        QTest::addColumn<QString>("purchaseMode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("manual, used") << QStringLiteral("Manual") << QStringLiteral("12") << true;
        // The number at the start of the text counts, so "12 b" is taken like 12.
        QTest::newRow("manual, used, text after the number")
            << QStringLiteral("Manual") << QStringLiteral("12 b") << true;
        QTest::newRow("manual, free") << QStringLiteral("Manual") << QStringLiteral("13") << false;
        // Numbers are compared within one type, so the sale's 20 is free for a purchase.
        QTest::newRow("manual, only a sale has it")
            << QStringLiteral("Manual") << QStringLiteral("20") << false;
        QTest::newRow("manual, empty box")
            << QStringLiteral("Manual") << QStringLiteral("") << false;
        // Number 12 is in use here too, but in this mode the check is skipped.
        QTest::newRow("automatic: no check")
            << QStringLiteral("Automatic") << QStringLiteral("12") << false;
    }
    void entryNumberTaken()
    {
        QFETCH(QString, purchaseMode);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        // The milk purchases' own mode is Daily in each row; the Purchase column, named in the
        // call below, decides whether there is a check.
        setNumbering(QStringLiteral("Daily"), purchaseMode);
        addVoucher(1, QStringLiteral("Milk Purchase"), 12);
        addVoucher(2, QStringLiteral("Milk Sale"), 20);
        QCOMPARE(numbering::EntryNumberTaken(db(), QStringLiteral("Milk Purchase"), typed,
                                             QStringLiteral("Purchase")),
                 taken);
    }

    void deleteEntry_data()
    {
        QTest::addColumn<bool>("billed");
        QTest::newRow("free entry") << false;
        QTest::newRow("held by a bill") << true;
    }
    void deleteEntry()
    {
        QFETCH(bool, billed);
        const qint64 id = save(entry()).voucherId;
        // A second entry that has to survive, so a delete that reaches beyond its own ID is
        // noticed.
        const qint64 other = save(entry(12, QStringLiteral("102"))).voucherId;
        if (billed)
            addBill(id, 7);
        const QString before = rowsOf(id);
        const DeleteResult r = DeleteEntry(db(), id);
        QCOMPARE(r.deleted, !billed);
        QCOMPARE(r.billNo, billed ? QStringLiteral("7") : QString());
        // Empty means that the voucher, the milk line and the posting are all gone. A held entry
        // has to keep each of its values.
        QCOMPARE(rowsOf(id), billed ? before : QString());
        QVERIFY(!rowsOf(other).isEmpty());
        // A delete leaves a record in RawMaterial: ProcessID takes the entry's ID, and ProcessName
        // stays Null. A refused delete leaves none.
        const platform::RecordSet log =
            db().query(QStringLiteral("SELECT ProcessID, ProcessName FROM RawMaterial"));
        QCOMPARE(log.recordCount(), billed ? 0 : 1);
        if (!billed) {
            QCOMPARE(log.value(0).toLongLong(), id);
            QVERIFY(log.value(1).isNull());
        }
        // An entry already gone is neither deleted nor logged again.
        QVERIFY(!DeleteEntry(db(), 4711).deleted);
        // ID 4711 was never stored. The count stays as it was, so a delete that removes nothing
        // writes no record.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial")), billed ? 0 : 1);
    }

    // Years of entries: the id, the day's number, the duplicate check, the
    // bill lock and the rows of one entry are found by key, never by walking
    // the milk lines, vouchers or postings.
    void hotQueriesUseIndexes()
    {
        // 300 entries over 31 days, as i / 10 runs from 0 to 30, spread over three farmers whose
        // ID and code move together: i = 4 gives 12 and 102.
        for (int i = 1; i <= 300; ++i) {
            MilkEntry e = entry(11 + i % 3, QString::number(101 + i % 3));
            e.date = QDate(2024, 1, 1).addDays(i / 10);
            save(e);
        }
        // Bills on entries 200 to 299. Whole-number division gives bill 5 up to ID 249 and bill 6
        // from 250 on.
        for (int id = 200; id < 300; ++id)
            addBill(id, 1 + id / 50);
        // Entry 5 is held by a bill, so saving and deleting it below also run the statements of a
        // refusal.
        addBill(5, 1);
        // With Manual in the Purchase column the check for a taken number looks for the number
        // instead of returning early.
        setNumbering(QStringLiteral("Automatic"), QStringLiteral("Manual"));

        QStringList statements;
        {
            // Records statements while it lives, so the block covers just the calls to be checked,
            // and the list is taken out before it ends.
            testsupport::StatementLog log(db());
            MilkEntry e = *LoadStoredEntry(db(), 10);
            // With its ID the entry is an update; with the ID set to 0 below, the same entry is
            // stored as a new one.
            save(e);
            e.voucherId = 0;
            save(e);
            save(*LoadStoredEntry(db(), 5));
            NextEntryNumber(db(), QDate(2024, 1, 3), QStringLiteral("Evening"));
            numbering::EntryNumberTaken(db(), QStringLiteral("Milk Purchase"), QStringLiteral("14"),
                                        QStringLiteral("Purchase"));
            DeleteEntry(db(), 11);
            DeleteEntry(db(), 5);
            statements = log.statements();
        }
        // Changed outside the logs, so this UPDATE is not among the recorded statements. In Daily
        // mode the number is looked up by day and shift, which may need another index than
        // Automatic.
        setNumbering(QStringLiteral("Daily"), QStringLiteral("Manual"));
        {
            testsupport::StatementLog log(db());
            NextEntryNumber(db(), QDate(2024, 1, 3), QStringLiteral("Evening"));
            statements << log.statements();
        }
        // Planned both without statistics and with the tiny fixture's.
        static const QRegularExpression walk(
            QStringLiteral("SCAN (Voucher|Transaction1|Tran|Transaction|Account)\\b"));
        // Counts the plans over both rounds. In SQLite's plan text SCAN means that a whole table
        // or index is walked, while SEARCH means a lookup by key.
        int planned = 0;
        // The round without statistics has to come first, because what ANALYZE stores stays in the
        // file and changes how SQLite chooses its plans.
        for (bool analysed : {false, true}) {
            if (analysed)
                db().execute(QStringLiteral("ANALYZE"));
            for (const QString &sql : std::as_const(statements)) {
                // Only reads and deletes are planned; inserts, updates and transaction statements
                // are passed over.
                if (!sql.startsWith(QLatin1String("SELECT")) &&
                    !sql.startsWith(QLatin1String("DELETE")))
                    continue;
                const QString plan = testsupport::queryPlan(db(), sql).join(QLatin1Char('\n'));
                ++planned;
                QVERIFY2(!plan.contains(walk), qPrintable(sql + QLatin1String("\n") + plan));
            }
        }
        // Makes sure that the loop had something to check: an empty log would otherwise pass.
        QVERIFY(planned >= 16);
    }

    // A saving program killed at any moment leaves every entry whole: the
    // transaction either wrote all of an entry's rows or none.
    void killedSaverLeavesEntriesWhole()
    {
        // The fixed seed repeats the same saver seeds and waits in each run, though the exact
        // moment of a kill still depends on the machine.
        QRandomGenerator random(20240501);
        for (int round = 0; round < 6; ++round) {
            // A count of 0 keeps the saver going until it is killed, and updates are on, so a kill
            // can fall into a new entry or a rewritten one.
            std::unique_ptr<QProcess> saver(startSaver(0, random.generate(), true));
            QVERIFY(saver->waitForStarted());
            // Killed while it is saving, not while it starts.
            const int before = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
            // The count was taken after the start, so one more voucher proves that the saver has
            // passed its start-up and is writing.
            QTRY_VERIFY_WITH_TIMEOUT(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")) > before,
                                     30000);
            // Waits 0 to 299 ms longer, so that the kills fall at different points of a save.
            QTest::qWait(random.bounded(300));
            // A saver that had already ended would make the kill prove nothing. SIGKILL cannot be
            // caught, so the program gets no chance to finish or roll back by itself.
            QCOMPARE(saver->state(), QProcess::Running);
            ::kill(pid_t(saver->processId()), SIGKILL);
            QVERIFY(saver->waitForFinished());
            QCOMPARE(saver->exitStatus(), QProcess::CrashExit);
            // The rounds share one file, so the entries left by earlier kills are checked again
            // each time.
            checkEntriesWhole();
        }
        // The checks above would also hold on an almost empty file. These three make sure that
        // enough was saved and that both posted and waiting entries were among it.
        const int seen = count(QStringLiteral("SELECT COUNT(*) FROM Voucher"));
        QVERIFY2(seen > 20, qPrintable(QString::number(seen)));
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Tran")) > 0);
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE OT16 = 'N'")) > 0);
    }

    // Two programs saving into one file at once: each entry gets an id of
    // its own and none is lost.
    void concurrentSaversShareNoId()
    {
        constexpr int each = 150;
        // Both are started before either is waited for, so that they run side by side. Different
        // seeds keep them from saving the same entries.
        std::unique_ptr<QProcess> first(startSaver(each, 1, false));
        std::unique_ptr<QProcess> second(startSaver(each, 2, false));
        for (QProcess *saver : {first.get(), second.get()}) {
            // Two minutes instead of Qt's default of 30 seconds, as the two programs have to wait
            // for each other's writes.
            QVERIFY(saver->waitForFinished(120000));
            QCOMPARE(saver->exitStatus(), QProcess::NormalExit);
            QCOMPARE(saver->exitCode(), 0);
        }
        // Updates are off, so each save is a new entry and 2 × 150 gives 300 vouchers; fewer would
        // mean that a save was lost.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2 * each);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(DISTINCT VoucherID) FROM Transaction1")),
                 2 * each);
        // 300 different IDs with 300 as the highest: neither program used an ID twice or skipped
        // one.
        QCOMPARE(count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")), 2 * each);
        checkEntriesWhole();
    }
};

ORVANTA_TEST(TestMilkEntry)
#include "tst_milkentry.moc"
