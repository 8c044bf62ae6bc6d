/*
 * Checks what a user is told after printing to the default printer, and which paper a page is put
 * on. The first part runs printOnDefaultPrinter() against a fake print system, which is not passed
 * to the call and so must be created and set up before it; afterwards the fake shows the attempts
 * and the jobs it took. The second part calls choosePaper() directly with a made-up description of
 * a printer and needs no print system.
 */
#include "platform/print/print.h"
#include "support/fakeprintsystem.h"
#include "support/testmain.h"

#include <QMarginsF>
#include <QPageSize>
#include <QRegularExpression>
#include <QTest>

using platform::print::PrinterState;
using namespace platform;

// Needed for the state column of toldWhatTheQueueDid_data, which carries the enum in a QVariant.
Q_DECLARE_METATYPE(platform::print::PrinterState)

namespace {

// The smallest useful document: one page with one text. Its name is checked twice, as the title of
// the job and inside the messages to the user.
report::Document slip()
{
    report::Document document;
    document.pageSize = {80, 100};
    document.name = QStringLiteral("Payment slip 3");
    report::Page page;
    page.texts.append({QRectF(5, 5, 60, 6), QStringLiteral("PAYMENT VOUCHER"), 0, {}});
    document.pages.append(page);
    return document;
}

// The MediaBox of the first page of a PDF, in points.
QSizeF mediaBox(const QByteArray &pdf)
{
    // Matches only a box that starts at 0 0, such as [0 0 164.4 850.4]. Latin-1 turns each byte
    // into one character, so the binary parts of the PDF do no harm. Without a match the function
    // gives an invalid size of -1 by -1, which is too far from a real paper to pass the caller's
    // check.
    static const QRegularExpression box(
        QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

} // namespace

// A print goes to the default printer only when the print system says the
// printer takes jobs and is not paused, and counts as printed only when its
// queue took the job; every other way ends in a message naming the printer.
class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    void toldWhatTheQueueDid_data()
    {
        QTest::addColumn<PrinterState>("state");
        QTest::addColumn<QString>("jobRefusal");
        // Counts attempts, not successes. It is 0 where the printer's state already rules out
        // printing and 1 where a job was offered, even if it was then refused.
        QTest::addColumn<int>("submitted");
        QTest::addColumn<QString>("message"); // empty: printed
        QTest::newRow("taking jobs: printed") << PrinterState::Ready << QString() << 1 << QString();
        QTest::newRow("not accepting jobs")
            << PrinterState::NotAccepting << QString() << 0
            << "The printer PDF did not take Payment slip 3: it is not accepting jobs.";
        // The state must be asked for first: a job given to a paused queue could come out later,
        // after the user was told that nothing was printed.
        QTest::newRow("paused: nothing queued to print later")
            << PrinterState::Paused << QString() << 0
            << "The printer PDF did not take Payment slip 3: it is paused. Resume the printer, "
               "then print again.";
        QTest::newRow("print service stopped")
            << PrinterState::ServiceDown << QString() << 0
            << "The print service of this computer is not running: Payment slip 3 was not "
               "printed.";
        QTest::newRow("no printer") << PrinterState::NoPrinter << QString() << 0
                                    << "No printer is set up on this computer.";
        // The state was fine but the job was still refused. The text of the print system goes into
        // the message unchanged, after the printer and the document.
        QTest::newRow("job not taken")
            << PrinterState::Ready << "Destination \"PDF\" is not accepting jobs." << 1
            << "The printer PDF did not take Payment slip 3: Destination \"PDF\" is not "
               "accepting jobs.";
    }
    void toldWhatTheQueueDid()
    {
        QFETCH(PrinterState, state);
        QFETCH(QString, jobRefusal);
        QFETCH(int, submitted);
        QFETCH(QString, message);
        testsupport::FakePrintSystem printers;
        printers.status.state = state;
        // An empty refusal means that the fake takes the job.
        printers.jobRefusal = jobRefusal;

        QString error;
        // The expected message decides the expected result as well: printing gives true exactly
        // when there is no message, and then leaves the error empty.
        QCOMPARE(print::printOnDefaultPrinter(slip(), &error), message.isEmpty());
        QCOMPARE(error, message);
        QCOMPARE(printers.submitted, submitted);
        // jobs holds only what was taken. In the row "job not taken" there is one attempt but no
        // job, so submitted and jobs.size() differ.
        QCOMPARE(printers.jobs.size(), message.isEmpty() ? 1 : 0);
        if (message.isEmpty()) {
            QCOMPARE(printers.jobs.first().printer, QStringLiteral("PDF"));
            QCOMPARE(printers.jobs.first().title, QStringLiteral("Payment slip 3"));
        }
    }

    // The job is a PDF of the printer's own paper, asked for by the name the
    // printer gave it, so the print system has nothing to centre or shrink.
    void theJobIsOnThePrintersPaper()
    {
        testsupport::FakePrintSystem printers;
        // A 58 mm roll with 2 mm on each side that can't be printed, which leaves 54 mm. The slip
        // is 80 mm wide, yet the page of the PDF must be the full 58 by 300 mm and not the slip's
        // size.
        printers.paper = {{{58, 300}, {2, 0, 54, 300}}, QStringLiteral("Custom.58x300mm")};
        QString error;
        QVERIFY2(print::printOnDefaultPrinter(slip(), &error), qPrintable(error));
        QCOMPARE(printers.jobs.size(), 1);
        QCOMPARE(printers.jobs.first().media, QStringLiteral("Custom.58x300mm"));
        // PDF sizes are in points, 72 to the inch: 58 mm are 164.4 points and 300 mm are 850.4.
        // The allowed difference of 1 point is about 0.35 mm.
        const QSizeF points = mediaBox(printers.jobs.first().pdf);
        QVERIFY2(qAbs(points.width() - 58 * 72 / 25.4) < 1 &&
                     qAbs(points.height() - 300 * 72 / 25.4) < 1,
                 printers.jobs.first().pdf.left(2000).constData());
    }

    // The paper a page goes on: a size the printer has, a roll cut to the
    // page's length (scaled to a narrower roll's width), or the default
    // sheet, turned as the page is.
    void paperForAPage_data()
    {
        QTest::addColumn<QList<QPageSize>>("sizes");
        QTest::addColumn<QSizeF>("defaultSize");
        QTest::addColumn<bool>("customSizes");
        QTest::addColumn<QMarginsF>("margins");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QRectF>("printable");
        QTest::addColumn<bool>("namedMedia");
        const QPageSize a4(QPageSize::A4), letter(QPageSize::Letter);
        // ExactMatch keeps this a size of its own with the given name; a looser match could turn a
        // size into a near standard one.
        const QPageSize slip(QSizeF(80, 120), QPageSize::Millimeter, QStringLiteral("Slip"),
                             QPageSize::ExactMatch);
        const QMarginsF none;
        QTest::newRow("slip on an office printer: the top of its A4 sheet")
            << QList<QPageSize>{a4, letter} << QSizeF(210, 297) << true << none << QSizeF(80, 120)
            << QSizeF(210, 297) << QRectF(0, 0, 210, 297) << false;
        // The margins of 3 mm come off on both sides: 80 - 6 = 74 and 120 - 6 = 114.
        QTest::newRow("a printer with the slip's size")
            << QList<QPageSize>{a4, slip} << QSizeF(210, 297) << false << QMarginsF(3, 3, 3, 3)
            << QSizeF(80, 120) << QSizeF(80, 120) << QRectF(3, 3, 74, 114) << true;
        QTest::newRow("80 mm roll: cut at the slip's length")
            << QList<QPageSize>{} << QSizeF(80, 297) << true << none << QSizeF(80, 120)
            << QSizeF(80, 120) << QRectF(0, 0, 80, 120) << true;
        // 54 mm of the 58 can be printed on, so the scale is 54 / 80 = 0.675 and the cut falls at
        // 120 * 0.675 = 81 mm.
        QTest::newRow("58 mm roll: scaled to its width, cut at the scaled length")
            << QList<QPageSize>{} << QSizeF(58, 297) << true << QMarginsF(2, 0, 2, 0)
            << QSizeF(80, 120) << QSizeF(58, 81) << QRectF(2, 0, 54, 81) << true;
        // The paper is as wide as the slip, but the printer takes no custom sizes, so the length
        // can't be chosen and stays 297 mm.
        QTest::newRow("roll of one length only: its default paper")
            << QList<QPageSize>{} << QSizeF(80, 297) << false << none << QSizeF(80, 120)
            << QSizeF(80, 297) << QRectF(0, 0, 80, 297) << false;
        QTest::newRow("landscape report without its size: the sheet turned")
            << QList<QPageSize>{letter} << QSizeF(210, 297) << true << none << QSizeF(300, 200)
            << QSizeF(297, 210) << QRectF(0, 0, 297, 210) << false;
        // Treated as a narrower roll, this page would be scaled by 210 / 250 = 0.84 and cut at 300
        // * 0.84 = 252 mm. The sheet must keep its 297 mm.
        QTest::newRow("report wider than the office sheet: never cut like a roll")
            << QList<QPageSize>{letter} << QSizeF(210, 297) << true << none << QSizeF(250, 300)
            << QSizeF(210, 297) << QRectF(0, 0, 210, 297) << false;
    }
    void paperForAPage()
    {
        QFETCH(QList<QPageSize>, sizes);
        QFETCH(QSizeF, defaultSize);
        QFETCH(bool, customSizes);
        QFETCH(QMarginsF, margins);
        QFETCH(QSizeF, page);
        QFETCH(QSizeF, paper);
        QFETCH(QRectF, printable);
        QFETCH(bool, namedMedia);
        print::PrinterPapers papers;
        papers.sizes = sizes;
        // FuzzyMatch lets Qt take a size close to a standard one as that one, so 210 by 297
        // becomes A4.
        papers.defaultSize =
            QPageSize(defaultSize, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
        // The margins are asked for per paper size through a function; here the answer is the same
        // for every size.
        papers.margins = [margins](const QPageSize &) { return margins; };
        papers.customSizes = customSizes;

        const print::PaperChoice choice = print::choosePaper(papers, page);
        // Sizes may be rounded to whole points on the way, and a point is about 0.35 mm, so 0.6 mm
        // lets rounding pass but not a wrong paper.
        const auto near = [](QSizeF a, QSizeF b) {
            return qAbs(a.width() - b.width()) < 0.6 && qAbs(a.height() - b.height()) < 0.6;
        };
        QVERIFY2(near(choice.paper.size, paper) &&
                     near(choice.paper.printable.size(), printable.size()) &&
                     near(QSizeF(choice.paper.printable.left(), choice.paper.printable.top()),
                          QSizeF(printable.left(), printable.top())),
                 qPrintable(QStringLiteral("%1x%2 printable %3,%4 %5x%6")
                                .arg(choice.paper.size.width())
                                .arg(choice.paper.size.height())
                                .arg(choice.paper.printable.left())
                                .arg(choice.paper.printable.top())
                                .arg(choice.paper.printable.width())
                                .arg(choice.paper.printable.height())));
        // A media name is given only when the job asks for a particular size; for the printer's
        // default sheet it stays empty, also when the sheet is turned.
        QCOMPARE(!choice.media.isEmpty(), namedMedia);
    }
};

ORVANTA_TEST(TestPrint)
#include "tst_print.moc"
