// Times the report engine: a 1,000-row milk register (A4, grouped by date
// with group and report totals, page numbers) laid out and written to PDF,
// and 100 milk slips (built-in design 615) each laid out and written to its
// own PDF, as a centre prints them one entry at a time, and the same 100
// slips as one roll document. Each PDF file costs Qt's PDF writer about
// 10 ms of its own (embedding and compressing the fonts), whatever is on it.
//   QT_QPA_PLATFORM=offscreen build/bench/bench_report [--keep FOLDER]
// --keep writes the PDFs into FOLDER to look at; otherwise a temporary
// folder is used and removed.
#include "platform/report/report.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace platform::report;

namespace {

// Positions are in millimetres. A4 less two 10 mm margins leaves 190, which the last column fills
// exactly (163 + 27). The headings, detail, group footer and report footer each repeat the x and w
// of their columns, so a column that moves has to move in all of them. The field names are those
// registerRows lists, and the sums run over N1 (litres) and N2 (amount).
const char *const kRegister = R"({
  "title": "Milk purchase register",
  "page": {"size": "A4", "margins": 10},
  "font": {"size": 8},
  "pageHeader": [
    {"height": 7, "items": [{"type": "text", "field": "C1", "align": "center", "font": {"size": 13, "bold": true}}]},
    {"height": 6, "items": [
      {"type": "text", "x": 0, "w": 120, "field": "T16", "font": {"size": 10, "bold": true}},
      {"type": "text", "x": 120, "w": 70, "template": "Page {#page} of {#pages}", "align": "right"}]},
    {"height": 6, "items": [
      {"type": "line", "y1": 0.3},
      {"type": "text", "x": 0, "w": 14, "text": "Code", "font": {"bold": true}},
      {"type": "text", "x": 15, "w": 60, "text": "Farmer", "font": {"bold": true}},
      {"type": "text", "x": 76, "w": 16, "text": "Shift", "font": {"bold": true}},
      {"type": "text", "x": 93, "w": 18, "text": "Litres", "align": "right", "font": {"bold": true}},
      {"type": "text", "x": 112, "w": 14, "text": "FAT", "align": "right", "font": {"bold": true}},
      {"type": "text", "x": 127, "w": 14, "text": "SNF", "align": "right", "font": {"bold": true}},
      {"type": "text", "x": 142, "w": 20, "text": "Rate", "align": "right", "font": {"bold": true}},
      {"type": "text", "x": 163, "w": 27, "text": "Amount", "align": "right", "font": {"bold": true}},
      {"type": "line", "y1": 5.7}]}],
  "groups": [{"column": "T9",
    "header": {"height": 6, "items": [{"type": "text", "field": "T9", "format": "dd-MM-yyyy", "font": {"bold": true}}]},
    "footer": {"height": 6, "items": [
      {"type": "line", "x1": 93, "y1": 0.2},
      {"type": "text", "x": 15, "w": 60, "template": "{#count} entries"},
      {"type": "text", "x": 93, "w": 18, "sum": "N1", "format": "0.00", "align": "right"},
      {"type": "text", "x": 163, "w": 27, "sum": "N2", "format": "0.00", "align": "right"}]}}],
  "detail": {"height": 4.5, "items": [
    {"type": "text", "x": 0, "w": 14, "field": "t1"},
    {"type": "text", "x": 15, "w": 60, "field": "T2"},
    {"type": "text", "x": 76, "w": 16, "field": "T11"},
    {"type": "text", "x": 93, "w": 18, "field": "N1", "format": "0.00", "align": "right"},
    {"type": "text", "x": 112, "w": 14, "field": "T17", "format": "0.0", "align": "right"},
    {"type": "text", "x": 127, "w": 14, "field": "T18", "format": "0.0", "align": "right"},
    {"type": "text", "x": 142, "w": 20, "field": "T19", "format": "0.00", "align": "right"},
    {"type": "text", "x": 163, "w": 27, "field": "N2", "format": "0.00", "align": "right"}]},
  "reportFooter": {"height": 8, "items": [
    {"type": "line", "y1": 0.5, "width": 0.4},
    {"type": "text", "x": 15, "w": 60, "y": 1, "h": 6, "template": "Total: {#count} entries", "font": {"bold": true}},
    {"type": "text", "x": 93, "w": 18, "y": 1, "h": 6, "sum": "N1", "format": "0.00", "align": "right", "font": {"bold": true}},
    {"type": "text", "x": 163, "w": 27, "y": 1, "h": 6, "sum": "N2", "format": "0.00", "align": "right", "font": {"bold": true}}]}
})";

// Latin, Devanagari, Gurmukhi and Gujarati names take turns, so the timings include shaping text
// and finding fonts for several scripts, not just plain Latin.
const QStringList kNames{QStringLiteral("Ram Lal"),         QStringLiteral("सुरेश कुमार"),
                         QStringLiteral("Gurpreet Singh"),  QStringLiteral("ਹਰਪ੍ਰੀਤ ਕੌਰ"),
                         QStringLiteral("Mohan Das Patel"), QStringLiteral("રમેશ ભાઈ")};

// Builds the register's rows from the row number alone, so each run lays out the same content. Row
// 75 has 6.5 litres at 43.25, amount 281.125, in the evening of 2025-01-02.
Table registerRows(int count)
{
    Table table;
    // Values are matched to these names by position, so a field added or moved here needs the same
    // change in the row below.
    table.fields =
        QStringList{"t1", "T2", "T9", "T11", "T16", "T17", "T18", "T19", "N1", "N2", "C1"};
    for (int i = 0; i < count; ++i) {
        const double litres = 2.0 + (i * 37 % 130) / 10.0;
        const double rate = 38.0 + (i % 17) * 0.75;
        // Each 70 rows share a date, and the dates only rise, so each date forms one unbroken
        // group: 1,000 rows make 15 groups, the last with 20 rows. The day stays within January up
        // to 2,170 rows. N1 and N2 stay doubles for the totals, while the other numbers go in as
        // text.
        table.rows << QVariantList{QString::number(100 + i % 400),
                                   kNames.at(i % kNames.size()),
                                   QStringLiteral("2025-01-%1").arg(1 + i / 70, 2, 10, QChar('0')),
                                   i % 2 ? QStringLiteral("Evening") : QStringLiteral("Morning"),
                                   QStringLiteral("MILK PURCHASE REGISTER"),
                                   QString::number(5.5 + (i % 30) / 10.0),
                                   QString::number(8.2 + (i % 8) / 10.0),
                                   QString::number(rate),
                                   litres,
                                   litres * rate,
                                   QStringLiteral("Shree Dairy Alpur")};
    }
    return table;
}

// Builds a table with a single row, the data of one slip. main lays these out one by one and also
// gathers their rows into the roll document, which works because the fields come in the same order
// for every i.
Table slipRow(int i)
{
    Table table;
    table.fields = QStringList{"t1",  "T2",  "T4",  "T6",  "T9",  "T10", "T11", "T12", "T15",
                               "T16", "T17", "T18", "T19", "T27", "T28", "T30", "T31", "T32",
                               "T33", "N3",  "N4",  "C1",  "c2",  "c4",  "c6"};
    // Litres run from 3 to 11 and feed three values: T16, the amount in T27 and the balance in N4,
    // which is N3 less the amount. For i = 4: 7 litres, amount 358.40, N3 -1524.5 and N4 -1882.9.
    const double litres = 3.0 + (i % 9);
    table.rows << QVariantList{
        kNames.at(i % kNames.size()),  QStringLiteral("Ward 4"),
        QStringLiteral("Alpur"),       QStringLiteral("9812345678"),
        QStringLiteral("05-Jan-2025"), QStringLiteral("Buffalo"),
        QStringLiteral("Morning"),     QString::number(i + 1),
        QString::number(100 + i),      QString::number(litres),
        QStringLiteral("6.8"),         QStringLiteral("8.9"),
        QStringLiteral("51.20"),       QString::number(litres * 51.2, 'f', 2),
        QStringLiteral("51.20"),       QStringLiteral("07:42:10 AM"),
        QStringLiteral("रामलाल"),      QStringLiteral("भैंस"),
        QStringLiteral("सुबह"),         -1520.5 - i,
        -1520.5 - i - litres * 51.2,   QStringLiteral("Shree Dairy Alpur"),
        QStringLiteral("Main Road"),   QStringLiteral("Alpur"),
        QStringLiteral("9876500000")};
    return table;
}

// Reads the timer without stopping it, so a caller has to take the figure before it restarts the
// timer for the next step.
double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    // Fonts and text layout in Qt need a QGuiApplication to exist first; no widgets are used, so
    // QApplication is not required.
    QGuiApplication app(argc, argv);
    QString folder;
    QTemporaryDir temporary;
    const QStringList args = app.arguments();
    const qsizetype keep = args.indexOf(QStringLiteral("--keep"));
    // indexOf gives -1 when the option is absent, and index 0 is the program itself. A --keep with
    // no folder after it falls back to the temporary folder.
    if (keep > 0 && keep + 1 < args.size()) {
        folder = args.at(keep + 1);
        QDir().mkpath(folder);
    } else {
        folder = temporary.path();
    }
    const QDir dir(folder);
    QString error;

    // Fonts are loaded on first use; warm up so the figures show the
    // engine, not the font database.
    {
        // Goes through both layout and writePdf, since each of the two is timed separately below.
        const Document warm = layout(Design::builtIn(615), slipRow(0));
        writePdf(warm, dir.filePath(QStringLiteral("warm.pdf")), &error);
    }

    // The design is parsed and the rows are built before the timer starts, so the layout figure
    // covers layout alone.
    const Design registerDesign = Design::parse(kRegister);
    const Table rows = registerRows(1000);
    QElapsedTimer timer;
    timer.start();
    const Document doc = layout(registerDesign, rows);
    const double layoutMs = ms(timer);
    timer.restart();
    // A failed write ends the run with exit code 1, as a time for a PDF that was not written would
    // mean nothing.
    if (!writePdf(doc, dir.filePath(QStringLiteral("register.pdf")), &error)) {
        std::fprintf(stderr, "register PDF: %s\n", qPrintable(error));
        return 1;
    }
    const double pdfMs = ms(timer);
    std::printf("register, 1000 rows, %d pages: layout %.1f ms, PDF %.1f ms, total %.1f ms\n",
                int(doc.pages.size()), layoutMs, pdfMs, layoutMs + pdfMs);

    // Loaded once and used for all the single slips and the roll, so loading the design is in none
    // of the figures.
    const Design slip = Design::builtIn(615);
    double slipLayoutMs = 0;
    double slipPdfMs = 0;
    for (int i = 0; i < 100; ++i) {
        // Built before the restart to keep the making of test data out of the layout time.
        const Table row = slipRow(i);
        timer.restart();
        const Document one = layout(slip, row);
        // Layout and PDF times are summed separately over the slips, with a restart before each
        // step, so the two sums show which part the cost of a slip comes from.
        slipLayoutMs += ms(timer);
        timer.restart();
        if (!writePdf(one, dir.filePath(QStringLiteral("slip-%1.pdf").arg(i + 1)), &error)) {
            std::fprintf(stderr, "slip PDF: %s\n", qPrintable(error));
            return 1;
        }
        slipPdfMs += ms(timer);
    }
    // The per-slip figure divides by the loop's count of 100; the two have to change together.
    std::printf("100 slips, each its own layout and PDF: layout %.1f ms, PDF %.1f ms, "
                "total %.1f ms (%.2f ms a slip)\n",
                slipLayoutMs, slipPdfMs, slipLayoutMs + slipPdfMs,
                (slipLayoutMs + slipPdfMs) / 100);

    // The same 100 slips as one roll document: one layout, one PDF.
    Table all = slipRow(0);
    // Starts at 1 because the table already holds slip 0. Only the row is taken from each further
    // table, since the field names are the same.
    for (int i = 1; i < 100; ++i)
        all.rows << slipRow(i).rows.first();
    timer.restart();
    // Uses the same design and rows as the loop above, so the difference between the two totals is
    // what separate layouts and files cost.
    const Document roll = layout(slip, all);
    const double rollLayoutMs = ms(timer);
    timer.restart();
    if (!writePdf(roll, dir.filePath(QStringLiteral("slips.pdf")), &error)) {
        std::fprintf(stderr, "slips PDF: %s\n", qPrintable(error));
        return 1;
    }
    const double rollPdfMs = ms(timer);
    // The height printed is that of the laid-out document's page, in millimetres.
    std::printf("100 slips as one roll document (%.0f mm): layout %.1f ms, PDF %.1f ms, "
                "total %.1f ms\n",
                roll.pageSize.height(), rollLayoutMs, rollPdfMs, rollLayoutMs + rollPdfMs);
    return 0;
}
