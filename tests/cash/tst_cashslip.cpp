/*
 * Follows a cash slip from the stored voucher to the printer or the viewer. Some tests store a
 * voucher with save and call WriteSlipRow themselves; others type an entry into the payment or
 * receipt screen and press Save. Both ways end in the Printing table, which slipRows reads, and a
 * row marked "stale" put there beforehand shows whether it was rewritten. init diverts the viewer
 * into m_viewers and the printer into m_printed, and cleanup takes both diversions away again.
 */
#include "cashfixture.h"

#include "cash/cashentryform.h"
#include "cash/cashslip.h"
#include "data/amountwords.h"
#include "data/dbmodule.h"
#include "data/reports.h"
#include "platform/db/dberror.h"
#include "platform/report/report.h"
#include "support/companydesk.h"
#include "support/fakeprintsystem.h"
#include "support/golden.h"
#include "support/testmain.h"
#include "ui/screens.h"
#include "ui/showreport.h"
#include "viewer/frmcrviewer.h"
#include "viewer/reportcontrol.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using cash::Kind;
using platform::MsgAnswer;
using namespace cashfixture;

// Lets these enums be columns of test data for addColumn and QFETCH. The macro has to stand
// outside every namespace.
Q_DECLARE_METATYPE(cash::Kind)
Q_DECLARE_METATYPE(platform::MsgAnswer)
Q_DECLARE_METATYPE(platform::print::PrinterState)

namespace {

// The name the program uses for a kind's design. putDesign lower-cases it for the copy, and
// designs takes the golden file's name from it.
QString designName(Kind kind)
{
    return kind == Kind::Payment ? QStringLiteral("Payment.rpt") : QStringLiteral("Receipt.rpt");
}

} // namespace

// The slip of a payment or receipt: the one row it writes from the stored
// voucher, the two designs laid out on it, and the question after a save
// with where each kind's slip goes.
class TestCashSlip : public QObject
{
    Q_OBJECT

private:
    testsupport::CompanyDesk m_desk;
    // A QPointer turns null if the screen is destroyed earlier, so the delete in cleanup never
    // meets a dangling pointer.
    QPointer<cash::CashEntryForm> m_screen;
    QList<data::ReportSnapshot> m_viewers;
    QStringList m_printed;
    // Read by the print function at the moment of printing, so a test can change it after init has
    // installed that function.
    bool m_printerWorks = true;

    const platform::Database &db() const { return m_desk.db(); }

    // Stores a voucher without going through a screen. The amount is passed as text, just as it
    // would be typed, so that slipRow can try a malformed one. The ampersand in the notes shows up
    // if anything escapes or drops it on the way.
    qint64 save(Kind kind, qint64 accountId, const QString &amount,
                const QDate &date = QDate(2020, 1, 5))
    {
        cash::CashEntry e = entryFor(accountId, amount, date);
        e.vchNo = QStringLiteral("7");
        e.notes = QStringLiteral("advance & more");
        return cash::SaveVoucher(db(), kind, e, 0).voucherId;
    }
    // The slip table is in the company list database and not in the company's own, so this is a
    // different connection from db().
    const platform::Database &slipTable() const
    {
        // On failure QVERIFY does a bare return, which a function returning a reference cannot
        // contain, so it sits in a void lambda. A failure is recorded, but slipTable itself
        // carries on.
        [] { QVERIFY(dbModule::OpenCompanyListDb()); }();
        return dbModule::CompanyListDatabase();
    }
    // Queries afresh on each call, so a result taken before WriteSlipRow does not show what was
    // written after it.
    platform::RecordSet slipRows() const
    {
        return slipTable().query(QStringLiteral("SELECT * FROM Printing"));
    }
    // Copies the shipped design into the company's folder. QFile::copy does not overwrite, so a
    // second call for the same kind within one test fails.
    void putDesign(Kind kind) const
    {
        // The copy has a lower-case name while designs asks for "Payment.rpt"; where file names
        // are case-sensitive, the lookup must therefore ignore case.
        QVERIFY(QFile::copy(QStringLiteral(ORVANTA_SOURCE_DIR "/reports/") + designName(kind),
                            m_desk.folder().filePath(designName(kind).toLower())));
    }
    // Gives null when no child has that name and type. Without a type it returns a plain QWidget,
    // which is enough for setting and comparing the focus.
    template <class T = QWidget> T *control(const char *name) const
    {
        return m_screen->findChild<T *>(QLatin1String(name));
    }

private slots:
    void init()
    {
        QVERIFY(m_desk.start());
        // slipAfterSave stores its rights row for this same position; with another text here the
        // row would not concern the signed-in user.
        m_desk.session().signIn({1, QStringLiteral("clerk"), QStringLiteral("CLERK")}, 1);
        addFarmers(db());
        setCompany(db());
        // Only Ramesh gets address details. slipRow expects Sita's to be Null, so she must be left
        // as she is.
        db().execute(
            QStringLiteral("UPDATE Account SET Address = 'Near #Well', Address2 = 'Ward 3', "
                           "City = 'Rampur', State = 'UP', phone = '0121-7' "
                           "WHERE AccountID = ?"),
            {Ramesh});
        m_viewers.clear();
        m_printed.clear();
        m_printerWorks = true;
        screens::registerOpener(QLatin1String(ui::ReportViewerScreen),
                                [this](const screens::Request &request) {
                                    // std::get throws if the request carries something other than
                                    // a report snapshot, so a wrong kind of request does not pass
                                    // unnoticed.
                                    m_viewers << std::get<data::ReportSnapshot>(request.subject);
                                    return static_cast<QWidget *>(nullptr);
                                });
        // Stands in for the printer: it keeps the text of the document, or refuses with a reason
        // when m_printerWorks is off. It captures this, so cleanup has to remove it.
        frmCRViewer::setPrintFunction(
            [this](const platform::report::Document &doc, QString *error) {
                if (!m_printerWorks) {
                    *error = QStringLiteral("The printer is out of paper.");
                    return false;
                }
                m_printed << doc.dump();
                return true;
            });
    }
    void cleanup()
    {
        // The screen works on the desk's session, so it goes before the desk is finished.
        delete m_screen;
        frmCRViewer::setPrintFunction({});
        screens::clearForTests();
        m_desk.finish();
    }

    // The row holds the stored voucher: the amount as stored with its
    // words (never the raw text of the box), the date with its month's
    // short name, the party as stored with his Nulls, the letterhead; and
    // it is the table's only row.
    void slipRow_data()
    {
        // What is typed beside what must be stored and printed. "1.2.3" becomes 1.2, so the slip
        // cannot simply repeat the text of the box.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("amount");
        QTest::newRow("a fraction") << "500.5"
                                    << "500.5";
        QTest::newRow("several points: the number the box begins with") << "1.2.3"
                                                                        << "1.2";
        QTest::newRow("a whole amount") << "1000"
                                        << "1000";
    }
    void slipRow()
    {
        QFETCH(QString, typed);
        QFETCH(QString, amount);
        // An older row that has to disappear: one record is expected afterwards, not two.
        slipTable().execute(QStringLiteral("INSERT INTO Printing (t1) VALUES ('stale')"));
        const qint64 id = save(Kind::Receipt, Sita, typed);
        cash::WriteSlipRow(db(), Kind::Receipt, id);

        const platform::RecordSet row = slipRows();
        QCOMPARE(row.recordCount(), 1);
        // Reads a column of the one row; the names are written as the table's callers write them,
        // in mixed case.
        const auto at = [&row](const char *column) {
            return row.value(QString::fromLatin1(column));
        };
        QCOMPARE(at("T17").toString(), amount);
        // The words are compared with those for the stored amount, so for "1.2.3" they must say
        // 1.2.
        QCOMPARE(at("m1").toString(), Valword::AmountInWords(amount));
        // Guards the line before it, which would also hold if both texts were empty.
        QVERIFY(!at("m1").toString().isEmpty());
        QCOMPARE(at("T9").toString(), QStringLiteral("05-Jan-2020"));
        QCOMPARE(at("T10").toString(), QStringLiteral("7"));
        QCOMPARE(at("T15").toString(), QStringLiteral("102"));
        QCOMPARE(at("t1").toString(), QStringLiteral("Sita & Sons"));
        QCOMPARE(at("T31").toString(), QStringLiteral("Sita"));
        // Missing details of the party must stay Null in the row and not turn into empty texts.
        // The column's name is the message when one fails.
        for (const char *column : {"T2", "T3", "T4", "T5", "T6"})
            QVERIFY2(at(column).isNull(), column);
        QCOMPARE(at("M2").toString(), QStringLiteral("advance & more"));
        QCOMPARE(at("C1").toString(), QStringLiteral("Shree & Sons Dairy"));
        QCOMPARE(at("c4").toString(), QStringLiteral("Rampur"));
        QCOMPARE(at("C13").toString(), QStringLiteral("Milk & Milk Products"));
    }

    // A voucher that is not there as the kind, or whose party is gone,
    // gives the no-record error and leaves the table as it was.
    void missingVoucherOrPartyWritesNothing()
    {
        slipTable().execute(QStringLiteral("INSERT INTO Printing (t1) VALUES ('stale')"));
        // A real payment, used twice: first asked for as a receipt, then as a payment after its
        // party is deleted.
        const qint64 payment = save(Kind::Payment, Sita, QStringLiteral("5"));
        // True only for a database error numbered 3021. A call that succeeds, or a DbError with
        // another number, counts as not refused.
        const auto refused = [this](Kind kind, qint64 id) {
            try {
                cash::WriteSlipRow(db(), kind, id);
            } catch (const platform::DbError &error) {
                return error.number() == 3021;
            }
            return false;
        };
        QVERIFY(refused(Kind::Payment, 99));
        QVERIFY(refused(Kind::Receipt, payment));
        // Comes last because it leaves the payment without its party, and then even the right kind
        // is refused.
        db().execute(QStringLiteral("DELETE FROM Account WHERE AccountID = ?"), {Sita});
        QVERIFY(refused(Kind::Payment, payment));
        // After three refusals the old row is still there, so the voucher and party must be found
        // before the table is touched.
        QCOMPARE(slipRows().recordCount(), 1);
        QCOMPARE(slipRows().value(u"t1").toString(), QStringLiteral("stale"));
    }

    // The shipped designs laid out on a slip row, and staged beside the
    // program as they are kept.
    void designs_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("payment") << Kind::Payment;
        QTest::newRow("receipt") << Kind::Receipt;
    }
    void designs()
    {
        QFETCH(Kind, kind);
        // The design has to be in the folder before FolderDesign looks for it there.
        putDesign(kind);
        // Ramesh is used because he has an address, which fills the lines of the design that Sita
        // would leave blank.
        cash::WriteSlipRow(db(), kind, save(kind, Ramesh, QStringLiteral("1250.75")));
        // LayOut is given only the design; the data is the slip row written just before, so the
        // order of these two steps matters.
        const platform::report::Document doc =
            modReportControl::LayOut(modReportControl::FolderDesign(designName(kind)));
        testsupport::compareWithGolden(
            QStringLiteral(CASH_GOLDEN_DIR),
            QFileInfo(designName(kind)).completeBaseName() + QStringLiteral(".txt"), doc.dump());
        QFile kept(QStringLiteral(ORVANTA_SOURCE_DIR "/reports/") + designName(kind));
        QFile staged(QStringLiteral(ORVANTA_STAGED_PROGRAM_DIR "/") + designName(kind));
        // Both opens are checked first, because readAll on a file that did not open gives nothing,
        // and two such results would compare as equal.
        QVERIFY(kept.open(QIODevice::ReadOnly) && staged.open(QIODevice::ReadOnly));
        QCOMPARE(staged.readAll(), kept.readAll());
    }

    // After a save: the question only with the Print right and the design
    // in the program folder; Yes sends a payment's slip to the printer and
    // opens a receipt's in the viewer, No leaves the slip table as it was.
    // A printer that fails shows its box; the voucher stays saved and stays
    // on the screen, its slip to be printed again.
    void slipAfterSave_data()
    {
        // MsgAnswer::Cancel marks the rows in which no question may appear; it is never given as
        // an answer. The last two columns count slips printed and viewers opened.
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("design");
        QTest::addColumn<QString>("printRight");
        QTest::addColumn<bool>("printerWorks");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("viewers");
        QTest::newRow("payment, Yes: straight to the printer")
            << Kind::Payment << true << "Y" << true << MsgAnswer::Yes << 1 << 0;
        QTest::newRow("receipt, Yes: in the viewer")
            << Kind::Receipt << true << "Y" << true << MsgAnswer::Yes << 0 << 1;
        QTest::newRow("payment, No: nothing")
            << Kind::Payment << true << "Y" << true << MsgAnswer::No << 0 << 0;
        QTest::newRow("receipt without its design: no question")
            << Kind::Receipt << false << "Y" << true << MsgAnswer::Cancel << 0 << 0;
        QTest::newRow("payment without the Print right: no question")
            << Kind::Payment << true << "N" << true << MsgAnswer::Cancel << 0 << 0;
        // Yes is answered but nothing counts as printed, and the failure brings a second box after
        // the question.
        QTest::newRow("payment, printer fails: its box")
            << Kind::Payment << true << "Y" << false << MsgAnswer::Yes << 0 << 0;
    }
    void slipAfterSave()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, design);
        QFETCH(QString, printRight);
        QFETCH(bool, printerWorks);
        QFETCH(MsgAnswer, answer);
        QFETCH(int, printed);
        QFETCH(int, viewers);
        if (design)
            putDesign(kind);
        db().execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, Print) "
                                    "VALUES (?, 'Payment / Receipts', ?)"),
                     {QStringLiteral("CLERK"), printRight});
        // Tells apart a slip that was written from one that was not: the name is still "stale"
        // after the save if no slip was made.
        slipTable().execute(QStringLiteral("INSERT INTO Printing (t1) VALUES ('stale')"));
        m_printerWorks = printerWorks;
        const bool asked = answer != MsgAnswer::Cancel;
        // An answer is prepared only where the question is expected. The number of boxes is
        // checked after the save, so an unexpected question would be noticed.
        if (asked)
            m_desk.desktop().answer(answer);
        if (!printerWorks)
            m_desk.desktop().expectBox();

        // The two screens are different classes, and the conditional operator finds no common type
        // for their pointers unless one is cast to the base.
        m_screen = kind == Kind::Payment
                       ? static_cast<cash::CashEntryForm *>(new cash::frmPayment(m_desk.session()))
                       : new cash::frmReceipt(m_desk.session());
        // The window must be active, since otherwise the typing and the focus check at the end
        // would find no focus widget.
        QVERIFY(testsupport::showActive(m_screen));
        control("txtPartyCode")->setFocus(Qt::TabFocusReason);
        // enterTyped names no field, so the calls depend on the focus set just before: 101 is the
        // party code and 250 the amount, in the order of the screen.
        enterTyped(QStringLiteral("101"));
        enterTyped(QStringLiteral("250"));
        control<QPushButton>("cmdSave")->click();

        const QList<testsupport::ScriptedDesktop::Box> &boxes = m_desk.desktop().boxes();
        // One box for the question and one for a failed printer: 2 when the printer fails, 0
        // without the design or the right, otherwise 1.
        QCOMPARE(boxes.size(), int(asked) + int(!printerWorks));
        if (asked) {
            QCOMPARE(boxes.first().text, QStringLiteral("Do you wish to print Slip"));
            QCOMPARE(boxes.first().title, QStringLiteral("Slip Print...?"));
        }
        if (!printerWorks)
            QVERIFY(boxes.last().text.startsWith(QStringLiteral("Information Message No. : 482")));
        QCOMPARE(m_printed.size(), printed);
        if (printed)
            QVERIFY(m_printed.first().contains(QStringLiteral("PAYMENT VOUCHER")));
        QCOMPARE(m_viewers.size(), viewers);
        if (viewers) {
            // A receipt reaches the viewer as an external report, known by its file name and not
            // by a number of its own, and carries its single row of data.
            QCOMPARE(m_viewers.first().reportNo, data::ExternalReportNo);
            QCOMPARE(m_viewers.first().fileName, QStringLiteral("Receipt.rpt"));
            QCOMPARE(m_viewers.first().rows.size(), 1);
        }
        // Depends on the answer alone. With a failing printer the row is still written, because it
        // must exist before the design can be laid out and sent.
        const bool written = asked && answer == MsgAnswer::Yes;
        QCOMPARE(slipRows().value(u"t1").toString(),
                 written ? QStringLiteral("Ramesh Patil") : QStringLiteral("stale"));
        // Saved once, and the screen waits for the next entry, or shows the
        // stored one whose slip did not print.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tran")).toInt(), 1);
        QCOMPARE(control<QLineEdit>("txtPartyCode")->text(),
                 printerWorks ? QString() : QStringLiteral("101"));
        QCOMPARE(QApplication::focusWidget(), control("txtPartyCode"));
    }

    // Through the print system: a payment slip the printer does not take is
    // told, naming the printer and why, and the stored payment stays on the
    // screen under its number, to be saved and printed again; a slip taken
    // goes in the queue as "Payment slip <number>" and the screen moves on.
    void slipThePrinterDidNotTake_data()
    {
        using platform::print::PrinterState;
        // A state is what the printer reports beforehand; jobRefusal is what comes back from a
        // printer that is ready but turns down the job itself. In the message, %1 is filled with
        // the voucher number.
        QTest::addColumn<PrinterState>("state");
        QTest::addColumn<QString>("jobRefusal");
        QTest::addColumn<QString>("message"); // empty: printed
        QTest::newRow("taken") << PrinterState::Ready << QString() << QString();
        QTest::newRow("not accepting jobs")
            << PrinterState::NotAccepting << QString()
            << "The printer PDF did not take Payment slip %1: it is not accepting jobs.";
        QTest::newRow("paused") << PrinterState::Paused << QString()
                                << "The printer PDF did not take Payment slip %1: it is paused.";
        QTest::newRow("print service stopped")
            << PrinterState::ServiceDown << QString()
            << "The print service of this computer is not running: Payment slip %1 was not "
               "printed.";
        QTest::newRow("job not taken") << PrinterState::Ready << "Forbidden"
                                       << "The printer PDF did not take Payment slip %1: Forbidden";
    }
    void slipThePrinterDidNotTake()
    {
        QFETCH(platform::print::PrinterState, state);
        QFETCH(QString, jobRefusal);
        QFETCH(QString, message);
        // Takes away the print function init installed, so that the slip goes on to the print
        // system and the fake can answer for it.
        frmCRViewer::setPrintFunction({});
        testsupport::FakePrintSystem printers;
        // Set before Save is pressed, since the printer is asked within that click.
        printers.status.state = state;
        printers.jobRefusal = jobRefusal;
        putDesign(Kind::Payment);
        m_desk.desktop().answer(MsgAnswer::Yes);
        // The question comes in every row; only a slip that is not taken adds a second box.
        if (!message.isEmpty())
            m_desk.desktop().expectBox();

        m_screen = new cash::frmPayment(m_desk.session());
        QVERIFY(testsupport::showActive(m_screen));
        const QString number = QStringLiteral("7");
        // Set by hand, so that the number in the job's title and in the message is known.
        control<QLineEdit>("txtVchNo")->setText(number);
        // Skipped for an empty message, because arg() warns when the text has no place marker to
        // fill.
        if (!message.isEmpty())
            message = message.arg(number);
        control("txtPartyCode")->setFocus(Qt::TabFocusReason);
        enterTyped(QStringLiteral("101"));
        enterTyped(QStringLiteral("250"));
        control<QPushButton>("cmdSave")->click();

        const QStringList boxes = m_desk.desktop().boxTexts();
        QCOMPARE(boxes.size(), message.isEmpty() ? 1 : 2);
        // The payment is stored once whether or not its slip was taken: printing comes after
        // saving and does not undo it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tran")).toInt(), 1);
        if (message.isEmpty()) {
            QCOMPARE(printers.jobs.size(), 1);
            QCOMPARE(printers.jobs.first().title, QStringLiteral("Payment slip ") + number);
            QCOMPARE(control<QLineEdit>("txtPartyCode")->text(), QString());
            // The checks below concern a slip that was refused, where the entry stays on the
            // screen.
            return;
        }
        QVERIFY2(boxes.last().startsWith(QStringLiteral("Information Message No. : 482")) &&
                     boxes.last().contains(message),
                 qPrintable(boxes.last()));
        // A refusal must leave no job behind in the queue, or printing the slip again would
        // produce it twice.
        QVERIFY(printers.jobs.isEmpty());
        // With the number still in its box, the entry on the screen remains the stored voucher and
        // can be saved again under it.
        QCOMPARE(control<QLineEdit>("txtVchNo")->text(), number);
        QCOMPARE(control<QLineEdit>("txtPartyCode")->text(), QStringLiteral("101"));
        QCOMPARE(control<QLineEdit>("txtAmount")->text(), QStringLiteral("250.00")); // as stored
        QCOMPARE(QApplication::focusWidget(), control("txtPartyCode"));
    }
};

ORVANTA_TEST(TestCashSlip)
#include "tst_cashslip.moc"
