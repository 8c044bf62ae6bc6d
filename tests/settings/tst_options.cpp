/*
 * Drives the settings screen through its child widgets and checks what a save leaves in the
 * company's Options row and in the Show flags of the language pack. A test prepares the database
 * or the pack first and builds frmOptions after that, because the controls are filled by the time
 * the constructor returns. It then announces the message box with expectBox(), clicks the update
 * button through save() and reads the stored data back. init() and cleanup() give each run,
 * including each data row, its own program folder and scripted desktop.
 */
#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/session.h"
#include "settings/frmoptions.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using platform::Database;

class TestOptions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    // Holds the message boxes a test has caused. A box must be announced with expectBox() before
    // the click that brings it up, and cleanup() fails on whatever is listed in unexpected().
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;

    Database db() const { return m_folder->session().company(); }
    // SELECT * keeps the table's column order, so two results can be compared index by index. With
    // no row in the table, value(0) gives an empty list instead of failing.
    QVariantList row() const
    {
        const platform::RecordSet rs = db().query(QStringLiteral("SELECT * FROM Options"));
        return rs.rows().value(0);
    }
    // The result is null when the screen has no descendant of type W with that object name. The
    // callers use the pointer unchecked, so a control that is renamed or changes its class must be
    // changed here too.
    template <class W> static W *child(const QWidget &screen, const char *name)
    {
        return screen.findChild<W *>(QLatin1String(name));
    }
    // The click is delivered before this returns, so callers read the stored row straight
    // afterwards. The screen need not be shown for it.
    void save(frmOptions &screen)
    {
        QTest::mouseClick(child<QPushButton>(screen, "cmdUpdate"), Qt::LeftButton);
    }
    // showFlags holds one letter per language in LanguageID order, so "NNNY" marks row 4, Hindi,
    // as active. It needs at least four letters, because at(i) is read for each of the four names.
    void makePack(const QString &showFlags)
    {
        Database pack =
            Database::open(m_folder->filePath(QLatin1String(dbModule::LanguagePackFileName)),
                           Database::Mode::Create);
        pack.execute(QStringLiteral("CREATE TABLE Language (LanguageID INTEGER, LanguageName TEXT, "
                                    "Show TEXT, FontName TEXT, FontSize TEXT, Settings TEXT)"));
        // The null name becomes an SQL NULL in row 2. That leaves English, Punjabi and Hindi at
        // list indexes 0, 1 and 2 while their LanguageIDs are 1, 3 and 4.
        const QStringList names{QStringLiteral("English"), QString(), QStringLiteral("Punjabi"),
                                QStringLiteral("Hindi")};
        for (int i = 0; i < names.size(); ++i)
            pack.execute(QStringLiteral("INSERT INTO Language VALUES (?, ?, ?, 'Arial', '10', ?)"),
                         {i + 1, names.at(i).isNull() ? QVariant() : QVariant(names.at(i)),
                          QString(showFlags.at(i)), QStringLiteral("Sett-%1").arg(i + 1)});
        pack.close();
    }
    // Reads the flags from the file and not from the screen, and joins them in LanguageID order,
    // so the result has the same form as the argument of makePack().
    QString flags() const
    {
        Database pack =
            Database::open(m_folder->filePath(QLatin1String(dbModule::LanguagePackFileName)),
                           Database::Mode::ReadOnly);
        const platform::RecordSet rs =
            pack.query(QStringLiteral("SELECT Show FROM Language ORDER BY LanguageID"));
        QString f;
        for (const QVariantList &r : rs.rows())
            f += r.at(0).toString();
        pack.close();
        return f;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        // When this fails, Qt Test skips the test function, so the tests can rely on an open
        // company.
        QVERIFY(m_folder->openCompany());
    }
    void cleanup()
    {
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        // The pack is held outside this class, so resetting the two members would not close it. It
        // is closed while its folder still exists.
        data::ClosePackCache();
        dbModule::CloseLanguagePack();
        m_desktop.reset();
        m_folder.reset();
    }

    // Every column of the catalogue has its control, and a save of what was
    // loaded gives the row back as it was: with the new company's row and
    // with a row whose every column holds a value.
    void savedUnchangedLeavesTheRowUnchanged_data()
    {
        QTest::addColumn<QString>("update");
        // An empty update leaves the new company's row as it was created.
        QTest::newRow("new company's row") << QString();
        // The last check of the test expects ON3 to be 0.25 whenever update is not empty, so a
        // further row with another ON3 would need that check changed as well.
        QTest::newRow("every setting used") << QStringLiteral(
            "UPDATE Options SET OT1='Y', OT2='Y', OT25='Y', ON8=1, ON10=1, ON3=0.25, "
            "ON5=100, OT7='5', OT21='7', OT24='Lacto New', OT15='FAT/CLR', "
            "GetMilkRates='Set Wise', OT11='List Wise', BuffaloMilkPurchaseSet='Set 3', "
            "BillFooter4='6.5', OT22='8.5', PrintWhat='Code Wise', BillFooter1='Manual', "
            "ClosingStockValuation='Automatic', PrintCompanyName='Y', "
            "DateSelectionMethod='Use System Date', ON6=3.5, ON9=1.03, OT10='Hindi', "
            "OT9='Puppy', ItemValuationPrice='FIFO', BFatInterval=0.2");
    }
    void savedUnchangedLeavesTheRowUnchanged()
    {
        QFETCH(QString, update);
        if (!update.isEmpty())
            db().execute(update);
        const QVariantList before = row();
        frmOptions screen(m_folder->session());
        QStringList shown;
        for (const frmOptions::Control &c : screen.controls())
            shown << c.column;
        // The catalogue is the yardstick here: a column added to it without a control on the
        // screen fails by name. ON11 is tested the other way round, as it must have no control.
        for (const data::OptionColumn &c : data::optionColumns())
            if (c.kind != data::OptionKind::Unused && c.name != QLatin1String("ON11"))
                QVERIFY2(shown.contains(c.name), qPrintable(c.name));
        QVERIFY(!shown.contains(QStringLiteral("ON11")));
        m_desktop->expectBox();
        save(screen);
        QCOMPARE(m_desktop->boxTexts(), QStringList{QStringLiteral("Options updated")});
        const QVariantList after = row();
        QCOMPARE(after.size(), before.size());
        // The text comparison lets a value pass when only its type changed, such as the number 1
        // coming back as the text "1". NULL and an empty text also count as equal, since both turn
        // into an empty string.
        for (int i = 0; i < after.size(); ++i)
            QVERIFY2(after.at(i) == before.at(i) ||
                         (after.at(i).toString() == before.at(i).toString()),
                     qPrintable(QString::number(i) + ' ' + before.at(i).toString() + " -> " +
                                after.at(i).toString()));
        // The session reads the stored row again.
        QCOMPARE(m_folder->session().options().stored(u"ON3").toDouble(),
                 update.isEmpty() ? 0.0 : 0.25);
    }

    void changedValuesAreStoredByTheirRules()
    {
        frmOptions screen(m_folder->session());
        child<QCheckBox>(screen, "chkChangeRate")->setChecked(true);
        child<QCheckBox>(screen, "chkOT2")->setChecked(true);
        // The number at the front is taken and the rest dropped, so "0.5abc" is stored in ON3 as
        // 0.5. The empty minimum fat below is stored in ON6 as 0.
        child<QLineEdit>(screen, "txtFarmerCommissionRate")->setText(QStringLiteral("0.5abc"));
        child<QLineEdit>(screen, "txtMinFat")->setText(QString());
        child<QComboBox>(screen, "cboWeightTag")->setCurrentText(QStringLiteral("10"));
        child<QComboBox>(screen, "cboInputMethod")->setCurrentIndex(1);
        // Checked before the save, because the label has to follow the input method as soon as it
        // is chosen.
        QCOMPARE(child<QLabel>(screen, "lblSNF")->text(), QStringLiteral("CLR"));
        m_desktop->expectBox();
        save(screen);
        const data::Options &o = m_folder->session().options();
        QCOMPARE(o.stored(u"ON10").toInt(), 1);
        QCOMPARE(o.stored(u"ON11").toInt(), 0);
        QCOMPARE(o.stored(u"OT2").toString(), QStringLiteral("Y"));
        QCOMPARE(o.stored(u"ON3").toDouble(), 0.5);
        QCOMPARE(o.stored(u"ON6").toDouble(), 0.0);
        QCOMPARE(o.stored(u"ON5").toDouble(), 10.0);
        QCOMPARE(o.stored(u"OT15").toString(), QStringLiteral("FAT/CLR"));
    }

    // A step of 0 or less on a chart axis is refused before anything is
    // stored; an unlisted divisor is never replaced by 0.
    void refusedValues_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("buffalo fat step 0") << "txtBFatInterval"
                                            << "0";
        QTest::newRow("cow snf step negative") << "txtCSnfInterval"
                                               << "-0.1";
        // An empty step counts as 0 and is refused like it, whereas an empty txtMinFat is accepted
        // and stored as 0.
        QTest::newRow("buffalo snf step empty") << "txtBSNFInterval"
                                                << "";
    }
    void refusedValues()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        const QVariantList before = row();
        frmOptions screen(m_folder->session());
        screen.findChild<QLineEdit *>(box)->setText(text);
        // A valid change beside the refused one. If the screen stored it before checking the
        // steps, ON3 would become 7 and the row comparison below would fail.
        child<QLineEdit>(screen, "txtFarmerCommissionRate")->setText(QStringLiteral("7"));
        m_desktop->expectBox();
        save(screen);
        QCOMPARE(m_desktop->boxTexts(),
                 QStringList{QStringLiteral("Interval must be greater than 0")});
        QCOMPARE(row(), before);
    }
    // A divisor of 500 has no entry in the list, so nothing is selected (index -1), and the save
    // must leave 500 in ON5. A stored 0 is shown as 1000 instead.
    void unlistedDivisorIsKept()
    {
        db().execute(QStringLiteral("UPDATE Options SET ON5 = 500"));
        frmOptions screen(m_folder->session());
        QCOMPARE(child<QComboBox>(screen, "cboWeightTag")->currentIndex(), -1);
        m_desktop->expectBox();
        save(screen);
        QCOMPARE(db().scalar(QStringLiteral("SELECT ON5 FROM Options")).toDouble(), 500.0);
        db().execute(QStringLiteral("UPDATE Options SET ON5 = 0"));
        frmOptions again(m_folder->session());
        QCOMPARE(child<QComboBox>(again, "cboWeightTag")->currentText(), QStringLiteral("1000"));
    }

    void withoutTheModifyRightThereIsNoSave()
    {
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, Modify) "
                                    "VALUES ('CLERK', 'Settings', 'N')"));
        m_folder->session().signIn({1, QStringLiteral("ram"), QStringLiteral("CLERK")}, 1);
        frmOptions screen(m_folder->session());
        // isHidden() tells that the button itself was hidden. isVisible() would prove nothing,
        // since it is false for the children of a screen that has not been shown.
        QVERIFY(child<QPushButton>(screen, "cmdUpdate")->isHidden());
        QCOMPARE(child<QLineEdit>(screen, "txtBFatMin")->text(), QStringLiteral("5"));
    }

    // The pack's languages replace the fixed three (a nameless row is not
    // listed); the active one is chosen, the first without one; the save
    // makes the chosen one the only active language, after the row.
    void languageFromThePack_data()
    {
        QTest::addColumn<QString>("show");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("after");
        // List index 1 is Punjabi, which has LanguageID 3 because the nameless row 2 is not
        // listed. The save therefore turns "NNNY" into "NNYN", and a save that took the index for
        // the row number would set the wrong flag.
        QTest::newRow("hindi active, punjabi chosen") << "NNNY"
                                                      << "Hindi" << 1 << "NNYN";
        // A negative choose leaves the selection alone. English is shown as the first entry, and
        // saving it turns "NNNN" into "YNNN".
        QTest::newRow("none active") << "NNNN"
                                     << "English" << -2 << "YNNN";
    }
    void languageFromThePack()
    {
        QFETCH(QString, show);
        QFETCH(QString, shown);
        QFETCH(int, choose);
        QFETCH(QString, after);
        makePack(show);
        frmOptions screen(m_folder->session());
        auto *list = child<QComboBox>(screen, "cboOT10");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->currentText(), shown);
        if (choose >= 0)
            list->setCurrentIndex(choose);
        m_desktop->expectBox();
        save(screen);
        QCOMPARE(flags(), after);
        QCOMPARE(m_folder->session().options().stored(u"OT10").toString(), list->currentText());
    }
    void withoutAPackTheFixedLanguagesStay()
    {
        frmOptions screen(m_folder->session());
        auto *list = child<QComboBox>(screen, "cboOT10");
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(2), QStringLiteral("Hindi"));
        QVERIFY(child<QLabel>(screen, "lblSetting")->text().isEmpty());
    }

    // A row that cannot be stored says so and gives no success message;
    // the language flags stay as they were.
    void failedStoreChangesNoLanguage()
    {
        makePack(QStringLiteral("YNNN"));
        frmOptions screen(m_folder->session());
        child<QComboBox>(screen, "cboOT10")->setCurrentIndex(2);
        // The trigger is created after the screen has loaded, so it is the save's UPDATE that
        // fails. Hindi is chosen by then, so flags written in spite of the failure would read
        // "NNNY" and not "YNNN".
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Options BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END"));
        m_desktop->expectBox();
        save(screen);
        QCOMPARE(m_desktop->boxes().size(), 1);
        QVERIFY(!m_desktop->boxTexts().first().contains(QStringLiteral("Options updated")));
        QCOMPARE(flags(), QStringLiteral("YNNN"));
    }
};

ORVANTA_TEST(TestOptions)
#include "tst_options.moc"
