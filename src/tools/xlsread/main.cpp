// xlsread: reads one `.xls` workbook and writes its cells to standard output
// in the form of platform/workbook/xlswire_p.h. The program starts it for
// every `.xls` it opens, so a damaged file that upsets the reading library
// ends this process and not the program.
//
//   xlsread FILE.xls [--active-sheet] [--last-row N] [--max-cell-chars N]
#include "xlsreader.h"

#include <QFile>

#include <cstdio>
#include <new>

int main(int argc, char *argv[])
{
    using namespace platform::workbook;
    XlsOptions options;
    bool usable = argc >= 2;
    for (int i = 2; usable && i < argc; ++i) {
        const QByteArray arg(argv[i]);
        bool ok = true;
        if (arg == "--active-sheet")
            options.activeSheetOnly = true;
        else if (arg == "--last-row" && i + 1 < argc)
            options.lastRow = QByteArray(argv[++i]).toUInt(&ok);
        else if (arg == "--max-cell-chars" && i + 1 < argc)
            options.maxCellChars = QByteArray(argv[++i]).toInt(&ok);
        else
            ok = false;
        usable = ok;
    }
    if (!usable) {
        std::fputs("usage: xlsread FILE.xls [--active-sheet] [--last-row N] "
                   "[--max-cell-chars N]\n",
                   stderr);
        return 2;
    }
    QByteArray out;
    int rc = 0;
    try {
        out = xlswire::encode(readXls(QFile::decodeName(argv[1]), options));
    } catch (const WorkbookError &error) {
        out = xlswire::encodeError(error.message());
        rc = 1;
    } catch (const std::bad_alloc &) {
        out = xlswire::encodeError(QStringLiteral("The workbook is too large to read."));
        rc = 1;
    }
    QFile stdOut;
    if (!stdOut.open(stdout, QIODevice::WriteOnly) || stdOut.write(out) != out.size() ||
        !stdOut.flush())
        return 3;
    return rc;
}
