#include "company/companycreation.h"
#include "company/frmcreatecompany.h"
#include "data/dbmodule.h"
#include "data/passwordhash.h"
#include "data/schema.h"
#include "platform/he3/clshuffman.h"
#include "support/catalogue.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/screens.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using platform::Database;

// QTest runs the private slots as tests; the helpers stand in the plain private section so that
// they are not taken for tests.
class TestCompanyCreation : public QObject
{
    Q_OBJECT

private:
    // Outlives m_desktop and the screens: the session given to a screen belongs to this folder, so
    // no screen may be used once cleanup() has reset it.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    // Raised by the opener that init() registers for frmLogin. A successful creation must bring it
    // to 1, a refused one must leave it at 0.
    int m_logins = 0;

    // The copy made by init(), not the staged file, so a test may delete or overwrite it.
    QString templatePath() const
    {
        return m_folder->filePath(QStringLiteral("DB/Kalvex12_Backup.bk"));
    }
    // Opens the register from its file on each call instead of going through the session, so the
    // checks do not lean on what the session holds.
    Database companyList() const
    {
        return Database::open(m_folder->filePath(QLatin1String(dbModule::CompanyListFileName)));
    }
    // COUNT(*) gives a row even for an empty table, so an empty register reads as 0.
    qint64 registerRows() const
    {
        return companyList().scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toLongLong();
    }
    // The screen has no parent and lives on the heap. After a successful creation it goes away by
    // itself, which the QPointer shows by turning null; after a refusal it stays, and the test has
    // to delete it. Boxes not set here, the dates and the country among them, keep the screen's
    // own starting values.
    QPointer<frmCreateCompany> filledScreen(const QString &user = QStringLiteral("owner"),
                                            const QString &password = QStringLiteral("s3cret!"))
    {
        QPointer<frmCreateCompany> screen = new frmCreateCompany(m_folder->session());
        screen->findChild<QLineEdit *>(QStringLiteral("txtCompanyName"))
            ->setText(QStringLiteral("Ram Dairy"));
        screen->findChild<QLineEdit *>(QStringLiteral("txtCity"))
            ->setText(QStringLiteral("Rampur"));
        screen->findChild<QLineEdit *>(QStringLiteral("txtGSTNo"))
            ->setText(QStringLiteral("03ABCDE"));
        screen->findChild<QLineEdit *>(QStringLiteral("txtUserName"))->setText(user);
        screen->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
        return screen;
    }
    // The click is handled before mouseClick() returns, box included, so expectBox() has to come
    // first. The same button saves the changes in edit mode.
    void clickAdd(frmCreateCompany *screen)
    {
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdAdd")),
                          Qt::LeftButton);
    }
    // Looks for the whole Data folder, not just "Data 1" in it: a creation that removed the
    // company's folder but left the new parent behind still fails. A failed check returns from
    // this helper only; the calling test goes on, though it is already marked as failed.
    void expectNothingCreated()
    {
        QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("Data"))));
        QCOMPARE(registerRows(), 0);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>(false);
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QDir(m_folder->path()).mkpath(QStringLiteral("DB"));
        // QFile::copy() neither makes folders nor overwrites, so DB has to be made first and must
        // not hold the template yet.
        QVERIFY(QFile::copy(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/DB/Kalvex12_Backup.bk"),
                            templatePath()));
        // One test object serves all tests and rows, so the count has to start again each time.
        m_logins = 0;
        // Returns no screen: the tests only need to know that the login was asked for.
        screens::registerOpener(QStringLiteral("frmLogin"), [this](const screens::Request &) {
            ++m_logins;
            return nullptr;
        });
    }
    void cleanup()
    {
        screens::clearForTests();
        // Has to be read before the desktop is reset. The texts are joined so that one message
        // shows every stray box.
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    // Decodes the template without any creation, so a wrong template shows up here under its own
    // name. Options and VoucherNumbering bring their row along, while Company and Users must be
    // empty: a finished company holds exactly one row in each, and a row from the template would
    // make it two.
    void templateHoldsTheRowsOfANewCompany()
    {
        QByteArray stream;
        {
            QFile file(templatePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            stream = file.readAll();
        }
        // The mark a stream opens with. The "garbage" row of failureLeavesNothingBehind_data()
        // lacks it and is refused for that.
        QVERIFY(stream.startsWith("HE3\r"));
        const QString path = m_folder->filePath(QStringLiteral("decoded.mdb"));
        const QByteArray data = he3::decode(stream.constData(), stream.size());
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(data);
        // Closed by hand because the bytes must have left QFile's buffer before the database opens
        // the file; the destructor would run only at the end of the test.
        out.close();
        const Database db = Database::open(path);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Options")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM VoucherNumbering")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Users")).toInt(), 0);
    }

    // Follows one creation from the click to the stored rows: first the box and the login, then
    // the register, and last the company's own file.
    void createsACompanyThroughTheScreen()
    {
        QPointer<frmCreateCompany> screen = filledScreen();
        m_desktop->expectBox();
        clickAdd(screen);
        QCOMPARE(m_desktop->boxes().size(), 1);
        QCOMPARE(m_desktop->boxes().first().title, QStringLiteral("Company Created Successfully"));
        // The box may tell the user a good deal about the new company, but not the password.
        QVERIFY(!m_desktop->boxTexts().first().contains(QStringLiteral("s3cret!")));
        QCOMPARE(m_logins, 1);
        // The screen need not be gone when the click returns; QTRY_VERIFY keeps the event loop
        // running so that a deferred deletion can take place.
        QTRY_VERIFY(screen.isNull());

        const QString folder = m_folder->filePath(QStringLiteral("Data/Data 1"));
        QCOMPARE(m_folder->session().companyFolder(), folder);
        // Only Kalvex12.mdb may remain in a finished company's folder, with no _bk file beside it.
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Kalvex12_bk.mdb"))));
        const Database list = companyList();
        const platform::RecordSet reg = list.query(QStringLiteral("SELECT * FROM Company"));
        QCOMPARE(reg.recordCount(), 1);
        QCOMPARE(reg.value(QStringLiteral("CompanyID")).toInt(), 1);
        QCOMPARE(reg.value(QStringLiteral("Path")).toString(), folder);
        const company::FinancialYear year = company::FinancialYearHolding(QDate::currentDate());
        // Dates are stored as ISO text, so they are compared as strings such as 2025-04-01.
        QCOMPARE(reg.value(QStringLiteral("StartDate")).toString(),
                 year.start.toString(Qt::ISODate));

        // The session lets go of the company first, so that the file is checked through a
        // connection of the test's own.
        m_folder->session().closeCompany();
        Database db = Database::open(QDir(folder).filePath(QStringLiteral("Kalvex12.mdb")));
        QVERIFY(db.integrityOk());
        // A new company must already have the current schema: ensureSchema() has to report no
        // change, and the catalogue taken before it must equal the one taken after.
        const QStringList before = testsupport::catalogue(db);
        QVERIFY(!schema::ensureSchema(db, schema::DataFile::Company).changed());
        QCOMPARE(testsupport::catalogue(db), before);
        const platform::RecordSet row = db.query(QStringLiteral("SELECT * FROM Company"));
        QCOMPARE(row.recordCount(), 1);
        QCOMPARE(row.value(QStringLiteral("CompanyName")).toString(), QStringLiteral("Ram Dairy"));
        QCOMPARE(row.value(QStringLiteral("GSTNo")).toString(), QStringLiteral("03ABCDE"));
        // The entry "India   {91}" is split at the brace. ISDCode gets the name with two of its
        // three spaces, and Country gets the 91 between the braces. The columns are filled this
        // way round, whatever their names suggest, so code reading them has to follow suit.
        QCOMPARE(row.value(QStringLiteral("ISDCode")).toString(), QStringLiteral("India  "));
        QCOMPARE(row.value(QStringLiteral("Country")).toString(), QStringLiteral("91"));
        QCOMPARE(row.value(QStringLiteral("CountryIndex")).toInt(), 95);
        QCOMPARE(db.scalar(QStringLiteral("SELECT EndDate FROM FinancialYear")).toString(),
                 year.end.toString(Qt::ISODate));
        const platform::RecordSet user = db.query(QStringLiteral("SELECT * FROM Users"));
        QCOMPARE(user.recordCount(), 1);
        QCOMPARE(user.value(QStringLiteral("UserID")).toInt(), 1);
        QCOMPARE(user.value(QStringLiteral("UserName")).toString(), QStringLiteral("owner"));
        QCOMPARE(user.value(QStringLiteral("UserPosition")).toString(),
                 QStringLiteral("SUPER USER"));
        // The stored text must be a hash that accepts the right password and refuses another;
        // without the second check, a verify() that accepts everything would pass.
        const QString stored = user.value(QStringLiteral("Password")).toString();
        QVERIFY(passwordhash::isHashed(stored));
        QVERIFY(passwordhash::verify(stored, QStringLiteral("s3cret!")));
        QVERIFY(!passwordhash::verify(stored, QStringLiteral("wrong")));
    }

    void firstUserBoxesStartEmpty()
    {
        // A screen on the stack will do here because no creation succeeds through it; a successful
        // one makes the screen go away by itself.
        frmCreateCompany screen(m_folder->session());
        auto *user = screen.findChild<QLineEdit *>(QStringLiteral("txtUserName"));
        auto *password = screen.findChild<QLineEdit *>(QStringLiteral("txtPassword"));
        QVERIFY(user->text().isEmpty());
        QVERIFY(password->text().isEmpty());
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(screen.findChild<QComboBox *>(QStringLiteral("cboCountry"))->currentText(),
                 QStringLiteral("India   {91}"));
    }

    // Each row leaves one of the three boxes empty and fills the other two, so the message can
    // only come from that box.
    void requiredBoxesRefuse_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << ""
                                 << "owner"
                                 << "pw"
                                 << "Fill up Company Name";
        QTest::newRow("no user") << "Ram"
                                 << ""
                                 << "pw"
                                 << "Fill up user name.";
        QTest::newRow("no password") << "Ram"
                                     << "owner"
                                     << ""
                                     << "Fill up Password.";
    }
    void requiredBoxesRefuse()
    {
        QFETCH(QString, name);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QPointer<frmCreateCompany> screen = filledScreen(user, password);
        // Replaces the "Ram Dairy" that filledScreen() typed, as the helper takes no name.
        screen->findChild<QLineEdit *>(QStringLiteral("txtCompanyName"))->setText(name);
        m_desktop->expectBox();
        clickAdd(screen);
        // Compared with a list of one, so a second box fails the test just as a wrong text does.
        QCOMPARE(m_desktop->boxTexts(), QStringList{message});
        expectNothingCreated();
        delete screen;
    }

    void failureLeavesNothingBehind_data()
    {
        QTest::addColumn<QByteArray>("templateBytes");
        QTest::addColumn<QString>("description");
        // Empty bytes stand for no file at all, not for a file of length zero.
        QTest::newRow("missing template") << QByteArray() << "Source file does not exist";
        QTest::newRow("not an HE3 stream")
            << QByteArray("garbage") << "identification string not found";
        // A proper HE3 stream around 20 characters of plain text: it gets past the decoder, so the
        // failure comes from what it decodes to. Its row expects no particular description, and as
        // every text contains the empty string, only the "Info No. : " opening is checked there.
        const QByteArray notADatabase = he3::encode("this is no data file", 20);
        QTest::newRow("decodes to no data file") << notADatabase << "";
    }
    void failureLeavesNothingBehind()
    {
        QFETCH(QByteArray, templateBytes);
        QFETCH(QString, description);
        // The good copy from init() goes first; the row's bytes, if it has some, then take its
        // place.
        QFile::remove(templatePath());
        if (!templateBytes.isEmpty()) {
            // The inner scope closes the file, so the creation reads it with all bytes written.
            QFile file(templatePath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(templateBytes);
        }
        QPointer<frmCreateCompany> screen = filledScreen();
        m_desktop->expectBox();
        clickAdd(screen);
        QCOMPARE(m_desktop->boxes().size(), 1);
        QVERIFY(m_desktop->boxTexts().first().startsWith(QStringLiteral("Info No. : ")));
        QVERIFY2(m_desktop->boxTexts().first().contains(description),
                 qPrintable(m_desktop->boxTexts().first()));
        expectNothingCreated();
        QCOMPARE(m_logins, 0);
        // After a failure the screen stays open with its entries, and no login follows.
        QVERIFY(!screen.isNull());
        delete screen;
    }

    void folderRules_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("proposedId");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("companyId");
        QTest::newRow("empty register") << "Data" << QStringList{} << 1 << "Data/Data 1" << 1;
        // With the setting "Data", folders 3 and 4 are taken, so proposed number 3 moves on to
        // "Data 5", but the company keeps id 3.
        QTest::newRow("Data: folder number rises, id stays")
            << "Data" << QStringList{"Data/Data 3", "Data/Data 4"} << 3 << "Data/Data 5" << 3;
        // With another folder the id follows the folder number: "Data 3" is taken, so both become
        // 4.
        QTest::newRow("own folder: id rises with it")
            << "Dairy" << QStringList{"Dairy/Data 3"} << 3 << "Dairy/Data 4" << 4;
        // The setting is compared with regard to case: "data" is kept as written in the path and
        // is not turned into "Data".
        QTest::newRow("lower-case data is a plain folder")
            << "data" << QStringList{} << 2 << "data/Data 2" << 2;
    }
    void folderRules()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, existing);
        QFETCH(int, proposedId);
        QFETCH(QString, folder);
        QFETCH(int, companyId);
        const QDir root(m_folder->path());
        for (const QString &path : existing)
            QVERIFY(root.mkpath(path));
        // The working folder belongs to the whole process. It is put back before the comparisons,
        // because a failing QCOMPARE returns at once and would leave the later tests inside a
        // folder that cleanup() releases.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(m_folder->path());
        const company::FolderPlan plan =
            company::PlanCompanyFolder(setting, proposedId, m_folder->path());
        QDir::setCurrent(previous);
        QCOMPARE(plan.companyFolder, root.filePath(folder));
        QCOMPARE(plan.companyId, qint64(companyId));
    }

    void editModeKeepsTheYearAndDealsIn()
    {
        {
            QPointer<frmCreateCompany> screen = filledScreen();
            // Moving the start also moves the end to 31 March 2025, which is why the last check of
            // this test finds 2025-03-31 without the end ever being set.
            screen->findChild<QDateEdit *>(QStringLiteral("dtpStartDate"))
                ->setDate(QDate(2024, 4, 1));
            m_desktop->expectBox();
            clickAdd(screen);
            QTRY_VERIFY(screen.isNull());
        }
        // Written straight into the data, past the screen, to show that saving in edit mode leaves
        // this column as it was.
        m_folder->session().execute(QStringLiteral("UPDATE Company SET DealsIn = 'Milk'"));
        QPointer<frmCreateCompany> edit = new frmCreateCompany(m_folder->session());
        edit->ModifyFields();
        QCOMPARE(edit->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->text(),
                 QStringLiteral("&Save Company Info"));
        edit->findChild<QLineEdit *>(QStringLiteral("txtCity"))->setText(QStringLiteral("Sitapur"));
        m_desktop->expectBox();
        clickAdd(edit);
        // The desktop still holds the creation's box from the first half, so the newest text is
        // the one to look at.
        QCOMPARE(m_desktop->boxTexts().last(), QStringLiteral("Company Info Saved successfully"));
        const Database db = m_folder->session().company();
        QCOMPARE(db.scalar(QStringLiteral("SELECT City FROM Company")).toString(),
                 QStringLiteral("Sitapur"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT DealsIn FROM Company")).toString(),
                 QStringLiteral("Milk"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT StartDate FROM FinancialYear")).toString(),
                 QStringLiteral("2024-04-01"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT EndDate FROM FinancialYear")).toString(),
                 QStringLiteral("2025-03-31"));
    }

    // The end keeps its day and month and takes the year after the start's: 31 March 2020 with a
    // start on 15 June 2024 becomes 31 March 2025. A 29 February falls back to the 28th when that
    // year has none.
    void endDateFollowsTheStart_data()
    {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("next year, same day")
            << QDate(2020, 3, 31) << QDate(2024, 4, 1) << QDate(2025, 3, 31);
        QTest::newRow("mid-year start keeps day and month")
            << QDate(2020, 3, 31) << QDate(2024, 6, 15) << QDate(2025, 3, 31);
        QTest::newRow("29 February into a common year")
            << QDate(2024, 2, 29) << QDate(2024, 3, 1) << QDate(2025, 2, 28);
    }
    void endDateFollowsTheStart()
    {
        QFETCH(QDate, end);
        QFETCH(QDate, start);
        QFETCH(QDate, expected);
        frmCreateCompany screen(m_folder->session());
        auto *endPicker = screen.findChild<QDateEdit *>(QStringLiteral("dtpEndDate"));
        // The end has to be set before the start. It is the change of the start that moves it, and
        // setting it afterwards would overwrite the result under test.
        endPicker->setDate(end);
        screen.findChild<QDateEdit *>(QStringLiteral("dtpStartDate"))->setDate(start);
        QCOMPARE(endPicker->date(), expected);
    }

    // A year runs from 1 April to 31 March, so January to March belong to the year begun in the
    // previous calendar year: 29 February 2024 falls in 1 April 2023 to 31 March 2024. The rows
    // sit on both sides of each turn, where an error of one day or one year would show.
    void financialYearHolding_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("31 March closes the year begun last April")
            << QDate(2025, 3, 31) << QDate(2024, 4, 1) << QDate(2025, 3, 31);
        QTest::newRow("1 April opens a new year")
            << QDate(2025, 4, 1) << QDate(2025, 4, 1) << QDate(2026, 3, 31);
        QTest::newRow("1 January is in the year begun last April")
            << QDate(2026, 1, 1) << QDate(2025, 4, 1) << QDate(2026, 3, 31);
        QTest::newRow("31 December is in the year begun this April")
            << QDate(2025, 12, 31) << QDate(2025, 4, 1) << QDate(2026, 3, 31);
        QTest::newRow("29 February of a leap year")
            << QDate(2024, 2, 29) << QDate(2023, 4, 1) << QDate(2024, 3, 31);
    }
    void financialYearHolding()
    {
        QFETCH(QDate, day);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        const company::FinancialYear year = company::FinancialYearHolding(day);
        QCOMPARE(year.start, start);
        QCOMPARE(year.end, end);
    }

    void newCompanyStartsAtTodaysYear()
    {
        frmCreateCompany screen(m_folder->session());
        const company::FinancialYear year = company::FinancialYearHolding(QDate::currentDate());
        QCOMPARE(screen.findChild<QDateEdit *>(QStringLiteral("dtpStartDate"))->date(), year.start);
        QCOMPARE(screen.findChild<QDateEdit *>(QStringLiteral("dtpEndDate"))->date(), year.end);
    }

    // The service refuses the year, whoever calls it; the screen shows its
    // message and nothing is made.
    void endDateBeforeTheStartIsRefused()
    {
        // First half: the service is called directly, so the refusal cannot come from the screen.
        company::NewCompany request;
        request.details.CompanyName = QStringLiteral("Ram Dairy");
        request.details.StartDate = QDate(2025, 4, 1);
        request.details.EndDate = QDate(2025, 3, 31);
        request.userName = QStringLiteral("owner");
        request.password = QStringLiteral("s3cret!");
        try {
            company::CreateCompany(m_folder->session(), request, QStringLiteral("Data"));
            // Reached only when nothing was thrown.
            QFAIL("created a company whose year closes before it starts");
        } catch (const company::CreationError &error) {
            QCOMPARE(error.number(), company::InvalidYearNumber);
            QCOMPARE(error.description(), company::YearOrderError(request.details));
            QVERIFY(error.description().contains(QStringLiteral("31-03-2025")));
        }
        expectNothingCreated();

        QPointer<frmCreateCompany> screen = filledScreen();
        // The start goes first because it drags the end along, here to 31 March 2026; the end is
        // then set back by hand to one day before the start.
        screen->findChild<QDateEdit *>(QStringLiteral("dtpStartDate"))->setDate(QDate(2025, 4, 1));
        screen->findChild<QDateEdit *>(QStringLiteral("dtpEndDate"))->setDate(QDate(2025, 3, 31));
        m_desktop->expectBox();
        clickAdd(screen);
        QCOMPARE(m_desktop->boxTexts().size(), 1);
        QVERIFY2(m_desktop->boxTexts().first().startsWith(QStringLiteral("Info No. : 5")),
                 qPrintable(m_desktop->boxTexts().first()));
        QVERIFY(m_desktop->boxTexts().first().contains(
            QStringLiteral("cannot close on 31-03-2025, before it starts on 01-04-2025")));
        expectNothingCreated();
        QCOMPARE(m_logins, 0);
        delete screen;
    }

    void nameIsProperCasedOnEnter()
    {
        frmCreateCompany screen(m_folder->session());
        screen.show();
        auto *name = screen.findChild<QLineEdit *>(QStringLiteral("txtCompanyName"));
        name->setText(QStringLiteral(" ram dairy farm"));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(name->text(), QStringLiteral("Ram Dairy Farm"));
        // A name already in capitals is left alone; only the lower-case one above is changed, and
        // it loses its leading space too.
        name->setText(QStringLiteral("RAM DAIRY"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(name->text(), QStringLiteral("RAM DAIRY"));
    }

    // Enter in the state box proper-cases it and fills an empty GST code.
    void stateFillsItsCodeOnEnter()
    {
        frmCreateCompany screen(m_folder->session());
        screen.show();
        auto *state = screen.findChild<QComboBox *>(QStringLiteral("cboState"));
        auto *code = screen.findChild<QLineEdit *>(QStringLiteral("txtSubName"));
        state->setEditText(QStringLiteral("gujarat"));
        // The key goes to the combo box's line edit, the widget that receives typed keys.
        QTest::keyClick(state->lineEdit(), Qt::Key_Return);
        QCOMPARE(state->currentText(), QStringLiteral("Gujarat"));
        QCOMPARE(code->text(), QStringLiteral("24"));
        // A code already filled in must survive a change of state: Punjab leaves the 99 alone.
        code->setText(QStringLiteral("99"));
        state->setEditText(QStringLiteral("Punjab"));
        QTest::keyClick(state->lineEdit(), Qt::Key_Return);
        QCOMPARE(code->text(), QStringLiteral("99"));
    }
};

// The class is declared in a .cpp file, so moc's output is included below, after the class is
// complete; without it the meta-object would be missing at link time.
ORVANTA_TEST(TestCompanyCreation)
#include "tst_companycreation.moc"
