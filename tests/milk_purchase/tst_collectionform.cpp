#include "milk_purchase/devices.h"
#include "milk_purchase/frmmilkpurchase.h"
#include "milk_purchase/milkentry.h"
#include "support/companydesk.h"
#include "support/fakeprintsystem.h"
#include "support/testmain.h"
#include "ui/childwindow.h"
#include "ui/farmercodebox.h"
#include "ui/mainwindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

using milk_purchase::CollectionForm;
using milk_purchase::MilkEntry;
using milk_purchase::SaveResult;

Q_DECLARE_METATYPE(platform::print::PrinterState)

// The two collection screens driven through their controls by name, as the
// clerk drives them with the keyboard. The save service is replaced by a
// recording fake where a test is about the screen's side of the save.
class TestCollectionForm : public QObject
{
    Q_OBJECT

private:
    testsupport::CompanyDesk m_desk;
    QPointer<CollectionForm> m_screen;
    QList<MilkEntry> m_saved;

    const platform::Database &db() const { return m_desk.db(); }

    // Farmer 40, code 12, with his own buffalo rate of 40 a litre.
    void addFarmer() const
    {
        db().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, PartyCode, AccountName, PrintName, Mobile, OM1, "
            "ON1, OT1) VALUES (40, 12, 'Ram Singh', 'Ram', '9876543210', '', 40, 'Ltr')"));
    }
    void setOptions(const QString &pairs) const
    {
        db().execute(QStringLiteral("UPDATE Options SET ") + pairs);
    }

    CollectionForm *open(const char *name)
    {
        if (QLatin1String(name) == QLatin1String("frmMilkPurchase"))
            m_screen = new frmMilkPurchase(m_desk.session());
        else
            m_screen = new frmMilkPurchase2(m_desk.session());
        [&] { QVERIFY(testsupport::showActive(m_screen)); }();
        return m_screen;
    }
    // The fake save: records the entry, answers as the service would.
    void recordSaves()
    {
        m_screen->setSaver([this](const platform::Database &db, const MilkEntry &entry,
                                  milk_purchase::SaveMode mode, const QDateTime &) {
            m_saved << entry;
            return milk_purchase::SaveEntry(db, entry, mode,
                                            QDateTime(QDate::currentDate(), QTime(7, 15)));
        });
    }
    template <class T = QLineEdit> T *control(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }
    QString text(const char *name) const { return control(name)->text(); }
    void focus(const char *name) const { control<QWidget>(name)->setFocus(Qt::TabFocusReason); }
    void keys(const QString &typed) const { QTest::keyClicks(QApplication::focusWidget(), typed); }
    void enter() const { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    void key(Qt::Key k) const { QTest::keyClick(QApplication::focusWidget(), k); }
    QString focused() const
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Today's morning pours: entry 7 (number 3) read in full, entry 8
    // (number 9) without its line.
    void storeMorningPours() const
    {
        db().execute(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, "
                "AccountName, PartyCode, Shift, milktype, OT16) VALUES (7, 'Milk Purchase', 3, ?, "
                "40, 'Ram Singh', '12', 'Morning', 'Buffalo', 'Y')"),
            {QDate::currentDate().toString(Qt::ISODate)});
        db().execute(
            QStringLiteral(
                "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, AccountID, Shift, "
                "milktype) VALUES (8, 'Milk Purchase', 9, ?, 40, 'Morning', 'Buffalo')"),
            {QDate::currentDate().toString(Qt::ISODate)});
        db().execute(
            QStringLiteral(
                "INSERT INTO Transaction1 (VoucherID, TransactionType, VchNo, Date, AccountID, "
                "AccountName, PartyCode, Qty, FatPercentage, Subtotal, Shift, milktype) VALUES "
                "(7, 'Milk Purchase', 3, ?, 40, 'Ram Singh', 12, 12.5, 6.5, 345.6, 'Morning', "
                "'Buffalo')"),
            {QDate::currentDate().toString(Qt::ISODate)});
    }
    void chooseFarmer(qint64 id) const
    {
        emit m_screen->findChild<ui::FarmerCodeBox *>()->farmerChosen(id);
    }

private slots:
    void init()
    {
        QVERIFY(m_desk.start());
        m_saved.clear();
        setOptions(QStringLiteral(
            "DefaultSNFAddition = 0, DefaultSNFAdditionCow = 0, BillFooter4 = '7.5', "
            "MaintainBillingDetails = '', BillFooter2 = '', BillFooter3 = '', OT14 = 'N', "
            "OT15 = 'FAT/SNF', PartyLastPrice = 'N', OT22 = NULL, OT20 = NULL, ON6 = NULL, "
            "ON10 = NULL, OT2 = 'N', OT25 = 'N'"));
        addFarmer();
        db().execute(QStringLiteral("DELETE FROM Company"));
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Shree Dairy')"));
    }
    void cleanup()
    {
        delete m_screen;
        m_desk.finish();
    }

    void opensANewEntry_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("devices");
        QTest::newRow("with devices") << "frmMilkPurchase" << true;
        QTest::newRow("without devices") << "frmMilkPurchase2" << false;
    }
    void opensANewEntry()
    {
        QFETCH(QString, screen);
        QFETCH(bool, devices);
        open(qPrintable(screen));
        QCOMPARE(m_screen->objectName(), screen);
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(control<QDateEdit>("dtpDate")->date(), QDate::currentDate());
        QCOMPARE(control<QComboBox>("cboShift")->currentIndex(),
                 CollectionForm::ShiftIndexAt(QTime::currentTime()));
        QCOMPARE(control<QComboBox>("cboMilkType")->currentText(), QStringLiteral("Buffalo"));
        QCOMPARE(m_screen->gatherEntry().transactionType, QStringLiteral("Milk Purchase"));
        QVERIFY(!control<QWidget>("fraLV")->isVisible());
        QVERIFY(!m_screen->isStored());
        QCOMPARE(control<QWidget>("fraWeight") != nullptr, devices);
        QCOMPARE(control<QLabel>("lblAddedWater") != nullptr, devices);
        QCOMPARE(m_screen->devices() != nullptr, devices);
        // Enter goes through the pour in this order; SNF and CLR share a place.
        QStringList order;
        for (QWidget *w : m_screen->focusChain())
            order << w->objectName();
        QCOMPARE(order,
                 QStringList({"dtpDate", "cboShift", "txtVchNo", "txtPartyCode", "txtQty",
                              "txtFatPercentage", "txtSNFPercentage", "cboMilkType", "txtMilkRate",
                              "txtSubtotal", "cmdSave", "cmdClose", "LV1", "cmdAverage"}));
        setOptions(QStringLiteral("OT15 = 'FAT/CLR'"));
        delete m_screen;
        open(qPrintable(screen));
        QVERIFY(m_screen->focusChain().contains(control("txtCLRPercentage")));
        QVERIFY(!m_screen->focusChain().contains(control("txtSNFPercentage")));
    }

    void shiftByTheClock_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("shift");
        QTest::newRow("midnight") << QTime(0, 0) << 0;
        QTest::newRow("a second before noon") << QTime(11, 59, 59) << 0;
        QTest::newRow("noon") << QTime(12, 0) << 1;
        QTest::newRow("late evening") << QTime(23, 59, 59) << 1;
    }
    void shiftByTheClock()
    {
        QFETCH(QTime, time);
        QFETCH(int, shift);
        QCOMPARE(CollectionForm::ShiftIndexAt(time), shift);
    }

    void percentageTypedWithoutItsPoint_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("65") << "65"
                            << "6.5";
        QTest::newRow("650") << "650"
                             << "6.5";
        QTest::newRow("6500") << "6500"
                              << "6.5";
        QTest::newRow("65000") << "65000"
                               << "6.5";
        QTest::newRow("100 is over 19") << "100"
                                        << "10";
        QTest::newRow("19.5") << "19.5"
                              << "1.95";
        QTest::newRow("19 stays") << "19"
                                  << "19";
        QTest::newRow("6.5 stays") << "6.5"
                                   << "6.5";
    }
    void percentageTypedWithoutItsPoint()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        open("frmMilkPurchase2");
        focus("txtFatPercentage");
        keys(typed);
        enter();
        QCOMPARE(text("txtFatPercentage"), shown);
    }

    // The clerk's pour by keyboard alone, saved with Enter on Save; the
    // focus comes back to the entry number for the next farmer.
    void pourByKeyboard_data() { opensANewEntry_data(); }
    void pourByKeyboard()
    {
        QFETCH(QString, screen);
        open(qPrintable(screen));
        recordSaves();
        control<QComboBox>("cboShift")->setCurrentIndex(1);
        focus("txtPartyCode");
        // The farmer as the code box chooses him (Enter on "12" once the
        // code box's lookup is in).
        chooseFarmer(40);
        QCOMPARE(m_screen->accountId(), 40);
        QCOMPARE(control<QLabel>("lblFarmerName")->text(), QStringLiteral("Ram Singh"));
        QCOMPARE(control<QLabel>("lblAverageFat")->text(), QStringLiteral("Average Fat = 0"));
        focus("txtQty");
        keys(QStringLiteral("10"));
        enter();
        QCOMPARE(focused(), QStringLiteral("txtFatPercentage"));
        keys(QStringLiteral("65"));
        enter();
        QCOMPARE(text("txtFatPercentage"), QStringLiteral("6.5"));
        keys(QStringLiteral("85"));
        enter();
        QCOMPARE(focused(), QStringLiteral("cboMilkType"));
        enter();
        // Leaving the milk type loads its defaults and prices the pour.
        const rates::EntryBoxes priced = m_screen->gatherEntry().boxes;
        QCOMPARE(priced.text(rates::Box::FatRate), QStringLiteral("7.5"));
        QCOMPARE(priced.text(rates::Box::SNFRate), QStringLiteral("0"));
        QCOMPARE(text("txtMilkRate"), QStringLiteral("40"));
        QCOMPARE(text("txtSubtotal"), QStringLiteral("400.00"));
        QCOMPARE(focused(), QStringLiteral("txtMilkRate"));
        enter();
        enter();
        QCOMPARE(focused(), QStringLiteral("cmdSave"));
        enter();

        QCOMPARE(m_saved.size(), 1);
        const MilkEntry &e = m_saved.first();
        QCOMPARE(e.voucherId, 0);
        QCOMPARE(e.accountId, 40);
        QCOMPARE(e.partyCode, QStringLiteral("12"));
        QCOMPARE(e.accountName, QStringLiteral("Ram Singh"));
        QCOMPARE(e.shift, QStringLiteral("Evening"));
        QCOMPARE(e.milkType, QStringLiteral("Buffalo"));
        QCOMPARE(e.date, QDate::currentDate());
        QCOMPARE(e.boxes.text(rates::Box::Qty), QStringLiteral("10"));
        QCOMPARE(e.boxes.text(rates::Box::SNFPercentage), QStringLiteral("8.5"));
        QCOMPARE(e.boxes.text(rates::Box::Subtotal), QStringLiteral("400.00"));
        // Back to a new entry, date and shift kept, the time of the save shown.
        for (const char *box : {"txtPartyCode", "txtQty", "txtFatPercentage", "txtSubtotal"})
            QVERIFY2(text(box).isEmpty(), box);
        QCOMPARE(m_screen->accountId(), 0);
        QVERIFY(!m_screen->isStored());
        QCOMPARE(m_screen->voucherId(), 0);
        QCOMPARE(control<QLabel>("lblTime")->text(), QStringLiteral("07:15:00 AM"));
        QCOMPARE(control<QComboBox>("cboShift")->currentIndex(), 1);
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(focused(), QStringLiteral("txtVchNo"));
    }

    // Each choice of a farmer follows the settings as they are then, so a
    // change made on another screen meanwhile shows at the next farmer.
    void selectionReadsTheSettingsOfTheMoment_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("default SNF") << "OT22 = '8.5'"
                                     << "OT22 = '9'"
                                     << "txtSNFPercentage"
                                     << "8.5"
                                     << "9";
        QTest::newRow("settings' milk rate for the last rates")
            << "PartyLastPrice = 'Y', OT14 = 'Y', ON1 = 44"
            << "ON1 = 46"
            << "txtMilkRate"
            << "44"
            << "46";
    }
    void selectionReadsTheSettingsOfTheMoment()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, box);
        QFETCH(QString, first);
        QFETCH(QString, second);
        open("frmMilkPurchase2");
        setOptions(before);
        chooseFarmer(40);
        QCOMPARE(text(qPrintable(box)), first);
        setOptions(after);
        chooseFarmer(40);
        QCOMPARE(text(qPrintable(box)), second);
    }

    // Every key released in an input recomputes the price.
    void keyUpRecalculates()
    {
        open("frmMilkPurchase2");
        chooseFarmer(40);
        focus("txtQty");
        keys(QStringLiteral("1"));
        QCOMPARE(text("txtSubtotal"), QStringLiteral("40.00"));
        keys(QStringLiteral("2"));
        QCOMPARE(text("txtSubtotal"), QStringLiteral("480.00"));
        key(Qt::Key_Backspace);
        QCOMPARE(text("txtSubtotal"), QStringLiteral("40.00"));
    }

    // Save without a farmer is refused; a lookup that finds nothing forgets
    // the farmer chosen before, so his account is not saved under a code
    // that is not his.
    void saveNeedsTheFarmerOfTheCode()
    {
        open("frmMilkPurchase2");
        recordSaves();
        m_desk.desktop().expectBox();
        QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton);
        QCOMPARE(m_desk.desktop().boxes().size(), 1);
        QCOMPARE(m_desk.desktop().boxes().first().text,
                 QStringLiteral("Please Enter a Valid Party Code"));
        QCOMPARE(m_desk.desktop().boxes().first().title, QStringLiteral("Invalid Party Code"));
        QCOMPARE(focused(), QStringLiteral("txtPartyCode"));
        QVERIFY(m_saved.isEmpty());

        chooseFarmer(40);
        control("txtPartyCode")->clear();
        keys(QStringLiteral("999"));
        enter();
        QCOMPARE(m_screen->accountId(), 0);
        QVERIFY(control<QLabel>("lblFarmerName")->text().isEmpty());
        QCOMPARE(focused(), QStringLiteral("txtPartyCode"));
    }

    // A pasted word in the litres box is sent back to the box; nothing is
    // stored as 0 litres.
    void saveRefusesAWordForLitres()
    {
        open("frmMilkPurchase2");
        recordSaves();
        chooseFarmer(40);
        control("txtQty")->setText(QStringLiteral("ten"));
        m_desk.desktop().expectBox();
        QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton);
        QVERIFY(m_desk.desktop().boxes().first().text.contains(QStringLiteral("\"ten\"")));
        QCOMPARE(focused(), QStringLiteral("txtQty"));
        QVERIFY(m_saved.isEmpty());
    }

    // Another program stores the number shown while the clerk saves: the
    // entry is saved under the next free one, and the clerk is told which.
    void numberTakenMeanwhileIsTold()
    {
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET MilkPurchase = 'Automatic'"));
        open("frmMilkPurchase2");
        chooseFarmer(40);
        control("txtVchNo")->setText(QStringLiteral("1"));
        control("txtQty")->setText(QStringLiteral("10"));
        m_screen->setSaver([](const platform::Database &db, const MilkEntry &entry,
                              milk_purchase::SaveMode mode, const QDateTime &now) {
            const platform::Database other = platform::Database::open(db.path());
            milk_purchase::SaveEntry(other, entry, mode, now);
            return milk_purchase::SaveEntry(db, entry, mode, now);
        });
        m_desk.desktop().expectBox();
        QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton);
        QCOMPARE(m_desk.desktop().boxTexts(),
                 QStringList{QStringLiteral("Entry No. 1 was taken by another entry meanwhile: "
                                            "this entry has been saved as Entry No. 2")});
        QCOMPARE(db().scalar(QStringLiteral("SELECT group_concat(VchNo) FROM (SELECT VchNo FROM "
                                            "Transaction1 ORDER BY VoucherID)"))
                     .toString(),
                 QStringLiteral("1,2"));
    }

    // Two quick Enters on Save store the entry once: Save is off while the
    // save runs.
    void saveRunsOnce()
    {
        open("frmMilkPurchase2");
        chooseFarmer(40);
        int calls = 0;
        m_screen->setSaver([&](const platform::Database &db, const MilkEntry &entry,
                               milk_purchase::SaveMode mode, const QDateTime &) {
            ++calls;
            auto *save = control<QPushButton>("cmdSave");
            [&] { QVERIFY(!save->isEnabled()); }();
            save->click();
            save->setFocus();
            QTest::keyClick(save, Qt::Key_Return);
            return milk_purchase::SaveEntry(db, entry, mode, QDateTime::currentDateTime());
        });
        focus("cmdSave");
        enter();
        QCOMPARE(calls, 1);
        QVERIFY(control<QPushButton>("cmdSave")->isEnabled());
    }

    // The slip goes straight to the printer after a save. Taken, it is in
    // the queue as "Milk slip <number>" and the screen moves on; not taken,
    // the clerk is told why and the stored entry stays on the screen, to be
    // saved and printed again.
    void slipThePrinterDidNotTakeKeepsTheEntry_data()
    {
        using platform::print::PrinterState;
        QTest::addColumn<PrinterState>("state");
        QTest::addColumn<QString>("jobRefusal");
        QTest::addColumn<QString>("message"); // empty: printed
        QTest::newRow("taken") << PrinterState::Ready << QString() << QString();
        QTest::newRow("paused") << PrinterState::Paused << QString()
                                << "The printer PDF did not take Milk slip %1: it is paused.";
        QTest::newRow("job not taken") << PrinterState::Ready << "Forbidden"
                                       << "The printer PDF did not take Milk slip %1: Forbidden";
    }
    void slipThePrinterDidNotTakeKeepsTheEntry()
    {
        QFETCH(platform::print::PrinterState, state);
        QFETCH(QString, jobRefusal);
        QFETCH(QString, message);
        setOptions(QStringLiteral("OT2 = 'Y', AskForBillPrinting = 'N', OT3 = 'N', OT4 = 'Y'"));
        testsupport::FakePrintSystem printers;
        printers.status.state = state;
        printers.jobRefusal = jobRefusal;
        open("frmMilkPurchase2");
        chooseFarmer(40);
        control("txtQty")->setText(QStringLiteral("10"));
        const QString number = text("txtVchNo");
        QVERIFY(!number.isEmpty());
        if (!message.isEmpty()) {
            message = message.arg(number);
            m_desk.desktop().expectBox();
        }
        QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton);

        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 1);
        const QStringList boxes = m_desk.desktop().boxTexts();
        QVERIFY(m_desk.desktop().unexpected().isEmpty());
        if (message.isEmpty()) {
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(u'\n')));
            QCOMPARE(printers.jobs.size(), 1);
            QCOMPARE(printers.jobs.first().title, QStringLiteral("Milk slip ") + number);
            QVERIFY(!m_screen->isStored());
            QVERIFY(text("txtPartyCode").isEmpty());
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(message), qPrintable(boxes.first()));
        QVERIFY(printers.jobs.isEmpty());
        QVERIFY(m_screen->isStored());
        QCOMPARE(text("txtVchNo"), number);
        QCOMPARE(text("txtPartyCode"), QStringLiteral("12"));
    }

    // A stored entry that cannot be read leaves a new entry, never an
    // update of a half-filled screen.
    void missingStoredEntryLeavesANewEntry()
    {
        open("frmMilkPurchase2");
        m_screen->ShowStoredEntry(999);
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Save"));
        QVERIFY(!m_screen->isStored());
        QCOMPARE(m_screen->voucherId(), 0);
        QCOMPARE(m_screen->gatherEntry().transactionType, QStringLiteral("Milk Purchase"));
    }

    // Entering the number box of a shown stored entry keeps its number.
    void storedEntryKeepsItsNumber()
    {
        db().execute(QStringLiteral("UPDATE VoucherNumbering SET MilkPurchase = 'Automatic'"));
        storeMorningPours();
        if (!milk_purchase::LoadStoredEntry(db(), 7))
            QSKIP("needs the save service's LoadStoredEntry (merged later)");
        open("frmMilkPurchase2");
        m_screen->ShowStoredEntry(7);
        QCOMPARE(control<QPushButton>("cmdSave")->text(), QStringLiteral("&Update"));
        QVERIFY(m_screen->isStored());
        QCOMPARE(m_screen->voucherId(), 7);
        QCOMPARE(text("txtQty"), QStringLiteral("12.500"));
        QCOMPARE(text("txtSubtotal"), QStringLiteral("345.60"));
        focus("txtVchNo");
        focus("cboShift");
        QCOMPARE(text("txtVchNo"), QStringLiteral("3"));
    }

    // Enter on a pour of the day's list opens it and puts the focus in its
    // first box, where the clerk types the entry from.
    void listedEntryOpensAtItsFirstBox()
    {
        storeMorningPours();
        open("frmMilkPurchase2");
        control<QComboBox>("cboShift")->setCurrentIndex(0);
        focus("cboShift");
        focus("LV1");
        auto *list = control<QTreeView>("LV1");
        QCOMPARE(list->model()->rowCount(), 1);
        list->setCurrentIndex(list->model()->index(0, 1));
        enter();
        QVERIFY(m_screen->isStored());
        QCOMPARE(m_screen->voucherId(), 7);
        QCOMPARE(focused(), QStringLiteral("dtpDate"));
    }

    // A stored pour corrected under a rate that does not work out the
    // kilograms (the farmer's own price a litre): the saved fat and SNF
    // kilograms are those of the corrected litres and fat, so the day's
    // average fat is not thrown off by the old ones.
    void correctedPourCarriesItsKilograms_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fatKg");
        QTest::addColumn<QString>("snfKg");
        QTest::newRow("litres") << "txtQty"
                                << "10"
                                << "0.650"
                                << "0.800";
        QTest::newRow("fat") << "txtFatPercentage"
                             << "5.2"
                             << "0.650"
                             << "1.000";
    }
    void correctedPourCarriesItsKilograms()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, "
                                    "Date, AccountID, AccountName, PartyCode, Shift, milktype, "
                                    "OT16) VALUES (7, 'Milk Purchase', 3, ?, 40, 'Ram Singh', "
                                    "'12', 'Morning', 'Buffalo', 'Y')"),
                     {today});
        db().execute(QStringLiteral("INSERT INTO Transaction1 (VoucherID, TransactionType, VchNo, "
                                    "Date, AccountID, AccountName, PartyCode, Qty, FatPercentage, "
                                    "SNFPercentage, FatKG, SNFKg, MilkRate, Subtotal, Shift, "
                                    "milktype) VALUES (7, 'Milk Purchase', 3, ?, 40, 'Ram Singh', "
                                    "12, 12.5, 6.5, 8, 0.813, 1, 40, 500, 'Morning', 'Buffalo')"),
                     {today});
        open("frmMilkPurchase2");
        recordSaves();
        m_screen->ShowStoredEntry(7);
        focus(qPrintable(box));
        control(qPrintable(box))->clear();
        keys(typed);
        focus("cmdSave");
        enter();
        QCOMPARE(m_saved.size(), 1);
        QCOMPARE(m_saved.first().voucherId, 7);
        QTEST(m_saved.first().boxes.text(rates::Box::FATKg), "fatKg");
        QTEST(m_saved.first().boxes.text(rates::Box::SNFKg), "snfKg");
        const platform::RecordSet stored =
            db().query(QStringLiteral("SELECT FatKG, SNFKg FROM Transaction1 WHERE VoucherID = 7"));
        QFETCH(QString, fatKg);
        QFETCH(QString, snfKg);
        QCOMPARE(stored.value(0).toDouble(), fatKg.toDouble());
        QCOMPARE(stored.value(1).toDouble(), snfKg.toDouble());
    }

    // The weighing panel: Space opens it in the litres box; Space, Enter
    // (empty box) or a click takes the weight; a steady weight fills the box
    // itself. Whichever way the weighing ends, the poll ends with it, so no
    // later reading overwrites litres the clerk corrected.
    void weighingPanel()
    {
        setOptions(QStringLiteral("OT20 = 'Y'"));
        open("frmMilkPurchase");
        auto *panel = control<QFrame>("fraWeight");
        milk_purchase::CollectionDevices *devices = m_screen->devices();
        const auto weighing = [&] { return panel->isVisible() || devices->isWeighing(); };
        focus("txtQty");
        key(Qt::Key_Space);
        QVERIFY(panel->isVisible());
        QVERIFY(devices->isWeighing());
        QVERIFY(text("txtQty").isEmpty());
        emit devices->weightChanged(QStringLiteral("12.300"));
        QCOMPARE(control<QLabel>("lblWeight")->text(), QStringLiteral("12.300"));
        // Space takes the weight and ends the weighing.
        key(Qt::Key_Space);
        QCOMPARE(text("txtQty"), QStringLiteral("12.3"));
        QVERIFY(!weighing());
        // Enter after litres were typed keeps them and ends the weighing.
        control("txtQty")->clear();
        key(Qt::Key_Space);
        QVERIFY(devices->isWeighing());
        keys(QStringLiteral("11.8"));
        enter();
        QCOMPARE(text("txtQty"), QStringLiteral("11.8"));
        QVERIFY(!weighing());
        // Enter in an empty box takes the weight.
        focus("txtQty");
        control("txtQty")->clear();
        key(Qt::Key_Space);
        emit devices->weightChanged(QStringLiteral("12.4"));
        enter();
        QCOMPARE(text("txtQty"), QStringLiteral("12.4"));
        QVERIFY(!weighing());
        // A click on the weight takes it and ends the weighing.
        focus("txtQty");
        key(Qt::Key_Space);
        emit devices->weightChanged(QStringLiteral("12.6"));
        QTest::mouseClick(control<QLabel>("lblWeight"), Qt::LeftButton);
        QCOMPARE(text("txtQty"), QStringLiteral("12.6"));
        QVERIFY(!weighing());
        // 26 equal readings: the weight goes in by itself.
        focus("txtQty");
        key(Qt::Key_Space);
        emit devices->weightSteady(QStringLiteral("13"));
        QCOMPARE(text("txtQty"), QStringLiteral("13"));
        QVERIFY(!panel->isVisible());
        // Space in another box with the panel open takes the weight and
        // closes the panel.
        focus("txtQty");
        key(Qt::Key_Space);
        emit devices->weightChanged(QStringLiteral("14.2"));
        focus("txtFatPercentage");
        key(Qt::Key_Space);
        QCOMPARE(text("txtQty"), QStringLiteral("14.2"));
        QVERIFY(!weighing());
        // Close with the panel open only closes the panel.
        focus("txtQty");
        key(Qt::Key_Space);
        QTest::mouseClick(control<QPushButton>("cmdClose"), Qt::LeftButton);
        QVERIFY(!weighing());
        QVERIFY(m_screen->isVisible());
        // A save with the panel open ends the weighing too.
        recordSaves();
        chooseFarmer(40);
        focus("txtQty");
        key(Qt::Key_Space);
        QVERIFY(devices->isWeighing());
        QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton);
        QCOMPARE(m_saved.size(), 1);
        QVERIFY(!weighing());
    }

    // Close and Escape fold the average panel away first, as they do the
    // search list and the weighing panel; the pour typed so far stays.
    void closeFoldsTheAveragePanelFirst_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("escape");
        QTest::newRow("with devices, Close") << "frmMilkPurchase" << false;
        QTest::newRow("with devices, Escape") << "frmMilkPurchase" << true;
        QTest::newRow("without devices, Close") << "frmMilkPurchase2" << false;
        QTest::newRow("without devices, Escape") << "frmMilkPurchase2" << true;
    }
    void closeFoldsTheAveragePanelFirst()
    {
        QFETCH(QString, screen);
        QFETCH(bool, escape);
        open(qPrintable(screen));
        focus("txtQty");
        keys(QStringLiteral("12.5"));
        auto *panel = control<QFrame>("fraAverage");
        QTest::mouseClick(control<QPushButton>("cmdAverage"), Qt::LeftButton);
        QVERIFY(panel->isVisible());
        const auto close = [&] {
            if (escape)
                key(Qt::Key_Escape);
            else
                QTest::mouseClick(control<QPushButton>("cmdClose"), Qt::LeftButton);
        };
        close();
        QVERIFY(!panel->isVisible());
        QVERIFY(m_screen && m_screen->isVisible());
        QCOMPARE(text("txtQty"), QStringLiteral("12.5"));
        close();
        QTRY_VERIFY(!m_screen || !m_screen->isVisible());
    }

    // The title in the company's language stands beside the header; the
    // English words where no pack gives it.
    void regionalTitle()
    {
        open("frmMilkPurchase");
        auto *title = control<QLabel>("lblX10");
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->text(), QStringLiteral("Milk Purchase"));
    }

    // In the main window of a 1366x768 display (768 less the ribbon and the
    // status bar), the screen with the weighing panel open and a farmer's
    // duplicate warning shown neither scrolls nor cuts the totals strip.
    void weighingFitsTheOperatorsScreen_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::newRow("1366x768") << QSize(1366, 628);
    }
    void weighingFitsTheOperatorsScreen()
    {
        QFETCH(QSize, area);
        setOptions(QStringLiteral("OT20 = 'Y'"));
        QMdiArea main;
        main.resize(area);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        m_screen = new frmMilkPurchase(m_desk.session());
        QMdiSubWindow *frame = ui::showInArea(&main, m_screen);
        // A farmer poured already this shift: the warning in the pack's size.
        db().execute(QStringLiteral(
                         "INSERT INTO Transaction1 (VoucherID, TransactionType, VchNo, Date, "
                         "AccountID, Shift, "
                         "milktype, Qty) VALUES (900, 'Milk Purchase', 1, ?, 40, ?, 'Buffalo', 5)"),
                     {QDate::currentDate().toString(Qt::ISODate),
                      control<QComboBox>("cboShift")->currentIndex() == 0
                          ? QStringLiteral("Morning")
                          : QStringLiteral("Evening")});
        chooseFarmer(40);
        QVERIFY(!control<QLabel>("lblMsg")->text().isEmpty());
        focus("txtQty");
        key(Qt::Key_Space);
        QVERIFY(control<QFrame>("fraWeight")->isVisible());
        QTest::qWait(50); // the window grows to what the screen now wants

        auto *holder = qobject_cast<QScrollArea *>(frame->widget());
        QVERIFY(holder);
        QVERIFY(QRect(QPoint(0, 0), main.viewport()->size()).contains(frame->geometry()));
        QCOMPARE(holder->verticalScrollBar()->maximum(), 0);
        const QRect shown(QPoint(0, 0), holder->viewport()->size());
        for (const char *name : {"txtTotalQty", "txtTotalAmount", "lblWeight", "lblMsg", "LV1"}) {
            auto *w = control<QWidget>(name);
            const QRect at(w->mapTo(holder->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(shown.contains(at), name);
        }
        QVERIFY(control<QWidget>("LV1")->height() >= 80);
        m_screen->devices()->stopWeighing();
    }

    // An analyzer reading fills the pour's boxes and the milk type; its added
    // water is shown and saved with the pour, and the next pour starts
    // without it.
    void analyzerReadingFillsThePour()
    {
        open("frmMilkPurchase");
        recordSaves();
        chooseFarmer(40);
        milk_purchase::AnalyzerReading reading;
        reading.fat = QStringLiteral("4.2");
        reading.snf = QStringLiteral("8.4");
        reading.addedWater = QStringLiteral("2.5");
        reading.milkType = QStringLiteral("Cow");
        emit m_screen->devices()->readingDecoded(reading);
        QCOMPARE(text("txtFatPercentage"), QStringLiteral("4.2"));
        QCOMPARE(text("txtSNFPercentage"), QStringLiteral("8.4"));
        QCOMPARE(control<QComboBox>("cboMilkType")->currentIndex(), 1);
        QCOMPARE(control<QLabel>("lblAddedWater")->text(), QStringLiteral("Added Water :  2.5 %"));
        QTest::mouseClick(control<QPushButton>("cmdSave"), Qt::LeftButton);
        QCOMPARE(m_saved.size(), 1);
        QCOMPARE(m_saved.first().addedWater, std::optional(QStringLiteral("2.5")));
        QVERIFY(control<QLabel>("lblAddedWater")->text().isEmpty());
        QCOMPARE(m_screen->gatherEntry().addedWater, std::optional(QString()));
    }

    void spaceDoesNothingWithTheScaleOff()
    {
        open("frmMilkPurchase");
        focus("txtQty");
        key(Qt::Key_Space);
        QVERIFY(!control<QFrame>("fraWeight")->isVisible());
        QVERIFY(text("txtQty").isEmpty());
    }
};

ORVANTA_TEST(TestCollectionForm)
#include "tst_collectionform.moc"
