// Times writing a workbook with WorkbookWriter and reading it back with
// Workbook::open, for the two shapes the program meets: an address book
// export (5,000 rows by 23 columns of text and numbers) and a long import
// (100,000 rows by 5 columns). Prints seconds, file size and the cells read;
// fails when a value read back differs from the one written.
//
//   bench_workbook

#include "platform/workbook/workbook.h"
#include "platform/workbook/workbookwriter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using platform::workbook::Workbook;
using platform::workbook::WorkbookError;
using platform::workbook::WorkbookWriter;

namespace {

// Even columns hold text, odd columns numbers; every row differs.
QVariant valueAt(int row, int column)
{
    if (column % 2 == 0)
        return QStringLiteral("किसान %1-%2").arg(row).arg(column);
    return row * 0.5 + column;
}

bool run(const QString &folder, int rows, int columns)
{
    const QString path = QStringLiteral("%1/bench_%2x%3.xlsx").arg(folder).arg(rows).arg(columns);
    QElapsedTimer clock;
    clock.start();
    WorkbookWriter writer(path);
    const int sheet = writer.addSheet(QStringLiteral("Data"));
    for (int c = 1; c <= columns; ++c)
        writer.writeText(sheet, 1, c, QStringLiteral("Column %1").arg(c));
    for (int r = 2; r <= rows + 1; ++r) {
        for (int c = 1; c <= columns; ++c)
            writer.writeValue(sheet, r, c, valueAt(r, c));
    }
    writer.fitColumns(sheet);
    if (!writer.close()) {
        std::fprintf(stderr, "write failed: %s\n", qPrintable(writer.errorString()));
        return false;
    }
    const double writeSeconds = clock.nsecsElapsed() / 1e9;

    clock.restart();
    try {
        const Workbook book = Workbook::open(path);
        const double readSeconds = clock.nsecsElapsed() / 1e9;
        const auto &data = book.sheet(0);
        qint64 cells = 0;
        for (int r = 2; r <= data.rowCount(); ++r) {
            for (int c = 1; c <= columns; ++c) {
                if (data.cell(r, c) != valueAt(r, c)) {
                    std::fprintf(stderr, "row %d, column %d reads back wrong\n", r, c);
                    return false;
                }
                ++cells;
            }
        }
        const double checkSeconds = clock.nsecsElapsed() / 1e9 - readSeconds;
        std::printf("%7d rows x %2d columns: write %.2f s, read %.2f s, look-ups %.2f s, "
                    "%.1f MB, %lld cells\n",
                    rows, columns, writeSeconds, readSeconds, checkSeconds,
                    QFileInfo(path).size() / 1e6, static_cast<long long>(cells));
        return data.rowCount() == rows + 1 && cells == qint64(rows) * columns;
    } catch (const WorkbookError &e) {
        std::fprintf(stderr, "read failed: %s\n", e.what());
        return false;
    }
}

} // namespace

int main()
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    const bool ok = run(folder.path(), 5000, 23) && run(folder.path(), 100000, 5);
    return ok ? 0 : 1;
}
