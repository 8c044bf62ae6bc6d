// The farmer workbook with 5,000 farmers: the export, then the import of
// that export (every row an update), then the import into an empty table
// (every row new). Then the import of 5 rows from a sheet of 1,000,000
// rows: the sheet is read only as far as those rows, so the time and the
// memory taken stay those of a small sheet. Prints the times and the
// process's peak memory before and after that import.

#include "masters/farmerworkbook.h"
#include "support/programfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <zip.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

// The highest memory use the process has reached so far, in kilobytes as Linux reports it. The
// figure never falls, so a reading covers everything done before it, not just the latest step.
long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A farmer sheet of `rows` rows under the headings, written part by part to
// a file that libzip then packs as it reads it, so making it takes little
// memory itself.
bool writeLongSheet(const QString &folder, const QString &path, int rows)
{
    const QString sheetFile = folder + QStringLiteral("/sheet1.xml");
    QFile sheet(sheetFile);
    if (!sheet.open(QIODevice::WriteOnly))
        return false;
    sheet.write("<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/"
                "spreadsheetml/2006/main\"><sheetData><row r=\"1\">");
    const QStringList headings = masters::FarmerWorkbookHeadings();
    // The cell reference is a single letter followed by the row, A1, B1 and so on, so this loop
    // holds for at most 26 headings.
    for (int c = 0; c < headings.size(); ++c)
        sheet.write("<c r=\"" + QByteArray(1, char('A' + c)) + "1\" t=\"inlineStr\"><is><t>" +
                    headings.at(c).toUtf8() + "</t></is></c>");
    sheet.write("</row>");
    QByteArray chunk;
    // `rows` counts the heading row too: 1,000,000 gives farmers in rows 2 to 1,000,000, which is
    // 999,999 of them. Row 7 holds the text "Farmer 7" in A7 and the plain number 7 in B7.
    for (int r = 2; r <= rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        chunk += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>Farmer " + n +
                 "</t></is></c><c r=\"B" + n + "\"><v>" + n + "</v></c></row>";
        // Rows gather in memory up to about 1 MiB and then go out in one write. What is left under
        // that size goes out with the closing tags after the loop.
        if (chunk.size() > (1 << 20)) {
            sheet.write(chunk);
            chunk.clear();
        }
    }
    sheet.write(chunk + "</sheetData></worksheet>");
    sheet.close();

    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
        "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://"
        "schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    const QByteArray bookRels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
        "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"http://"
        "schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/></Relationships>";
    const QByteArray book =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
        "2006/relationships\"><sheets><sheet name=\"Farmers\" sheetId=\"1\" r:id=\"rId1\"/>"
        "</sheets></workbook>";
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto &[name, data] :
         {std::pair{"_rels/.rels", &rels}, std::pair{"xl/_rels/workbook.xml.rels", &bookRels},
          std::pair{"xl/workbook.xml", &book}}) {
        // The last argument, 0, leaves the buffer with the caller, and libzip reads it only in
        // zip_close. The three byte arrays must therefore outlive that call.
        zip_source_t *source = zip_source_buffer(zip, data->constData(), data->size(), 0);
        ok = ok && source && zip_file_add(zip, name, source, 0) >= 0;
    }
    // Here too the data is read only in zip_close, so the sheet file has to be complete and closed
    // by now and may be removed only after the archive is closed.
    zip_source_t *source = zip_source_file(zip, QFile::encodeName(sheetFile).constData(), 0, -1);
    ok = ok && source && zip_file_add(zip, "xl/worksheets/sheet1.xml", source, 0) >= 0;
    // A failed zip_close leaves the archive open, so both kinds of failure end in zip_discard,
    // which frees it without writing anything.
    if (!ok || zip_close(zip) != 0) {
        zip_discard(zip);
        return false;
    }
    return QFile::remove(sheetFile);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int Farmers = 5000;
    testsupport::ProgramFolder folder;
    if (!folder.openCompany()) {
        std::fputs("the company file cannot be opened\n", stderr);
        return 1;
    }
    platform::Database &db = folder.session().company();
    db.execute(QStringLiteral("DELETE FROM Account"));

    constexpr int LongSheetRows = 1000000;
    const QString longFile = folder.filePath(QStringLiteral("long.xlsx"));
    if (!writeLongSheet(folder.filePath(QString()), longFile, LongSheetRows)) {
        std::fputs("the long sheet cannot be written\n", stderr);
        return 1;
    }
    // Taken after the long sheet is made, so that the cost of making it is already in the first
    // figure. The long import also runs before the 5,000 farmers are exported and imported, as
    // their memory would otherwise raise the peak and hide its own.
    const long peakBefore = peakKb();
    QElapsedTimer longClock;
    longClock.start();
    const auto fiveRows = masters::ImportFarmerWorkbook(db, longFile, 5, {true, true});
    const qint64 longMs = longClock.elapsed();
    std::printf("import of 5 rows from a sheet of %d rows: %lld ms, peak memory %ld MB before, "
                "%ld MB after\n",
                LongSheetRows, longMs, peakBefore / 1024, peakKb() / 1024);
    if (fiveRows.stored != 5)
        return 1;
    // Clears the five farmers just stored, so that the numbered inserts below start from an empty
    // table.
    db.execute(QStringLiteral("DELETE FROM Account"));
    // One transaction around all the inserts, so that SQLite commits once and not 5,000 times.
    db.begin();
    // Farmer 7 gets the opening figure 8.75, the mobile 9876500007 (the number padded to five
    // digits), Village 7 and 1000007 in OT13. The villages repeat after 40 farmers.
    for (int i = 1; i <= Farmers; ++i)
        db.execute(QStringLiteral("INSERT INTO Account (AccountID, PartyCode, AccountName, OPBal, "
                                  "Mobile, City, ON1, OT1, OT12, OT13) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 42.5, 'Fat', 'State Bank', ?)"),
                   {i, i, QStringLiteral("Farmer %1").arg(i), i * 1.25,
                    QStringLiteral("98765%1").arg(i, 5, 10, QLatin1Char('0')),
                    QStringLiteral("Village %1").arg(i % 40), QString::number(1000000 + i)});
    db.commit();

    const QString file = folder.filePath(QStringLiteral("farmers.xlsx"));
    QElapsedTimer clock;
    clock.start();
    masters::ExportFarmerWorkbook(db, file);
    // restart() returns the time so far and starts again from zero, so each step is timed from the
    // end of the one before.
    const qint64 exportMs = clock.restart();
    const auto updated = masters::ImportFarmerWorkbook(db, file, Farmers, {true, true});
    const qint64 updateMs = clock.restart();
    db.execute(QStringLiteral("DELETE FROM Account"));
    // Started again here to keep the emptying of the table out of the time of the second import.
    clock.restart();
    const auto added = masters::ImportFarmerWorkbook(db, file, Farmers, {true, true});
    const qint64 addMs = clock.elapsed();

    std::printf("export of %d farmers: %lld ms\n", Farmers, exportMs);
    std::printf("import, every row updated (%d): %lld ms\n", updated.stored, updateMs);
    std::printf("import, every row new (%d): %lld ms\n", added.stored, addMs);
    // The exit code also checks the work: a run in which either import stored fewer or more than
    // 5,000 rows fails, however fast it was.
    return updated.stored == Farmers && added.stored == Farmers ? 0 : 1;
}
