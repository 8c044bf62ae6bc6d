/*
 * Checks that balances and bill amounts read the same wherever they are shown, and covers the
 * summary's averages, the balance export and the lookup of a farmer by code. Rows are written
 * straight into the desk's company, then report routines, screens and messages are compared with
 * each other or with a fixed figure. Many amounts carry a third decimal that lands on a rounding
 * tie, because a place that rounds too early or adds in doubles goes wrong there first. Balances
 * are signed: debit is positive, credit negative.
 */
#include "ledgersfixture.h"

#include "billing/billstore.h"
#include "billing/frmfarmerbillregister.h"
#include "data/balances.h"
#include "data/dbmodule.h"
#include "data/farmersms.h"
#include "data/ledgerwalk.h"
#include "data/periodsums.h"
#include "ledgers/balancelist.h"
#include "ledgers/farmerledger.h"
#include "ledgers/farmersummary.h"
#include "ledgers/frmfarmerledger.h"
#include "masters/farmerworkbook.h"
#include "passbook/passbookmodel.h"
#include "platform/core/numbers.h"
#include "platform/workbook/workbook.h"
#include "sms/savedentrysms.h"
#include "support/companydesk.h"
#include "support/testmain.h"
#include "ui/farmerlabels.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace ledgerstest;

namespace {

// The stored rows of a ten-day cycle on amounts kept to three decimals:
// farmer 21's milk comes to -2501.095 exactly (added in doubles, just above
// it), farmer 15's bill of 01-03 to 10-03 to 5153.125, its lines each a
// half paisa over two decimals.
constexpr qint64 Owed = 21, Billed = 15, BillId = 50;

// Farmer 21's milk is credited line by line: 756.115 + 709.067 + 168.711 + 735.017 + 132.185 =
// 2501.095. Farmer 15 has one finished bill instead, its lines adding up to 4 x 1000.005 +
// 1153.105 = 5153.125. Both open at 0, so the milk or the bill alone makes the balance.
void storeCycle(const platform::Database &db)
{
    farmer(db, Owed, 21, 0);
    const double credits[] = {756.115, 709.067, 168.711, 735.017, 132.185};
    for (int i = 0; i < 5; ++i)
        milk(db, 100 + i, Owed, 10, 0.6, 8.5, 5, credits[i], day(1 + i));
    farmer(db, Billed, 15, 0);
    const double lines[] = {1000.005, 1000.005, 1000.005, 1000.005, 1153.105};
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, \"Date\", VchNo, "
                              "AccountID, PartyCode, AccountName, OT1, OT2, ItemsAmount, "
                              "BillSundryAmount, TotalAmount) VALUES (?, 'Bill', ?, 1, ?, 15, "
                              "'Farmer 15', '01-03-2025', '10-03-2025', 50, 3, 5153.125)"),
               {BillId, day(11).toString(Qt::ISODate), Billed});
    // One line for each of the days 1 to 5. The line's own day goes into OT1 as text, since Date
    // holds the day of the bill, the 11th.
    for (int i = 0; i < 5; ++i)
        db.execute(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, \"Date\", VchNo, "
                                  "TransactionType, AccountID, Qty, FatKG, MilkRate, Subtotal, "
                                  "Shift, milktype, ON1, OT1) VALUES (?, ?, 1, 'Bill', ?, 10, 0.6, "
                                  "100, ?, 'Morning', 'Buffalo', ?, ?)"),
                   {BillId, day(11).toString(Qt::ISODate), Billed, lines[i], 200 + i,
                    day(1 + i).toString(QStringLiteral("dd-MM-yyyy"))});
    // The whole bill reaches the ledger as a single credit, not as five.
    db.execute(QStringLiteral("INSERT INTO \"Tran\" (VoucherID, \"Date\", TranType, AccountID, "
                              "DC, Amount) VALUES (?, ?, 'Bill', ?, 'C', 5153.125)"),
               {BillId, day(11).toString(Qt::ISODate), Billed});
}

// A place that shows a balance or a bill's amount: its text.
using Place = std::function<QString(data::Session &)>;

// The range has to reach past the 11th, the day the bill is posted, and not just to the end of the
// billed period.
const QDate From = day(1), To = day(12);

QString farmerLedgerBox(data::Session &session, qint64 id, const char *box)
{
    frmFarmerLedger ledger(session);
    // The form lives on the stack, so closing it must not delete it; with the attribute set it
    // would be destroyed twice.
    ledger.setAttribute(Qt::WA_DeleteOnClose, false);
    ledger.ShowLedger({id, QString::number(id), QStringLiteral("Farmer %1").arg(id), {}, {}}, From,
                      To);
    return ledger.findChild<QLineEdit *>(QLatin1String(box))->text();
}

QString billBook(data::Session &session, bool total)
{
    frmFarmerBillRegister book(session);
    book.setAttribute(Qt::WA_DeleteOnClose, false);
    book.findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(From);
    book.findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(To);
    book.cmdOK_Click();
    if (total)
        return book.findChild<QLineEdit *>(QStringLiteral("txtBalance"))->text();
    // Only one bill is stored, so the top row is that bill, and its amount stands in the last
    // column.
    const QTreeWidget *list = book.findChild<QTreeWidget *>();
    return list->topLevelItem(0)->text(list->columnCount() - 1);
}

// A farmer who is not listed gives an empty text, which fails the caller's comparison.
QString summaryCell(data::Session &session, qint64 id, int column)
{
    const std::optional<ledgers::Summary> summary =
        ledgers::ReadSummary(session.company(), From, To, ledgers::SummaryMilk::Purchase, {});
    for (const ledgers::SummaryRow &row : summary->rows)
        if (row.id == id)
            return ledgers::SummaryCells(row).at(column);
    return {};
}

passbook::PassBook passBook(data::Session &session, qint64 id)
{
    return passbook::ReadPassBook(session.company(), *passbook::FarmerById(session.company(), id),
                                  From, To, false);
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestBalances : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function and each data row, so the tests can insert the
    // same fixed ids every time.
    void init()
    {
        QVERIFY(desk.start());
        // Without the fixed accounts of a new company: only the farmers here.
        desk.db().execute(QStringLiteral("DELETE FROM Account"));
    }
    void cleanup() { desk.finish(); }

    // For one farmer and day the balance list, the summary's closing and the
    // ledger's closing agree with the single balance, on amounts with
    // rounding ties and a Null opening balance; the many-account reads are
    // the single routines to the last bit.
    void moneyAgrees()
    {
        // Balances on day 10: farmer 1 has 1233.715 - 0.1 = 1233.615, farmer 2 has 0.125 + 4.5 -
        // 3.825 = 0.8, farmer 4 has -50.5, and farmer 5 has 10 - 10 = 0.
        const platform::Database &db = desk.db();
        farmer(db, 1, 101, QVariant());   // Null OPBal
        farmer(db, 2, 102, 0.125);        // a tie on the half cent
        farmer(db, 3, 103, 0);            // nothing at all: not listed
        farmer(db, 4, QVariant(), -50.5); // no code: listed first
        farmer(db, 5, 105, 10);           // comes to exactly zero
        post(db, 1, 1, "Payment", "D", 1233.715, day(1));
        post(db, 2, 1, "Receipt", "C", 0.1, day(2));
        post(db, 3, 2, "Payment", "D", 4.5, day(3));
        post(db, 4, 5, "Receipt", "C", 10, day(3));
        post(db, 5, 1, "Payment", "D", 99, day(20)); // after the report date
        milk(db, 6, 2, 10, 0.5, 8.5, 5, 3.825, day(4));

        const QDate date = day(10);
        const std::optional<ledgers::BalanceList> list = ledgers::ReadBalanceList(db, date);
        QVERIFY(list);
        QList<qint64> ids;
        for (const ledgers::BalanceRow &row : list->rows)
            ids << row.id;
        // Farmers 3 and 5 drop out on a zero balance. The others follow by code, the missing code
        // first, then 101 and 102.
        QCOMPARE(ids, (QList<qint64>{4, 1, 2}));
        const std::optional<ledgers::Summary> summary =
            ledgers::ReadSummary(db, day(1), date, ledgers::SummaryMilk::Purchase, {});
        QVERIFY(summary);
        for (const ledgers::BalanceRow &row : list->rows) {
            const double single = *modVoucherModify::AccountBalanceOn(db, row.id, date);
            QCOMPARE(row.balance, single); // exact
            const auto found = std::find_if(summary->rows.cbegin(), summary->rows.cend(),
                                            [&](const auto &r) { return r.id == row.id; });
            QVERIFY(found != summary->rows.cend());
            QCOMPARE(found->closing, single);
            QCOMPARE(found->opening, *modVoucherModify::AccountBalanceBefore(db, row.id, day(1)));
            // The ledger screen closes on the same figure (farmer 1's
            // 1233.715 shows 1233.71 on its line).
            frmFarmerLedger ledger(desk.session());
            ledger.setAttribute(Qt::WA_DeleteOnClose, false);
            ledger.ShowLedger({row.id, row.code, row.name, {}, {}}, day(1), date);
            QCOMPARE(ledger.findChild<QLineEdit *>(QStringLiteral("txtBalance"))->text(),
                     data::BalanceText(single, data::ZeroSide::Debit));
        }
        // 1233.715 - 0.1: shown "1233.62"; the tie 0.125 + 4.5 - 3.825.
        QCOMPARE(ledgers::BalanceCells(list->rows.at(1)),
                 (QStringList{"1", "101", "Farmer 1", "", "1233.62", ""}));
        // Column 4 holds debits and column 5 credits, both without a sign, so -50.5 shows as
        // 50.50.
        QCOMPARE(ledgers::BalanceCells(list->rows.at(0)).at(5), QStringLiteral("50.50"));
        // The totals add the exact balances and are rounded once: 1234.415
        // to even.
        QCOMPARE(list->debit, 1234.42);
        QCOMPARE(list->credit, 50.5);

        // Period sums leave out opening balances and postings outside the range: farmer 1 has
        // debits of 1233.715 and credits of 0.1, without the 99 of day 20.
        const QHash<qint64, data::PeriodSums> sums =
            data::PeriodSumsEach(db, {1, 2, 5}, day(1), date);
        QCOMPARE(sums.value(1).debits.rounded(),
                 *modVoucherModify::PeriodDebits(db, 1, day(1), date));
        QCOMPARE(sums.value(1).credits.rounded(),
                 *modVoucherModify::PeriodCredits(db, 1, day(1), date));
        // Compared as exact sums and not as rounded doubles, so that the third decimal of 3.825
        // has to survive.
        QCOMPARE(sums.value(2).credits, numbers::ExactSum::of(3.825));
        // No date is passed here, so the 99 of day 20 counts as well: 1233.715 - 0.1 + 99 =
        // 1332.615.
        QCOMPARE(data::AccountBalancesEach(db, {1}).value(1).rounded(),
                 *modVoucherModify::AccountBalance(db, 1));
    }

    // One farmer, one balance; one bill, one amount: every place that shows
    // them reads the same stored rows to the same figure.
    void oneFigureEverywhere_data()
    {
        // Each row pairs a place with the text it must show. The lambdas are only stored here;
        // they run in the test function, once the desk is started and storeCycle has written the
        // rows.
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("figure");
        // -2501.095 is a tie and goes to the even second decimal, 2501.10, shown as a credit. A
        // sum that drifts even slightly towards zero would give 2501.09.
        const QString owed = QStringLiteral("2501.10 Cr.");
        QTest::newRow("ledger's last line") << Place([](data::Session &s) {
            return data::WalkLedger(s.company(), Owed, From, To,
                                    data::LedgerParticulars::MilkFigures)
                .rows.constLast()
                .balanceText;
        }) << owed;
        QTest::newRow("ledger's closing box")
            << Place([](data::Session &s) { return farmerLedgerBox(s, Owed, "txtBalance"); })
            << owed;
        // The total box names no side, so it is appended to match. The total equals the balance
        // because farmer 21 opens at 0 and has no debits.
        QTest::newRow("ledger's credit total") << Place([](data::Session &s) -> QString {
            return farmerLedgerBox(s, Owed, "txtTotalCr") + QStringLiteral(" Cr.");
        }) << owed;
        QTest::newRow("pass book's ledger")
            << Place([](data::Session &s) { return passBook(s, Owed).ledger.closingText; }) << owed;
        QTest::newRow("pass book's closing balance")
            << Place([](data::Session &s) { return passBook(s, Owed).panel.closingBalance; })
            << owed;
        QTest::newRow("balance list") << Place([](data::Session &s) -> QString {
            const std::optional<ledgers::BalanceList> list =
                ledgers::ReadBalanceList(s.company(), To);
            for (const ledgers::BalanceRow &row : list->rows)
                if (row.id == Owed)
                    return ledgers::BalanceCells(row).at(5) + QStringLiteral(" Cr.");
            return {};
        }) << owed;
        QTest::newRow("summary's closing")
            << Place([](data::Session &s) { return summaryCell(s, Owed, ledgers::ClosingColumn); })
            << owed;
        QTest::newRow("payment screen's label") << Place([](data::Session &s) {
            QLabel name, printName, mobile, balance;
            ui::FarmerLabels{&name, &printName, &mobile, &balance}.show(s, Owed, To);
            return balance.text();
        }) << QStringLiteral("Bal. = Rs. 2501.10 Cr.");
        // Both messages drop the trailing zero and keep the minus sign. The balance is still
        // rounded to two decimals first, or it would read -2501.095.
        QTest::newRow("entry SMS")
            << Place([](data::Session &s) { return sms::LedgerBalanceText(s.company(), Owed); })
            << QStringLiteral("-2501.1");
        QTest::newRow("farmer SMS") << Place([](data::Session &s) {
            return data::ExpandFarmerSmsTemplate(
                s.company(), QStringLiteral("Bal {Current Ledger Balance}"), Owed, 0);
        }) << QStringLiteral("Bal -2501.1 Cr.");

        // 5153.125 goes to the even 5153.12, where rounding half up would give 5153.13. Rounding
        // each line first would miss it too: 4 x 1000.00 + 1153.10 = 5153.10.
        const QString bill = QStringLiteral("5153.12");
        QTest::newRow("bill book's row")
            << Place([](data::Session &s) { return billBook(s, false); }) << bill;
        QTest::newRow("bill book's total")
            << Place([](data::Session &s) { return billBook(s, true); }) << bill;
        // This total is added up from the bill's lines, not taken from TotalAmount, and must still
        // arrive at the same figure.
        QTest::newRow("bill viewer's total") << Place([](data::Session &s) {
            return billing::TotalsOf(billing::ReadBill(s.company(), BillId)->lines).amount;
        }) << bill;
        // The report rows pass through the Printing table of the company list's database, so
        // earlier rows are cleared first. DISTINCT folds a total repeated over the rows into one
        // value for scalar to read.
        QTest::newRow("reprint's total") << Place([](data::Session &s) {
            const billing::StoredBill stored = *billing::ReadBill(s.company(), BillId);
            billing::ClearBillReport();
            billing::AppendBillReportRows(s.company(), billing::ReprintReport(stored, {}));
            return numbers::formatFixed(
                dbModule::CompanyListDatabase()
                    .scalar(QStringLiteral("SELECT DISTINCT N12 FROM Printing"))
                    .toDouble(),
                2);
        }) << bill;
        // The bill's posting is farmer 15's only ledger entry, so the first row is the bill.
        QTest::newRow("ledger's bill line") << Place([](data::Session &s) {
            return data::WalkLedger(s.company(), Billed, From, To,
                                    data::LedgerParticulars::MilkFigures)
                .rows.constFirst()
                .credit;
        }) << bill;
        // Farmer 15 has nothing in Transaction1, so this amount has to come from the bill.
        QTest::newRow("summary's milk amount") << Place([](data::Session &s) {
            return summaryCell(s, Billed, ledgers::MilkAmountColumn);
        }) << bill;
    }
    void oneFigureEverywhere()
    {
        QFETCH(Place, place);
        QFETCH(QString, figure);
        storeCycle(desk.db());
        QCOMPARE(place(desk.session()), figure);
    }

    // A payment and a receipt half a paisa apart on one day: the last line
    // and the closing read the same zero, on the screen and on its print.
    void lastLineAndClosingAgree()
    {
        const platform::Database &db = desk.db();
        farmer(db, 1, 1, 0);
        // 50.125 - 50.12 leaves 0.005, a tie that goes to the even 0.00, and a zero reads as a
        // debit. Rounding half up would show 0.01.
        post(db, 1, 1, "Payment", "D", 50.125, day(5));
        post(db, 2, 1, "Receipt", "C", 50.12, day(5));
        const data::LedgerWalk walk =
            data::WalkLedger(db, 1, day(1), day(10), data::LedgerParticulars::MilkFigures);
        QCOMPARE(walk.rows.constLast().balanceText, QStringLiteral("0.00 Dr."));
        QCOMPARE(walk.closingText, QStringLiteral("0.00 Dr."));
        QCOMPARE(farmerLedgerBox(desk.session(), 1, "txtBalance"), QStringLiteral("0.00 Dr."));
    }

    // The summary's averages: fat weighted by litres, the fat rate a plain
    // mean, SNF weighted; filters on the exact closing; a farmer without
    // milk lines has empty litres and rate cells.
    void summaryAveragesAndFilters_data()
    {
        QTest::addColumn<bool>("dr");
        QTest::addColumn<bool>("cr");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<QList<qint64>>("ids");
        // Farmer 1 closes in credit, farmer 2 at zero and farmer 3 in debit, so each flag alone
        // picks out one farmer.
        QTest::newRow("all") << true << true << true << QList<qint64>{1, 2, 3};
        QTest::newRow("debits") << true << false << false << QList<qint64>{3};
        QTest::newRow("credits") << false << true << false << QList<qint64>{1};
        QTest::newRow("zero") << false << false << true << QList<qint64>{2};
        QTest::newRow("none") << false << false << false << QList<qint64>{};
    }
    void summaryAveragesAndFilters()
    {
        QFETCH(bool, dr);
        QFETCH(bool, cr);
        QFETCH(bool, zero);
        QFETCH(QList<qint64>, ids);
        const platform::Database &db = desk.db();
        farmer(db, 1, 1, 150);
        farmer(db, 2, 2, 0);
        farmer(db, 3, 3, QVariant());
        // Farmer 1's figures: fat 100 x (0.5 + 1.3) / 40 = 4.50, fat rate (5 + 7) / 2 = 6.00, SNF
        // (8 x 10 + 9 x 30) / 40 = 8.75, closing 150 + 500 + 20 - 900 = -230.
        milk(db, 1, 1, 10, 0.5, 8, 5, 300, day(5));
        milk(db, 2, 1, 30, 1.3, 9, 7, 600, day(6));
        post(db, 3, 1, "Payment", "D", 500, day(6));
        post(db, 4, 1, "Commission", "D", 20, day(6));
        post(db, 5, 3, "Payment", "D", 75, day(7));
        const std::optional<ledgers::Summary> summary = ledgers::ReadSummary(
            db, day(1), day(10), ledgers::SummaryMilk::Purchase, {dr, cr, zero});
        QVERIFY(summary);
        QList<qint64> shown;
        for (const ledgers::SummaryRow &row : summary->rows)
            shown << row.id;
        QCOMPARE(shown, ids);
        if (ids.isEmpty()) {
            QCOMPARE(ledgers::SummaryTotalsText(summary->totals).closing,
                     QStringLiteral("0.00 Dr."));
            return;
        }
        // The cells below are farmer 1's, who heads the list only in the rows "all" and "credits".
        if (ids.first() != 1)
            return;
        const QStringList cells = ledgers::SummaryCells(summary->rows.first());
        QCOMPARE(cells.mid(0, 13),
                 (QStringList{"1", "1", "Farmer 1", "", "150.00 Dr.", "40.00", "4.50", "6.00",
                              "8.75", "900.00", "500.00", "20.00", "230.00 Cr."}));
        // Only the unfiltered list has three rows, the last being farmer 3, with a payment but no
        // milk. The closing total adds signed balances: -230 + 0 + 75 = -155.
        if (ids.size() == 3) {
            const QStringList other = ledgers::SummaryCells(summary->rows.at(2));
            QCOMPARE(other.at(ledgers::LitresColumn), QString());
            QCOMPARE(other.at(ledgers::FatRateColumn), QString());
            QCOMPARE(other.at(ledgers::FatColumn), QStringLiteral("0.00"));
            QCOMPARE(other.at(ledgers::FirstFarmerColumn + 1), QStringLiteral("Alpur"));
            const ledgers::SummaryTotalTexts totals = ledgers::SummaryTotalsText(summary->totals);
            QCOMPARE(totals.closing, QStringLiteral("155.00 Cr."));
            QCOMPARE(totals.litres, QStringLiteral("40.00"));
        }
    }

    // The export writes every account with its current balance unrounded
    // (later postings too) in the farmer workbook's layout, and the farmer
    // import reads the file back.
    void exportReadsBack()
    {
        const platform::Database &db = desk.db();
        farmer(db, 1, 101, 1250.5, QStringLiteral("98765"));
        farmer(db, 2, 102, QVariant());
        // Farmer 2 opens at Null, so this credit alone makes the balance -800.125. A posting so
        // late in the year would be lost to an earlier cut-off date.
        post(db, 1, 2, "Receipt", "C", 800.125, day(25, 12));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("balances.xlsx"));
        QVERIFY(ledgers::ExportFarmerBalances(db, path));
        // Wipes the stored balances, so that the figures checked below can only have come from the
        // workbook.
        db.execute(QStringLiteral("UPDATE Account SET OPBal = 0"));
        const masters::FarmerImport result =
            masters::ImportFarmerWorkbook(db, path, 10, {true, true});
        QCOMPARE(result.stored, 2);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = 1")).toDouble(),
            1250.5);
        // The current balance returns as the opening balance, a credit as a negative. Rounding to
        // two decimals on the way would have lost the last 5.
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT OPBal FROM Account WHERE AccountID = 2")).toDouble(),
            -800.125);
        QCOMPARE(
            db.scalar(QStringLiteral("SELECT Mobile FROM Account WHERE AccountID = 1")).toString(),
            QStringLiteral("98765"));
    }

    // The farmer a typed code heads the ledger with: the code read as a
    // number, the lowest id of those who share it, nobody for a code no
    // account has.
    void ledgerFarmerOfACode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("accountId"); // empty: nobody
        QTest::newRow("leading zeros") << "007"
                                       << "3";
        QTest::newRow("shared code: the lowest id") << "12"
                                                    << "4";
        QTest::newRow("no such code") << "99"
                                      << "";
        QTest::newRow("no number: code 0, which nobody has") << "abc"
                                                             << "";
    }
    void ledgerFarmerOfACode()
    {
        QFETCH(QString, typed);
        QFETCH(QString, accountId);
        const platform::Database &db = desk.db();
        // Account 9 is stored before account 4, so taking the first row inserted would fail for
        // code 12. The differing mobiles show whose row was read.
        farmer(db, 9, 12, 0, QStringLiteral("9000000009"));
        farmer(db, 4, 12, 0, QStringLiteral("9000000004"));
        farmer(db, 3, 7, 0);
        const std::optional<ledgers::LedgerFarmer> found = ledgers::FindLedgerFarmer(db, typed);
        QCOMPARE(found.has_value(), !accountId.isEmpty());
        if (!found)
            return;
        QCOMPARE(found->accountIdText, accountId);
        QCOMPARE(found->name, QStringLiteral("Farmer ") + accountId);
        QCOMPARE(found->printName, QStringLiteral("print ") + accountId);
        // Account 3 was stored with a Null mobile, which has to come back as an empty text.
        QCOMPARE(found->mobile,
                 accountId == QLatin1String("4") ? QStringLiteral("9000000004") : QString());
    }

private:
    // Shared by the slots, but started by init and finished by cleanup around each run.
    testsupport::CompanyDesk desk;
};

ORVANTA_TEST(TestBalances)
#include "tst_balances.moc"
