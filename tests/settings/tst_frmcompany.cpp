/*
 * Drives the company form against a real database in a temporary program folder and compares what
 * the form shows with what the Company table holds. Every test starts from a fresh folder and a
 * scripted desktop made in init(), usually adds one row, opens the form on the session, and clicks
 * its buttons. Message boxes go to the scripted desktop, where their texts are read back, and
 * cleanup() fails the test if one appeared that was not announced.
 */
#include "data/dbmodule.h"
#include "data/session.h"
#include "settings/frmcompany.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class TestFrmCompany : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;

    platform::Database db() const { return m_folder->session().company(); }
    QVariant stored(const QString &column) const
    {
        // The column name is pasted into the SQL text, so pass only fixed names. There is no WHERE
        // clause: the answer is clear because the tests keep at most one row in the table.
        return db().scalar(QStringLiteral("SELECT %1 FROM Company").arg(column));
    }
    void addRow()
    {
        // Columns not named here get no value from this insert, which lets the update test check
        // what the form writes into them. The phone number has a leading zero, so a detour through
        // a numeric type would show up as 121.
        db().execute(QStringLiteral(
            "INSERT INTO Company (CompanyName, Address, Address2, City, phone, "
            "TINNo) VALUES ('Ram Dairy', 'Rampur', 'Shyam', '98765', '0121', 'T-9')"));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        // Opening the company comes last, and each test relies on it: db() and the forms take
        // their connection from this folder's session.
        QVERIFY(m_folder->openCompany());
    }
    void cleanup()
    {
        // This check must come before the resets, because it reads the list held by the desktop
        // object.
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        m_desktop.reset();
        m_folder.reset();
    }

    void loadsTheRowAndWritesEveryColumnBack()
    {
        addRow();
        frmCompany screen(m_folder->session());
        auto *village = screen.findChild<QLineEdit *>(QStringLiteral("txtAddress"));
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txtCompanyName"))->text(),
                 QStringLiteral("Ram Dairy"));
        QCOMPARE(screen.findChild<QLineEdit *>(QStringLiteral("txtTinNo"))->text(),
                 QStringLiteral("T-9"));
        // The inserted row gives this box no text, so it must come up empty.
        QVERIFY(screen.findChild<QLineEdit *>(QStringLiteral("txtAdd7"))->text().isEmpty());
        village->setText(QStringLiteral("Sitapur"));
        // The box is announced before the click because the click is handled synchronously and the
        // box comes up inside it.
        m_desktop->expectBox();
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmdUpdate")),
                          Qt::LeftButton);
        QCOMPARE(m_desktop->boxTexts(), QStringList{QStringLiteral("Company Updated")});
        QCOMPARE(m_desktop->boxes().first().title, QStringLiteral("Company Information"));
        QCOMPARE(stored(QStringLiteral("Address")).toString(), QStringLiteral("Sitapur"));
        QCOMPARE(stored(QStringLiteral("TINNo")).toString(), QStringLiteral("T-9"));
        QCOMPARE(stored(QStringLiteral("phone")).toString(), QStringLiteral("0121"));
        // Every listed column must hold a value after the update, including those the insert left
        // out. An empty box is stored as an empty string, not as Null; the separate check matters
        // because QString compares null and empty as equal.
        for (const QString &column : data::companyInfoColumns())
            QVERIFY2(!stored(column).isNull(), qPrintable(column + " left Null"));
        QCOMPARE(stored(QStringLiteral("Add22")).toString(), QString());
    }

    void emptyNameWritesNothing()
    {
        addRow();
        frmCompany screen(m_folder->session());
        screen.findChild<QLineEdit *>(QStringLiteral("txtCompanyName"))->clear();
        // A second field is edited too, so that an unchanged address in the table shows the
        // refusal stopped the whole update and not just the name.
        screen.findChild<QLineEdit *>(QStringLiteral("txtAddress"))
            ->setText(QStringLiteral("Elsewhere"));
        m_desktop->expectBox();
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmdUpdate")),
                          Qt::LeftButton);
        QCOMPARE(m_desktop->boxTexts(), QStringList{QStringLiteral("Fill up Company Name")});
        QCOMPARE(stored(QStringLiteral("Address")).toString(), QStringLiteral("Rampur"));
    }

    void tableWithoutRowShowsTheEngineError()
    {
        // No row is added here. The form must still open, and the update must report error 3021
        // instead of inserting a row, hence the count of 0 below.
        frmCompany screen(m_folder->session());
        screen.findChild<QLineEdit *>(QStringLiteral("txtCompanyName"))
            ->setText(QStringLiteral("X"));
        m_desktop->expectBox();
        QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("cmdUpdate")),
                          Qt::LeftButton);
        QCOMPARE(m_desktop->boxTexts(), QStringList{platform::desktop::informationErrorText(
                                            3021, QStringLiteral("No current record."))});
        QVERIFY(!db().scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toBool());
    }

    void nameDropsQuotesAndBrackets()
    {
        addRow();
        frmCompany screen(m_folder->session());
        auto *name = screen.findChild<QLineEdit *>(QStringLiteral("txtCompanyName"));
        name->clear();
        // The text is typed key by key because setText() would bypass a validator or key handling.
        // Of the seven characters, the quote, the hash and both brackets are dropped, leaving
        // three.
        QTest::keyClicks(name, QStringLiteral("A'b#[c]"));
        QCOMPARE(name->text(), QStringLiteral("Abc"));
    }

    void enterMovesToTheNextBox()
    {
        addRow();
        // The form is on the heap because closing it must delete it. QPointer turns null when that
        // happens, and the retrying check runs the event loop in case the deletion is deferred.
        QPointer<frmCompany> screen = new frmCompany(m_folder->session());
        screen->show();
        auto *city = screen->findChild<QLineEdit *>(QStringLiteral("txtCity"));
        city->setFocus();
        QTest::keyClick(city, Qt::Key_Return);
        QVERIFY(!city->hasFocus());
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdClose")),
                          Qt::LeftButton);
        QTRY_VERIFY(screen.isNull());
    }
};

ORVANTA_TEST(TestFrmCompany)
#include "tst_frmcompany.moc"
