/*
 * Checks what follows a saved milk entry: the SMS, the slip row with its print or preview, and the
 * WhatsApp share, for purchases through RunAfterSave() and for sales through RunSaleAfterSave().
 * Each test gets a new Fixture with a company, an HTTP server and recorders for prints, viewers
 * and desktop actions. The entry exists twice, as database rows from saveEntry() and as typed
 * boxes from entry(), and several tests let the two differ to show which one a step reads. Boxes,
 * answers and inputs are queued before the call that needs them, and cleanup() fails on a box
 * nobody announced.
 */
#include "milk_purchase/aftersave.h"
#include "milk_purchase/purchasesms.h"

#include "data/dbmodule.h"
#include "data/entrysms.h"
#include "data/reports.h"
#include "data/services.h"
#include "data/sms.h"
#include "platform/report/report.h"
#include "startup/submain.h"
#include "support/httptestserver.h"
#include "support/programfolder.h"
#include "support/scripteddesktop.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"
#include "viewer/frmcrviewer.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QUrlQuery>

using milk_purchase::Variant;
using platform::MsgAnswer;
using testsupport::HttpTestServer;

// Lets the type be a column of the test tables, through addColumn() and QFETCH.
Q_DECLARE_METATYPE(milk_purchase::Variant)
Q_DECLARE_METATYPE(platform::MsgAnswer)

namespace {

// Different from the party code 101 and from the entry's id, so that a mix-up of the three shows
// in the results.
constexpr qint64 FarmerId = 7;
constexpr qint64 EntryId = 5;

// A fresh company with one farmer, the company's row, an SMS gateway on the
// test server, a "Milk Purchase" template and the saved entry EntryId
// (12.5 l of cow milk for 456.25, posted), plus the recorders of prints,
// viewers and the desktop.
class Fixture
{
public:
    // The company has to be open before exec() can be used, since exec() goes through its session.
    // A failed QVERIFY leaves the constructor early, with the rest not set up.
    Fixture()
    {
        QVERIFY(folder.openCompany());
        QVERIFY(server.isListening());
        // Leaves exactly one company row, the one the tests know.
        exec(QStringLiteral("DELETE FROM Company"));
        exec(QStringLiteral("INSERT INTO Company (CompanyName, City, Address, DealsIn) "
                            "VALUES ('Shree & Sons Dairy', 'Rampur', 'Main Road', 'Milk')"));
        // The & in the name and the # in the address are there for the encoding of messages and
        // uploads. The opening balance of 100 is money the farmer owes, shown as Dr. on the slip.
        exec(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, PrintName, "
                            "Address, City, State, Mobile, OPBal) VALUES (?, 101, 'Ram & Lal', "
                            "'राम लाल', 'Near #Well', 'Rampur', 'UP', '9876543210', 100)"),
             {FarmerId});
        // Adds a row only if the table has none, because the UPDATE below and setOption() change
        // nothing in an empty table.
        exec(QStringLiteral("INSERT INTO Options (OT2) SELECT NULL WHERE NOT EXISTS "
                            "(SELECT 1 FROM Options)"));
        // The switches start at N, so a test turns on only the steps it is about. The other values
        // can be recognised on the slip: 320 comes back in T22, 200 in T26 and 41 in N2.
        exec(QStringLiteral("UPDATE Options SET OT2 = 'N', OT25 = 'N', AskForBillPrinting = 'N', "
                            "OT3 = 'N', OT19 = 'N', OT4 = 'N', BillFooter4 = '320', "
                            "MaintainBillingDetails = '210', BillFooter2 = '300', "
                            "BillFooter3 = '200', ON1 = 52.5, ON2 = 41"));
        // The request is built from OM1, the number, OM2, the text and OM3.
        exec(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, OM2, OM3) "
                            "VALUES (1, 'SMS Setting', ?, '&text=', '&route=2')"),
             {server.urlText(QStringLiteral("/sms?to="))});
        // The Tax column names the kind of entry the template is for; saleSteps() adds a second
        // one for sales.
        exec(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, ON1, ON2) VALUES (2, "
                            "'Milk Purchase', '{Farmer Name}{<Enter>}{Ltr.} Ltr & {Total Amt}', "
                            "1, 1)"));
        saveEntry(EntryId, QStringLiteral("12.5"), QStringLiteral("456.25"));
        // Replies are chosen by path. "Accepted" comes back in the SMS status, and the short link
        // from create.php in the WhatsApp message.
        server.setReply(QStringLiteral("/sms"), HttpTestServer::Reply{200, "Accepted"});
        server.setReply(QStringLiteral("/c/cloud/cloudpdfupload.php"),
                        HttpTestServer::Reply{200, "slip/77\n"});
        server.setReply(QStringLiteral("/s/create.php"),
                        HttpTestServer::Reply{200, "https://sho.rt/m1"});
        // Both services are pointed at the test server. One address is given with and one without
        // a slash at its end, matching the paths the replies are set for.
        setSetting(modServices::CloudServiceKey, server.urlText(QStringLiteral("/c")));
        setSetting(modServices::UrlShortenerKey, server.urlText(QStringLiteral("/s/")));
        // This address is never fetched by the tests; the scripted desktop only notes that it was
        // to be opened.
        setSetting(milk_purchase::ClickToChatKey, QStringLiteral("https://chat.example/"));
        setSetting("Network/TimeoutSeconds", QStringLiteral("2"));
        // Comes back as software=tarvo in the upload address.
        SubMain::SoftwareId() = QStringLiteral("tarvo");
        // Stands in for the report viewer: it keeps the snapshot it is asked to show and opens no
        // window.
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &request) {
                                    viewers << std::get<data::ReportSnapshot>(request.subject);
                                    return static_cast<QWidget *>(nullptr);
                                });
        // Keeps the text form of each printed document, so that the tests can search it, and
        // reports success.
        frmCRViewer::setPrintFunction(
            [this](const platform::report::Document &document, QString *) {
                printed << document.dump();
                return true;
            });
        data::BulkSenderStart::shared().fire(); // nothing pending from before
        // Drops whatever the setup itself caused, such as a program started by fire(), so that the
        // counts begin at zero.
        desktop.clear();
    }
    // The print function and the viewer's opener both hold a pointer to this fixture, so they have
    // to be taken away before it is gone.
    ~Fixture()
    {
        frmCRViewer::setPrintFunction({});
        screens::clearForTests();
    }

    void exec(const QString &sql, const QVariantList &values = {})
    {
        folder.session().execute(sql, values);
    }
    void setSetting(const char *key, const QString &value)
    {
        // The settings object lives only for this call, and QSettings writes its changes out when
        // it is destroyed, so the code under test finds the value in the file.
        QSettings settings(folder.filePath(QLatin1String(dbModule::SettingsFileName)),
                           QSettings::IniFormat);
        settings.setValue(QLatin1String(key), value);
    }
    void setOption(const char *column, const QString &value)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the value is
        // bound.
        exec(QStringLiteral("UPDATE Options SET %1 = ?").arg(QLatin1String(column)), {value});
    }

    // The rows a save writes for a posted cow entry of the evening.
    void saveEntry(qint64 id, const QString &qty, const QString &amount)
    {
        // Transport carries the time of the entry, which the slip shows in T30.
        exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, Date, "
                            "AccountID, AccountName, PartyCode, Transport, Shift, milktype, OT16) "
                            "VALUES (?, 'Milk Purchase', 12, '2024-03-15', ?, 'Ram & Lal', 101, "
                            "'07:45:10 PM', 'Evening', 'Cow', 'Y')"),
             {id, FarmerId});
        // The derived figures fit 12.5 litres: 12.5 x 4.5 % = 0.5625 kg fat, at 300 makes 168.75,
        // and 12.5 x 8.4 % = 1.05 kg SNF, at 200 makes 210. They stay the same for other
        // quantities; only Qty and Subtotal follow the arguments.
        exec(QStringLiteral("INSERT INTO Transaction1 (VoucherID, Date, VchNo, TransactionType, "
                            "AccountID, PartyCode, AccountName, Shift, milktype, Qty, "
                            "FatPercentage, CLRPercentage, SNFPercentage, FatKG, SNFKg, FatRate, "
                            "SNFRate, FATAmt, SNFAmt, MilkRate, Subtotal, OT1, OT16) VALUES (?, "
                            "'2024-03-15', 12, 'Milk Purchase', ?, 101, 'Ram & Lal', 'Evening', "
                            "'Cow', ?, 4.5, 28, 8.4, 0.5625, 1.05, 300, 200, 168.75, 210, 36.5, ?, "
                            "'2.5', 'Y')"),
             {id, FarmerId, qty.toDouble(), amount.toDouble()});
        // The posting credits the farmer with the amount, which takes his balance from 100 to 100
        // - 456.25 = -356.25.
        exec(QStringLiteral("INSERT INTO Tran (VoucherID, Date, TranType, AccountID, AccountName, "
                            "Amount, DC) VALUES (?, '2024-03-15', 'Milk Purchase', ?, 'Ram & Lal', "
                            "?, 'C')"),
             {id, FarmerId, amount.toDouble()});
    }

    // The entry as the screen holds it, with typed texts instead of numbers. Other arguments
    // change only the boxes and leave the database rows alone, so a test can tell which of the two
    // a step uses.
    static milk_purchase::MilkEntry entry(const QString &qty = QStringLiteral("12.5"),
                                          const QString &amount = QStringLiteral("456.25"))
    {
        using rates::Box;
        milk_purchase::MilkEntry e;
        e.voucherId = EntryId;
        e.vchNo = QStringLiteral("12");
        e.date = QDate(2024, 3, 15);
        e.shift = QStringLiteral("Evening");
        e.milkType = QStringLiteral("Cow");
        e.accountId = FarmerId;
        e.partyCode = QStringLiteral("101");
        e.accountName = QStringLiteral("Ram & Lal");
        e.mobile = QStringLiteral("9876543210");
        e.boxes.setText(Box::Qty, qty);
        e.boxes.setText(Box::FatPercentage, QStringLiteral("4.5"));
        e.boxes.setText(Box::CLRPercentage, QStringLiteral("28"));
        // Typed with three decimals, while the database holds 8.4: the purchase slip shows 8.4 and
        // the sale slip 8.400.
        e.boxes.setText(Box::SNFPercentage, QStringLiteral("8.400"));
        e.boxes.setText(Box::FatRate, QStringLiteral("300"));
        e.boxes.setText(Box::SNFRate, QStringLiteral("200"));
        e.boxes.setText(Box::MilkRate, QStringLiteral("36.5"));
        e.boxes.setText(Box::Subtotal, amount);
        e.addedWater = QStringLiteral("2.5");
        return e;
    }

    // The slip row of Companies12.mdb by column name; empty without exactly
    // one row.
    QVariantMap slipRow() const
    {
        if (!dbModule::OpenCompanyListDb())
            return {};
        const platform::RecordSet rs =
            dbModule::OpenCompanyListRecordset(QStringLiteral("SELECT * FROM Printing"));
        QVariantMap row;
        if (rs.recordCount() != 1)
            return row;
        // The keys keep the spelling of the columns and a QVariantMap tells capitals from small
        // letters, hence "t1" but "T16" in the tests.
        for (int i = 0; i < rs.fields().size(); ++i)
            row.insert(rs.fields().at(i), rs.value(i));
        return row;
    }
    // Counts the whole SMS queue, including rows a test put there for another screen.
    int queued() const
    {
        return dbModule::SmsDatabase()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Printing"))
            .toInt();
    }
    // Puts a small executable script where the bulk sender is looked for. Its presence decides
    // whether messages are queued; the start itself is only recorded by the scripted desktop.
    void putSender()
    {
        QFile sender(data::BulkSmsSenderPath());
        QVERIFY(sender.open(QIODevice::WriteOnly));
        sender.write("#!/bin/sh\n");
        sender.close();
        sender.setPermissions(sender.permissions() | QFileDevice::ExeOwner);
    }
    // A design of its own for the slip, written as JSON under the .RPT name. It prints the columns
    // t1 and T16 after the word OWN, which tells it from the built-in MILK SLIP. The file name
    // differs in case from the MilkSlip.rpt that the viewer reports.
    void putSlipDesign()
    {
        QFile design(folder.filePath(QStringLiteral("milkslip.RPT")));
        QVERIFY(design.open(QIODevice::WriteOnly));
        design.write(R"({"title": "Own slip", "page": {"size": "roll80"},
            "detail": {"height": 6, "items": [{"type": "text", "x": 0, "w": 60,
            "template": "OWN {t1} {T16}"}]}})");
    }

    // Declared first, so it is destroyed last and outlives the server and the desktop.
    testsupport::ProgramFolder folder;
    HttpTestServer server;
    testsupport::ScriptedDesktop desktop;
    // One snapshot for each report that was sent to the viewer.
    QList<data::ReportSnapshot> viewers;
    // The text form of each document that was sent to the printer.
    QStringList printed;
};

// Expands a template with a fixed clock of 1 April 2024, 18:05:09, so that {Current Date} and
// {Current Time} can be checked and differ from the entry's own 15 March.
QString sessionTemplate(Fixture &f, const QString &text, qint64 voucherId = EntryId)
{
    return milk_purchase::ExpandSmsTemplate(f.folder.session().company(), text, voucherId, 1,
                                            QDateTime(QDate(2024, 4, 1), QTime(18, 5, 9)));
}

} // namespace

class TestAfterSave : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each row of a test table as well, so no row sees the data or the recorded boxes
    // of another.
    void init() { f = std::make_unique<Fixture>(); }
    void cleanup()
    {
        // Has to be read before f.reset(), since the desktop belongs to the fixture. The texts of
        // the unexpected boxes become the failure message.
        QVERIFY2(f->desktop.unexpected().isEmpty(),
                 qPrintable(f->desktop.unexpected().join(u'\n')));
        f.reset();
    }

    void smsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name, line break, litres")
            << QStringLiteral("{Farmer Name}{<Enter>}{Ltr.}") << QStringLiteral("Ram & Lal\n12.5");
        // The words outside the braces stay as they are, and {Fat Rate} gives 300 although {Rate}
        // gives 36.5, so a token is matched as a whole.
        QTest::newRow("plain words and longer names keep their own values")
            << QStringLiteral("Date {Date} Rate {Rate} Fat Rate {Fat Rate} {Current Date}")
            << QStringLiteral("Date 15-03-2024 Rate 36.5 Fat Rate 300 01-04-2024");
        // Tokens are matched with their exact case: {date} is not {Date}. What is not known is
        // sent as written, a single brace too.
        QTest::newRow("unknown and wrongly cased tokens stay")
            << QStringLiteral("{Bonus} {date} {") << QStringLiteral("{Bonus} {date} {");
        // The rate per litre is 456.25 / 12.5 = 36.5. The balance already includes the entry: 100
        // - 456.25 = -356.25.
        QTest::newRow("rate per litre, balance after the posting, water")
            << QStringLiteral("{Rate_Per_Ltr}|{Current Ledger Balance}|{Added Water}|{Milk Type}")
            << QStringLiteral("36.5|-356.25|2.5|Cow");
        QTest::newRow("company, clock, code and entry number")
            << QStringLiteral("{Name of Company} {Current Time} {Code}/{Entry No.}")
            << QStringLiteral("Shree & Sons Dairy 06:05:09 PM 101/12");
    }
    void smsText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(sessionTemplate(*f, text), expected);
    }

    void smsTextWithoutLitresOrEntry()
    {
        // With 0 litres the rate per litre has nothing to divide by and stays empty, although the
        // row's MilkRate still holds 36.5. The litres themselves show as 0.
        f->saveEntry(6, QStringLiteral("0"), QStringLiteral("0"));
        QCOMPARE(sessionTemplate(*f, QStringLiteral("[{Rate_Per_Ltr}] {Ltr.}"), 6),
                 QStringLiteral("[] 0"));
        // For an entry that does not exist the known tokens become empty; they are not left
        // standing in the text.
        QCOMPARE(sessionTemplate(*f, QStringLiteral("[{Farmer Name}{Date}]"), 99),
                 QStringLiteral("[]"));
    }

    // There are three ways for the message: queued for the bulk sender, sent at once by GET after
    // a box about the missing sender, or sent at once by POST in the variant without devices,
    // where a sender in the folder makes no difference.
    void smsRoutes_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<bool>("sender");
        QTest::addColumn<int>("queuedRows");
        QTest::addColumn<QByteArray>("method"); // of the gateway request, empty: none
        QTest::addColumn<bool>("missingBox");
        QTest::addColumn<QString>("status");
        QTest::newRow("devices: queued, sender started later")
            << Variant::WithDevices << true << 1 << QByteArray() << false
            << QStringLiteral("\r SMS Submitted");
        QTest::newRow("devices without the sender: sent at once, nothing queued")
            << Variant::WithDevices << false << 0 << QByteArrayLiteral("GET") << true
            << QStringLiteral("\r And SMS Status = Accepted");
        QTest::newRow("no devices: posted at once, nothing queued")
            << Variant::WithoutDevices << true << 0 << QByteArrayLiteral("POST") << false
            << QStringLiteral("\r And SMS Status = Accepted");
    }
    void smsRoutes()
    {
        QFETCH(Variant, variant);
        QFETCH(bool, sender);
        QFETCH(int, queuedRows);
        QFETCH(QByteArray, method);
        QFETCH(bool, missingBox);
        QFETCH(QString, status);
        QVERIFY(dbModule::OpenSmsDb());
        // A message another screen queued earlier is never dropped.
        dbModule::SmsDatabase().execute(
            QStringLiteral("INSERT INTO Printing (m1, M3, M4) VALUES ('earlier', '1', 'x')"));
        // The sender has to be in place, or missing, before the call, because that decides between
        // queue and direct send.
        if (sender)
            f->putSender();
        if (missingBox)
            f->desktop.expectBox();

        QCOMPARE(milk_purchase::SendEntrySms(f->folder.session(), variant, EntryId), status);

        // The full request with its text encoded: blanks as %20, & as %26 and the line break as
        // %0a. The same text is expected in the queue and at the server.
        const QString request = f->server.urlText(QStringLiteral("/sms?to=")) +
                                QStringLiteral("9876543210&text=Ram%20%26%20Lal%0a12.5%20Ltr%20%26%"
                                               "20456.25&route=2");
        // The 1 is the earlier row of the other screen, which is there whichever way is taken.
        QCOMPARE(f->queued(), 1 + queuedRows);
        if (queuedRows) {
            const platform::RecordSet row = dbModule::SmsDatabase().query(
                QStringLiteral("SELECT m1, M3, M4 FROM Printing WHERE m1 <> 'earlier'"));
            // A queued row holds the finished request in m1, the number in M3 and the readable
            // text in M4.
            QCOMPARE(row.value(0).toString(), request);
            QCOMPARE(row.value(1).toString(), QStringLiteral("9876543210"));
            QCOMPARE(row.value(2).toString(), QStringLiteral("Ram & Lal\n12.5 Ltr & 456.25"));
        }
        auto &start = data::BulkSenderStart::shared();
        // Queuing only schedules the sender. Nothing may have started before fire(), which runs
        // the pending start at once so that the test need not wait, and does nothing when none is
        // pending.
        QCOMPARE(start.isPending(), queuedRows > 0);
        QVERIFY(f->desktop.startedPrograms().isEmpty());
        start.fire();
        QCOMPARE(f->desktop.startedPrograms().size(), queuedRows);
        if (queuedRows) {
            QCOMPARE(f->desktop.startedPrograms().first().program, data::BulkSmsSenderPath());
            QVERIFY(f->desktop.startedPrograms().first().minimized);
        }
        // A queued message must not be sent directly as well, or the farmer would get it twice.
        QCOMPARE(f->server.requests().size(), method.isEmpty() ? 0 : 1);
        if (!method.isEmpty()) {
            QCOMPARE(f->server.requests().first().method, method);
            const QByteArray target = f->server.requests().first().target;
            // The server sees only the path and query, so the expected text is cut at /sms. Both
            // sides are lowered because the escapes may arrive with capital hex digits.
            QCOMPARE(QString::fromLatin1(target).toLower(),
                     request.mid(request.indexOf(QStringLiteral("/sms"))).toLower());
        }
        QCOMPARE(f->desktop.boxTexts(),
                 missingBox ? QStringList{QLatin1String(data::BulkSmsSenderMissingText)}
                            : QStringList());
    }

    void noSmsWithoutMobileOrGateway()
    {
        // No number leads to an empty status and no request. The second half puts a number back
        // and empties the gateway's address, with the same result.
        f->exec(QStringLiteral("UPDATE Account SET Mobile = NULL"));
        QCOMPARE(milk_purchase::SendEntrySms(f->folder.session(), Variant::WithoutDevices, EntryId),
                 QString());
        f->exec(QStringLiteral("UPDATE Account SET Mobile = '98'"));
        f->exec(QStringLiteral("UPDATE VatJournal SET OM1 = '' WHERE Tax = 'SMS Setting'"));
        QCOMPARE(milk_purchase::SendEntrySms(f->folder.session(), Variant::WithoutDevices, EntryId),
                 QString());
        QVERIFY(f->server.requests().isEmpty());
    }

    // T16 is the litres without trailing zeros, T27 the amount with two decimals, and T28 the
    // amount divided by the litres.
    void slipRow_data()
    {
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("t16");
        QTest::addColumn<QString>("t27");
        QTest::addColumn<QString>("t28");
        QTest::newRow("devices, 12.5 l for 456.25")
            << Variant::WithDevices << QStringLiteral("12.50") << QStringLiteral("456.25")
            << QStringLiteral("12.5") << QStringLiteral("456.25") << QStringLiteral("36.50");
        // 100 / 3 is shown as 33.33.
        QTest::newRow("no devices, 3 l for 100")
            << Variant::WithoutDevices << QStringLiteral("3") << QStringLiteral("100")
            << QStringLiteral("3") << QStringLiteral("100.00") << QStringLiteral("33.33");
        // An empty quantity counts as 0, and the rate becomes 0.00 instead of a division by zero.
        QTest::newRow("devices, no litres")
            << Variant::WithDevices << QString() << QStringLiteral("0") << QStringLiteral("0")
            << QStringLiteral("0.00") << QStringLiteral("0.00");
    }
    void slipRow()
    {
        QFETCH(Variant, variant);
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        QFETCH(QString, t16);
        QFETCH(QString, t27);
        QFETCH(QString, t28);
        QVERIFY(dbModule::OpenCompanyListDb());
        // A row left by another report has to be replaced. slipRow() gives nothing unless there is
        // exactly one row, so a leftover would fail the checks below.
        dbModule::CompanyListDatabase().execute(
            QStringLiteral("INSERT INTO Printing (t1) VALUES ('another report')"));

        QVERIFY(milk_purchase::FillSlipRows(f->folder.session(), variant,
                                            Fixture::entry(qty, amount), EntryId));

        const QVariantMap row = f->slipRow();
        QCOMPARE(row.value("t1").toString(), QStringLiteral("Ram & Lal"));
        // The farmer's PrintName, beside the plain name in t1.
        QCOMPARE(row.value("T31").toString(), QStringLiteral("राम लाल"));
        QCOMPARE(row.value("T9").toString(), QStringLiteral("15-Mar-2024"));
        QCOMPARE(row.value("T10").toString(), QStringLiteral("Cow"));
        QCOMPARE(row.value("T11").toString(), QStringLiteral("Evening"));
        QCOMPARE(row.value("T32").toString(), QStringLiteral("Cow"));
        QCOMPARE(row.value("T33").toString(), QStringLiteral("Evening"));
        // The box held 8.400; the purchase slip drops the trailing zeros.
        QCOMPARE(row.value("T18").toString(), QStringLiteral("8.4"));
        QCOMPARE(row.value("T16").toString(), t16);
        QCOMPARE(row.value("T27").toString(), t27);
        QCOMPARE(row.value("T28").toString(), t28);
        // The time is not part of the entry's boxes, so it can only come from the stored voucher.
        QCOMPARE(row.value("T30").toString(), QStringLiteral("07:45:10 PM"));
        // Opening 100 Dr.; the entry credits 456.25.
        QCOMPARE(row.value("N3").toDouble(), 100.0);
        // Both balances are taken from the database, not from the boxes: in the row with 100 in
        // the box the result is still 100 - 456.25.
        QCOMPARE(row.value("N4").toDouble(), -356.25);
        QCOMPARE(row.value("C1").toString(), QStringLiteral("Shree & Sons Dairy"));
        QCOMPARE(row.value("C13").toString(), QStringLiteral("Milk"));
        // Added water, the two rates from the options and N1 are filled only in the variant with
        // devices. In the other one N2 is read as 0 here.
        const bool devices = variant == Variant::WithDevices;
        QCOMPARE(row.value("T29").toString(), devices ? QStringLiteral("2.5") : QString());
        QCOMPARE(row.value("T22").toString(), devices ? QStringLiteral("320") : QString());
        QCOMPARE(row.value("T26").toString(), devices ? QStringLiteral("200") : QString());
        QCOMPARE(row.value("N1").isNull(), !devices);
        QCOMPARE(row.value("N2").toDouble(), devices ? 41.0 : 0.0);
    }

    void slipRowOfMissingFarmerPrintsNothing()
    {
        // Print and share are both turned on, so their absence below is due to the missing farmer
        // and not to the options.
        f->setOption("OT2", QStringLiteral("Y"));
        f->setOption("OT25", QStringLiteral("Y"));
        f->exec(QStringLiteral("DELETE FROM Account"));
        f->desktop.expectBox(); // the farmer is missing
        milk_purchase::RunAfterSave(f->folder.session(), Variant::WithoutDevices, Fixture::entry(),
                                    EntryId);
        // The error is shown in a box and does not leave RunAfterSave(). With no slip row filled,
        // neither the print nor the share is tried, and no number is asked for.
        QVERIFY(f->desktop.boxTexts().first().startsWith(
            QStringLiteral("Information Message No. : 3021")));
        QVERIFY(f->viewers.isEmpty());
        QVERIFY(f->printed.isEmpty());
        QVERIFY(f->desktop.inputs().isEmpty());
    }

    // The built-in slip shows each balance as its size and the side it
    // stands on, never as a signed number.
    void slipBalancesShowTheirSide_data()
    {
        QTest::addColumn<double>("opening");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("owes before, owed after") << 100.0 << "100.00 Dr."
                                                 << "356.25 Cr.";
        // A farmer already in credit moves further: -300.56 - 456.25 = -756.81, shown as 756.81
        // Cr.
        QTest::newRow("owed before and after") << -300.56 << "300.56 Cr."
                                               << "756.81 Cr.";
        // A balance of exactly zero is put on the Dr. side.
        QTest::newRow("the entry settles his debt") << 456.25 << "456.25 Dr."
                                                    << "0.00 Dr.";
    }
    void slipBalancesShowTheirSide()
    {
        QFETCH(double, opening);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // The opening balance has to be changed before FillSlipRows(), which writes both balances
        // into the slip row.
        f->exec(QStringLiteral("UPDATE Account SET OPBal = ? WHERE AccountID = ?"),
                {opening, FarmerId});
        // OT3 at N chooses the built-in slip and OT4 at Y the printer, so the slip ends up in the
        // list of printed texts.
        f->setOption("OT3", QStringLiteral("N"));
        f->setOption("OT4", QStringLiteral("Y"));
        QVERIFY(milk_purchase::FillSlipRows(f->folder.session(), Variant::WithDevices,
                                            Fixture::entry(), EntryId));

        milk_purchase::PrintSlip(f->folder.session());

        QCOMPARE(f->printed.size(), 1);
        const QString &slip = f->printed.first();
        // The quotation marks are part of the search, so the whole text of an item must match:
        // "-356.25 Cr." would not pass for "356.25 Cr.".
        QVERIFY2(slip.contains(QLatin1Char('"') + before + QLatin1Char('"')), qPrintable(slip));
        QVERIFY2(slip.contains(QLatin1Char('"') + after + QLatin1Char('"')), qPrintable(slip));
    }

    // OT3 chooses between the own design and the built-in slip, and OT4 between printer and
    // viewer. For the own design OT4 counts only when OT19 is Y.
    void slipRoads_data()
    {
        QTest::addColumn<QString>("ot3");
        QTest::addColumn<QString>("ot19");
        QTest::addColumn<QString>("ot4");
        QTest::addColumn<QString>("printedText"); // on the printer, empty: nothing printed
        QTest::addColumn<int>("viewerReport");    // 0: no viewer
        QTest::newRow("own design straight to the printer") << "Y"
                                                            << "Y"
                                                            << "Y"
                                                            << "OWN Ram & Lal 12.5" << 0;
        QTest::newRow("own design in a preview") << "Y"
                                                 << "Y"
                                                 << "N"
                                                 << "" << 1001;
        QTest::newRow("own design in the viewer whatever OT4 says") << "Y"
                                                                    << ""
                                                                    << "Y"
                                                                    << "" << 1001;
        QTest::newRow("built-in slip straight to the printer, OT19 ignored") << "N"
                                                                             << "Y"
                                                                             << "Y"
                                                                             << "MILK SLIP" << 0;
        // The small "y" does not count as yes, so OT3 chooses the built-in slip here.
        QTest::newRow("built-in slip in the viewer") << "y"
                                                     << "Y"
                                                     << "N"
                                                     << "" << 615;
    }
    void slipRoads()
    {
        QFETCH(QString, ot3);
        QFETCH(QString, ot19);
        QFETCH(QString, ot4);
        QFETCH(QString, printedText);
        QFETCH(int, viewerReport);
        // The design file is there for each row, so a built-in slip comes from the options and not
        // from a missing file.
        f->putSlipDesign();
        f->setOption("OT3", ot3);
        f->setOption("OT19", ot19);
        f->setOption("OT4", ot4);
        // PrintSlip() gets no entry, only the session; it prints the row that was filled here.
        QVERIFY(milk_purchase::FillSlipRows(f->folder.session(), Variant::WithDevices,
                                            Fixture::entry(), EntryId));

        milk_purchase::PrintSlip(f->folder.session());

        QCOMPARE(f->printed.size(), printedText.isEmpty() ? 0 : 1);
        if (!printedText.isEmpty())
            QVERIFY2(f->printed.first().contains(printedText), qPrintable(f->printed.first()));
        QCOMPARE(f->viewers.size(), viewerReport ? 1 : 0);
        if (viewerReport) {
            // The own design goes to the viewer as report 1001 with its file name, the built-in
            // slip as 615 without one.
            QCOMPARE(f->viewers.first().reportNo, viewerReport);
            QCOMPARE(f->viewers.first().fileName,
                     viewerReport == 1001 ? QStringLiteral("MilkSlip.rpt") : QString());
            QCOMPARE(f->viewers.first().rows.size(), 1);
        }
    }

    // OT2 turns on the slip and OT25 the share, and AskForBillPrinting puts a question before
    // each. Without the Print right neither takes place.
    void afterSaveSteps_data()
    {
        QTest::addColumn<bool>("printRight");
        QTest::addColumn<QString>("ot2");
        QTest::addColumn<QString>("ot25");
        QTest::addColumn<QString>("ask");
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<bool>("slipShown");
        QTest::addColumn<bool>("whatsapp");
        using A = QList<MsgAnswer>;
        QTest::newRow("without the Print right only the SMS") << false << "Y"
                                                              << "Y"
                                                              << "N" << A{} << false << false;
        QTest::newRow("print and share without asking") << true << "Y"
                                                        << "Y"
                                                        << "N" << A{} << true << true;
        QTest::newRow("asked: print yes, share no")
            << true << "Y"
            << "Y"
            << "Y" << A{MsgAnswer::Yes, MsgAnswer::No} << true << false;
        // For a purchase the two questions are independent: refusing the print does not stop the
        // share. A sale behaves differently, see saleSteps_data().
        QTest::newRow("asked: print no, share yes")
            << true << "Y"
            << "Y"
            << "Y" << A{MsgAnswer::No, MsgAnswer::Yes} << false << true;
        QTest::newRow("no slip printing, still shared") << true << "N"
                                                        << "Y"
                                                        << "N" << A{} << false << true;
        // Asking is on, but a step that is turned off raises no question.
        QTest::newRow("neither") << true << "N"
                                 << "N"
                                 << "Y" << A{} << false << false;
    }
    void afterSaveSteps()
    {
        QFETCH(bool, printRight);
        QFETCH(QString, ot2);
        QFETCH(QString, ot25);
        QFETCH(QString, ask);
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(bool, slipShown);
        QFETCH(bool, whatsapp);
        if (!printRight) {
            // Another user is signed in whose position has Print refused for this kind of entry.
            f->folder.session().signIn({2, QStringLiteral("clerk"), QStringLiteral("Clerk")}, 1);
            f->exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, Print) "
                                   "VALUES ('Clerk', 'Milk Purchase', 'N')"));
        }
        f->setOption("OT2", ot2);
        f->setOption("OT25", ot25);
        f->setOption("AskForBillPrinting", ask);
        // Answers are used in the order of the questions, the print first and then the share.
        for (MsgAnswer answer : answers)
            f->desktop.answer(answer);
        f->desktop.answerInput(std::nullopt); // the number is not given

        milk_purchase::RunAfterSave(f->folder.session(), Variant::WithoutDevices, Fixture::entry(),
                                    EntryId);

        // The SMS always goes.
        QVERIFY(!f->server.requests().isEmpty());
        QCOMPARE(f->server.requests().first().target.left(4), QByteArray("/sms"));
        // With the Print right the slip row is filled in each case, even when the slip is neither
        // printed nor shared.
        QCOMPARE(f->slipRow().isEmpty(), !printRight);
        QCOMPARE(f->viewers.size(), slipShown ? 1 : 0);
        // The request for a number is the sign that the share was reached; it comes after the
        // upload.
        QCOMPARE(f->desktop.inputs().size(), whatsapp ? 1 : 0);
        QStringList questions;
        for (const auto &box : f->desktop.boxes()) {
            QCOMPARE(box.title, QStringLiteral("Slip Print...?"));
            questions << box.text;
        }
        // The expected questions are worked out from the options. Comparing the lists checks both
        // which were asked and in what order.
        QStringList asked;
        if (ask == u"Y" && printRight && ot2 == u"Y")
            asked << QStringLiteral("Do you wish to print Slip");
        if (ask == u"Y" && printRight && ot25 == u"Y")
            asked << QStringLiteral("Do you wish to Whatsapp this slip");
        QCOMPARE(questions, asked);
        // No number was given, so no chat may be opened even where the share was started.
        QVERIFY(f->desktop.openedUrls().isEmpty());
    }

    void whatsappMessage()
    {
        // The slip row is filled before the share, as RunAfterSave() does it.
        QVERIFY(milk_purchase::FillSlipRows(f->folder.session(), Variant::WithDevices,
                                            Fixture::entry(), EntryId));
        f->desktop.answerInput(QStringLiteral("9876543210"));
        milk_purchase::SendSlipWhatsApp(f->folder.session(), Fixture::entry(), EntryId);

        // The upload: the PDF of the built-in slip, the fields encoded.
        QVERIFY(!f->server.requests().isEmpty());
        const auto upload = f->server.requests().first();
        // The & and the # are taken out of the fields before encoding. "Ram & Lal" keeps the two
        // blanks around the &, hence the double %20, and "Near #Well" becomes Near%20Well.
        QVERIFY(upload.target.startsWith("/c/cloud/cloudpdfupload.php?slots=1&companyid="
                                         "&customername=Ram%20%20Lal&city=Near%20Well&state="
                                         "Rampur&mobile=9876543210&email=&phone=&software=tarvo"
                                         "&entrydate=20240315&invoiceno=12&fromname=Shree%20%20"
                                         "Sons%20Dairy&fromcity=Rampur&website=&uploadpdf="
                                         "uploadpdf"));
        // A PDF begins with this mark; it is searched for in the body because the file is wrapped
        // in the upload's form.
        QVERIFY(upload.body.contains("%PDF"));
        // The farmer's own number is offered, and the clerk may change it.
        QCOMPARE(f->desktop.inputs().first().defaultText, QStringLiteral("9876543210"));

        QCOMPARE(f->desktop.openedUrls().size(), 1);
        const QUrl chat = f->desktop.openedUrls().first();
        QCOMPARE(chat.host(), QStringLiteral("chat.example"));
        const QUrlQuery query(chat);
        // The ten digits get the country code 91 in front.
        QCOMPARE(query.queryItemValue(QStringLiteral("phone")), QStringLiteral("919876543210"));
        const QString text = query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        // The shift is cut to its first letter, (E) for Evening, and cow milk is written as CM.
        // The & and # are missing here too.
        QVERIFY2(text.startsWith(QStringLiteral("Dear Ram  Lal, Near Well Your Milk Details are "
                                                " Date : 15-03-2024 (E) Milk : CM   Entry No. : "
                                                "12  Code : 101  Ltr : 12.5 ")),
                 qPrintable(text));
        // The link is the reply of the shortener, not the address the upload gave back.
        QVERIFY2(text.contains(QStringLiteral("Download PDF Copy of Milk Slip From : "
                                              "https://sho.rt/m1     \r\n.....\r\n")),
                 qPrintable(text));
    }

    void failedUploadOpensNoLink()
    {
        // Replaces the good reply from the fixture, so only the upload fails.
        f->server.setReply(QStringLiteral("/c/cloud/cloudpdfupload.php"),
                           HttpTestServer::Reply{500, "Server Error"});
        f->setOption("OT25", QStringLiteral("Y"));
        f->desktop.expectBox();
        milk_purchase::RunAfterSave(f->folder.session(), Variant::WithoutDevices, Fixture::entry(),
                                    EntryId);
        QVERIFY(f->desktop.boxTexts().last().startsWith(
            QStringLiteral("The slip could not be uploaded")));
        // The upload comes before the question for the number, so after a failure the clerk is not
        // asked for one.
        QVERIFY(f->desktop.inputs().isEmpty());
        QVERIFY(f->desktop.openedUrls().isEmpty());
    }

    void printFailureStillShares()
    {
        // The own design's road without the design file.
        f->setOption("OT2", QStringLiteral("Y"));
        // These options choose the own design straight on the printer, and putSlipDesign() is not
        // called, so the print fails with error 53.
        f->setOption("OT3", QStringLiteral("Y"));
        f->setOption("OT19", QStringLiteral("Y"));
        f->setOption("OT4", QStringLiteral("Y"));
        f->setOption("OT25", QStringLiteral("Y"));
        f->desktop.expectBox();
        f->desktop.answerInput(std::nullopt);
        milk_purchase::RunAfterSave(f->folder.session(), Variant::WithoutDevices, Fixture::entry(),
                                    EntryId);
        QVERIFY(f->desktop.boxTexts().first().startsWith(
            QStringLiteral("Information Message No. : 53")));
        QVERIFY(f->printed.isEmpty());
        // The failed print is reported and the share goes on all the same.
        QCOMPARE(f->desktop.inputs().size(), 1);
        // The entry itself was saved before these steps and a failure in them does not undo it.
        QCOMPARE(f->folder.session()
                     .company()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher"))
                     .toInt(),
                 1);
    }

    // The milk sale's steps: its own SMS template, the slip by OT3 and OT4
    // only, and the share only after a slip that was printed or shown, but
    // never after the built-in slip sent straight to the printer.
    void saleSteps_data()
    {
        QTest::addColumn<bool>("printRight");
        // One letter for each option in the order given: "YNNYY" means slip on, built-in design,
        // viewer, share on and questions on.
        QTest::addColumn<QString>("options"); // OT2, OT3, OT4, OT25, AskForBillPrinting
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<QString>("printedText"); // on the printer, empty: nothing printed
        QTest::addColumn<int>("viewerReport");    // 0: no viewer
        QTest::addColumn<bool>("whatsapp");
        using A = QList<MsgAnswer>;
        QTest::newRow("own design straight to the printer, then shared")
            << true << "YYYYN" << A{} << "OWN Ram & Lal 10.5" << 0 << true;
        // OT19 keeps the N of the fixture. For a purchase that would matter on the way to the
        // printer; for a sale it is not looked at.
        QTest::newRow("own design in a preview, OT19 not needed")
            << true << "YYNYN" << A{} << "" << 1001 << true;
        QTest::newRow("built-in slip straight to the printer is never shared")
            << true << "YNYYN" << A{} << "MILK SLIP" << 0 << false;
        QTest::newRow("built-in slip in the viewer, both asked")
            << true << "YNNYY" << A{MsgAnswer::Yes, MsgAnswer::Yes} << "" << 615 << true;
        // One answer is enough: with the print refused, the share is not even asked about, and a
        // second question would fail in cleanup().
        QTest::newRow("print refused at the question: no slip, no share")
            << true << "YNNYY" << A{MsgAnswer::No} << "" << 0 << false;
        QTest::newRow("no slip printing: no share either")
            << true << "NNNYN" << A{} << "" << 0 << false;
        QTest::newRow("without the Print right only the SMS")
            << false << "YNNYN" << A{} << "" << 0 << false;
    }
    void saleSteps()
    {
        QFETCH(bool, printRight);
        QFETCH(QString, options);
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(QString, printedText);
        QFETCH(int, viewerReport);
        QFETCH(bool, whatsapp);
        if (!printRight) {
            f->folder.session().signIn({2, QStringLiteral("clerk"), QStringLiteral("Clerk")}, 1);
            f->exec(QStringLiteral("INSERT INTO UserProfile (Position, Entry, Print) "
                                   "VALUES ('Clerk', 'Milk Sale', 'N')"));
        }
        // Stands beside the purchase's template, so the text in the queue shows which of the two
        // was taken.
        f->exec(QStringLiteral("INSERT INTO VatJournal (VatID, Tax, OM1, ON1, ON2) VALUES (3, "
                               "'Milk Sale', 'Sale {Ltr.} Ltr {Total Amt}', 1, 1)"));
        // With the sender there the SMS is queued and can be read from the table, instead of going
        // to the server.
        f->putSender();
        f->putSlipDesign();
        const char *columns[] = {"OT2", "OT3", "OT4", "OT25", "AskForBillPrinting"};
        // The columns stand in the same order as the letters of the options text.
        for (int i = 0; i < 5; ++i)
            f->setOption(columns[i], options.mid(i, 1));
        for (MsgAnswer answer : answers)
            f->desktop.answer(answer);
        f->desktop.answerInput(std::nullopt); // the number is not given
        QVERIFY(dbModule::OpenCompanyListDb());
        // Shows whether the slip row was written at all: without a slip this row has to be left
        // alone.
        dbModule::CompanyListDatabase().execute(
            QStringLiteral("INSERT INTO Printing (t1) VALUES ('another report')"));

        // The boxes say 10.5 litres for 477.75, while the stored entry has 12.5 for 456.25. The
        // slip must follow the boxes and the SMS the stored rows.
        milk_purchase::RunSaleAfterSave(
            f->folder.session(), Fixture::entry(QStringLiteral("10.5"), QStringLiteral("477.75")),
            EntryId);

        // The SMS is queued by the sale's own template, whatever follows.
        QVERIFY(dbModule::OpenSmsDb());
        // 12.5 and 456.25 are the stored values, not those typed in the boxes.
        QCOMPARE(
            dbModule::SmsDatabase().scalar(QStringLiteral("SELECT M4 FROM Printing")).toString(),
            QStringLiteral("Sale 12.5 Ltr 456.25"));
        const bool slipped = !printedText.isEmpty() || viewerReport;
        // Unlike the purchase, the sale fills the row only when a slip is really printed or shown.
        QCOMPARE(f->slipRow().value("t1").toString(),
                 slipped ? QStringLiteral("Ram & Lal") : QStringLiteral("another report"));
        QCOMPARE(f->printed.size(), printedText.isEmpty() ? 0 : 1);
        if (!printedText.isEmpty())
            QVERIFY2(f->printed.first().contains(printedText), qPrintable(f->printed.first()));
        QCOMPARE(f->viewers.size(), viewerReport ? 1 : 0);
        if (viewerReport)
            QCOMPARE(f->viewers.first().reportNo, viewerReport);
        QCOMPARE(f->desktop.inputs().size(), whatsapp ? 1 : 0);
        QVERIFY(f->desktop.openedUrls().isEmpty());
    }

    // The sale's slip row copies the boxes as the clerk typed them and has
    // none of the purchase's print name, regional words or balances.
    void saleSlipRow()
    {
        // OT3 and OT4 stay at N, so the slip goes to the viewer in its built-in form, which the
        // last check counts.
        f->setOption("OT2", QStringLiteral("Y"));
        milk_purchase::MilkEntry entry =
            Fixture::entry(QStringLiteral("10"), QStringLiteral("100"));
        // Overwrites the 10 given above, so the rate must be worked out from the box as it stands
        // now: 100 / 3 = 33.33.
        entry.boxes.setText(rates::Box::Qty, QStringLiteral("3"));
        milk_purchase::RunSaleAfterSave(f->folder.session(), entry, EntryId);
        const QVariantMap row = f->slipRow();
        QCOMPARE(row.value("T16").toString(), QStringLiteral("3"));
        // The typed text is copied with its zeros; the purchase slip would show 8.4.
        QCOMPARE(row.value("T18").toString(), QStringLiteral("8.400"));
        QCOMPARE(row.value("T27").toString(), QStringLiteral("100.00"));
        QCOMPARE(row.value("T28").toString(), QStringLiteral("33.33"));
        QCOMPARE(row.value("T10").toString(), QStringLiteral("Cow"));
        QCOMPARE(row.value("T11").toString(), QStringLiteral("Evening"));
        QCOMPARE(row.value("T30").toString(), QStringLiteral("07:45:10 PM"));
        QCOMPARE(row.value("C1").toString(), QStringLiteral("Shree & Sons Dairy"));
        // These columns must be NULL; an empty text or a zero would fail here.
        for (const char *absent : {"T31", "T32", "T33", "T29", "N3", "N4"})
            QVERIFY2(row.value(absent).isNull(), absent);
        QCOMPARE(f->viewers.size(), 1);
    }

    void saleWhatsAppMessage()
    {
        // The built-in slip goes to the viewer here, since OT4 is N; after a direct print of it a
        // sale would not be shared.
        f->setOption("OT2", QStringLiteral("Y"));
        f->setOption("OT25", QStringLiteral("Y"));
        // Typed with its country code. The plus sign is dropped and no second 91 is put in front.
        f->desktop.answerInput(QStringLiteral("+919876543210"));
        milk_purchase::RunSaleAfterSave(f->folder.session(), Fixture::entry(), EntryId);

        QVERIFY(!f->server.requests().isEmpty());
        const auto upload = f->server.requests().first();
        QVERIFY2(upload.target.contains("&fromcity=Rampur&website=&uploadpdf=uploadpdf"),
                 upload.target.constData());
        QCOMPARE(f->desktop.openedUrls().size(), 1);
        const QUrlQuery query(f->desktop.openedUrls().first());
        QCOMPARE(query.queryItemValue(QStringLiteral("phone")), QStringLiteral("919876543210"));
        const QString text = query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
        // Same layout as the purchase's message, but with the words for a sale.
        QVERIFY2(text.startsWith(QStringLiteral("Dear Ram  Lal, Near Well Milk Sale Details are "
                                                " Date : 15-03-2024 (E) Milk : CM ")),
                 qPrintable(text));
        // No dealer's details: the closing line ends with the program's name.
        QVERIFY2(text.endsWith(
                     QStringLiteral("https://sho.rt/m1     \r\n.....\r\n Whatsapp "
                                    "message sent from ") +
                     QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u' '),
                 qPrintable(text));
    }

private:
    // Created by init() and released by cleanup(), so each test has its own server, folder and
    // recorders.
    std::unique_ptr<Fixture> f;
};

ORVANTA_TEST(TestAfterSave)
#include "tst_aftersave.moc"
