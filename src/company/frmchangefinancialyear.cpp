/*
 * Takes the company and the proposed dates handed to fill(), lets the clerk adjust the dates, and
 * passes all of it to ChangeFinancialYear() on a button press. The text boxes double as storage:
 * the click handler reads the folder and the name back from txtCompany and txtCompanyName, as no
 * copy of the request is kept. fill() therefore has to run first, and a request without a folder
 * leaves the button disabled. After a run, whether it failed or succeeded, the screen closes with
 * the button still off until fill() is called again.
 */
#include "frmchangefinancialyear.h"

#include "yearchange.h"
#include "yearforms.h"

#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/datebox.h"
#include "ui/forms.h"
#include "ui/layouting.h"
#include "ui/requests.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace desktop = platform::desktop;

frmChangeFinancialYear::frmChangeFinancialYear(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmChangeFinancialYear, QStringLiteral("Change Financial Year"), parent),
      m_session(session)
{
    buildAndLoad(&frmChangeFinancialYear::buildLayout, &frmChangeFinancialYear::Form_Load);
}

void frmChangeFinancialYear::buildLayout()
{
    auto *current =
        ui::make<QGroupBox>(this, "fraCurrent", QStringLiteral("Current Company Details"));
    txtCompanyName = ui::make<QLineEdit>(current, "txtCompanyName");
    txtFY = ui::make<QLineEdit>(current, "txtFY");
    txtCompany = ui::make<QLineEdit>(current, "txtCompany");
    // Two of these boxes are read again when the year is changed, so the clerk must not be able to
    // edit what fill() put there.
    for (QLineEdit *box : {txtCompanyName, txtFY, txtCompany}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setMinimumWidth(360);
    }
    current->setLayout(company::CaptionedForm({{"Company Name", txtCompanyName},
                                               {"Financial Year Info:", txtFY},
                                               {"Database Located at", txtCompany}}));

    auto *range =
        ui::make<QGroupBox>(this, "fraRange", QStringLiteral("New Financial Year Date Range"));
    dtpStartDate = company::YearDateBox(range, "dtpStartDate");
    dtpEndDate = company::YearDateBox(range, "dtpEndDate");
    range->setLayout(
        company::CaptionedForm({{"Start From", dtpStartDate}, {"Ends On", dtpEndDate}}));
    connect(dtpStartDate, &QDateEdit::dateChanged, this,
            &frmChangeFinancialYear::dtpStartDate_Change);

    txtCompanyID = ui::make<QLineEdit>(this, "txtCompanyID");
    // Kept out of sight; it takes the new company's id after a successful change.
    txtCompanyID->hide();
    cmdCreateCompany =
        ui::make<QPushButton>(this, "cmdCreateCompany", QStringLiteral("Change Financial Year"));
    auto *cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
    const ui::Column layout{ui::Heading(this, QStringLiteral("Change Financial Year"), 1.4),
                            current, range, txtCompanyID,
                            ui::Row{ui::Stretch{}, cmdCreateCompany, cmdClose}};
    layout.layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout.attachTo(this);
    ui::ConnectHandlers(this);
}

void frmChangeFinancialYear::Form_Load()
{
    setPlacement(QPoint(0, 0));
    // Nothing to change until the company list hands a company.
    cmdCreateCompany->setEnabled(false);
}

// An invalid date in the request leaves its box at the date it already had.
void frmChangeFinancialYear::fill(const screens::YearChangeRequest &request)
{
    txtCompany->setText(request.companyFolder);
    txtCompanyName->setText(request.companyName);
    txtFY->setText(request.period);
    // The proposed dates as they are; the rule of a changed start date is
    // for the clerk's changes.
    const QSignalBlocker blocker(dtpStartDate);
    if (request.startDate.isValid())
        dtpStartDate->setDate(request.startDate);
    if (request.endDate.isValid())
        dtpEndDate->setDate(request.endDate);
    cmdCreateCompany->setEnabled(!request.companyFolder.isEmpty());
    focusBox(dtpStartDate);
}

void frmChangeFinancialYear::dtpStartDate_Change()
{
    const QDate start = dtpStartDate->date();
    // The following year would be 10000, past the latest date a QDateEdit accepts by default.
    if (start.year() == 9999)
        return;
    const QDate end = dtpEndDate->date();
    // The end keeps its day and month and moves to the year after the start: with an end of 31
    // March, a start of 1 April 2025 gives 31 March 2026. An end of 29 February stays as it is
    // when that year has no such day.
    const QDate moved(start.year() + 1, end.month(), end.day());
    if (moved.isValid())
        dtpEndDate->setDate(moved);
}

void frmChangeFinancialYear::cmdCreateCompany_Click()
{
    if (txtCompany->text().isEmpty()) {
        desktop::message(QStringLiteral("Choose the company in the company list and press "
                                        "Change Session."),
                         QStringLiteral("Change Financial Year"), platform::MsgIcon::Information);
        return;
    }
    // A second press must not start another change while this one runs.
    cmdCreateCompany->setEnabled(false);
    std::optional<company::Created> created;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        created =
            company::ChangeFinancialYear(m_session, {txtCompany->text(), txtCompanyName->text(),
                                                     dtpStartDate->date(), dtpEndDate->date()});
        // Override cursors stack, so the one set above needs its own restore here and in the
        // handler below, before a message box appears.
        QApplication::restoreOverrideCursor();
    } catch (const company::CreationError &error) {
        QApplication::restoreOverrideCursor();
        desktop::message(QStringLiteral("Information Message No. : ") +
                         QString::number(error.number()) + QLatin1Char('\r') + error.description());
        close();
        return;
    }
    // Without a value there is no success message and the screen just closes.
    if (created) {
        txtCompanyID->setText(QString::number(created->companyId));
        desktop::message(QStringLiteral("Financial Year Changed Successfully"));
    }
    close();
}

void frmChangeFinancialYear::cmdClose_Click()
{
    close();
}
