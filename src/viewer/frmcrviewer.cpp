/*
 * Shows one report in a window and prints, mails or shares it. Show() copies the snapshot; the
 * design then comes at once from the built-in ones or, for the external report number, on a tick
 * of Timer2. Both ways meet in showDesign(), which lays the design out on the snapshot's rows and
 * hands the document to CRViewer1. The buttons work from that document and do nothing while it is
 * empty. Printing goes through one replaceable function that all viewers share with
 * PrintDocument().
 */
#include "frmcrviewer.h"

#include "reportcontrol.h"
#include "reportpreview.h"
#include "reportsharing.h"

#include "data/screennames.h"
#include "data/session.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "platform/print/print.h"
#include "ui/forms.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

using data::ExternalReportNo;
namespace report = platform::report;

namespace {

// The report numbers the printing screens ask for; every other number opens
// an empty viewer.
constexpr int ReportNumbers[] = {10,  13,  411, 609, 610, 612, 614, 615,
                                 616, 617, 618, 619, 620, 621, 622};

// Error numbers of the design messages, as the file errors of the old
// program numbered them.
constexpr qint64 DesignMissingError = 53;
constexpr qint64 DesignBrokenError = 321;
constexpr qint64 PrinterError = 482;

bool isReportNumber(int number)
{
    return std::find(std::begin(ReportNumbers), std::end(ReportNumbers), number) !=
           std::end(ReportNumbers);
}

// Holds the one print function of the program, set to the default printer at the first call. It is
// handed out by reference so that setPrintFunction() can replace it.
frmCRViewer::PrintFunction &printFunction()
{
    static frmCRViewer::PrintFunction function = platform::print::printOnDefaultPrinter;
    return function;
}

} // namespace

frmCRViewer::frmCRViewer(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmCRViewer, QStringLiteral("Report"), parent), m_session(session)
{
    buildControls();
}

// The busy cursor belongs to the whole application, so a window closed before Timer2 has fired
// must take back the one it set.
frmCRViewer::~frmCRViewer()
{
    if (m_busyCursor)
        QGuiApplication::restoreOverrideCursor();
}

void frmCRViewer::setPrintFunction(PrintFunction print)
{
    // An empty function puts the default printer back, so the stored one can be called without a
    // check.
    printFunction() =
        print ? std::move(print) : PrintFunction(platform::print::printOnDefaultPrinter);
}

bool frmCRViewer::PrintDocument(const report::Document &document, QString *error)
{
    return printFunction()(document, error);
}

QSize frmCRViewer::sizeHint() const
{
    // The viewer takes the whole of the main window's area, as big as it is.
    return {4000, 3000};
}

bool frmCRViewer::previewKey(QWidget *target, QKeyEvent *event)
{
    // Combinations with Alt or Ctrl are not scrolling keys; Alt+P, the shortcut of the Print
    // button, is not taken here.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    // The scrolling keys, and how each moves the report.
    static constexpr std::pair<int, QAbstractSlider::SliderAction> Scrolls[] = {
        {Qt::Key_PageDown, QAbstractSlider::SliderPageStepAdd},
        {Qt::Key_PageUp, QAbstractSlider::SliderPageStepSub},
        {Qt::Key_Down, QAbstractSlider::SliderSingleStepAdd},
        {Qt::Key_Up, QAbstractSlider::SliderSingleStepSub},
        {Qt::Key_Home, QAbstractSlider::SliderToMinimum},
        {Qt::Key_End, QAbstractSlider::SliderToMaximum},
    };
    for (const auto &[key, action] : Scrolls) {
        if (event->key() == key) {
            // The bar moves by its own page or single step and stops at its ends, so no position
            // has to be worked out here.
            CRViewer1->verticalScrollBar()->triggerAction(action);
            return true;
        }
    }
    return ui::Screen::previewKey(target, event);
}

const report::Document &frmCRViewer::document() const
{
    return CRViewer1->document();
}

void frmCRViewer::buildControls()
{
    // A child widget paints its Window colour only when it fills its own background, so the white
    // set below needs this.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    CRViewer1 = new ReportPreview(this);
    CRViewer1->setZoom(Zoom);
    auto *cmdPrint = ui::make<QPushButton>(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdEmail = ui::make<QPushButton>(this, "cmdEmail", QStringLiteral("&Email"));
    auto *cmdWhatsapp = ui::make<QPushButton>(this, "cmdWhatsapp", QStringLiteral("&Whatsapp"));
    auto *cmdClose = makeCloseButton();
    // Read by the sharing for the names of its files; no screen fills it.
    txtVoucherID = ui::make<QLineEdit>(this, "txtVoucherID");
    txtVoucherID->hide();

    Timer2 = ui::make<QTimer>(this, "Timer2");
    // One second lets the window appear before the design file is read.
    Timer2->setInterval(1000);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdEmail);
    buttons->addWidget(cmdWhatsapp);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    // The stretch of 1 gives the report all the height the button row leaves.
    layout->addWidget(CRViewer1, 1);

    connect(Timer2, &QTimer::timeout, this, &frmCRViewer::Timer2_Timer);
    ui::ConnectHandlers(this);

    // The buttons take the focus; the scrolling keys reach the report
    // through previewKey.
}

void frmCRViewer::Show(const data::ReportSnapshot &report)
{
    // The copy comes first: the design, the window title and the sharing all read m_report from
    // here on.
    m_report = report;
    // Emptied at once, so that an earlier report does not stay in view while a design is awaited
    // or when none can be had.
    CRViewer1->setDocument({});
    if (m_report.reportNo == ExternalReportNo) {
        m_externalReportPending = true;
        // Override cursors stack, so a second Show() before the tick must not push another;
        // m_busyCursor pairs one set with one restore.
        if (!m_busyCursor) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_busyCursor = true;
        }
        Timer2->start();
        return;
    }
    // A listed number that has no built-in design does not stop here: it goes on and ends in the
    // error 53 thrown below.
    if (!isReportNumber(m_report.reportNo))
        return;
    const int number = m_report.reportNo;
    showDesign([number] {
        if (!report::Design::hasBuiltIn(number))
            throw platform::DbError(
                DesignMissingError,
                QStringLiteral("Report design missing: this program has no design for report %1.")
                    .arg(number));
        return report::Design::builtIn(number);
    });
}

void frmCRViewer::Timer2_Timer()
{
    if (!m_externalReportPending)
        return;
    // Flag and timer are settled before the file is read, so a tick that arrives meanwhile, say
    // while an error box is open, does not read it again.
    m_externalReportPending = false;
    Timer2->stop();
    OpenExternalReport();
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
}

void frmCRViewer::OpenExternalReport()
{
    // Nothing is read yet: FolderDesign only returns the function that looks for the file, so a
    // missing file fails inside showDesign() and its trap.
    showDesign(modReportControl::FolderDesign(m_report.fileName));
}

// Runs the design function inside trapped(), so that its failure ends in a box. The document is
// set only after both design and layout have succeeded, so a failure leaves the preview as Show()
// emptied it.
void frmCRViewer::showDesign(const std::function<report::Design()> &design)
{
    trapped([&] {
        report::Design chosen;
        try {
            chosen = design();
        } catch (const report::DesignError &error) {
            // Gives the failure a number for the box: 321 for a design that cannot be read, apart
            // from 53 for one that is missing.
            throw platform::DbError(DesignBrokenError,
                                    QStringLiteral("The report design cannot be read. ") +
                                        error.message());
        }
        // Kept even when the list has a title of its own, because reportName() names a built-in
        // report by its design.
        m_designTitle = chosen.title();
        report::Table table{m_report.fields, m_report.rows, {}};
        // The snapshot holds the data layer's type, so each side table is copied field by field
        // into the layout's own.
        for (const data::OneRowTable &side : m_report.oneRowTables)
            table.oneRowTables.append({side.name, side.fields, side.values});
        CRViewer1->setDocument(
            report::layout(chosen, table, modReportControl::ProgramLayoutOptions()));
        // A design that several lists share is titled by the list that
        // printed it.
        const QString title = m_report.title.isEmpty() ? m_designTitle : m_report.title;
        // With neither title the window keeps the one it has, at first the "Report" of the
        // constructor.
        if (!title.isEmpty())
            setWindowTitle(title);
    });
}

bool frmCRViewer::writePdf(const QString &path, QString *error) const
{
    if (document().isEmpty()) {
        if (error)
            *error = QStringLiteral("The window shows no report.");
        return false;
    }
    return report::writePdf(document(), path, error);
}

// An external report is named after its file, any other by the title of its design, which is empty
// until a design has been loaded.
QString frmCRViewer::reportName() const
{
    return m_report.reportNo == ExternalReportNo
               ? modReportSharing::ReportNameFromFile(m_report.fileName)
               : m_designTitle;
}

void frmCRViewer::cmdPrint_Click()
{
    if (document().isEmpty())
        return;
    // The print queue names the job after the report the window shows.
    report::Document named = document();
    // Only the copy gets the name; the document in the preview stays as it was laid out.
    if (named.name.isEmpty())
        named.name = reportName();
    QString error;
    // The print function tells of a failure by its result and a text, which the box shows as error
    // 482.
    if (!printFunction()(named, &error))
        showError(platform::DbError(PrinterError, error));
}

modReportSharing::ReportForSharing frmCRViewer::forSharing() const
{
    modReportSharing::ReportForSharing shared;
    shared.reportName = reportName();
    shared.voucherIdText = txtVoucherID->text();
    // The function holds this window and the session pointer comes from it, so the struct must not
    // outlive the window; the click handlers use it up within their call.
    shared.writePdf = [this](const QString &path, QString *error) { return writePdf(path, error); };
    shared.session = &m_session;
    return shared;
}

namespace {

// Takes both result types, which have show, text and errorNumber in common. A result with any
// other ShowAs value opens no box.
template <class Result> void showOutcome(const Result &result)
{
    using modReportSharing::ShowAs;
    if (result.show == ShowAs::Message)
        platform::desktop::message(result.text);
    else if (result.show == ShowAs::InfoError)
        platform::desktop::showInfoError(result.errorNumber, result.text);
}

// The upload and the link wait for the services; the window waits with them.
template <class Share> auto whileBusy(Share &&share)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto result = std::forward<Share>(share)();
    // Restored before the result goes back, so the box or the link that follows does not open
    // under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    return result;
}

// Asks where the report goes and shares it there while the window waits,
// then shows how it went; nothing when there is no report to share or the
// clerk gives no address.
template <class Share>
auto askAndShare(bool hasReport, const QString &prompt, Share &&share)
    -> std::optional<decltype(share(QString()))>
{
    // Checked before the prompt, so the clerk is not asked for an address there is no use for.
    if (!hasReport)
        return std::nullopt;
    const auto target = platform::desktop::input(prompt);
    if (!target || target->isEmpty())
        return std::nullopt;
    auto result = whileBusy([&] { return share(*target); });
    showOutcome(result);
    return result;
}

} // namespace

void frmCRViewer::cmdEmail_Click()
{
    // The result is dropped: askAndShare has already shown how it went, and a mail has no link to
    // open.
    askAndShare(!document().isEmpty(), QStringLiteral("Enter Email ID to send mail"),
                [this](const QString &address) {
                    return modReportSharing::SendReportEmail(address, forSharing());
                });
}

void frmCRViewer::cmdWhatsapp_Click()
{
    const auto result =
        askAndShare(!document().isEmpty(), QStringLiteral("Enter Whatsapp With CountryCode"),
                    [this](const QString &number) {
                        return modReportSharing::ShareReportOnWhatsapp(number, forSharing());
                    });
    // There is no result when nothing was tried, and the link is empty when sharing stopped on the
    // way; the browser opens in neither case.
    if (result && !result->link.isEmpty())
        platform::desktop::openLink(result->link);
}
