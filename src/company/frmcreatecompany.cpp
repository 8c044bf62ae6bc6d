/*
 * Runs one form in two modes: creating a company, and editing the details of the one that is open.
 * The constructor builds the boxes and loads the creation defaults; ModifyFields() then turns the
 * form into the editor by loading the stored row and year over them and changing the caption of
 * cmdAdd, which is the only record of the mode. Both modes collect the boxes through details().
 * Creation hands them with the user name and password to company::CreateCompany(), while editing
 * writes them with SaveFields() inside a transaction. Hidden line edits carry values the clerk
 * doesn't see, such as the data path that both modes require.
 */
#include "frmcreatecompany.h"

#include "data/session.h"

#include "data/gst.h"

#include "countries.h"
#include "data/companyscan.h"
#include "data/dbmodule.h"
#include "data/texthelpers.h"
#include "platform/db/transaction.h"
#include "platform/desktop/desktop.h"
#include "ui/buttons.h"
#include "ui/datebox.h"
#include "ui/forms.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"
#include "ui/screens.h"
#include "yearforms.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::DbError;
namespace desktop = platform::desktop;

namespace {

// The two captions are also the mode flag: editMode() compares the button's text with SaveCaption,
// so they must differ, and the button's text must not be changed for any other purpose.
const QString CreateCaption = QStringLiteral("&Create Company");
const QString SaveCaption = QStringLiteral("&Save Company Info");

QLabel *band(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("background:#256bab; color:white; font-weight:bold"));
    return label;
}

void info(const QString &text)
{
    desktop::message(text, QString(), platform::MsgIcon::Information);
}

// An editable list that accepts names it doesn't hold. NoInsert keeps typed names from being added
// to the list, and such a name is still read back through currentText().
QComboBox *stateBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    // Has to come before the completer() calls below: a combo box has a completer only while it is
    // editable.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(company::StateList());
    // Filling an empty combo box selects its first entry; this makes the box start blank, so no
    // state is stored unless one was chosen or typed.
    box->setCurrentIndex(-1);
    box->completer()->setCompletionMode(QCompleter::InlineCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return box;
}

} // namespace

frmCreateCompany::frmCreateCompany(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmCreateCompany, QStringLiteral("Create Company"), parent),
      m_session(session)
{
    // close() also schedules the form's deletion, so each handler below calls it as its last step.
    setAttribute(Qt::WA_DeleteOnClose);
    // Form_Load() writes into the boxes, so they have to exist first.
    buildLayout();
    Form_Load();
}

// Each line edit made here joins m_lines, which ClearTextBoxes() empties, and reports its events
// to eventFilter(), which picks out the boxes with a character count. A maxLength of 0 or less
// leaves Qt's own limit in place.
QLineEdit *frmCreateCompany::addLine(const QString &objectName, int maxLength)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(objectName);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->installEventFilter(this);
    m_lines << box;
    return box;
}

// The boxes in the order Enter goes through them, and the boxes the form
// fills and reads but never shows.
void frmCreateCompany::createBoxes()
{
    lblHeader = ui::make<QLabel>(this, "lblHeader", QStringLiteral("Create a New Company"));
    lblDataPath = ui::make<QLabel>(this, "lblDataPath");
    txtCompanyName = addLine(QStringLiteral("txtCompanyName"));
    dbModule::KeyFilter::install(txtCompanyName, dbModule::KeyFilter::Kind::SqlChar);
    txtAddress = addLine(QStringLiteral("txtAddress"));
    txtAddress2 = addLine(QStringLiteral("txtAddress2"));
    txtCity = addLine(QStringLiteral("txtCity"));
    txtPinCode = addLine(QStringLiteral("txtPinCode"));
    cboCountry = ui::make<QComboBox>(this, "cboCountry");
    // The position in this box is what gets stored as countryIndex, so the entries must stay in
    // the order of CountryList(), without sorting or filtering.
    cboCountry->addItems(company::CountryList());
    cboState = stateBox(QStringLiteral("cboState"), this);
    cboDistt = stateBox(QStringLiteral("cboDistt"), this);
    txtSubName = addLine(QStringLiteral("txtSubName"));
    txtMobile = addLine(QStringLiteral("txtMobile"));
    txtPhone = addLine(QStringLiteral("txtPhone"));
    txtEmail = addLine(QStringLiteral("txtEmail"));
    txtWebsite = addLine(QStringLiteral("txtWebsite"));
    txtTechnicianName = addLine(QStringLiteral("txtTechnicianName"));
    txtGSTNo = addLine(QStringLiteral("txtGSTNo"));
    txtITPAN = addLine(QStringLiteral("txtITPAN"));
    dtpStartDate = company::YearDateBox(this, "dtpStartDate");
    dtpEndDate = company::YearDateBox(this, "dtpEndDate");
    txtInstalledBy = addLine(QStringLiteral("txtInstalledBy"));
    txtInstalledByMobile = addLine(QStringLiteral("txtInstalledByMobile"));
    txtUserName = addLine(QStringLiteral("txtUserName"), 15);
    txtPassword = addLine(QStringLiteral("txtPassword"), 15);
    txtPassword->setEchoMode(QLineEdit::Password);
    // txtDealsIn and txtArea carry stored columns through an edit: showCompanyRow() fills them and
    // details() reads them back. Without them a save would blank both columns, since the whole row
    // is written.
    for (QLineEdit *hidden : {txtPath = addLine(QStringLiteral("txtPath")),
                             txtCompanyID = addLine(QStringLiteral("txtCompanyID")),
                             txtUserID = addLine(QStringLiteral("txtUserID")),
                             txtArea = addLine(QStringLiteral("txtArea")),
                             txtDealsIn = addLine(QStringLiteral("txtDealsIn"))})
        hidden->hide();
}

// The company's details under their section bands.
QFormLayout *frmCreateCompany::companyForm()
{
    const auto section = [this](const char *title) { return band(QLatin1String(title), this); };
    return company::CaptionedForm({
        {nullptr, lblHeader},
        {"Enter Name of Company / Firm / Organization ", txtCompanyName},
        {nullptr, lblDataPath},
        {nullptr, section(" Address Details")},
        {"Address Line 1", txtAddress},
        {"Address Line 2", txtAddress2},
        {"City", txtCity},
        {"Pin Code", txtPinCode},
        {nullptr, section(" Area Details")},
        {"Country {ISD}", cboCountry},
        {"State", cboState},
        {"State Code", txtSubName},
        {"Distt", cboDistt},
        {nullptr, section(" Contact Details")},
        {"Mobile", txtMobile},
        {"Whatsapp", txtPhone},
        {"Email", txtEmail},
        {"Website", txtWebsite},
        {"Contact Person", txtTechnicianName},
        {nullptr, section(" Taxation Details")},
        {"Tax No. (GST/VAT No.)", txtGSTNo},
        {"PAN No.", txtITPAN},
        {nullptr, section(" Financial Year Date Range")},
        {"Financial Year Starting Date", dtpStartDate},
        {"Financial Year Will Close On", dtpEndDate},
        {nullptr, section(" Software Installation Details")},
        {nullptr,
         new QLabel(QStringLiteral("if you are not sure, leave these fields blank"), this)},
        {"Guidance and Training Engineer Name", txtInstalledBy},
        {"Guidance and Training Engineer Contact No.", txtInstalledByMobile},
    });
}

void frmCreateCompany::buildLayout()
{
    // Both forms below place these boxes by pointer, so the boxes must be made first.
    createBoxes();
    QFormLayout *form = companyForm();
    // The user boxes have a frame of their own so that ModifyFields() can hide them together; an
    // edit doesn't touch the user.
    fraSuperUser = ui::make<QFrame>(this, "fraSuperUser");
    fraSuperUser->setLayout(company::CaptionedForm({
        {nullptr, band(QStringLiteral(" Make a Super User for this company"), fraSuperUser)},
        {"User Name:", txtUserName},
        {"Password:", txtPassword},
    }));

    // Left out of the layout on purpose: ShowToolTip() places it over the form, below the box
    // being typed in.
    fraToolTip = ui::make<QFrame>(this, "fraToolTip");
    fraToolTip->setStyleSheet(QStringLiteral("background:#ffffc0"));
    lblToolTip = ui::make<QLabel>(fraToolTip, "lblToolTip");
    fraToolTip->hide();

    cmdAdd = ui::make<QPushButton>(this, "cmdAdd", CreateCaption);
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&No Thanks, Close this"));
    ui::ConnectHandlers(this);
    // Connected before Form_Load() runs, so dates set from code also trigger the handler. Whoever
    // sets both dates must set the start first and the end second, or the end is overwritten.
    connect(dtpStartDate, &QDateEdit::dateChanged, this, &frmCreateCompany::dtpStartDate_Change);
    ui::Column{form, fraSuperUser, ui::Row{ui::Stretch{}, cmdAdd, cmdClose}}.attachTo(this);
}

bool frmCreateCompany::editMode() const
{
    return cmdAdd->text() == SaveCaption;
}

// Empties the line edits only; the combo boxes and the dates keep their values.
void frmCreateCompany::ClearTextBoxes()
{
    for (QLineEdit *box : std::as_const(m_lines))
        box->clear();
}

void frmCreateCompany::Form_Load()
{
    ClearTextBoxes();
    // On 10 February 2026 this gives 1 April 2025 to 31 March 2026.
    const company::FinancialYear year = company::FinancialYearHolding(QDate::currentDate());
    dtpStartDate->setDate(year.start);
    dtpEndDate->setDate(year.end);
    try {
        if (!dbModule::OpenCompanyListDb())
            return;
        const platform::RecordSet path = companyscan::PathRow();
        if (path.isEmpty() || path.value(QStringLiteral("DefaultPath")).isNull())
            return; // nothing to create into: creation stops at the data folder check
        txtPath->setText(path.value(QStringLiteral("DefaultPath")).toString());
        lblDataPath->setText(QStringLiteral("Current Database Path = ") + txtPath->text());
        // A proposal for display: CreateCompany() isn't handed this number, and the id it returns
        // replaces it.
        txtCompanyID->setText(
            QString::number(company::NextCompanyId(dbModule::CompanyListConnection())));
        fraSuperUser->show();
        cboCountry->setCurrentIndex(company::IndiaIndex);
    } catch (const DbError &error) {
        desktop::showInfoError(error.number(), error.description());
    }
}

// Runs on a form that already holds the creation defaults, including the txtPath that
// cmdAdd_Click() demands in this mode too. The caption changes only after the row and the year
// have loaded, so an error thrown while loading reaches the caller with the form still in creation
// mode.
void frmCreateCompany::ModifyFields()
{
    if (!m_session.openCompany())
        throw DbError(platform::dberr::NotOpen, QStringLiteral("The company file is not open."));
    // The form writes every column back: it starts from the file's row.
    m_session.reloadCompanyRecord();
    showCompanyRow(m_session.companyRecord());
    showStoredYear();
    cmdAdd->setText(SaveCaption);
    fraSuperUser->hide();
    // Installer details that are already stored can be read but not changed; an empty box stays
    // open for a first entry.
    txtInstalledBy->setReadOnly(!txtInstalledBy->text().isEmpty());
    txtInstalledByMobile->setReadOnly(!txtInstalledByMobile->text().isEmpty());
    lblDataPath->setText(QStringLiteral("Data Stored at : ") + m_session.companyFolder());
}

// The boxes of the columns the company's row holds; a Null leaves its box
// as it is.
void frmCreateCompany::showCompanyRow(const data::CompanyRecord &row)
{
    // With no row yet the boxes keep their defaults, and a save adds the row.
    if (!row.found())
        return;
    auto load = [&row](const char *column, auto apply) {
        const QVariant v = row.stored(QString::fromLatin1(column));
        if (!v.isNull())
            apply(v);
    };
    // Some columns go to boxes with different names: ContactPErson to txtTechnicianName, StateCode
    // to txtSubName. details() must use the same pairs, or a save would move values between
    // columns.
    const std::pair<const char *, QLineEdit *> boxes[] = {
        {"CompanyName", txtCompanyName},
        {"DealsIn", txtDealsIn},
        {"Address", txtAddress},
        {"Address2", txtAddress2},
        {"City", txtCity},
        {"phone", txtPhone},
        {"Mobile", txtMobile},
        {"Email", txtEmail},
        {"Website", txtWebsite},
        {"GSTNo", txtGSTNo},
        {"ITPAN", txtITPAN},
        {"ContactPErson", txtTechnicianName},
        {"Pincode", txtPinCode},
        {"StateCode", txtSubName},
        {"Area", txtArea},
        {"InstalledBy", txtInstalledBy},
        {"InstalledByMobile", txtInstalledByMobile}};
    for (const auto &[column, box] : boxes)
        load(column, [box](const QVariant &v) { box->setText(v.toString()); });
    // Set as text rather than by index, so a stored name that is not in the list still shows and
    // is saved back.
    load("State", [this](const QVariant &v) { cboState->setEditText(v.toString()); });
    load("Distt", [this](const QVariant &v) { cboDistt->setEditText(v.toString()); });
    load("countryIndex", [this](const QVariant &v) {
        const int index = v.toInt();
        // Valid positions run from 0 to count() - 1. Anything else is refused, because
        // setCurrentIndex() would leave the box without a country and the next save would lose the
        // stored one.
        if (index < 0 || index >= cboCountry->count())
            throw DbError(380, QStringLiteral("Invalid property value"));
        cboCountry->setCurrentIndex(index);
    });
}

void frmCreateCompany::showStoredYear()
{
    // The stored year is loaded too, so a save writes it back unchanged.
    const platform::RecordSet year = companyscan::FinancialYearRow(m_session.company());
    if (!year.isEmpty()) {
        const QDate start = year.value(QStringLiteral("StartDate")).toDate();
        const QDate end = year.value(QStringLiteral("EndDate")).toDate();
        // Start before end: for a stored year of 1 January to 31 December 2025, setting the start
        // can push the end to 31 March 2026, and the next step puts back 31 December 2025.
        if (start.isValid())
            dtpStartDate->setDate(start);
        if (end.isValid())
            dtpEndDate->setDate(end);
    }
}

// Text is passed on as typed, without trimming. The country goes out twice, as entry text and as
// index, both from the same selection.
company::CompanyDetails frmCreateCompany::details() const
{
    company::CompanyDetails d;
    d.CompanyName = txtCompanyName->text();
    d.DealsIn = txtDealsIn->text();
    d.Address = txtAddress->text();
    d.Address2 = txtAddress2->text();
    d.City = txtCity->text();
    d.phone = txtPhone->text();
    d.Mobile = txtMobile->text();
    d.Email = txtEmail->text();
    d.Website = txtWebsite->text();
    d.GSTNo = txtGSTNo->text();
    d.ITPAN = txtITPAN->text();
    d.ContactPErson = txtTechnicianName->text();
    d.Pincode = txtPinCode->text();
    d.State = cboState->currentText();
    d.StateCode = txtSubName->text();
    d.Distt = cboDistt->currentText();
    d.Area = txtArea->text();
    d.InstalledBy = txtInstalledBy->text();
    d.InstalledByMobile = txtInstalledByMobile->text();
    d.countryEntry = cboCountry->currentText();
    d.countryIndex = cboCountry->currentIndex();
    d.StartDate = dtpStartDate->date();
    d.EndDate = dtpEndDate->date();
    return d;
}

// A required box left empty: its message, and the focus to it.
static bool missing(QLineEdit *box, const QString &message)
{
    // Returns true when the box is empty, so callers can chain checks with || and the clerk gets
    // one message at a time. Blanks count as filled.
    if (!box->text().isEmpty())
        return false;
    info(message);
    if (box->isVisible())
        box->setFocus();
    return true;
}

void frmCreateCompany::cmdAdd_Click()
{
    if (missing(txtCompanyName, QStringLiteral("Fill up Company Name")))
        return;
    // Empty when Form_Load() found no data folder or could not read it.
    if (txtPath->text().isEmpty()) {
        info(QStringLiteral("Fill up Database Path"));
        return;
    }
    if (editMode())
        SaveCompanyInfo();
    else
        CreateCompany();
}

void frmCreateCompany::CreateCompany()
{
    if (missing(txtUserName, QStringLiteral("Fill up user name.")) ||
        missing(txtPassword, QStringLiteral("Fill up Password.")))
        return;
    company::Created created;
    try {
        // A refused year order arrives here as a CreationError like other failures. The form then
        // stays open with its entries, so the clerk can correct them and try again.
        created = company::CreateCompany(
            m_session, {details(), txtUserName->text(), txtPassword->text()}, txtPath->text());
    } catch (const company::CreationError &error) {
        desktop::showInfoError(error.number(), error.description());
        return;
    }
    txtCompanyID->setText(QString::number(created.companyId));
    // The company list may be a window of its own or sit inside another top-level window, so both
    // places are searched.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (QWidget *list = w->objectName() == QLatin1String(screens::frmCompanyMaster)
                                ? w
                                : w->findChild<QWidget *>(QLatin1String(screens::frmCompanyMaster)))
            list->close();
    }
    desktop::message(
        QStringLiteral("New Company has been successfully created.\n\n"
                       "In the next screen you will be prompted to login to the company"),
        QStringLiteral("Company Created Successfully"), platform::MsgIcon::Information);
    // The session already points to the new company's folder at this stage.
    screens::open(QLatin1String(screens::frmLogin));
    close();
}

void frmCreateCompany::SaveCompanyInfo()
{
    try {
        platform::Database db = m_session.company();
        // The company row and the financial year row are saved together: an error in SaveFields()
        // skips the commit.
        platform::WriteTransaction tx(db);
        company::SaveFields(db, details());
        tx.commit();
        // Only after the commit, so that the session's copy of the row matches what was saved.
        m_session.reloadCompanyRecord();
    } catch (const DbError &error) {
        desktop::showInfoError(error.number(), error.description());
        return;
    }
    desktop::message(QStringLiteral("Company Info Saved successfully"));
    close();
}

void frmCreateCompany::cmdClose_Click()
{
    // Leaving creation leads back to the company list; leaving an edit just closes the form.
    if (!editMode())
        screens::open(QLatin1String(screens::frmCompanyMaster));
    close();
}

// The end of the year follows the start: same day and month, next year (the
// last day of February when the 29th does not exist then).
void frmCreateCompany::dtpStartDate_Change()
{
    const QDate end = dtpEndDate->date();
    const int year = dtpStartDate->date().year() + 1;
    QDate next(year, end.month(), end.day());
    // For an end of 29 February 2024 and a start moved within 2024, 29 February 2025 doesn't
    // exist; February 2025 has 28 days, so the end becomes 28 February 2025.
    if (!next.isValid())
        next = QDate(year, end.month(), QDate(year, end.month(), 1).daysInMonth());
    dtpEndDate->setDate(next);
}

void frmCreateCompany::ShowToolTip(QLineEdit *box, const QString &tip)
{
    // The frame and the counted boxes share the form as parent, so the box's coordinates can be
    // used directly: a box at y 200 with height 24 puts the frame at y 224.
    fraToolTip->setGeometry(box->x(), box->y() + box->height(), box->width(),
                            lblToolTip->sizeHint().height());
    lblToolTip->setGeometry(0, 0, box->width(), lblToolTip->sizeHint().height());
    lblToolTip->setText(tip);
    fraToolTip->show();
    // The frame overlaps the boxes further down and would otherwise be drawn behind those created
    // later.
    fraToolTip->raise();
}

void frmCreateCompany::onEnter(QObject *box)
{
    if (box == txtCompanyName) {
        const QString text = txtCompanyName->text();
        // A name typed entirely in capitals, such as "ABC LTD", is kept; one with any small letter
        // is recased.
        if (text != text.toUpper())
            txtCompanyName->setText(modVoucherModify::ProperCase(text));
    } else if (box == cboState || box == cboState->lineEdit()) {
        const QString text = cboState->currentText();
        if (!text.isEmpty()) {
            cboState->setEditText(modVoucherModify::ProperCase(text));
            // The GST state code follows the state, unless one was typed.
            if (txtSubName->text().isEmpty())
                txtSubName->setText(modVoucherModify::GstStateCode(cboState->currentText()));
        }
    }
}

// Enter applies the box's own rule; the screen layer then moves on.
bool frmCreateCompany::previewKey(QWidget *target, QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onEnter(target);
    // False leaves the key unhandled here, so Enter can still move the focus.
    return false;
}

// The four number boxes show how many characters they hold while typed in.
bool frmCreateCompany::eventFilter(QObject *watched, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(watched);
    const bool counted =
        line && (line == txtPhone || line == txtMobile || line == txtGSTNo || line == txtITPAN);
    // Counted on key release because the text then already includes the key just typed; on key
    // press it would be one behind.
    if (event->type() == QEvent::KeyRelease && counted) {
        ShowToolTip(line,
                    QStringLiteral("No. of Characters = ") + QString::number(line->text().size()));
    } else if (event->type() == QEvent::FocusOut && counted) {
        fraToolTip->hide();
    }
    return QWidget::eventFilter(watched, event);
}
