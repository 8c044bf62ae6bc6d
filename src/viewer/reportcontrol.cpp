/*
 * Lays a design out on the rows of the Printing table and prints the result or opens it in a
 * preview window. A screen writes its rows through ReportRow and then calls Run(), which passes
 * LayOut()'s document to Print() or to a ControlPreview. The rows are read back from the database,
 * so the writing must come first. A refused print is thrown as an error and also marks the open
 * PrintRuns of the thread, which a loop over several prints can ask whether to go on.
 */
#include "reportcontrol.h"

#include "frmcrviewer.h"
#include "reportpreview.h"

#include "data/amountwords.h"
#include "data/companyrecord.h"
#include "data/dbmodule.h"
#include "data/reports.h"
#include "platform/db/dberror.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/mainwindow.h"
#include "ui/screen.h"
#include "ui/trap.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace report = platform::report;
using platform::DbError;

namespace modReportControl {

namespace {

// The numbers the boxes show, the same on every screen: file not found,
// no current record, printer error.
constexpr qint64 FileNotFoundError = 53;
constexpr qint64 NoRecordError = 3021;
constexpr qint64 PrinterError = 482;

// The amount is written with two decimals first, so 1234.5 goes on as "1234.50". One that raises a
// DbError gives an empty text and does not stop the whole report.
QString amountInWords(double amount)
{
    try {
        return Valword::AmountInWords(QString::number(amount, 'f', 2));
    } catch (const DbError &) {
        return {};
    }
}

// Opens the list on demand and turns a failure into a DbError, so that callers need not test the
// result.
const platform::Database &companyList()
{
    if (!dbModule::OpenCompanyListDb())
        throw DbError(platform::dberr::NotOpen,
                      QStringLiteral("opening Companies12.mdb for the report"));
    return dbModule::CompanyListDatabase();
}

// The window the control shows a report in: the pages and a Print button.
class ControlPreview : public ui::Screen
{
public:
    ControlPreview(report::Document document, const PreviewWindow &window)
        : ui::Screen(window.name, window.title)
    {
        // Run() keeps no pointer to the window, so closing it must free it.
        setAttribute(Qt::WA_DeleteOnClose);
        auto *preview = ui::make<ReportPreview>(this, "CrystalReport1");
        preview->setZoom(frmCRViewer::Zoom);
        preview->setDocument(std::move(document));
        auto *print = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
        auto *close = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(print);
        buttons->addWidget(close);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(preview, 1);
        connect(print, &QPushButton::clicked, this, [preview] {
            // Print() throws when the printer refuses, and an exception must not leave a slot into
            // Qt's event loop, so it ends here in a box.
            ui::Trapped(ui::ErrorBox::Information, [preview] { Print(preview->document()); });
        });
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        setCancelButton(close);
        resize(1000, 680);
    }
};

} // namespace

DesignSource FolderDesign(const QString &fileName, DesignSource fallback)
{
    // The file is looked for when the returned function runs, not when it is made, so name and
    // fallback are held by value. A file that is found but cannot be read raises its own error;
    // the fallback serves only a missing one.
    return [fileName, fallback = std::move(fallback)] {
        const QString path = data::ReportFilePath(fileName);
        if (!path.isEmpty())
            return report::Design::fromFile(path);
        if (fallback)
            return fallback();
        throw DbError(FileNotFoundError,
                      QStringLiteral("Report design missing: \"%1\" is not in the program folder.")
                          .arg(fileName));
    };
}

report::LayoutOptions ProgramLayoutOptions()
{
    report::LayoutOptions options;
    options.amountInWords = amountInWords;
    options.pictureFolder = dbModule::ProgramFolder();
    return options;
}

report::Document LayOut(const DesignSource &design, const QString &of)
{
    report::Design chosen;
    try {
        chosen = design();
    } catch (const report::DesignError &error) {
        // An unreadable design shares number 53 with a missing one; the text tells them apart.
        throw DbError(FileNotFoundError,
                      QStringLiteral("The report design cannot be read. ") + error.message());
    }
    // A query without ORDER BY promises no order; rowid keeps the rows as they were written.
    const platform::RecordSet rs =
        companyList().query(QStringLiteral("SELECT * FROM Printing ORDER BY rowid"));
    report::Table table{rs.fields(), rs.rows(), {}};
    for (const data::OneRowTable &side : data::ReadOneRowTables())
        table.oneRowTables.append({side.name, side.fields, side.values});
    report::Document document = report::layout(chosen, table, ProgramLayoutOptions());
    // "Payment slip" and "3" give "Payment slip 3"; with an empty `of` the trimming takes off the
    // blank left by the join.
    document.name = QStringList{chosen.title(), of}.join(u' ').trimmed();
    return document;
}

namespace {

// Gives the innermost open run of this thread, null when there is none, as a reference so that
// PrintRun can change it.
PrintRun *&currentRun()
{
    thread_local PrintRun *run = nullptr;
    return run;
}

} // namespace

// Runs form a chain through m_outer. The newest is the current one and its destructor puts the
// outer one back, so they must end in reverse order, as local variables do.
PrintRun::PrintRun() : m_outer(currentRun())
{
    currentRun() = this;
}

PrintRun::~PrintRun()
{
    currentRun() = m_outer;
}

void Print(const report::Document &document)
{
    QString error;
    if (frmCRViewer::PrintDocument(document, &error))
        return;
    // Marked before the throw, because a trap may end the error while the loop around it still has
    // to learn of it. Outer runs are marked too, as the print belongs to them as well.
    for (PrintRun *run = currentRun(); run; run = run->m_outer)
        run->m_stopped = true;
    throw DbError(PrinterError,
                  error.isEmpty() ? QStringLiteral("The report was not printed.") : error);
}

void Run(const DesignSource &design, Destination destination, const PreviewWindow &window,
         const QString &of)
{
    // Laid out before the destination is looked at, so a failure here opens no window.
    report::Document document = LayOut(design, of);
    if (destination == Destination::Printer)
        Print(document);
    else
        mainwindow::ShowChild(new ControlPreview(std::move(document), window));
}

void ReportRow::addLetterhead(const data::CompanyRecord &company)
{
    if (!company.found())
        throw DbError(NoRecordError, QStringLiteral("No current record: the company's details "
                                                    "are not there."));
    QVariantList letterhead;
    // The values go in as text, whatever type the company's fields have.
    for (const QVariant &value : company.letterhead())
        letterhead << value.toString();
    data::PrintRow::addLetterhead(letterhead);
    add("C13", company.text(u"DealsIn"));
}

void ReportRow::writeAsOnlyRow() const
{
    WriteRows({*this});
}

void ReportRow::WriteRows(const QList<ReportRow> &rows)
{
    // The copy keeps only the PrintRow part of each row; ReportRow adds no fields, so nothing is
    // lost.
    data::ReplacePrintRows(companyList(), QList<data::PrintRow>(rows.begin(), rows.end()));
}

} // namespace modReportControl
