/*
 * Drives the farmer entry screen through its own boxes and buttons against a fresh company, then
 * checks the Account table, the message boxes and the SMS requests that result. Each test runs
 * between init(), which starts the desk, and cleanup(), which deletes the screen and then finishes
 * the desk. Farmers, rights and pictures are put in place before open(), because the expected
 * opening state depends on them. Boxes and their answers are announced to the scripted desktop
 * before the click that raises them.
 */
#include "data/dbmodule.h"
#include "masters/frmaccounts.h"
#include "masters/masterscreens.h"
#include "support/companydesk.h"
#include "support/httptestserver.h"
#include "support/testmain.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::MsgAnswer;

// The farmer screen driven through its controls, as the clerk drives it.
class TestFrmAccounts : public QObject
{
    Q_OBJECT

private:
    // Holds the session, the database and the scripted desktop that the helpers below go through;
    // init() starts it anew for each test.
    testsupport::CompanyDesk m_desk;
    // A QPointer turns null when the screen deletes itself, so the tests can see a real close and
    // cleanup() can delete it in either case.
    QPointer<frmAccounts> m_screen;

    const platform::Database &db() const { return m_desk.db(); }
    QVariant stored(const QString &sql) const { return db().scalar(sql); }
    int count(const QString &sql) const { return db().scalar(sql).toInt(); }
    // Text columns are filled with empty strings and the balance with 0, so a test about NULL
    // columns has to insert its own row. The tests give id and code different values, such as 40
    // and 7, so that mixing them up shows.
    void addFarmer(qint64 id, int code, const QString &name) const
    {
        db().execute(
            QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, "
                           "OPBal, Mobile, OM1, PrintName) VALUES (?, ?, ?, 0, '', '', '')"),
            {id, code, name});
    }

    frmAccounts *open()
    {
        m_screen = new frmAccounts(m_desk.session());
        // QVERIFY leaves its function with a plain return, which a function returning a pointer
        // does not allow. Inside the lambda a failure is recorded, but open() itself goes on.
        [&] { QVERIFY(testsupport::showActive(m_screen)); }();
        return m_screen;
    }
    // Finds the box by its object name, so these names are part of what the tests depend on; a
    // name that is not there gives null.
    QLineEdit *box(const char *name) const
    {
        return m_screen->findChild<QLineEdit *>(QLatin1String(name));
    }
    QComboBox *combo(const char *name) const
    {
        return m_screen->findChild<QComboBox *>(QLatin1String(name));
    }
    QPushButton *button(const char *name) const
    {
        return m_screen->findChild<QPushButton *>(QLatin1String(name));
    }
    // The lookup asks for a QPushButton, so lblSelectPhoto must be one too, in spite of its
    // prefix.
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Sends real key presses, so whatever the box does with each key takes place; setText() would
    // go round that. The box is emptied first because the keys add to its text.
    void type(const char *name, const QString &text) const
    {
        box(name)->clear();
        QTest::keyClicks(box(name), text);
    }
    // The focus is set first, so that a test can tell from the focus afterwards whether Enter
    // moved on or stayed.
    void enterIn(const char *name) const
    {
        box(name)->setFocus();
        QTest::keyClick(box(name), Qt::Key_Return);
    }
    // Gives the position CLERK its rights on farmer masters and signs in a user of that position.
    // Delete stays allowed. The tests call it before open(), so the screen starts under these
    // rights.
    void setRights(const QString &add, const QString &modify, const QString &view)
    {
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify, "
                                    "\"Delete\", View) VALUES ('CLERK', 'Farmer Masters', ?, ?, "
                                    "'Y', ?)"),
                     {add, modify, view});
        m_desk.session().signIn({2, QStringLiteral("clerk"), QStringLiteral("CLERK")}, 1);
    }

private slots:
    void init() { QVERIFY(m_desk.start()); }
    void cleanup()
    {
        // The screen was built on the desk's session, so it has to go before the desk is finished.
        // After a test that closed it the pointer is null, and deleting null does nothing.
        delete m_screen;
        m_desk.finish();
    }

    void opensAsANewFarmerWithTheNextCode()
    {
        addFarmer(40, 12, QStringLiteral("Ram"));
        // addFarmer() takes a whole code, so the fraction is put in afterwards. The next code is
        // the stored one plus 1: 12.5 gives 13.5, with the fraction kept.
        db().execute(QStringLiteral("UPDATE Account SET PartyCode = 12.5"));
        open();
        QCOMPARE(box("txtPartyCode")->text(), QStringLiteral("13.5"));
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Save"));
        QVERIFY(!button("cmdDelete")->isEnabled());
        QVERIFY(box("txtPartyCode")->hasFocus());
        // Without a language pack the regional labels are empty, the heading's
        // size 12 + 3.
        auto *heading = m_screen->findChild<QLabel *>(QStringLiteral("lblFarmerEntry"));
        QVERIFY(heading->text().isEmpty());
        QCOMPARE(heading->font().pointSize(), 15);
        // Enter and Tab go through the boxes in this order.
        QStringList order;
        // Walks the focus chain and leaves out what Enter passes over. The whole list is compared,
        // so a box that is added, dropped or moved fails here; cmdDelete, disabled for a new
        // farmer, is not in it.
        for (QWidget *w : m_screen->focusChain())
            if (!m_screen->enterPassesOver(w))
                order << w->objectName();
        QCOMPARE(order,
                 QStringList({"txtPartyCode", "txtAccountName", "txtPrintName", "txtOPBal",
                              "txtMobile",    "txtBM",          "cboPerBM",     "txtBMCLR",
                              "txtCM",        "cboPerCM",       "txtCMCLR",     "txtAddress",
                              "txtCity",      "txtAge",         "cboGender",    "txtCaste",
                              "txtBankName",  "txtAccountNo",   "txtIFSCCode",  "txtMICRCode",
                              "txtIDCardNo",  "cmdSave",        "cmdClose"}));
    }

    void newFarmerIsSavedFromItsBoxes()
    {
        open();
        QCOMPARE(box("txtPartyCode")->text(), QStringLiteral("1"));
        // The apostrophe and the # do not survive, and Enter then sets the case of each word: "raM
        // singh" becomes "Ram Singh".
        type("txtAccountName", QStringLiteral("raM' #singh"));
        enterIn("txtAccountName");
        QCOMPARE(box("txtAccountName")->text(), QStringLiteral("Ram Singh"));
        QVERIFY(box("txtPrintName")->hasFocus());
        // The box that gets the focus takes the focus colour, and the box just left must go back
        // to the plain field colour.
        QCOMPARE(box("txtPrintName")->palette().color(QPalette::Base),
                 modVoucherModify::FocusBackColor());
        QCOMPARE(box("txtAccountName")->palette().color(QPalette::Base),
                 modVoucherModify::FieldBackColor());
        type("txtOPBal", QStringLiteral("-1,500x"));
        // Twelve digits are typed and the first ten are stored, 9876543210.
        type("txtMobile", QStringLiteral("987654321099"));
        type("txtBM", QStringLiteral("45.5a"));
        // Only this list is changed. cboPerBM keeps its first state, which is why OT1 is saved as
        // Fat and OT2 as Ltr.
        combo("cboPerCM")->setCurrentIndex(1);
        // The text is set directly, not picked from the list, and still has to reach OT5.
        combo("cboGender")->setEditText(QStringLiteral("Female"));
        type("txtIDCardNo", QStringLiteral("ID-9"));
        m_desk.desktop().expectBox();
        click("cmdSave");
        QCOMPARE(m_desk.desktop().boxTexts(),
                 QStringList{QStringLiteral("New Account has been Added.")});
        QCOMPARE(m_desk.desktop().boxes().first().title, QStringLiteral("Farmer Entry Form"));
        // The row is looked up by the corrected name, so it is found only if the name was stored
        // as the box showed it after Enter.
        const auto row = db().query(QStringLiteral(
            "SELECT AccountID, PartyCode, AccountName, OPBal, Mobile, ON1, OT1, OT2, OT5, OT16, "
            "Batti FROM Account WHERE AccountName = 'Ram Singh'"));
        QCOMPARE(row.recordCount(), 1);
        // A new farmer gets the highest AccountID in the table.
        QCOMPARE(row.value(0).toLongLong(),
                 stored(QStringLiteral("SELECT MAX(AccountID) FROM Account")).toLongLong());
        QCOMPARE(row.value(1).toDouble(), 1.0);
        // "-1,500x" is stored as -1, not -1500: the digits after the comma do not count.
        QCOMPARE(row.value(3).toDouble(), -1.0);
        QCOMPARE(row.value(4).toString(), QStringLiteral("9876543210"));
        QCOMPARE(row.value(5).toDouble(), 45.5);
        QCOMPARE(row.value(6).toString(), QStringLiteral("Fat"));
        QCOMPARE(row.value(7).toString(), QStringLiteral("Ltr"));
        QCOMPARE(row.value(8).toString(), QStringLiteral("Female"));
        QCOMPARE(row.value(9).toString(), QStringLiteral("ID-9"));
        QCOMPARE(row.value(10).toInt(), 0);
        // Back to a new farmer, without a proposed code.
        QVERIFY(box("txtPartyCode")->text().isEmpty());
        QVERIFY(box("txtAccountName")->text().isEmpty());
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Save"));
        QVERIFY(box("txtPartyCode")->hasFocus());
    }

    void properCaseOnEnter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Blanks between words are not merged, only the letters change.
        QTest::newRow("mixed case, two blanks kept") << "raM  singh"
                                                     << "Ram  Singh";
        // A name typed wholly in capitals is left alone, while "raM" with its small letters is
        // rewritten.
        QTest::newRow("capitals stay") << "RAM SINGH"
                                       << "RAM SINGH";
        // Without letters nothing is converted, and then the outer blanks are not cut off either.
        // The row below shows that they are cut when there are letters.
        QTest::newRow("no letters stay") << " 12 "
                                         << " 12 ";
        QTest::newRow("blanks at the ends go") << " ram "
                                               << "Ram";
    }
    void properCaseOnEnter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        open();
        type("txtAccountName", typed);
        enterIn("txtAccountName");
        QCOMPARE(box("txtAccountName")->text(), shown);
    }

    void enterInTheCodeBoxNamesTheHolder()
    {
        addFarmer(40, 7, QStringLiteral("Shyam"));
        open();
        // Codes are compared as numbers: "7.0" meets the stored 7, though the texts differ.
        type("txtPartyCode", QStringLiteral("7.0"));
        m_desk.desktop().expectBox();
        enterIn("txtPartyCode");
        QCOMPARE(m_desk.desktop().boxTexts(),
                 QStringList{QStringLiteral("Party Code has been already assigned to : Shyam")});
        // The focus stays, so the clerk has to give another code before going on.
        QVERIFY(box("txtPartyCode")->hasFocus());
        type("txtPartyCode", QStringLiteral("8"));
        enterIn("txtPartyCode");
        QVERIFY(box("txtAccountName")->hasFocus());
        // Still the one box from code 7.0, so the free code 8 raised none.
        QCOMPARE(m_desk.desktop().boxes().size(), 1);
    }

    void storedFarmerWithNullColumnsLoadsAndUpdates()
    {
        // Only the id and the code are given, so loading and updating have to cope with the
        // columns left unset.
        db().execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode) VALUES (40, 7)"));
        // A rate of 0 is shown as an empty box, but an age of 0 as "0". 'Litre' is not kept as the
        // unit and the list shows Fat, while 'Ltr' is taken as it is.
        db().execute(QStringLiteral(
            "INSERT INTO Account (AccountID, PartyCode, AccountName, ON1, OT1, ON5, OT2) "
            "VALUES (41, 9, 'Shyam', 0, 'Litre', 0, 'Ltr')"));
        open();
        m_screen->ModifyFields(41);
        QVERIFY(box("txtBM")->text().isEmpty());
        QCOMPARE(combo("cboPerBM")->currentText(), QStringLiteral("Fat"));
        QCOMPARE(combo("cboPerCM")->currentText(), QStringLiteral("Ltr"));
        QCOMPARE(box("txtAge")->text(), QStringLiteral("0"));

        // Farmer 40 is loaded over 41, so whatever 41 left must go: the name box held Shyam and
        // has to become empty.
        m_screen->ModifyFields(40);
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Update"));
        QVERIFY(button("cmdDelete")->isEnabled());
        QCOMPARE(box("txtPartyCode")->text(), QStringLiteral("7"));
        QVERIFY(box("txtAccountName")->text().isEmpty());
        QVERIFY(box("txtOPBal")->text().isEmpty());
        QCOMPARE(combo("cboPerBM")->currentText(), QStringLiteral("Fat"));
        type("txtAccountName", QStringLiteral("Mohan"));
        type("txtOPBal", QStringLiteral("250"));
        m_desk.desktop().expectBox();
        click("cmdSave");
        QCOMPARE(m_desk.desktop().boxTexts(),
                 QStringList{QStringLiteral("Account has been Saved Successfully")});
        // In SQL, joining with NULL gives NULL, so this one text also proves that the update
        // filled the columns, Batti with 0 among them.
        QCOMPARE(stored(QStringLiteral("SELECT AccountName || '/' || OPBal || '/' || PartyCode "
                                       "|| '/' || Batti FROM Account WHERE AccountID = 40"))
                     .toString(),
                 QStringLiteral("Mohan/250.0/7/0"));
        // Still two farmers: the save changed row 40 and did not insert another.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID >= 40")), 2);
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Save"));
        QVERIFY(!button("cmdDelete")->isEnabled());
    }

    void missingFarmerLeavesANewEntry()
    {
        // No farmer has the id 99. The load reports error 3021 and the screen stays as it opened,
        // with the proposed code 1 and nothing to delete.
        open();
        m_desk.desktop().expectBox();
        m_screen->ModifyFields(99);
        QCOMPARE(m_desk.desktop().boxTexts(), QStringList{platform::desktop::informationErrorText(
                                                  3021, QStringLiteral("No current record."))});
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(box("txtPartyCode")->text(), QStringLiteral("1"));
        QVERIFY(!button("cmdDelete")->isEnabled());
    }

    void viewRefusedKeepsTheNewEntry()
    {
        addFarmer(40, 7, QStringLiteral("Ram"));
        // With View refused the load does nothing and shows no box; the code stays at the proposed
        // 7 + 1 = 8.
        setRights(QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("N"));
        open();
        m_screen->ModifyFields(40);
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(box("txtPartyCode")->text(), QStringLiteral("8"));
        QVERIFY(box("txtAccountName")->text().isEmpty());
    }

    void addRefusedModifyAllowed()
    {
        addFarmer(40, 7, QStringLiteral("Ram"));
        setRights(QStringLiteral("N"), QStringLiteral("Y"), QStringLiteral("Y"));
        open();
        // The Save button follows the right for the current state: hidden for a new farmer without
        // Add, shown for a stored one with Modify, and hidden again once cmdClose goes back to a
        // new entry.
        QVERIFY(button("cmdSave")->isHidden());
        m_screen->ModifyFields(40);
        QVERIFY(!button("cmdSave")->isHidden());
        click("cmdClose");
        QVERIFY(m_screen);
        QVERIFY(button("cmdSave")->isHidden());
    }

    void closeEmptiesAStoredFarmerThenCloses()
    {
        addFarmer(40, 7, QStringLiteral("Ram"));
        open();
        m_screen->ModifyFields(40);
        click("cmdClose");
        // The first click only empties the boxes. The code box stays empty too, unlike on opening,
        // where a code is proposed.
        QVERIFY(m_screen);
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Save"));
        QVERIFY(box("txtAccountName")->text().isEmpty());
        QVERIFY(box("txtPartyCode")->text().isEmpty());
        QVERIFY(!button("cmdDelete")->isEnabled());
        click("cmdClose");
        // Waits with the event loop running until the QPointer is null, so a deletion put off
        // until after the click counts as well.
        QTRY_VERIFY(m_screen.isNull());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 40")), 1);
    }

    void deleteRefusedWhileMilkWaitsForItsBill()
    {
        addFarmer(40, 7, QStringLiteral("Ram"));
        // One voucher with a milk row of this farmer is enough to refuse the deletion. The refusal
        // comes without the question first, so it is the only box, and RawMaterial gets no log
        // row.
        db().execute(QStringLiteral("INSERT INTO Voucher (VoucherID, AccountID) VALUES (9, 40)"));
        db().execute(
            QStringLiteral("INSERT INTO Transaction1 (VoucherID, AccountID) VALUES (9, 40)"));
        open();
        m_screen->ModifyFields(40);
        m_desk.desktop().expectBox();
        click("cmdDelete");
        QCOMPARE(m_desk.desktop().boxes().size(), 1);
        QCOMPARE(m_desk.desktop().boxes().first().text,
                 QStringLiteral("This master has been used in transaction and can not be deleted"));
        QCOMPARE(m_desk.desktop().boxes().first().title, QStringLiteral("Can Not Delete"));
        QVERIFY(m_desk.desktop().boxes().first().icon == platform::MsgIcon::Critical);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 40")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial")), 0);
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Update"));
    }

    void deleteAsksThenRemovesAndLogs()
    {
        addFarmer(40, 7, QStringLiteral("Ram"));
        open();
        m_screen->ModifyFields(40);
        // The answers are used up in turn: No leaves the farmer and the log untouched, and the
        // second click then gets Yes.
        m_desk.desktop().answer(MsgAnswer::No);
        click("cmdDelete");
        QCOMPARE(m_desk.desktop().boxTexts(),
                 QStringList{QStringLiteral(
                     "Account Name: Ram\rAre you sure you want to Delete this Account?")});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 40")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial")), 0);

        m_desk.desktop().answer(MsgAnswer::Yes);
        m_desk.desktop().expectBox();
        click("cmdDelete");
        // The texts of the whole test are kept, both questions included, so the closing message is
        // the last one.
        QCOMPARE(m_desk.desktop().boxTexts().last(), QStringLiteral("Account Deleted"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = 40")), 0);
        // The deletion is logged in RawMaterial under the id of the farmer removed.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM RawMaterial WHERE ProcessID = 40 "
                                      "AND ProcessName = 'Account'")),
                 1);
        QCOMPARE(button("cmdSave")->text(), QStringLiteral("&Save"));
        QVERIFY(!button("cmdDelete")->isEnabled());
    }

    void failingSaveLeavesNothingAndKeepsTheScreen()
    {
        // The trigger makes SQLite refuse each new Account row, so the save fails inside the
        // database with a text the test can look for in the box.
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Account "
                                    "BEGIN SELECT RAISE(ABORT, 'disk refused'); END"));
        open();
        type("txtAccountName", QStringLiteral("Ram"));
        m_desk.desktop().expectBox();
        click("cmdSave");
        QCOMPARE(m_desk.desktop().boxes().size(), 1);
        QVERIFY(m_desk.desktop().boxes().first().text.startsWith(
            QStringLiteral("Information Message No. : ")));
        QVERIFY(m_desk.desktop().boxes().first().text.contains(QStringLiteral("disk refused")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountName = 'Ram'")),
                 0);
        // The typed name and the proposed code stay, so the clerk can try again without typing
        // anew.
        QCOMPARE(box("txtAccountName")->text(), QStringLiteral("Ram"));
        QCOMPARE(box("txtPartyCode")->text(), QStringLiteral("1"));
    }

    void welcomeSmsGoesOutAndTheQueueKeepsItsRows()
    {
        testsupport::HttpTestServer server;
        QVERIFY(server.isListening());
        // The request is put together as OM1, mobile number, OM2, message and OM3, which gives
        // /send?to=9876543210&msg=...&key=k1.
        db().execute(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, OM2, OM3) VALUES "
                                    "(1, 'SMS Setting', ?, '&msg=', '&key=k1')"),
                     {server.urlText(QStringLiteral("/send?to="))});
        // Only the third row has both ON1 and ON2 set, and only its text may be sent; the other
        // two have one of them each.
        db().execute(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, ON1, ON2) VALUES "
                                    "(2, 'Farmer Entry', 'disabled default', 1, 0), "
                                    "(3, 'Farmer Entry', 'plain enabled', 0, 1), "
                                    "(4, 'Farmer Entry', "
                                    "'Welcome {Farmer Name}{<Enter>}Code {Code} & more', 1, 1)"));
        QVERIFY(dbModule::OpenSmsDb());
        dbModule::SmsDatabase().execute(QStringLiteral(
            "INSERT INTO Printing (m1, M3, M4) VALUES ('queued by another screen', '1', 'x')"));
        open();
        type("txtPartyCode", QStringLiteral("5"));
        type("txtAccountName", QStringLiteral("Ram Singh"));
        type("txtMobile", QStringLiteral("9876543210"));
        m_desk.desktop().expectBox();
        click("cmdSave");
        // "OK" is the reply of the test server, added to the usual text of the save.
        QCOMPARE(m_desk.desktop().boxTexts(),
                 QStringList{QStringLiteral("New Account has been Added.\r And SMS Status = OK")});
        QCOMPARE(server.requests().size(), 1);
        // Escapes are case-blind; the address layer writes the line break's in capitals.
        QCOMPARE(QByteArray(server.requests().first().target).replace("%0A", "%0a"),
                 QByteArray("/send?to=9876543210&msg=Welcome%20Ram%20Singh%0aCode%205%20%26%20more"
                            "&key=k1"));
        // The row waiting in Printing belongs to another screen and must survive this send.
        QCOMPARE(dbModule::SmsDatabase()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing WHERE m1 = 'queued by "
                                            "another screen'"))
                     .toInt(),
                 1);
        // The message sent is recorded in Printing1 as plain text, with a real line break and a
        // bare &, while the request carries them as %0a and %26.
        QCOMPARE(dbModule::SmsDatabase()
                     .scalar(QStringLiteral("SELECT M3 || '|' || M4 || '|' || m1 FROM Printing1"))
                     .toString(),
                 QStringLiteral("9876543210|Welcome Ram Singh\nCode 5 & more|"));

        // An update greets nobody.
        m_screen->ModifyFields(stored(QStringLiteral("SELECT AccountID FROM Account WHERE "
                                                     "PartyCode = 5"))
                                   .toLongLong());
        m_desk.desktop().expectBox();
        click("cmdSave");
        // Still the one request from the first save.
        QCOMPARE(server.requests().size(), 1);
    }

    void photoChosenIsStoredWithTheFarmer()
    {
        // The default picture has to be in the folder before open(), since the screen shows it at
        // once. The format is named in save(), so the file holds PNG data under its .jpg name.
        const QString happy = m_desk.folder().filePath(QStringLiteral("HAPPY.jpg"));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QVERIFY(picture.save(happy, "PNG"));
        open();
        auto *shown = m_screen->findChild<QLabel *>(QStringLiteral("imgPhoto"));
        QCOMPARE(shown->property("file").toString(), happy);
        const QString photo = m_desk.folder().filePath(QStringLiteral("ram.jpg"));
        m_desk.desktop().answerFile(photo);
        click("lblSelectPhoto");
        QCOMPARE(box("txtPhoto")->text(), photo);
        // The chosen file does not exist: the default picture stays.
        QCOMPARE(shown->property("file").toString(), happy);
        type("txtAccountName", QStringLiteral("Ram"));
        m_desk.desktop().expectBox();
        click("cmdSave");
        // The path is stored as it was chosen, even though no such file exists.
        QCOMPARE(
            stored(QStringLiteral("SELECT OM1 FROM Account WHERE AccountName = 'Ram'")).toString(),
            photo);
    }

    void registryOpensOneSharedWindowAndStoredFarmersInTheirOwn()
    {
        addFarmer(40, 7, QStringLiteral("Ram"));
        // The register of screens is shared by the whole program, so it is emptied here and again
        // at the end, to keep this test's openers away from others.
        screens::clearForTests();
        masters::RegisterScreens(m_desk.session());
        QPointer<QWidget> shared = screens::open(QLatin1String(screens::frmAccounts));
        QVERIFY(shared);
        // A plain second request brings back the window already open.
        QCOMPARE(screens::open(QLatin1String(screens::frmAccounts)), shared.data());
        // A request for a new window with an account gets a window of its own, with farmer 40
        // already loaded for updating.
        QPointer<QWidget> own = screens::open(QLatin1String(screens::frmAccounts),
                                              {screens::Window::New, screens::AccountRequest{40}});
        QVERIFY(own && own != shared);
        QCOMPARE(own->findChild<QPushButton *>(QStringLiteral("cmdSave"))->text(),
                 QStringLiteral("&Update"));
        QCOMPARE(own->findChild<QLineEdit *>(QStringLiteral("txtAccountName"))->text(),
                 QStringLiteral("Ram"));
        // m_screen does not hold these windows, so cleanup() would not delete them; they must go
        // before the desk is finished.
        delete own;
        delete shared;
        screens::clearForTests();
    }
};

ORVANTA_TEST(TestFrmAccounts)
#include "tst_frmaccounts.moc"
