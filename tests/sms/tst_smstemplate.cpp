/*
 * Drives the SMS template window through its control names and compares what it shows with the
 * rows it writes to VatJournal. In that table Tax holds the key, OM1 the text, ON1 the default
 * flag and ON2 the enabled flag; the gateway parts sit in the same table under the key 'SMS
 * Setting'. Tests first insert rows, then open the window, act on it, and read back both the
 * controls and the database. Boxes and answers must be queued on the scripted desktop before the
 * click that raises them.
 */
#include "data/screennames.h"
#include "data/sms.h"
#include "data/smstemplates.h"
#include "sms/frmsmslog.h"
#include "sms/frmsmstemplate.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using platform::MsgAnswer;
using platform::MsgIcon;

class TestSmsTemplate : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
    std::unique_ptr<testsupport::ScriptedDesktop> m_desktop;
    std::unique_ptr<frmSMSTemplate> m_screen;

    // Taken from the session at each call, so it needs the company that init() opens.
    platform::Database db() const { return m_folder->session().company(); }

    // Flags left out are stored as Null, not 0. The tests keep the two apart, because a new
    // template has Null flags while a cleared one has 0.
    void addTemplate(qint64 id, const QString &key, const QString &text, const QVariant &on1 = {},
                     const QVariant &on2 = {})
    {
        db().execute(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, ON1, ON2) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {id, key, text, on1, on2});
    }
    QVariant stored(qint64 id, const char *column) const
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text;
        // callers pass fixed names. The id is bound.
        return db().scalar(
            QStringLiteral("SELECT %1 FROM VatJournal WHERE VatID = ?").arg(QLatin1String(column)),
            {id});
    }
    // A flag column as a number, or an invalid value for Null.
    QVariant flag(qint64 id, const char *column) const
    {
        const QVariant value = stored(id, column);
        // Converting to double lets 1 and 1.0 compare equal whatever number type the database
        // hands back, while Null stays an invalid value distinct from 0.
        return value.isNull() ? QVariant() : QVariant(value.toDouble());
    }
    // The default condition 1 is true for each row, so a plain count() also includes the gateway
    // row if there is one.
    qint64 count(const QString &where = QStringLiteral("1")) const
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM VatJournal WHERE ") + where)
            .toLongLong();
    }

    frmSMSTemplate &openScreen()
    {
        // A second call builds the new window before the old one is destroyed, and it starts from
        // what the database holds. Pointers to controls of the earlier window are invalid
        // afterwards.
        m_screen = std::make_unique<frmSMSTemplate>(m_folder->session());
        m_screen->show();
        return *m_screen;
    }
    template <class T> T *child(const char *name) const
    {
        T *widget = m_screen->findChild<T *>(QLatin1String(name));
        // A misspelt or renamed control ends the whole test program here, which lets callers use
        // the result without a null check.
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    void click(const char *name) { child<QAbstractButton>(name)->click(); }
    // Asks whether the control would be visible if the window were, so a panel hidden inside the
    // window counts as hidden together with its contents, regardless of the state of the window
    // itself.
    bool shown(const char *name) const { return child<QWidget>(name)->isVisibleTo(m_screen.get()); }
    QTreeWidget *list() const { return child<QTreeWidget>("LV1"); }

    // The list row of a key with the template's id (0: the key's empty row).
    QTreeWidgetItem *row(const QString &key, qint64 id = 0) const
    {
        for (int i = 0; i < list()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = list()->topLevelItem(i);
            // Column 2 shows the id as text and is empty for a key that has no template yet, so id
            // 0 is turned into an empty string and not into "0".
            const QString shownId = id ? QString::number(id) : QString();
            if (item->text(0) == key && item->text(2) == shownId)
                return item;
        }
        return nullptr;
    }
    // Opens a row into the editor from the keyboard.
    void openRow(QTreeWidgetItem *item)
    {
        QVERIFY(item);
        list()->setCurrentItem(item);
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Return);
        QVERIFY(shown("fraMessage"));
    }
    void setText(const QString &text) { child<QPlainTextEdit>("txtMessage")->setPlainText(text); }

private slots:
    void init()
    {
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        m_desktop = std::make_unique<testsupport::ScriptedDesktop>();
        QVERIFY(m_folder->openCompany());
    }
    void cleanup()
    {
        // The window goes first because it was given the session that m_folder owns. Doing it
        // before the check also lets a box raised during its destruction count as unexpected.
        m_screen.reset();
        QVERIFY2(m_desktop->unexpected().isEmpty(), qPrintable(m_desktop->unexpected().join('|')));
        // Drops the screens a test has registered, such as the log window's, so that they do not
        // carry over into the next test.
        screens::clearForTests();
        m_desktop.reset();
        m_folder.reset();
    }

    void listShowsEveryKeyAndOnlyTheKeys()
    {
        addTemplate(1, QStringLiteral("Milk Sale"), QStringLiteral("second"), 0, 1);
        // Inserted second but marked as default, so it must be listed above id 1. Its enabled flag
        // of 7 must show as clear, since only 1 counts as enabled.
        addTemplate(2, QStringLiteral("Milk Sale"), QStringLiteral("default"), 1, 7);
        // This row shares the table but is no template; its key must not turn up in the list.
        db().execute(QStringLiteral("INSERT INTO VatJournal (Tax, OM1) VALUES ('SMS Setting', "
                                    "'http://gw/?pwd=x&to=')"));
        openScreen();
        QStringList keys;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            keys << list()->topLevelItem(i)->text(0);
        keys.removeDuplicates();
        QCOMPARE(keys, smstemplates::ScreenKeys());
        // One row for each key, with or without templates, plus one because Milk Sale has two
        // templates.
        QCOMPARE(list()->topLevelItemCount(), smstemplates::ScreenKeys().size() + 1);
        // The default first; an enabled flag other than 1 shows clear.
        const int at = list()->indexOfTopLevelItem(row(QStringLiteral("Milk Sale"), 2));
        QCOMPARE(list()->topLevelItem(at + 1), row(QStringLiteral("Milk Sale"), 1));
        QCOMPARE(row(QStringLiteral("Milk Sale"), 2)->checkState(0), Qt::Unchecked);
        QCOMPARE(row(QStringLiteral("Milk Sale"), 1)->checkState(0), Qt::Checked);
        QVERIFY(!shown("fraMessage") && !shown("fraSMSAPI") && !shown("fraHelp"));
    }

    void newTemplateIsSavedDisabledAndNotTheDefault()
    {
        // Occupies id 5 under another key, so the new template must get 6: ids are numbered across
        // the whole table, not per key.
        addTemplate(5, QStringLiteral("Payment"), QStringLiteral("other key"));
        openScreen();
        openRow(row(QStringLiteral("Milk Purchase")));
        QCOMPARE(child<QLabel>("lblMessageType")->text(),
                 QStringLiteral("Set SMS Template For Milk Purchase"));
        // Copying, deleting and choosing a default need a stored template, so these controls stay
        // hidden while a new one is typed.
        QVERIFY(!shown("cmdSaveNew") && !shown("cmdDelete") && !shown("chkSetDefault"));
        QCOMPARE(child<QListWidget>("LV2")->item(0)->text(), QStringLiteral("Date"));
        setText(QStringLiteral("Ltr {Ltr.}"));
        m_desktop->expectBox();
        click("cmdOK");
        QCOMPARE(m_desktop->boxTexts(),
                 QStringList{QStringLiteral("SMS Template has been saved.")});
        QCOMPARE(m_desktop->boxes().first().title, QString());
        QCOMPARE(m_desktop->boxes().first().icon, MsgIcon::Information);
        QCOMPARE(stored(6, "Tax").toString(), QStringLiteral("Milk Purchase"));
        QCOMPARE(stored(6, "OM1").toString(), QStringLiteral("Ltr {Ltr.}"));
        QVERIFY(stored(6, "ON1").isNull());
        QVERIFY(stored(6, "ON2").isNull());
        QVERIFY(!shown("fraMessage"));
        QCOMPARE(row(QStringLiteral("Milk Purchase"), 6)->text(1), QStringLiteral("Ltr {Ltr.}"));
        // The key's empty row was only a place to start from, and it disappears once the key has a
        // template.
        QVERIFY(!row(QStringLiteral("Milk Purchase")));
        // Not sent by the entry screen until it is enabled.
        QCOMPARE(smstemplates::EntryTemplate(db(), QStringLiteral("Milk Purchase")), QString());
    }

    void firstTemplateOfAnEmptyTableGetsIdOne()
    {
        openScreen();
        openRow(row(QStringLiteral("Receipt")));
        setText(QStringLiteral("Received {Receipt Amount}"));
        m_desktop->expectBox();
        click("cmdOK");
        QCOMPARE(stored(1, "Tax").toString(), QStringLiteral("Receipt"));
    }

    // Two enabled "Milk Purchase" templates (1 the default, 2 not) and a
    // "Milk Sale" default (3), then one template opened and saved.
    void defaultRule_data()
    {
        QTest::addColumn<qint64>("opened");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QVariantList>("defaults"); // ON1 of ids 1..4
        QTest::addColumn<QVariantList>("enabled");  // ON2 of ids 1..4

        const QVariant none;
        // Id 1 goes from 1 to 0 and id 2 from Null to 1. Id 3 keeps its 1 because the default is
        // kept per key and it belongs to Milk Sale.
        QTest::newRow("opening an enabled template ticks the box; OK makes it the default")
            << qint64(2) << true << "cmdOK"
            << "SMS Template updated successfully" << QVariantList{0.0, 1.0, 1.0, none}
            << QVariantList{1.0, 1.0, 1.0, none};
        // Nothing is written to the flags: id 2 keeps its Null and does not become 0. No fourth
        // row exists after OK, so its expected values are invalid.
        QTest::newRow("saving with the box clear keeps the default where it was")
            << qint64(2) << false << "cmdOK"
            << "SMS Template updated successfully" << QVariantList{1.0, none, 1.0, none}
            << QVariantList{1.0, 1.0, 1.0, none};
        // The copy gets id 4 and the default flag; both older templates of the key are set to 0,
        // including id 2, which had Null. The copy's enabled flag stays Null although the opened
        // template was enabled.
        QTest::newRow("a copy with the box ticked becomes the default")
            << qint64(1) << true << "cmdSaveNew"
            << "SMS Template has been saved." << QVariantList{0.0, 0.0, 1.0, 1.0}
            << QVariantList{1.0, 1.0, 1.0, none};
        QTest::newRow("a copy with the box clear leaves the default alone")
            << qint64(1) << false << "cmdSaveNew"
            << "SMS Template has been saved." << QVariantList{1.0, none, 1.0, none}
            << QVariantList{1.0, 1.0, 1.0, none};
    }
    void defaultRule()
    {
        QFETCH(qint64, opened);
        QFETCH(bool, tick);
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QVariantList, defaults);
        QFETCH(QVariantList, enabled);
        addTemplate(1, QStringLiteral("Milk Purchase"), QStringLiteral("one"), 1, 1);
        addTemplate(2, QStringLiteral("Milk Purchase"), QStringLiteral("two"), {}, 1);
        addTemplate(3, QStringLiteral("Milk Sale"), QStringLiteral("sale"), 1, 1);
        openScreen();
        openRow(row(QStringLiteral("Milk Purchase"), opened));
        // Ticked on opening even for id 2, which is not the default. Someone who edits such a
        // template and presses OK therefore moves the default to it unless the box is cleared.
        QVERIFY(child<QCheckBox>("chkSetDefault")->isChecked());
        child<QCheckBox>("chkSetDefault")->setChecked(tick);
        setText(QStringLiteral("edited"));
        m_desktop->expectBox();
        click(qPrintable(button));
        QCOMPARE(m_desktop->boxTexts(), QStringList{box});
        for (qint64 id = 1; id <= 4; ++id) {
            QCOMPARE(flag(id, "ON1"), defaults.at(id - 1));
            QCOMPARE(flag(id, "ON2"), enabled.at(id - 1));
        }
        // A copy leaves the opened template's text as it was.
        const bool copied = button == QLatin1String("cmdSaveNew");
        QCOMPARE(stored(opened, "OM1").toString(),
                 copied ? (opened == 1 ? QStringLiteral("one") : QStringLiteral("two"))
                        : QStringLiteral("edited"));
        if (copied)
            QCOMPARE(stored(4, "OM1").toString(), QStringLiteral("edited"));
    }

    // A failure inside the save (here the default flag cannot be set) writes
    // nothing: neither the text nor the other templates' default flags.
    void failedDefaultRuleWritesNothing()
    {
        addTemplate(1, QStringLiteral("Milk Purchase"), QStringLiteral("one"), 1, 1);
        addTemplate(2, QStringLiteral("Milk Purchase"), QStringLiteral("two"), {}, 1);
        // The trigger lets a default flag be set to 0 but aborts setting it to 1. Opening id 2
        // ticks the default box, so OK runs into it.
        db().execute(QStringLiteral(
            "CREATE TRIGGER refuse AFTER UPDATE OF ON1 ON VatJournal WHEN NEW.ON1 = 1 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        openScreen();
        openRow(row(QStringLiteral("Milk Purchase"), 2));
        setText(QStringLiteral("edited"));
        m_desktop->expectBox();
        click("cmdOK");
        QCOMPARE(m_desktop->boxes().size(), 1);
        QVERIFY(m_desktop->boxes().first().text.contains(QStringLiteral("refused")));
        QCOMPARE(m_desktop->boxes().first().title, QString());
        // Id 1 still being the default shows that the flags and the text are saved as one unit:
        // clearing the old default does not survive when setting the new one fails.
        QCOMPARE(stored(1, "ON1").toDouble(), 1.0);
        QCOMPARE(stored(2, "OM1").toString(), QStringLiteral("two"));
        // The editor stays open with what was typed.
        QVERIFY(shown("fraMessage"));
        QCOMPARE(child<QPlainTextEdit>("txtMessage")->toPlainText(), QStringLiteral("edited"));
    }

    void savingATemplateDeletedElsewhereReportsIt()
    {
        addTemplate(1, QStringLiteral("Payment"), QStringLiteral("paid"), {}, 1);
        openScreen();
        openRow(row(QStringLiteral("Payment"), 1));
        // Removes the row behind the open editor, so the save finds nothing to update.
        db().execute(QStringLiteral("DELETE FROM VatJournal"));
        m_desktop->expectBox();
        click("cmdOK");
        QCOMPARE(m_desktop->boxTexts(), QStringList{QStringLiteral("No current record.")});
        // The save must not bring the deleted template back as a new row.
        QCOMPARE(count(), 0);
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<qint64>("left");
        QTest::newRow("yes deletes") << true << qint64(1);
        QTest::newRow("no changes nothing") << false << qint64(2);
    }
    void deleteAsksFirst()
    {
        QFETCH(bool, yes);
        QFETCH(qint64, left);
        const MsgAnswer answer = yes ? MsgAnswer::Yes : MsgAnswer::No;
        addTemplate(1, QStringLiteral("Summary"), QStringLiteral("Bal {Balance Amt.}"), 1, 1);
        addTemplate(2, QStringLiteral("Summary"), QStringLiteral("keep"));
        openScreen();
        openRow(row(QStringLiteral("Summary"), 1));
        // The answer to the question is queued first and the confirmation box only for Yes, in the
        // order in which they come up; after No a second box would be reported as unexpected.
        m_desktop->answer(answer);
        if (answer == MsgAnswer::Yes)
            m_desktop->expectBox();
        click("cmdDelete");
        const auto &question = m_desktop->boxes().first();
        // The two parts of the question are separated by a single carriage return, and the text
        // names both the key and the message so the user can see what will go.
        QCOMPARE(question.text, QStringLiteral("Are you sure to delete This SMS Template\r"
                                               "Applied On : SummaryMsg = Bal {Balance Amt.}"));
        QCOMPARE(question.title, QStringLiteral("Delete SMS : Summary"));
        QCOMPARE(question.icon, MsgIcon::Question);
        QCOMPARE(question.buttons, platform::MsgButtons::YesNo);
        QCOMPARE(count(), left);
        if (answer == MsgAnswer::Yes) {
            QCOMPARE(m_desktop->boxes().at(1).text,
                     QStringLiteral("SMS Template deleted successfully"));
            QVERIFY(!row(QStringLiteral("Summary"), 1));
            QVERIFY(!shown("fraMessage"));
            // The key is left without a default.
            QCOMPARE(count(QStringLiteral("ON1 = 1")), 0);
        } else {
            QVERIFY(shown("fraMessage"));
        }
    }

    void listBoxSetsTheEnabledFlag()
    {
        addTemplate(1, QStringLiteral("Stock Sale"), QStringLiteral("sold"));
        openScreen();
        // Changing the check state in code has the same effect as ticking the box with the mouse:
        // the flag is written at once, without opening the editor.
        row(QStringLiteral("Stock Sale"), 1)->setCheckState(0, Qt::Checked);
        QCOMPARE(stored(1, "ON2").toDouble(), 1.0);
        // The macro evaluates row() again at each try while events are processed, so the check
        // also holds when the list is refilled a little later and its items are replaced.
        QTRY_COMPARE(row(QStringLiteral("Stock Sale"), 1)->checkState(0), Qt::Checked);
        QCOMPARE(smstemplates::EntryTemplate(db(), QStringLiteral("Stock Sale")),
                 QStringLiteral("sold"));

        // Space on a row ticks and clears it from the keyboard.
        list()->setCurrentItem(row(QStringLiteral("Stock Sale"), 1));
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Space);
        // Clearing writes 0, not the Null of a template that was never enabled.
        QTRY_COMPARE(stored(1, "ON2").toDouble(), 0.0);
        QTRY_COMPARE(row(QStringLiteral("Stock Sale"), 1)->checkState(0), Qt::Unchecked);
        QVERIFY(!shown("fraMessage"));

        // A key without templates has nothing to enable: its row stays clear.
        row(QStringLiteral("Receipt"))->setCheckState(0, Qt::Checked);
        QTRY_COMPARE(row(QStringLiteral("Receipt"))->checkState(0), Qt::Unchecked);
        // Ticking the empty row must not create a template; the only row is still the one inserted
        // above.
        QCOMPARE(count(), 1);
    }

    void fieldsAppendAtTheEndAndTheCountFollowsTheText_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("messages");
        // The count is the length divided by 160, rounded up: 160 characters make 1 message, 161
        // make 2 and 320 still 2. An empty text counts as 0.
        QTest::newRow("empty") << 0 << "0";
        QTest::newRow("one full message") << 160 << "1";
        QTest::newRow("one over") << 161 << "2";
        QTest::newRow("two full") << 320 << "2";
    }
    void fieldsAppendAtTheEndAndTheCountFollowsTheText()
    {
        QFETCH(int, length);
        QFETCH(QString, messages);
        openScreen();
        openRow(row(QStringLiteral("Balance List")));
        setText(QString(length, QLatin1Char('x')));
        QCOMPARE(child<QLabel>("lblLength")->text(), QString::number(length));
        QCOMPARE(child<QLabel>("lblSMS")->text(), messages);

        auto *text = child<QPlainTextEdit>("txtMessage");
        setText(QStringLiteral("Dear  due"));
        QTextCursor middle = text->textCursor();
        // Puts the cursor between the two spaces, where an insertion at the cursor would land. The
        // field must still go to the end of the text.
        middle.setPosition(5);
        text->setTextCursor(middle);
        auto *fields = child<QListWidget>("LV2");
        fields->setCurrentRow(fields->count() - 1);
        fields->setFocus();
        QTest::keyClick(fields, Qt::Key_Return);
        QCOMPARE(text->toPlainText(), QStringLiteral("Dear  due{<Enter>}"));
        // "Dear  due" has 9 characters and {<Enter>} another 9. The placeholder counts with its
        // own length, not with that of what will replace it.
        QCOMPARE(child<QLabel>("lblLength")->text(), QStringLiteral("18"));
    }

    void closeShutsTheEditorFirst()
    {
        openScreen();
        QPointer<frmSMSTemplate> screen = m_screen.get();
        openRow(row(QStringLiteral("Farmer Entry")));
        // With the editor open the first click only closes the editor; it takes a second one to
        // close the window.
        click("cmdClose");
        QVERIFY(!shown("fraMessage"));
        QVERIFY(screen->isVisible());
        click("cmdClose");
        QVERIFY(!screen->isVisible());
    }

    void gatewayPartsRoundTrip()
    {
        openScreen();
        click("cmdSMSAPI");
        QVERIFY(shown("fraSMSAPI"));
        click("lblhelp");
        QVERIFY(shown("fraHelp"));
        // The leading space is deliberate: the parts must be stored and used exactly as typed,
        // without trimming.
        const QString part1 = QStringLiteral(" http://gw.example/send?user=u&pwd=p&to=");
        child<QLineEdit>("txtPart1")->setText(part1);
        child<QLineEdit>("txtPart2")->setText(QStringLiteral("&msg="));
        child<QLineEdit>("txtPart3")->clear();
        m_desktop->expectBox();
        click("cmdOK1");
        QCOMPARE(m_desktop->boxTexts(),
                 QStringList{QStringLiteral("SMS API Successfully Integrated")});
        QCOMPARE(m_desktop->boxes().first().title, QString());
        QVERIFY(!shown("fraSMSAPI") && !shown("fraHelp"));
        QCOMPARE(count(QStringLiteral("Tax = 'SMS Setting'")), 1);
        // The sender reads the parts as they were typed.
        QCOMPARE(data::SmsGatewayAddress(db(), QStringLiteral("9876543210"), QStringLiteral("a b")),
                 part1 + QStringLiteral("9876543210&msg=a%20b"));

        // A second save edits the same row; a new window shows the parts.
        child<QLineEdit>("txtPart3")->setText(QStringLiteral("&type=4"));
        m_desktop->expectBox();
        click("cmdOK1");
        QCOMPARE(count(QStringLiteral("Tax = 'SMS Setting'")), 1);
        openScreen();
        QCOMPARE(child<QLineEdit>("txtPart1")->text(), part1);
        QCOMPARE(child<QLineEdit>("txtPart2")->text(), QStringLiteral("&msg="));
        QCOMPARE(child<QLineEdit>("txtPart3")->text(), QStringLiteral("&type=4"));
    }

    // Saving a template empties the editor, never the gateway boxes: OK of
    // the gateway panel afterwards keeps the stored parts.
    void savingATemplateKeepsTheGatewayParts()
    {
        db().execute(QStringLiteral("INSERT INTO VatJournal (Tax, OM1, OM2, OM3) "
                                    "VALUES ('SMS Setting', 'http://gw/?to=', '&m=', '')"));
        openScreen();
        openRow(row(QStringLiteral("Milk Sale")));
        setText(QStringLiteral("x"));
        m_desktop->expectBox();
        click("cmdOK");
        click("cmdSMSAPI");
        m_desktop->expectBox();
        // OK stores whatever the three boxes hold. Had saving the template emptied them, this
        // click would overwrite the stored parts with empty ones.
        click("cmdOK1");
        QCOMPARE(smstemplates::ReadGateway(db()).part1, QStringLiteral("http://gw/?to="));
        QCOMPARE(smstemplates::ReadGateway(db()).part2, QStringLiteral("&m="));
    }

    void logButtonOpensANewLogEachTime()
    {
        // The log button opens its window by registered name, so the screen must be registered
        // here; cleanup removes it again.
        mainwindow::RegisterScreen<frmSMSLog>(m_folder->session(),
                                              QLatin1String(screens::frmSMSLog));
        openScreen();
        click("cmdSMSLog");
        click("cmdSMSLog");
        QList<frmSMSLog *> logs;
        // The application's list also holds the template window, so the cast keeps only log
        // windows, and the visibility test only those actually opened.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *log = qobject_cast<frmSMSLog *>(w); log && log->isVisible())
                logs << log;
        QCOMPARE(logs.size(), 2);
        for (frmSMSLog *log : logs)
            log->close();
    }

    // The template an entry screen sends, and the order a list screen
    // offers, from the flags.
    void chooser_data()
    {
        QTest::addColumn<QVariantList>("rows"); // (text, ON1, ON2) for ids 1, 2, 3
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("offered");
        const QVariant none;
        // Templates are offered by enabled flag from high to low with Null last, then the default
        // first, then by id. Here a and b are both enabled, b leads as the default, and c follows
        // with Null.
        QTest::newRow("the default wins over an earlier enabled one")
            << QVariantList{"a", none, 1, "b", 1, 1, "c", none, none} << "b"
            << QStringList{"b", "a", "c"};
        // With an enabled flag of 0, b drops behind a in the offered list, and the entry screen
        // falls back to the enabled a.
        QTest::newRow("a disabled default is never sent")
            << QVariantList{"a", none, 1, "b", 1, 0, "c", none, none} << "a"
            << QStringList{"a", "b", "c"};
        // The enabled default is chosen even though its text is empty, so nothing is sent,
        // although a and c are enabled and have text.
        QTest::newRow("an empty default blocks the others")
            << QVariantList{"a", none, 1, "", 1, 1, "c", none, 1} << ""
            << QStringList{"", "a", "c"};
        // Enabled means exactly 1, so the 2 of c does not make it sendable, but it still sorts
        // first: 2, then 0, then Null gives c, b, a.
        QTest::newRow("nothing enabled sends nothing")
            << QVariantList{"a", 1, none, "b", none, 0, "c", none, 2} << ""
            << QStringList{"c", "b", "a"};
    }
    void chooser()
    {
        QFETCH(QVariantList, rows);
        QFETCH(QString, sent);
        QFETCH(QStringList, offered);
        for (int i = 0; i < 3; ++i)
            addTemplate(i + 1, QStringLiteral("Milk Purchase"), rows.at(i * 3).toString(),
                        rows.at(i * 3 + 1), rows.at(i * 3 + 2));
        // Default and enabled, but for another key: it must appear neither as the text sent nor in
        // the offered list.
        addTemplate(4, QStringLiteral("Milk Sale"), QStringLiteral("other"), 1, 1);
        QCOMPARE(smstemplates::EntryTemplate(db(), QStringLiteral("Milk Purchase")), sent);
        QStringList order;
        for (const auto &t : smstemplates::PickerTemplates(db(), QStringLiteral("Milk Purchase")))
            order << t.text;
        QCOMPARE(order, offered);
    }
};

ORVANTA_TEST(TestSmsTemplate)
#include "tst_smstemplate.moc"
