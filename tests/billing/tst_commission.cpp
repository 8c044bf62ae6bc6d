/*
 * Exercises farmers' commission on milk from the list of farmers to the stored voucher and the
 * screen. FillFarmerList turns the purchases of a period and the rate into lines whose figures are
 * texts; ShowTotals and SaveCommission take the ticked ones, and LoadCommission builds lines again
 * from the stored rows. A voucher with id 0 is saved as new, any other id updates a stored one.
 * The last tests drive the same steps through frmCommissionEntry. Each test gets its own
 * CommissionFixture, and what was written is read back with plain SQL.
 */
#include "commissionfixture.h"

#include "billing/billingscreens.h"
#include "billing/commission.h"
#include "billing/frmcommissionentry.h"
#include "data/balances.h"
#include "data/screennames.h"
#include "support/queryplans.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/entryopen.h"
#include "ui/screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using billing::CommissionLine;
using billing::CommissionSaveResult;
using billing::CommissionVoucher;
using platform::MsgAnswer;

namespace {

// The period runs over the turn of the year, where day-first text would sort "28-12-2024" after
// "05-01-2025". The entry date lies outside it, so a mix-up of the three dates shows.
const QDate From(2024, 12, 28);
const QDate To(2025, 1, 5);
const QDate EntryDate(2025, 1, 6);

// Follows the field order of CommissionLine, with the mobile number fixed at "98", which
// saveWritesTheVoucher() finds again in OT1.
CommissionLine line(const QString &id, const QString &code, const QString &name,
                    const QString &litres, const QString &commission, bool ticked = true)
{
    return {id, code, name, QStringLiteral("98"), litres, commission, ticked};
}

} // namespace

class TestCommission : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        fx = std::make_unique<CommissionFixture>();
        // The fixture leaves the outcome of its setup in opened. Checked here, a failed setup
        // stops the test before it works on a database that isn't there.
        QVERIFY(fx->opened);
        desktop = std::make_unique<testsupport::ScriptedDesktop>();
    }
    void cleanup()
    {
        // Screens are registered with the fixture's session, so they are cleared before the
        // fixture goes.
        screens::clearForTests();
        desktop.reset();
        fx.reset();
    }

    // Codes order as numbers; both shifts and milk types count, billed or
    // not; milk sales and lines outside the period do not; a farmer whose
    // litres sum to 0 is listed with empty figures; Nulls read as empty.
    void fillListsThePeriodsFarmers()
    {
        fx->setRate(0.5);
        // Ids and codes disagree: by id the order would be 1, 2, 3, 5, by code it is none, 2, 7,
        // 15. Compared as text, "15" would come before "2".
        fx->addFarmer(1, 15, QStringLiteral("Fifteen"), QStringLiteral("9815"));
        fx->addFarmer(2, 7, QVariant(), QVariant()); // no name, no mobile
        fx->addFarmer(3, 2, QStringLiteral("Two"), QStringLiteral("9802"));
        // This account has just a milk sale in the period, so it must be missing from the result.
        fx->addFarmer(4, 30, QStringLiteral("Buyer"), QStringLiteral("9830"));
        // A farmer without a code is still listed, with an empty code, and comes before all the
        // numbered ones.
        fx->addFarmer(5, QVariant(), QStringLiteral("No code"), QStringLiteral("9805"));
        // Both ends of the period count: 60 + 40 = 100 litres, at a rate of 0.5 a commission of
        // 50.00.
        fx->addMilk(1, 3, From, 60); // first day
        fx->addMilk(2, 3, To, 40, QStringLiteral("Milk Purchase"), QStringLiteral("Evening"),
                    QStringLiteral("Cow"));                       // last day
        fx->addMilk(3, 3, To.addDays(1), 500);                    // after the period
        fx->addMilk(4, 4, From, 80, QStringLiteral("Milk Sale")); // a sale: no farmer
        fx->addMilk(5, 2, From, 12.5);
        fx->addMilk(6, 1, To, 0); // listed, no figures
        fx->addMilk(7, 5, To, 10);
        // Entry 1 holds 60 of farmer 3's 100 litres. If entries marked 'N' were left out, the line
        // would read 40.00 instead of 100.00.
        fx->db().execute(QStringLiteral("UPDATE Transaction1 SET OT16 = 'N' WHERE VoucherID = 1"));

        const QList<CommissionLine> lines = billing::FillFarmerList(fx->db(), From, To);
        // Each line starts ticked, even the one without figures.
        const QList<CommissionLine> expected{
            {"5", "", "No code", "9805", "10.00", "5.00", true},
            {"3", "2", "Two", "9802", "100.00", "50.00", true},
            {"2", "7", "", "", "12.50", "6.25", true},
            {"1", "15", "Fifteen", "9815", "", "", true},
        };
        QCOMPARE(lines, expected);
        // A period that ends before it starts is no error; it just matches nothing.
        QCOMPARE(billing::FillFarmerList(fx->db(), To, From).size(), 0); // reversed period
    }

    // Litres x rate to the paisa: "0.00" rounds halves away from zero, and
    // the commission comes from the unrounded litres.
    void money_data()
    {
        // The rate is a QVariant so that the last row can pass a Null, as when no rate was ever
        // entered.
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QList<double>>("purchases");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QString>("commission");
        using L = QList<double>;
        // The plain case: 100 x 0.50 = 50, with nothing to round.
        QTest::newRow("100 l at 0.50") << QVariant(0.5) << L{100} << "100.00"
                                       << "50.00";
        // 10.5 x 0.15 = 1.575, a value a double can't hold exactly. The rounding must still treat
        // it as a true half and go up to 1.58, not down to 1.57.
        QTest::newRow("half paisa rounds up") << QVariant(0.15) << L{10.5} << "10.50"
                                              << "1.58";
        // 12.3 x 0.25 = 3.075. Here the inexact factor is the litres and not the rate.
        QTest::newRow("3.075 rounds up") << QVariant(0.25) << L{12.3} << "12.30"
                                         << "3.08";
        // The sum 20.008 shows as 20.01 litres, and 20.008 x 0.5 = 10.004 gives 10.00. Taken from
        // the rounded litres it would be 10.005 and come out as 10.01.
        QTest::newRow("from the unrounded sum") << QVariant(0.5) << L{10.004, 10.004} << "20.01"
                                                << "10.00";
        // Without a rate the commission reads 0.00, not blank: blank figures belong to a farmer
        // whose litres are 0.
        QTest::newRow("no rate is 0") << QVariant() << L{25.25} << "25.25"
                                      << "0.00";
    }
    void money()
    {
        QFETCH(QVariant, rate);
        QFETCH(QList<double>, purchases);
        QFETCH(QString, litres);
        QFETCH(QString, commission);
        fx->setRate(rate);
        fx->addFarmer(1, 1, QStringLiteral("Ram"));
        qint64 id = 0;
        // All purchases go to one farmer on one day, under ids counted up from 1, so they must
        // collapse into a single line.
        for (double qty : purchases)
            fx->addMilk(++id, 1, From, qty);
        const QList<CommissionLine> lines = billing::FillFarmerList(fx->db(), From, To);
        // Checked before first() is used, which isn't allowed on an empty list.
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first().litres, litres);
        QCOMPARE(lines.first().commission, commission);
    }

    // B is not ticked and must not count. C is ticked but blank, and blank adds nothing. "12.5" is
    // read as a number, so the total comes out as "12.50" whatever the form of the input.
    void totalsCountTickedRowsOnly()
    {
        const QList<CommissionLine> lines{line("1", "1", "A", "12.5", "6.25"),
                                          line("2", "2", "B", "100.00", "50.00", false),
                                          line("3", "3", "C", "", "")};
        const billing::CommissionTotals totals = billing::ShowTotals(lines);
        QCOMPARE(totals.litres, QStringLiteral("12.50"));
        QCOMPARE(totals.commission, QStringLiteral("6.25"));
    }

    // One save writes the Voucher row, then a line and a debit per ticked
    // farmer, all under MAX(VoucherID) + 1 of every voucher type.
    void saveWritesTheVoucher()
    {
        fx->addFarmer(1, 7, QStringLiteral("Ram"));
        fx->addMilk(41, 1, From, 10); // the largest id so far
        // Id 0 asks for a new voucher. Accounts 2 and 3 were never added as farmers: the save
        // takes names and figures from the lines as given.
        CommissionVoucher v{0,
                            EntryDate,
                            From,
                            To,
                            {line("1", "7", "Ram", "125.50", "62.75"),
                             line("2", "9", "Skipped", "10.00", "5.00", false),
                             line("3", "", "No code", "", "")}};
        const CommissionSaveResult saved = billing::SaveCommission(fx->db(), v);
        QCOMPARE(saved.status, CommissionSaveResult::Status::Saved);
        QCOMPARE(saved.voucherId, 42);

        const platform::RecordSet voucher = fx->db().query(
            QStringLiteral("SELECT TransactionType, VchNo, \"Date\", AccountID, AccountName, "
                           "Shift, OT16, OT1, OT2, ON1, ON2 FROM Voucher WHERE VoucherID = 42"));
        // The row belongs to no single farmer, so AccountID is 0 and the name is empty rather than
        // Null. Date is stored year first, the period in OT1 and OT2 day first. ON1 and ON2 are
        // the ticked totals, without the skipped 10.00 and 5.00.
        QCOMPARE(voucher.rows().value(0),
                 (QVariantList{"Commission", 0, "2025-01-06", 0, "", "", "", "28-12-2024",
                               "05-01-2025", 125.5, 62.75}));

        // typeof() shows how SQLite really stored the code: "7" has become an integer and the
        // empty code a Null. Ordering by rowid makes the rows comparable in a fixed order.
        const platform::RecordSet lines = fx->db().query(QStringLiteral(
            "SELECT \"Date\", TransactionType, AccountID, typeof(PartyCode), AccountName, "
            "OT1, Qty, Subtotal FROM Transaction2 WHERE VoucherID = 42 "
            "ORDER BY rowid"));
        QCOMPARE(lines.rows(),
                 (QList<QVariantList>{
                     {"2025-01-06", "Commission", 1, "integer", "Ram", "98", 125.5, 62.75},
                     {"2025-01-06", "Commission", 3, "null", "No code", "98", 0.0, 0.0}}));

        // Each ticked farmer gets one debit, even at an amount of 0. The narration repeats the
        // line's litres text, so blank litres leave two spaces after the colon. PartyCode stays
        // Null here, also for the farmer who has a code.
        const platform::RecordSet postings = fx->db().query(
            QStringLiteral("SELECT \"Date\", TranType, AccountID, AccountName, Amount, DC, "
                           "ShortNarration, typeof(PartyCode) FROM Tran WHERE VoucherID = 42 "
                           "ORDER BY rowid"));
        QCOMPARE(postings.rows(),
                 (QList<QVariantList>{{"2025-01-06", "Commission", 1, "Ram", 62.75, "D",
                                       "Comm : 125.50 Ltr (28/12 - 05/01)", "null"},
                                      {"2025-01-06", "Commission", 3, "No code", 0.0, "D",
                                       "Comm :  Ltr (28/12 - 05/01)", "null"}}));
        // RawMaterial receives a row when a voucher is deleted; a first save must leave it empty.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT count(*) FROM RawMaterial")).toInt(), 0);
        // The debit raises the farmer's balance by the commission. The milk entry added above
        // doesn't show in this figure.
        QCOMPARE(*modVoucherModify::AccountBalance(fx->db(), 1), 62.75);
    }

    void newVoucherWithoutCommissionWritesNothing_data()
    {
        QTest::addColumn<QList<CommissionLine>>("lines");
        using L = QList<CommissionLine>;
        QTest::newRow("empty list") << L{};
        QTest::newRow("nobody ticked") << L{line("1", "1", "A", "10.00", "5.00", false)};
        // A ticked line without figures is no reason for a voucher by itself, though
        // saveWritesTheVoucher() shows that it is written along with one that has them.
        QTest::newRow("no litres") << L{line("1", "1", "A", "", "")};
    }
    void newVoucherWithoutCommissionWritesNothing()
    {
        QFETCH(QList<CommissionLine>, lines);
        // The id 0 matters: an update with nobody ticked is saved, as loadAndUpdate() shows.
        const CommissionSaveResult result =
            billing::SaveCommission(fx->db(), {0, EntryDate, From, To, lines});
        QCOMPARE(result.status, CommissionSaveResult::Status::NothingToCharge);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toInt(), 0);
    }

    // Loaded figures stay as stored; an update rewrites the voucher under
    // its own id, and with nobody ticked keeps the Voucher row alone.
    void loadAndUpdate()
    {
        // Saved through the billing function itself, so the test reads back exactly what a save
        // leaves behind. No farmers are added, as the lines bring all that is needed.
        const CommissionSaveResult saved = billing::SaveCommission(
            fx->db(),
            {0,
             EntryDate,
             From,
             To,
             {line("1", "7", "Ram", "12.50", "6.25"), line("2", "8", "Shyam", "7.25", "3.63")}});
        std::optional<CommissionVoucher> loaded =
            billing::LoadCommission(fx->db(), saved.voucherId);
        QVERIFY(loaded);
        QCOMPARE(loaded->date, EntryDate);
        QCOMPARE(loaded->from, From);
        QCOMPARE(loaded->to, To);
        // "12.50" went in and "12.5" comes back: the text is made from the stored number without
        // padding. Each loaded line is ticked, since unticked ones were never stored.
        QCOMPARE(loaded->lines, (QList<CommissionLine>{line("1", "7", "Ram", "12.5", "6.25"),
                                                       line("2", "8", "Shyam", "7.25", "3.63")}));

        // The save must remove the old rows before writing the new ones. Otherwise Shyam's line
        // would stay, or Ram's would be there twice.
        loaded->lines[1].ticked = false;
        QCOMPARE(billing::SaveCommission(fx->db(), *loaded).voucherId, saved.voucherId);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toInt(), 1);
        QCOMPARE(fx->count(QStringLiteral("Transaction2"), saved.voucherId), 1);
        // The narration now reads 12.5 and not 12.50, as it is written from the loaded text.
        QCOMPARE(fx->db()
                     .scalar(QStringLiteral("SELECT ShortNarration FROM Tran WHERE VoucherID = ?"),
                             {saved.voucherId})
                     .toString(),
                 QStringLiteral("Comm : 12.5 Ltr (28/12 - 05/01)"));

        loaded->lines[0].ticked = false;
        // Counts as Saved although nothing is charged, because a stored voucher is being emptied.
        // The same lines with id 0 would give NothingToCharge.
        QCOMPARE(billing::SaveCommission(fx->db(), *loaded).status,
                 CommissionSaveResult::Status::Saved);
        QCOMPARE(fx->count(QStringLiteral("Voucher"), saved.voucherId), 1);
        QCOMPARE(fx->count(QStringLiteral("Transaction2"), saved.voucherId), 0);
        QCOMPARE(fx->count(QStringLiteral("Tran"), saved.voucherId), 0);
        // The Voucher row that remains has its totals brought down to 0, in step with its missing
        // lines.
        QCOMPARE(fx->db()
                     .query(QStringLiteral("SELECT ON1, ON2 FROM Voucher WHERE VoucherID = ?"),
                            {saved.voucherId})
                     .rows()
                     .value(0),
                 (QVariantList{0.0, 0.0}));
    }

    // Only a stored commission voucher loads, updates or deletes: never a
    // voucher of another type under that id, never one deleted meanwhile
    // (its id may already belong to another entry).
    void otherVouchersAreNeverTouched()
    {
        fx->addFarmer(1, 1, QStringLiteral("Ram"));
        // Voucher 5 exists but is a milk purchase, while 99 doesn't exist. Loading treats both
        // alike and returns nothing.
        fx->addMilk(5, 1, From, 10);
        QVERIFY(!billing::LoadCommission(fx->db(), 5));
        QVERIFY(!billing::LoadCommission(fx->db(), 99));
        // The line is ticked and has figures, so the type of voucher 5 is the only ground left for
        // refusing.
        const CommissionVoucher update{5, EntryDate, From, To, {line("1", "1", "Ram", "1", "1")}};
        QCOMPARE(billing::SaveCommission(fx->db(), update).status,
                 CommissionSaveResult::Status::VoucherMissing);
        QVERIFY(!billing::DeleteCommission(fx->db(), 5));
        // The milk entry keeps both of its rows, and no commission line has slipped in under its
        // id.
        QCOMPARE(fx->count(QStringLiteral("Voucher"), 5), 1);
        QCOMPARE(fx->count(QStringLiteral("Transaction1"), 5), 1);
        QCOMPARE(fx->count(QStringLiteral("Transaction2"), 5), 0);
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT count(*) FROM RawMaterial")).toInt(), 0);
    }

    void deleteRemovesAndLogs()
    {
        fx->addFarmer(1, 1, QStringLiteral("Ram"));
        const qint64 id =
            billing::SaveCommission(
                fx->db(), {0, EntryDate, From, To, {line("1", "1", "Ram", "10.00", "5.00")}})
                .voucherId;
        // Checked before the deletion too, so the 0.0 at the end is known to be a real change.
        QCOMPARE(*modVoucherModify::AccountBalance(fx->db(), 1), 5.0);
        QVERIFY(billing::DeleteCommission(fx->db(), id));
        // All three tables that a save writes must be empty for this id; a debit left in Tran
        // would go on charging the farmer.
        for (const char *table : {"Voucher", "Transaction2", "Tran"})
            QCOMPARE(fx->count(QLatin1String(table), id), 0);
        // The deleted voucher's id is kept in ProcessID, as it is when a bill is deleted.
        QCOMPARE(fx->db().scalar(QStringLiteral("SELECT ProcessID FROM RawMaterial")).toLongLong(),
                 id);
        QCOMPARE(*modVoucherModify::AccountBalance(fx->db(), 1), 0.0);
    }

    // The fill reads the period through an index, never a whole table.
    void fillUsesIndexes()
    {
        // Collects the statements run from here on. The filled list is ignored, since only its SQL
        // is of interest, and an empty database is enough for that.
        testsupport::StatementLog log(fx->db());
        billing::FillFarmerList(fx->db(), From, To);
        QString plans;
        // The plans of all statements are joined into one text. In SQLite's wording SCAN is a walk
        // through a whole table, SEARCH a lookup by key or index.
        for (const QString &sql : log.statements())
            plans += testsupport::queryPlan(fx->db(), sql).join(u'\n') + u'\n';
        QVERIFY2(!plans.contains(QLatin1String("SCAN Transaction1")), qPrintable(plans));
        // Needed besides the check above, which would also pass if no statement had been logged at
        // all.
        QVERIFY2(plans.contains(QLatin1String("SEARCH Transaction1 USING INDEX")),
                 qPrintable(plans));
    }

    // After a save the screen updates the voucher in hand: a second click
    // never charges the farmers twice.
    void screenSecondClickUpdates()
    {
        fx->setRate(0.5);
        fx->addFarmer(1, 2, QStringLiteral("Two"));
        fx->addFarmer(2, 7, QStringLiteral("Seven"));
        fx->addMilk(1, 1, From, 100);
        fx->addMilk(2, 2, From, 12.5);
        // The screen has no parent to delete it. The QPointer turns null once it is gone, which
        // the last check waits for.
        QPointer<frmCommissionEntry> screen = new frmCommissionEntry(fx->folder->session());
        // The caption of cmdNew tells the state: New before entry, Save for a voucher not yet
        // stored, Update for one that is.
        QCOMPARE(button(screen, "cmdNew")->text(), QStringLiteral("&New"));
        QVERIFY(!button(screen, "cmdDelete")->isEnabled());
        button(screen, "cmdNew")->click();
        QCOMPARE(button(screen, "cmdNew")->text(), QStringLiteral("&Save"));
        screen->findChild<QDateEdit *>(QStringLiteral("dtpDate"))->setDate(EntryDate);
        screen->findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->setDate(From);
        screen->findChild<QDateEdit *>(QStringLiteral("dtpToDate"))->setDate(To);
        // cmdOK fills the list for the dates set above, so those have to be in place first. 100 +
        // 12.5 = 112.5 litres at 0.5 give 56.25.
        button(screen, "cmdOK")->click();
        QCOMPARE(totals(screen), QStringList({"112.50", "56.25"}));

        // Unticking a row (Space) lowers the totals at once; Select All ticks it
        // again.
        QTreeWidget *list = screen->findChild<QTreeWidget *>(QStringLiteral("LV1"));
        list->setFocus();
        // Item 1 is the second row, code 7 with 12.5 litres. Without it 100.00 and 50.00 remain.
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(totals(screen), QStringList({"100.00", "50.00"}));
        auto *selectAll = screen->findChild<QCheckBox *>(QStringLiteral("chkSelectAll"));
        // The first click takes the tick off every row, the second puts it back on every row,
        // including the one cleared by hand.
        selectAll->click();
        QCOMPARE(totals(screen), QStringList({"0.00", "0.00"}));
        selectAll->click();
        QCOMPARE(totals(screen), QStringList({"112.50", "56.25"}));

        // This click stores the voucher, and the screen keeps the new id. That id is what turns
        // the next click into an update.
        button(screen, "cmdNew")->click();
        QCOMPARE(button(screen, "cmdNew")->text(), QStringLiteral("&Update"));
        QVERIFY(screen->voucherId() > 0);
        const qint64 id = screen->voucherId();
        button(screen, "cmdNew")->click();
        QCOMPARE(screen->voucherId(), id);
        QCOMPARE(fx->db()
                     .scalar(QStringLiteral("SELECT count(*) FROM Voucher WHERE TransactionType "
                                            "= 'Commission'"))
                     .toInt(),
                 1);
        // One debit for each of the two farmers. Four would mean that the second click had added
        // to the first instead of replacing it.
        QCOMPARE(fx->count(QStringLiteral("Tran"), id), 2);
        // Neither saving nor updating shows a message.
        QVERIFY(desktop->boxes().isEmpty());

        // Deleting asks, says so and closes the screen.
        desktop->answer(MsgAnswer::Yes);
        desktop->expectBox();
        button(screen, "cmdDelete")->click();
        QCOMPARE(desktop->boxTexts(), QStringList({"Are you sure to delete this Voucher...?",
                                                   "Entries deleted successfully...!"}));
        QCOMPARE(fx->count(QStringLiteral("Voucher"), id), 0);
        // The screen may go only after pending events have run, so QTRY_VERIFY keeps the event
        // loop going until the pointer is null or time runs out.
        QTRY_VERIFY(!screen);
    }

    // The commission book opens a stored voucher in a new window each time,
    // loaded with all its farmers; no right is asked.
    void storedVoucherOpensInNewWindows()
    {
        // Two farmers with different figures, so that a window loading only the first line would
        // show wrong totals.
        const qint64 id = billing::SaveCommission(fx->db(), {0,
                                                             EntryDate,
                                                             From,
                                                             To,
                                                             {line("1", "7", "Ram", "12.5", "6.25"),
                                                              line("2", "8", "Shyam", "1", "0.5")}})
                              .voucherId;
        billing::RegisterScreens(fx->folder->session());
        QList<QPointer<frmCommissionEntry>> opened;
        for (int i = 0; i < 2; ++i) {
            modVoucherModify::ModifyVoucher(fx->folder->session(), id);
            // Held in a const list, so the loop works on one fixed set of windows.
            // opened.contains() skips the window found in the round before.
            const auto all = QApplication::topLevelWidgets();
            for (QWidget *w : all)
                if (auto *s = qobject_cast<frmCommissionEntry *>(w); s && !opened.contains(s))
                    opened << s;
        }
        // Two openings give two windows, unlike the bill viewer, which is used again for the next
        // bill.
        QCOMPARE(opened.size(), 2);
        for (const QPointer<frmCommissionEntry> &s : opened) {
            QCOMPARE(s->voucherId(), id);
            QCOMPARE(button(s, "cmdNew")->text(), QStringLiteral("&Update"));
            QVERIFY(button(s, "cmdDelete")->isEnabled());
            QCOMPARE(s->findChild<QTreeWidget *>(QStringLiteral("LV1"))->topLevelItemCount(), 2);
            // Column 4 shows the litres; the text is the stored number, not padded to two places.
            QCOMPARE(s->findChild<QTreeWidget *>(QStringLiteral("LV1"))->topLevelItem(0)->text(4),
                     QStringLiteral("12.5"));
            // 12.5 + 1 = 13.50 litres and 6.25 + 0.5 = 6.75 commission: the totals are padded even
            // where the rows are not.
            QCOMPARE(totals(s), QStringList({"13.50", "6.75"}));
            QCOMPARE(s->findChild<QDateEdit *>(QStringLiteral("dtpFromDate"))->date(), From);
        }
        // cleanup() deletes no windows in this class, so the test removes its own before the
        // fixture's session goes.
        for (const QPointer<frmCommissionEntry> &s : opened)
            delete s.data();
        QVERIFY(desktop->boxes().isEmpty());
    }

private:
    static QPushButton *button(QWidget *screen, const char *name)
    {
        return screen->findChild<QPushButton *>(QLatin1String(name));
    }
    // Litres first, then commission: txtTotalDr shows the one and txtTotalCr the other.
    static QStringList totals(QWidget *screen)
    {
        return {screen->findChild<QLineEdit *>(QStringLiteral("txtTotalDr"))->text(),
                screen->findChild<QLineEdit *>(QStringLiteral("txtTotalCr"))->text()};
    }

    // Declared before desktop and so destroyed after it, the same order that cleanup() keeps.
    std::unique_ptr<CommissionFixture> fx;
    std::unique_ptr<testsupport::ScriptedDesktop> desktop;
};

ORVANTA_TEST(TestCommission)
#include "tst_commission.moc"
