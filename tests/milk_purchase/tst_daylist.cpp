/*
 * Runs the day list of milk entries against a real company database: rows go in by SQL, then the
 * reading, caption and column functions or the widget are called and their displayed strings
 * compared. Qt Test calls init before and cleanup after each test function and each data row, so
 * no row sees what another one stored. Tests that call addShift expect ids 1 to 5 for the morning
 * of Day, and their expected figures are sums over those lines. Functions ending in _data supply
 * the columns that the function of the same name fetches. Dialogs are answered in advance through
 * m_desktop, and cleanup fails a test that met one it had not announced.
 */
#include "data/entrytypes.h"
#include "milk_purchase/daylist.h"
#include "milk_purchase/daylistview.h"
#include "milk_purchase/milkentry.h"
#include "milk_purchase/purchasecaptions.h"

#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/schema.h"
#include "support/programfolder.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

using namespace milk_purchase;
using platform::MsgAnswer;

namespace {

// The date addLine uses by default. Other dates are offsets from it, so a test can place lines
// outside the list (-1, -9) or ask for a day without entries (+3).
const QDate Day(2024, 7, 15);

// One milk line: {VoucherID, VchNo, milktype, Qty, FatPercentage, FatKG,
// CLRPercentage, SNFPercentage, Subtotal, SNFKg}; a null QVariant is a Null.
using Line = QVariantList;

// The arguments are variants so that {} at a call site stores a Null. The id alone is a plain
// number, because addLine derives other columns from it.
Line line(qint64 id, QVariant vchNo, QVariant milk, QVariant qty, QVariant fat, QVariant fatKg,
          QVariant clr, QVariant snf, QVariant amount, QVariant snfKg)
{
    return {id, vchNo, milk, qty, fat, fatKg, clr, snf, amount, snfKg};
}

// Stores one entry as a pair of rows, in Transaction1 and in Voucher, under the same VoucherID.
// The default arguments give a morning milk purchase on Day, so a test names only what should
// differ.
void addLine(const platform::Database &db, const Line &l, const QDate &date = Day,
             const QString &shift = QStringLiteral("Morning"),
             const QString &type = entrytypes::word(entrytypes::Type::MilkPurchase))
{
    // The id also makes the party recognisable in expected texts: id 3 gives code 103, "Farmer 3"
    // and account 3. The rate is 45.5 on each line.
    const qint64 id = l.at(0).toLongLong();
    // The ten values of the line come first in the column list and the seven derived ones after
    // them. The order here must stay that of Line, since binding is by position.
    db.execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, VchNo, milktype, Qty, "
                              "FatPercentage, FatKG, CLRPercentage, SNFPercentage, Subtotal, "
                              "SNFKg, Date, Shift, TransactionType, PartyCode, AccountName, "
                              "MilkRate, AccountID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               l + QVariantList{date.toString(Qt::ISODate), shift, type, 100 + id,
                                QStringLiteral("Farmer %1").arg(id), 45.5, id});
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, Date, TransactionType, "
                              "Shift, milktype, AccountID) VALUES (?,?,?,?,?,?,?)"),
               {id, l.at(1), date.toString(Qt::ISODate), type, shift, l.at(2), id});
}

// The order is quantity, average fat, fat kg, average SNF, SNF kg, amount, and the expected lists
// are written in it. One list lets a single QCOMPARE report the index of the first difference.
QStringList totalsOf(const DayList &d)
{
    const DayListTotals &t = d.totals;
    return {t.totalQty, t.avgFat, t.totalFatKg, t.avgSnf, t.totalSnfKg, t.totalAmount};
}

// The order is fat, CLR, SNF, litres; the bm and cm columns of figures_data follow it.
QStringList averagesOf(const MilkAverages &a)
{
    return {a.fat, a.clr, a.snf, a.litres};
}

// Shared by the creation and the opening in writePack, so both work on the same file.
QString packPath()
{
    return dbModule::ProgramPath(QLatin1String(dbModule::LanguagePackFileName));
}

} // namespace

// The day's list of the collection screens: its rows and figures read from
// the milk lines, its captions, and the list widget's open and delete keys.
class TestDayList : public QObject
{
    Q_OBJECT

private:
    // Holds the session whose company database db() returns; a new one is made for each test run.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    // Supplies scripted answers to message boxes and records the boxes shown, so no test waits for
    // a person.
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;

    // Usable only after init has opened the company.
    const platform::Database &db() const { return m_folder->session().company(); }
    int count(const QString &sql) const { return db().scalar(sql).toInt(); }

    // A shift of five entries, with an entry of another shift, date and type
    // around it that the list must leave out.
    void addShift() const
    {
        addLine(db(), line(1, 9, "Buffalo", 10.0, 6.0, 0.6, 28.0, 9.0, 500.0, 0.9));
        addLine(db(), line(2, 10, "Buffalo", 30.0, 7.0, 2.1, 30.0, 9.5, 1650.0, 2.85));
        addLine(db(), line(3, 11, "Cow", 20.0, 4.0, 0.8, 26.0, 8.5, 700.0, 1.7));
        addLine(db(), line(4, 11, "Mixed", 5.0, 5.0, 0.25, 27.0, 8.7, 200.0, 0.43));
        addLine(db(), line(5, 12, "Cow", {}, 4.5, {}, {}, 8.0, {}, {}));
        addLine(db(), line(6, 13, "Cow", 7.0, 4.0, 0.28, 26.0, 8.5, 245.0, 0.595), Day,
                QStringLiteral("Evening"));
        addLine(db(), line(7, 14, "Cow", 7.0, 4.0, 0.28, 26.0, 8.5, 245.0, 0.595), Day.addDays(-1));
        addLine(db(), line(8, 15, "Cow", 7.0, 4.0, 0.28, 26.0, 8.5, 245.0, 0.595), Day,
                QStringLiteral("Morning"), QStringLiteral("Milk Sale"));
    }

    // The save service's bill check and delete are there to run against.
    bool deleteServiceBuilt() const
    {
        addLine(db(), line(90, 90, "Cow", 1.0, 4.0, 0.04, 26.0, 8.5, 35.0, 0.085), Day.addDays(-9));
        addLine(db(), line(91, 91, "Cow", 1.0, 4.0, 0.04, 26.0, 8.5, 35.0, 0.085), Day.addDays(-9));
        db().execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, VchNo, "
                                    "TransactionType, ON1) VALUES (500, 3, 'Bill', 91)"));
        return BillHolding(db(), 91).has_value() && DeleteEntry(db(), 90).deleted;
    }

    // Creates a language pack with one Punjabi row. Show decides whether the row is active, while
    // evening and code are parameters so that a test can leave those captions empty or Null.
    void writePack(const QVariant &show, const QVariant &evening, const QVariant &code) const
    {
        // The table must exist before the insert, so the file is created with its schema first and
        // opened afterwards.
        schema::createFile(packPath(), schema::DataFile::LanguagePack);
        platform::Database pack = platform::Database::open(packPath());
        pack.execute(QStringLiteral("INSERT INTO Language (LanguageID, LanguageName, Show, "
                                    "FontName, FontSize, Morning, Evening, Buffalo, Cow, Code, "
                                    "MilkPurchase) VALUES (1, 'Punjabi', ?, 'Raavi', '14', "
                                    "'Savere', ?, 'Majh', 'Gaan', ?, 'Dudh Khareed')"),
                     {show, evening, code});
        pack.close();
    }

private slots:
    void init()
    {
        // The folder comes first because openCompany needs it; a failed open stops the test here,
        // before db() is used.
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QVERIFY(m_folder->openCompany());
    }
    void cleanup()
    {
        // The check has to come before the desktop is reset, as the list of unexpected boxes goes
        // with it.
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        // The pack cache outlives a single test. Closing it makes the next languageCaptions row
        // read its own pack instead of the previous one, and it is done while the folder still
        // exists.
        data::ClosePackCache();
        m_desktop.reset();
        m_folder.reset();
    }

    void rowsOfTheShift()
    {
        addShift();
        const DayList day = ReadDayList(db(), Day, QStringLiteral("Morning"));
        QList<qint64> ids;
        for (const DayListRow &row : day.rows)
            ids << row.voucherId;
        // Newest entry number first; equal numbers by id, the higher first.
        QCOMPARE(ids, (QList<qint64>{5, 4, 3, 2, 1}));
        // Index 3 is entry 2, which has a value in each field, so this checks the text of the
        // whole row: the id first, "BM" for Buffalo, the code 102, and two decimals on the
        // figures.
        QCOMPARE(day.rows.at(3).texts,
                 (QStringList{"2", "10", "BM", "102", "Farmer 2", "30.00", "7.00", "2.10", "30.00",
                              "9.50", "45.50", "1650.00"}));
        // "Mixed" is shown as it is stored, while Buffalo and Cow are shortened to BM and CM.
        QCOMPARE(day.rows.at(1).texts.at(ColMilk), QStringLiteral("Mixed"));
        QCOMPARE(day.rows.at(2).texts.at(ColMilk), QStringLiteral("CM"));
        // Nulls show empty and the rows after them are still read.
        QCOMPARE(day.rows.at(0).texts.mid(ColQty),
                 (QStringList{"", "4.50", "", "", "8.00", "45.50", ""}));
        // The quantities 10 + 30 + 20 + 5 make 65. The averages are kilograms over litres: 3.75 /
        // 65 * 100 = 5.769, shown as 5.77, and 5.88 / 65 * 100 = 9.046, shown as 9.05.
        QCOMPARE(totalsOf(day), (QStringList{"65.00", "5.77", "3.75", "9.05", "5.88", "3050.00"}));
        // A null shift finds nothing; it does not mean all shifts.
        QVERIFY(ReadDayList(db(), Day, QString()).rows.isEmpty());
    }

    void figures_data()
    {
        QTest::addColumn<QVariantList>("lines");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("bm");
        QTest::addColumn<QStringList>("cm");
        // A group without litres shows empty averages and empty litres, not "0.00".
        const QStringList none{"", "", "", ""};
        // Sums over no lines read "0.00", but the two averages stay empty because there is no
        // quantity to divide by.
        QTest::newRow("no entries")
            << QVariantList{} << QStringList{"0.00", "", "0.00", "", "0.00", "0.00"} << none
            << none;
        // The average is weighted by litres: (10 * 6 + 30 * 7) / 40 = 6.75, where a plain mean
        // would give 6.50.
        QTest::newRow("buffalo 10 L at 6.0 and 30 L at 7.0")
            << QVariantList{QVariant(line(1, 1, "Buffalo", 10.0, 6.0, 0.6, 30.0, 9.0, 1, 0.9)),
                            QVariant(line(2, 2, "Buffalo", 30.0, 7.0, 2.1, 30.0, 9.0, 1, 2.7))}
            << QStringList{"40.00", "6.75", "2.70", "9.00", "3.60", "2.00"}
            << QStringList{"6.75", "30.00", "9.00", "40.00"} << none;
        // Any word but Buffalo has to land in CM for these figures: Goat's 30 litres at CLR 28
        // join Cow's 10 at 26, giving (260 + 840) / 40 = 27.50.
        QTest::newRow("cow and another word count as CM")
            << QVariantList{QVariant(line(1, 1, "Cow", 10.0, 4.0, 0.4, 26.0, 8.0, 1, 0.8)),
                            QVariant(line(2, 2, "Goat", 30.0, 5.0, 1.5, 28.0, 9.0, 1, 2.7))}
            << QStringList{"40.00", "4.75", "1.90", "8.75", "3.50", "2.00"} << none
            << QStringList{"4.75", "27.50", "8.75", "40.00"};
        // The same sums: "0.00" sends the half away from zero, the rounding
        // before it sends it to the even digit.
        QTest::newRow("halves: formatted away, rounded to even")
            << QVariantList{QVariant(
                   line(1, 1, "Buffalo", 1.125, 6.0, 0.125, 0, 9.0, 10.125, 0.625))}
            << QStringList{"1.13", "11.11", "0.12", "55.56", "0.62", "10.13"}
            << QStringList{"6.00", "0.00", "9.00", "1.12"} << none;
        // The line without a milk type goes to CM with 10 litres and zero averages. The Buffalo
        // line has no litres, so BM stays empty, yet its 0.5 kg of fat still enters the total: 0.5
        // / 10 = 5.00 %.
        QTest::newRow("Nulls count 0")
            << QVariantList{QVariant(line(1, 1, {}, 10.0, {}, {}, {}, {}, {}, {})),
                            QVariant(line(2, 2, "Buffalo", {}, 6.0, 0.5, 30.0, 9.0, 100, 0.9))}
            << QStringList{"10.00", "5.00", "0.50", "9.00", "0.90", "100.00"} << none
            << QStringList{"0.00", "0.00", "0.00", "10.00"};
    }
    // Only the averages and totals are compared here; the order and texts of the rows are left to
    // rowsOfTheShift.
    void figures()
    {
        QFETCH(QVariantList, lines);
        for (const QVariant &l : lines)
            addLine(db(), l.toList());
        const DayList day = ReadDayList(db(), Day, QStringLiteral("Morning"));
        QFETCH(QStringList, totals);
        QFETCH(QStringList, bm);
        QFETCH(QStringList, cm);
        QCOMPARE(totalsOf(day), totals);
        QCOMPARE(averagesOf(day.bm), bm);
        QCOMPARE(averagesOf(day.cm), cm);
    }

    void queryReadsTheIndex()
    {
        addShift();
        // The log starts after addShift, so the inserts are not counted.
        testsupport::StatementLog log(db());
        ReadDayList(db(), Day, QStringLiteral("Morning"));
        // One statement must bring both rows and figures. The check also guards the call to
        // first() below, since a failed QCOMPARE leaves the function.
        QCOMPARE(log.statements().size(), 1);
        const QString plan = testsupport::queryPlan(db(), log.statements().first()).join('\n');
        // Checks SQLite's own plan wording: SEARCH with the index name means a lookup by date,
        // shift and type, SCAN a pass over the whole table. Renaming the index breaks this test.
        QVERIFY2(plan.contains(QLatin1String("SEARCH Transaction1 USING INDEX "
                                             "ix_Transaction1_Date_Shift_TransactionType")),
                 qPrintable(plan));
        QVERIFY2(!plan.contains(QLatin1String("SCAN Transaction1")), qPrintable(plan));
    }

    void languageCaptions_data()
    {
        QTest::addColumn<bool>("withPack");
        QTest::addColumn<QVariant>("show");
        QTest::addColumn<QVariant>("evening");
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("codeLabel");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("shifts");
        QTest::addColumn<QStringList>("milkTypes");
        // The English words are what is expected without an active pack row, and one by one where
        // a caption in an active row is empty.
        const QStringList englishShifts{"Morning", "Evening"}, englishMilk{"Buffalo", "Cow"};
        QTest::newRow("no pack") << false << QVariant() << QVariant() << QVariant()
                                 << "Times New Roman" << 12.0 << "Code"
                                 << "Milk Purchase" << englishShifts << englishMilk;
        // The pack holds Punjabi captions, but with Show at "N" none of them may be used, nor its
        // font.
        QTest::newRow("no active row") << true << QVariant("N") << QVariant("Shaam")
                                       << QVariant("Kod") << "Times New Roman" << 12.0 << "Code"
                                       << "Milk Purchase" << englishShifts << englishMilk;
        QTest::newRow("active row")
            << true << QVariant("Y") << QVariant("Shaam") << QVariant("Kod") << "Raavi" << 14.0
            << "Kod"
            << "Dudh Khareed" << QStringList{"Savere", "Shaam"} << QStringList{"Majh", "Gaan"};
        // The fallback works per caption: the empty Evening and the Null Code turn English while
        // Savere, the title and the font still come from the pack.
        QTest::newRow("empty captions read English")
            << true << QVariant("Y") << QVariant("") << QVariant() << "Raavi" << 14.0 << "Code"
            << "Dudh Khareed" << QStringList{"Savere", "Evening"} << QStringList{"Majh", "Gaan"};
    }
    void languageCaptions()
    {
        QFETCH(bool, withPack);
        QFETCH(QString, font);
        QFETCH(double, size);
        QFETCH(QStringList, shifts);
        QFETCH(QStringList, milkTypes);
        // Without a pack, no file is created at all, so this row covers an absent pack and not
        // merely an empty one.
        if (withPack) {
            QFETCH(QVariant, show);
            QFETCH(QVariant, evening);
            QFETCH(QVariant, code);
            writePack(show, evening, code);
        }
        // This overload only reads the captions; the one further down, with a widget, puts them on
        // a screen.
        const LanguageCaptions captions = milk_purchase::ApplyLanguageCaptions();
        QCOMPARE(captions.fontName.value_or(QString()), font);
        QCOMPARE(captions.fontSize.value_or(0), size);
        // QTEST compares with the named data column directly, so codeLabel needs no QFETCH.
        QTEST(captions.labels.value("lblX1"), "codeLabel");
        QCOMPARE(captions.shiftItems, shifts);
        QCOMPARE(captions.milkTypeItems, milkTypes);

        // On a screen: the title and the name line 5 points larger.
        QWidget screen;
        auto *title = new QLabel(&screen);
        // The captions find their widgets by object name, so these names are part of what is
        // tested.
        title->setObjectName("lblX10");
        auto *code = new QLabel(&screen);
        code->setObjectName("lblX1");
        auto *printName = new QLabel(&screen);
        printName->setObjectName("lblPrintName");
        auto *shift = new QComboBox(&screen);
        shift->setObjectName("cboShift");
        // Three dummy items, so that a count of 2 afterwards proves the list was replaced and not
        // added to.
        shift->addItems({"x", "y", "z"});
        milk_purchase::ApplyLanguageCaptions(&screen, captions);
        QTEST(title->text(), "title");
        // With the default font of 12 points the title becomes 17, with the pack's 14 it becomes
        // 19; the ordinary label keeps the plain size.
        QCOMPARE(title->font().pointSizeF(), size + 5);
        QCOMPARE(code->font().pointSizeF(), size);
        QCOMPARE(printName->font().pointSizeF(), size + 5);
        QCOMPARE(code->font().family(), font);
        QCOMPARE(shift->count(), 2);
        QCOMPARE(shift->itemText(1), shifts.at(1));
    }

    void inputCaptions_data()
    {
        QTest::addColumn<QVariant>("language");
        QTest::addColumn<QVariant>("reading");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("untouched");
        QTest::newRow("English, FAT/SNF")
            << QVariant("English") << QVariant("FAT/SNF")
            << QStringList{"lblV1", "lblV4", "lblV9", "txtSNFPercentage"}
            << QStringList{"lblX1", "lblX4", "lblX9", "lblV11", "lblX11", "txtCLRPercentage"}
            << QStringList{"lblX10"};
        // A Null reading behaves as FAT/SNF: the SNF box is shown and the CLR box hidden.
        QTest::newRow("English, no reading")
            << QVariant("English") << QVariant()
            << QStringList{"lblV1", "lblV4", "txtSNFPercentage"}
            << QStringList{"lblX1", "lblV11", "lblX11", "txtCLRPercentage"} << QStringList{};
        QTest::newRow("English, FAT/CLR")
            << QVariant("English") << QVariant("FAT/CLR")
            << QStringList{"lblV1", "lblV11", "txtCLRPercentage"}
            << QStringList{"lblX1", "lblV4", "lblX4", "lblX11", "txtSNFPercentage"}
            << QStringList{};
        // The language is compared with case. "english" is not "English", so the lblX labels are
        // shown as for a regional language.
        QTest::newRow("english in small letters, FAT/CLR")
            << QVariant("english") << QVariant("FAT/CLR")
            << QStringList{"lblX1", "lblX11", "txtCLRPercentage"}
            << QStringList{"lblV1", "lblV4", "lblX4", "lblV11", "txtSNFPercentage"}
            << QStringList{};
        // An unknown reading still switches the plain labels by language but makes no decision on
        // SNF or CLR, so those names are absent from the map.
        QTest::newRow("regional, another reading")
            << QVariant("Punjabi") << QVariant("SNF only") << QStringList{"lblX1", "lblX4"}
            << QStringList{"lblV1", "lblV4"}
            << QStringList{"lblV11", "lblX11", "txtSNFPercentage", "txtCLRPercentage"};
    }
    void inputCaptions()
    {
        QFETCH(QVariant, language);
        QFETCH(QVariant, reading);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, untouched);
        db().execute(QStringLiteral("UPDATE Options SET OT10 = ?, OT15 = ?"), {language, reading});
        const QMap<QString, bool> visible = milk_purchase::SetInputCaptions(db()).visible;
        // The default is the opposite of what is wanted, here and in the next loop, so a name
        // missing from the map fails instead of passing by chance.
        for (const QString &name : shown)
            QVERIFY2(visible.value(name, false), qPrintable(name));
        for (const QString &name : hidden)
            QVERIFY2(!visible.value(name, true), qPrintable(name));
        // Absent differs from hidden: the map says nothing about these widgets, so their state is
        // left as it is.
        for (const QString &name : untouched)
            QVERIFY2(!visible.contains(name), qPrintable(name));
    }

    void listColumns_data()
    {
        QTest::addColumn<QVariant>("reading");
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("name");
        QTest::addColumn<int>("clr");
        QTest::addColumn<int>("snf");
        // The CLR column is given width 0, which hides it. Name, CLR and SNF add up to 4900 in
        // both layouts: 3500 + 0 + 1400 and 2500 + 1200 + 1200.
        QTest::newRow("no reading") << QVariant() << true << 3500 << 0 << 1400;
        QTest::newRow("FAT/SNF") << QVariant("FAT/SNF") << true << 3500 << 0 << 1400;
        QTest::newRow("FAT/CLR") << QVariant("FAT/CLR") << true << 2500 << 1200 << 1200;
        // Readings are matched with case, so "fat/clr" is unknown and no headings are returned.
        // The three widths in this row are never compared.
        QTest::newRow("another reading") << QVariant("fat/clr") << false << 0 << 0 << 0;
    }
    void listColumns()
    {
        QFETCH(QVariant, reading);
        QFETCH(bool, set);
        db().execute(QStringLiteral("UPDATE Options SET OT15 = ?"), {reading});
        const auto headings = SetListColumns(db());
        QCOMPARE(headings.has_value(), set);
        // Without headings there is nothing to index, so the rest applies to known readings only.
        if (!set)
            return;
        QStringList texts;
        for (const DayListHeading &h : *headings)
            texts << h.text;
        QCOMPARE(texts, (QStringList{"ID", "Entry ", "Milk", "Code", "Name", "Qty", "Fat %",
                                     "Fat Kg.", "CLR", "SNF %", "Rate", "Net Amt."}));
        QTEST(headings->at(ColName).widthTwips, "name");
        QTEST(headings->at(ColClr).widthTwips, "clr");
        QTEST(headings->at(ColSnf).widthTwips, "snf");
        QCOMPARE(headings->at(ColCode).alignment, Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(headings->at(ColAmount).alignment, Qt::Alignment(Qt::AlignRight));

        // The same option is now read through the widget, to check that a zero width really hides
        // the column. The id column is hidden under both readings, as the row's key and not for
        // display.
        DayListView view;
        view.applyListColumns(db());
        QFETCH(int, clr);
        QCOMPARE(view.list()->isColumnHidden(ColClr), clr == 0);
        QVERIFY(view.list()->isColumnHidden(ColId));
        QCOMPARE(view.list()->model()->headerData(ColEntry, Qt::Horizontal).toString(),
                 QStringLiteral("Entry "));
    }

    void listWidget()
    {
        addShift();
        DayListView view;
        view.refresh(db(), Day, QStringLiteral("Morning"));
        QTreeView *lv = view.list();
        // This pointer is used again after the second refresh, so the test also relies on the view
        // keeping one model and refilling it.
        const QAbstractItemModel *rows = lv->model();
        QCOMPARE(lv->objectName(), QStringLiteral("LV1"));
        QCOMPARE(rows->rowCount(), 5);
        QCOMPARE(rows->index(0, ColId).data().toString(), QStringLiteral("5"));
        // The id is also available as a number under its own role, apart from the displayed text.
        QCOMPARE(rows->index(0, ColId).data(ui::DayRowsModel::VoucherIdRole).toLongLong(), 5);
        // The mask drops any vertical flag, leaving only the horizontal part to compare.
        QCOMPARE(rows->index(0, ColQty).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                     Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignRight));
        // Finds a figure box by object name. There is no null check, so a renamed box crashes the
        // test instead of failing it.
        const auto box = [&](const char *name) {
            return view.findChild<QLineEdit *>(QLatin1String(name))->text();
        };
        QCOMPARE(box("txtTotalQty"), QStringLiteral("65.00"));
        QCOMPARE(box("txtAvgFat"), QStringLiteral("5.77"));
        QCOMPARE(box("txtBMLtr"), QStringLiteral("40.00"));
        QCOMPARE(box("txtAvgFatBM"), QStringLiteral("6.75"));

        // The panel keeps its state over a refresh; an evening of cow milk
        // empties the buffalo column.
        auto *average = view.findChild<QPushButton *>(QStringLiteral("cmdAverage"));
        QVERIFY(!view.isAverageShown());
        average->click();
        QVERIFY(view.isAverageShown());
        // The button's colour mirrors the panel: white while it is shown, dark grey once it is
        // closed.
        QCOMPARE(average->palette().color(QPalette::Button), QColor(Qt::white));
        view.refresh(db(), Day, QStringLiteral("Evening"));
        QVERIFY(view.isAverageShown());
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(box("txtBMLtr"), QString());
        QCOMPARE(box("txtAvgFatBM"), QString());
        QCOMPARE(box("txtCMLtr"), QStringLiteral("7.00"));
        view.lblClose_Click();
        QVERIFY(!view.isAverageShown());
        QCOMPARE(average->palette().color(QPalette::Button), QColor(0x40, 0x40, 0x40));
        // Two clicks bring the panel up and close it again, so the button is a toggle that also
        // works after lblClose_Click.
        average->click();
        average->click();
        QVERIFY(!view.isAverageShown());
    }

    void openEntry()
    {
        addShift();
        DayListView view;
        view.resize(900, 500);
        view.show();
        // The mouse positions below come from the laid-out list, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTreeView *lv = view.list();
        QSignalSpy opened(&view, &DayListView::openEntry);

        // An empty list: neither the mouse nor a key does anything.
        view.refresh(db(), Day.addDays(3), QStringLiteral("Morning"));
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, QPoint(50, 10));
        QTest::keyClick(lv, Qt::Key_Return);
        QTest::keyClick(lv, Qt::Key_Delete);
        QCOMPARE(opened.count(), 0);

        view.refresh(db(), Day, QStringLiteral("Morning"));
        // Row 1 is entry 4, because the list runs 5, 4, 3, 2, 1.
        const QPoint centre = lv->visualRect(lv->model()->index(1, ColEntry)).center();
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, centre);
        // Exactly one signal after a click and a double click: the single click only selects, and
        // the double click does not open the entry twice.
        QCOMPARE(opened.count(), 1);
        // Return acts on the current row, which the mouse has just set, so both signals carry
        // voucher id 4.
        QTest::keyClick(lv, Qt::Key_Return);
        QCOMPARE(opened.count(), 2);
        QCOMPARE(opened.at(0).at(0).toLongLong(), 4);
        QCOMPARE(opened.at(1).at(0).toLongLong(), 4);
    }

    void deleteKey_data()
    {
        QTest::addColumn<QString>("right"); // the position's Delete right, "" for no row
        QTest::addColumn<bool>("billHeld");
        QTest::addColumn<int>("answer"); // to the question; -1 when none is asked
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("deleted");
        const int none = -1, yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No);
        // A refusal is silent: no title is expected and the entry stays.
        QTest::newRow("position refused Delete") << "N" << false << none << QStringList{} << false;
        // The bill is checked before the question, so the user gets one message and is not asked
        // to confirm.
        QTest::newRow("held by a bill")
            << "" << true << none << QStringList{"Can not delete"} << false;
        QTest::newRow("No to the question")
            << "Y" << false << no << QStringList{"Confirm Delete"} << false;
        // A position without a rights row may delete; only an explicit "N" refuses. The second
        // box, after the delete, carries the program title.
        QTest::newRow("Yes, no rights row")
            << "" << false << yes
            << QStringList{"Confirm Delete", platform::desktop::programTitle()} << true;
    }
    void deleteKey()
    {
        QFETCH(QString, right);
        QFETCH(bool, billHeld);
        QFETCH(int, answer);
        QFETCH(QStringList, titles);
        QFETCH(bool, deleted);
        addShift();
        // Only rows that reach the bill check or the delete need the service; the refusal and the
        // "No" row run regardless.
        if ((billHeld || deleted) && !deleteServiceBuilt())
            QSKIP("the save service's bill check and delete are not in this build");
        if (!right.isEmpty())
            db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Delete\") "
                                        "VALUES ('Clerk', 'Milk Purchase', ?)"),
                         {right});
        // ON1 = 3 ties bill number 7 to entry 3, the one selected below; the 7 comes back in the
        // message text.
        if (billHeld)
            db().execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, VchNo, "
                                        "TransactionType, ON1) VALUES (400, 7, 'Bill', 3)"));
        if (answer >= 0)
            m_desktop->answer(MsgAnswer(answer));
        // The first box is already covered by the answer when a question is asked, so counting
        // starts at 1. For "Yes" that leaves one box to announce, the success message; for a held
        // bill it starts at 0 and announces the refusal.
        for (qsizetype i = answer >= 0 ? 1 : 0; i < titles.size(); ++i)
            m_desktop->expectBox();

        DayListView view;
        // The rights row is looked up by this position, so it must match the 'Clerk' stored above.
        view.setUserPosition(QStringLiteral("Clerk"));
        view.refresh(db(), Day, QStringLiteral("Morning"));
        QTreeView *lv = view.list();
        // Row 2 is entry 3, with entry number 11 and code 103, as the expected question says. The
        // key acts on the current row, so it has to be set first.
        lv->setCurrentIndex(lv->model()->index(2, ColEntry));
        QSignalSpy gone(&view, &DayListView::entryDeleted);
        QTest::keyClick(lv, Qt::Key_Delete);

        QStringList shownTitles;
        for (const auto &b : m_desktop->boxes())
            shownTitles << b.title;
        QCOMPARE(shownTitles, titles);
        // value() gives an empty string if a box is missing, so the comparisons below fail cleanly
        // instead of reading past the end.
        const QStringList texts = m_desktop->boxTexts();
        if (billHeld)
            QCOMPARE(texts.value(0), QStringLiteral("This entry has been posted in Bill No. : 7 "
                                                    "and can not be deleted\nFirst Delete its "
                                                    "bill and then try again"));
        if (answer >= 0)
            QCOMPARE(texts.value(0), QStringLiteral("Are you sure to delete this entry\nEntry "
                                                    "No. : 11\nCode : 103\nName : Farmer 3"));
        if (deleted)
            QCOMPARE(texts.value(1), QStringLiteral("Entry has been deleted successfully"));
        // The outcome is checked in three places: the table, the signal and the list. The list
        // must drop to four rows without the test calling refresh again.
        QCOMPARE(count("SELECT COUNT(*) FROM Transaction1 WHERE VoucherID = 3"), deleted ? 0 : 1);
        QCOMPARE(gone.count(), deleted ? 1 : 0);
        QCOMPARE(lv->model()->rowCount(), deleted ? 4 : 5);
    }
};

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file
// and not in a header.
ORVANTA_TEST(TestDayList)

#include "tst_daylist.moc"
