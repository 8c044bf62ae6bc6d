/*
 * Checks what SelectFarmer returns for one account on one day, shift and milk type: the labels,
 * the photo path, the average FAT text, the duplicate warning, the options and the text to speak.
 * Each test runs on a company database that init opens anew, fills it with plain SQL through the
 * add, set and write helpers, and then reads one selection back, so no screen takes part. The rows
 * must be in place before the selection is made, because the result is a plain record of what was
 * read. The rate settings are the exception: they are asked of the record afterwards and can fail
 * on their own.
 */
#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/schema.h"
#include "milk_purchase/farmerselection.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QTest>

#include <memory>

using milk_purchase::FarmerSelection;
using milk_purchase::SelectFarmer;

namespace {

// The day each selection is made for. The stored dates are set against it: 2024-05-10 is the same
// day, 2024-05-09 another one, and the entries of early May lie in the past that the average
// reads.
const QDate Today(2024, 5, 10);
// Compared whole with duplicateWarning, so a change to the program's built-in wording has to be
// made here too.
const QString English = QStringLiteral("This farmer already has an entry for this date and shift");

} // namespace

// Qt Test runs init and cleanup around each data row, not just around each test, so rows of one
// table never see each other's farmers or entries.
class TestFarmerSelection : public QObject
{
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> folder;
    // VoucherID of the next addEntry row. It starts again at 1 in init, together with the new
    // company database.
    qint64 nextVoucher = 1;

    // Goes through folder, so it may be used only between init and cleanup.
    platform::Database db() const { return folder->session().company(); }

    // The code is ten times the ID (farmer 1 has code 10), so a mix-up of the two shows in a test.
    // PrintName is stored as Null, and OM1 holds the photo path.
    void addFarmer(qint64 id, const QVariant &photo = QVariant())
    {
        db().execute(
            QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, "
                           "PrintName, Mobile, OM1) VALUES (?, ?, ?, NULL, ?, ?)"),
            {id, id * 10, QStringLiteral("Farmer %1").arg(id), QStringLiteral("98"), photo});
    }
    // The defaults match those of select: a Buffalo milk purchase counts for a selection that
    // names no milk type. Only the milk line is written, without a voucher, so the average and the
    // warning have to come from Transaction1 alone.
    void addEntry(qint64 accountId, const QString &date, const QString &shift,
                  const QString &milkType = QStringLiteral("Buffalo"), double fat = 6,
                  const QString &type = QStringLiteral("Milk Purchase"))
    {
        db().execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, TransactionType, "
                                    "AccountID, Date, Shift, milktype, FatPercentage) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {nextVoucher++, type, accountId, date, shift, milkType, fat});
    }
    // The shift is given as a list index and turned into its name by SelectionShift: 0 selects
    // Morning and -1 Evening.
    FarmerSelection select(qint64 id, int shiftIndex = 0,
                           const QString &milkType = QStringLiteral("Buffalo"))
    {
        const auto s =
            SelectFarmer(db(), id, Today, milk_purchase::SelectionShift(shiftIndex), milkType);
        // QFAIL would expand to a bare return, which a function with a result cannot have. qFail
        // records the failure, and the empty selection below gives the caller something to go on
        // with.
        if (!s)
            QTest::qFail("no farmer", __FILE__, __LINE__);
        return s.value_or(FarmerSelection{});
    }
    // The values come in the order of the columns below: PartyLastPrice, OT22, OT8, OT9.
    void setOptions(const QVariantList &values)
    {
        // An UPDATE on an empty table changes nothing and reports no error, so a row has to exist
        // first.
        if (db().scalar(QStringLiteral("SELECT count(*) FROM Options")).toInt() == 0)
            db().execute(QStringLiteral("INSERT INTO Options (GetMilkRates) VALUES ('Combined')"));
        db().execute(
            QStringLiteral("UPDATE Options SET PartyLastPrice = ?, OT22 = ?, OT8 = ?, OT9 = ?"),
            values);
    }
    // A language pack whose active row gives the warning text.
    void writePack(const QVariant &warning)
    {
        // The pack has to lie where the program itself looks for it, so the path is built by the
        // same function.
        const QString path = dbModule::ProgramPath(QLatin1String(dbModule::LanguagePackFileName));
        schema::createFile(path, schema::DataFile::LanguagePack);
        platform::Database pack = platform::Database::open(path);
        pack.execute(QStringLiteral("INSERT INTO Language (LanguageID, LanguageName, Show, "
                                    "DuplicateEntryMessage) VALUES (1, 'Hindi', 'Y', ?)"),
                     {warning});
        pack.close();
    }

private slots:
    void init()
    {
        folder = std::make_unique<testsupport::ProgramFolder>();
        QVERIFY(folder->openCompany());
        nextVoucher = 1;
        // Only the farmers each test makes (not the company's own accounts).
        db().execute(QStringLiteral("DELETE FROM Account"));
    }
    void cleanup()
    {
        // The pack lies in the folder, so it is let go before the folder is. A pack still held
        // could also give its text to the next test.
        data::ClosePackCache();
        folder.reset();
    }

    void labelsAndUnknownFarmer()
    {
        addFarmer(1);
        const FarmerSelection s = select(1);
        QCOMPARE(s.accountId, qint64(1));
        QCOMPARE(s.name, QStringLiteral("Farmer 1"));
        // The stored Null arrives as empty text.
        QCOMPARE(s.printName, QString());
        QCOMPARE(s.mobile, QStringLiteral("98"));
        QCOMPARE(s.code, QStringLiteral("10"));
        // An unknown ID gives no value at all, not a selection with empty labels.
        QVERIFY(!SelectFarmer(db(), 2, Today, QStringLiteral("Morning"), QStringLiteral("Cow")));
    }

    // The photo path goes to the screen as stored; the screen's photo
    // helper decides what picture stands for it.
    void photoAsStored_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("photo");
        QTest::newRow("a path") << QVariant(QStringLiteral("C:/photos/ram.jpg"))
                                << QStringLiteral("C:/photos/ram.jpg");
        QTest::newRow("Null") << QVariant() << QString();
    }
    void photoAsStored()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, photo);
        addFarmer(1, stored);
        QCOMPARE(select(1).photo, photo);
    }

    // The newest 20 non-zero FATs of the milk type up to the day, rounded
    // half to even to 2 decimals and written plainly.
    void averageFat_data()
    {
        QTest::addColumn<QList<double>>("fats");
        QTest::addColumn<QString>("text");
        QTest::newRow("no entries") << QList<double>{} << "Average Fat = 0";
        QTest::newRow("no trailing zeros") << QList<double>{6.4, 6.6} << "Average Fat = 6.5";
        QTest::newRow("two decimals kept") << QList<double>{4.35} << "Average Fat = 4.35";
        // 3.825 lies halfway between 3.82 and 3.83 and goes to the even digit; rounding half up
        // would show 3.83.
        QTest::newRow("half to even") << QList<double>{3.825} << "Average Fat = 3.82";
    }
    void averageFat()
    {
        QFETCH(QList<double>, fats);
        QFETCH(QString, text);
        addFarmer(1);
        for (double fat : fats)
            addEntry(1, QStringLiteral("2024-05-01"), QStringLiteral("Morning"),
                     QStringLiteral("Buffalo"), fat);
        // A newer entry of the other milk type. If it were counted, the row without entries would
        // show 9.9 instead of 0, and 6.4 and 6.6 would average 7.63 instead of 6.5.
        addEntry(1, QStringLiteral("2024-05-02"), QStringLiteral("Morning"), QStringLiteral("Cow"),
                 9.9);
        QCOMPARE(select(1).averageFat, text);
    }

    // The warning when the farmer has a milk purchase on the day in the
    // shift, none otherwise (so a warning never stays for the next farmer).
    void duplicateWarning_data()
    {
        QTest::addColumn<qint64>("farmer");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("shiftIndex");
        QTest::addColumn<bool>("warned");
        const QString purchase = QStringLiteral("Milk Purchase");
        QTest::newRow("same day and shift") << qint64(1) << "2024-05-10"
                                            << "Morning" << purchase << 0 << true;
        // The date column may carry a time, so the match has to be on the day and not on the whole
        // text.
        QTest::newRow("stored with a time of day") << qint64(1) << "2024-05-10 07:15:00"
                                                   << "Morning" << purchase << 0 << true;
        QTest::newRow("other shift") << qint64(1) << "2024-05-10"
                                     << "Evening" << purchase << 0 << false;
        // Index -1 is a shift list with nothing chosen. It counts as Evening, so the evening entry
        // is found.
        QTest::newRow("no shift chosen is evening") << qint64(1) << "2024-05-10"
                                                    << "Evening" << purchase << -1 << true;
        QTest::newRow("other day") << qint64(1) << "2024-05-09"
                                   << "Morning" << purchase << 0 << false;
        QTest::newRow("another farmer's entry") << qint64(2) << "2024-05-10"
                                                << "Morning" << purchase << 0 << false;
        QTest::newRow("a milk sale") << qint64(1) << "2024-05-10"
                                     << "Morning" << QStringLiteral("Milk Sale") << 0 << false;
    }
    void duplicateWarning()
    {
        QFETCH(qint64, farmer);
        QFETCH(QString, date);
        QFETCH(QString, shift);
        QFETCH(QString, type);
        QFETCH(int, shiftIndex);
        QFETCH(bool, warned);
        addFarmer(1);
        // The selection is for farmer 1 in each row; the farmer column only says whose entry is
        // stored.
        addFarmer(2);
        addEntry(farmer, date, shift, QStringLiteral("Buffalo"), 6, type);
        QCOMPARE(select(1, shiftIndex).duplicateWarning, warned ? English : QString());
    }

    // The pack's text where it gives one, the English words where not.
    void warningText_data()
    {
        QTest::addColumn<QVariant>("packText");
        QTest::addColumn<QString>("text");
        QTest::newRow("pack text") << QVariant(QStringLiteral("Dobara entry")) << "Dobara entry";
        // Empty text counts as not translated, just like Null; otherwise the warning would come
        // out blank and look like no warning.
        QTest::newRow("empty in the pack") << QVariant(QStringLiteral("")) << English;
        QTest::newRow("Null in the pack") << QVariant() << English;
    }
    void warningText()
    {
        QFETCH(QVariant, packText);
        QFETCH(QString, text);
        writePack(packText);
        addFarmer(1);
        addEntry(1, QStringLiteral("2024-05-10"), QStringLiteral("Morning"));
        QCOMPARE(select(1).duplicateWarning, text);
    }

    // The settings the selection follows, read afresh; the name is said
    // aloud only when asked for, and an empty text is never spoken.
    void optionsAndSpeech_data()
    {
        QTest::addColumn<QVariantList>("options"); // PartyLastPrice, OT22, OT8, OT9
        QTest::addColumn<bool>("previousRates");
        QTest::addColumn<QString>("defaultSnf");
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QStringList>("spoken");
        const QString name = QStringLiteral("Farmer 1");
        QTest::newRow("all Null") << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}
                                  << false << ""
                                  << "" << QStringList{};
        // The list's prompt line can be stored as if it were a helper. It is read as no helper,
        // and the name is still spoken.
        QTest::newRow("speaking without a helper")
            << QVariantList{"Y", "8.5", "Y", "----Select Helper-----"} << true << "8.5"
            << "" << QStringList{name};
        QTest::newRow("speaking through a helper")
            << QVariantList{"N", "", "Y", "Genie"} << false << ""
            << "Genie" << QStringList{name};
        // Only a capital Y switches a setting on, so neither the previous rates nor the speaking
        // are active here.
        QTest::newRow("lower-case y is no")
            << QVariantList{"y", "9", "y", QVariant()} << false << "9"
            << "" << QStringList{};
    }
    void optionsAndSpeech()
    {
        QFETCH(QVariantList, options);
        QFETCH(bool, previousRates);
        QFETCH(QString, defaultSnf);
        QFETCH(QString, helper);
        QFETCH(QStringList, spoken);
        // Has to exist before speak is called, since it records the spoken texts that are compared
        // at the end.
        testsupport::ScriptedDesktop desktop;
        addFarmer(1);
        setOptions(options);
        const FarmerSelection s = select(1);
        QCOMPARE(s.options.previousRates, previousRates);
        QCOMPARE(s.options.defaultSnf, defaultSnf);
        QCOMPARE(s.options.helper, helper);
        // The rate engine's record comes from the same read of the row.
        QCOMPARE(rates::is(s.rateSettings().PartyLastPrice, u"Y"), previousRates);
        // Called in each row, also with an empty text, so the expected empty list covers the
        // silent cases.
        platform::desktop::speak(s.spokenText);
        QCOMPARE(desktop.spoken(), spoken);
    }

    // A company without an Options row still shows the farmer; only the
    // rate engine's record, taken later, is an error.
    void withoutAnOptionsRow()
    {
        addFarmer(1);
        db().execute(QStringLiteral("DELETE FROM Options"));
        const FarmerSelection s = select(1);
        QCOMPARE(s.name, QStringLiteral("Farmer 1"));
        QVERIFY(!s.options.previousRates);
        QVERIFY(s.options.defaultSnf.isEmpty());
        try {
            // The selection itself came through without the row; the error is raised only by this
            // call. Without an error, QFAIL ends the test.
            s.rateSettings();
            QFAIL("no error");
        } catch (const platform::DbError &error) {
            // The number is checked too, so a database error of another kind does not pass.
            QCOMPARE(error.number(), 3021);
        }
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
ORVANTA_TEST(TestFarmerSelection)
#include "tst_farmerselection.moc"
