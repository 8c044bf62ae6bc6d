#pragma once

#include "data/printing.h"
#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace data {
class CompanyRecord;
}

// The report control of a printing screen: a design laid out on the rows of
// Printing in Companies12.mdb, sent straight to the default printer without
// a dialog, or shown in a window of its own with a Print button. The report
// viewer plays no part: the control prints what the screen has just written.
namespace modReportControl {

using DesignSource = std::function<platform::report::Design()>;

// The design file of the program folder, found without regard to letter
// case. Without the file: the fallback's design when one is given, else
// platform::DbError 53 "Report design missing".
DesignSource FolderDesign(const QString &fileName, DesignSource fallback = {});

// How every print of the program is laid out: amounts in words, pictures
// named relative to the program folder.
platform::report::LayoutOptions ProgramLayoutOptions();

// The rows of Printing in Companies12.mdb laid out by the design, named
// after the design's title and, when given, what it is of (the entry's
// number, the farmer's code): "Payment slip 3". Throws platform::DbError:
// 53 when the design is missing or cannot be read, the engine's error when
// the rows cannot be read.
platform::report::Document LayOut(const DesignSource &design, const QString &of = {});

// Prints on the printer the viewer prints on, without a dialog. Throws
// platform::DbError 482 when the printer did not take it, and marks the
// print run it belongs to as stopped.
void Print(const platform::report::Document &document);

// A run of prints, one after another (a ledger for each ticked farmer): the
// first print the printer does not take stops it, so the clerk is told
// once. While it lasts, every failed Print() of this thread marks it.
class PrintRun
{
public:
    PrintRun();
    ~PrintRun();
    PrintRun(const PrintRun &) = delete;
    PrintRun &operator=(const PrintRun &) = delete;

    // Did a print of the run fail at the printer?
    bool stopped() const { return m_stopped; }

private:
    friend void Print(const platform::report::Document &document);
    PrintRun *m_outer = nullptr;
    bool m_stopped = false;
};

enum class Destination
{
    Printer,
    Preview,
};

// The control's own preview window: its registered name and its title.
struct PreviewWindow
{
    const char *name = "ReportControlPreview";
    QString title;
};

// Lays the rows out and prints them, or shows them in the preview window
// inside the main window. Throws platform::DbError as LayOut and Print.
void Run(const DesignSource &design, Destination destination, const PreviewWindow &window = {},
         const QString &of = {});

// The single row a slip writes into Printing of Companies12.mdb, column by
// column. The column names are the fixed ones of the code.
class ReportRow : public data::PrintRow
{
public:
    // The company's letterhead (C1 to C9) and its trade (C13). Throws
    // platform::DbError 3021 when the company has no row.
    void addLetterhead(const data::CompanyRecord &company);
    // Empties Printing and writes this row as its only row, in one
    // transaction. Throws platform::DbError.
    void writeAsOnlyRow() const;
    // Empties Printing and writes the rows, in their order, in one
    // transaction. Throws platform::DbError.
    static void WriteRows(const QList<ReportRow> &rows);
};

} // namespace modReportControl
