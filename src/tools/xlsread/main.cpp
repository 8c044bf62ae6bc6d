// xlsread: reads one `.xls` workbook and writes its cells to standard output
// in the form of platform/workbook/xlswire_p.h. The program starts it for
// every `.xls` it opens, so a damaged file that upsets the reading library
// ends this process and not the program.
#include "xlsreader.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    using namespace platform::workbook;
    if (argc != 2) {
        std::fputs("usage: xlsread FILE.xls\n", stderr);
        return 2;
    }
    QByteArray out;
    int rc = 0;
    try {
        out = xlswire::encode(readXls(QFile::decodeName(argv[1])));
    } catch (const WorkbookError &error) {
        out = xlswire::encodeError(error.message());
        rc = 1;
    }
    QFile stdOut;
    if (!stdOut.open(stdout, QIODevice::WriteOnly) || stdOut.write(out) != out.size() ||
        !stdOut.flush())
        return 3;
    return rc;
}
