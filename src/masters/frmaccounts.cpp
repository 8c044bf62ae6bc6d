/*
 * Lets a clerk enter, change or delete one farmer. The constructor builds the widgets first and
 * fills them afterwards, since loading works on those widgets. textBoxes() pairs each text box
 * with a field of the farmer record, and both directions run through it: showEntry() puts a stored
 * record in the boxes, gather() reads them back for the save. The base class keeps whether a
 * stored farmer is shown and its id; saving, closing and the check of a typed code branch on that.
 * A successful save or delete ends in setNewMode(), which makes the form ready for the next
 * farmer.
 */
#include "frmaccounts.h"

#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/rights.h"
#include "data/screennames.h"
#include "data/session.h"
#include "data/texthelpers.h"
#include "platform/core/numbers.h"
#include "platform/db/database.h"
#include "platform/desktop/desktop.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/keyboard.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"
#include "ui/mainwindow.h"
#include "ui/photo.h"
#include "ui/regionalcaptions.h"
#include "ui/trap.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::DbError;
using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

const QString Caption = QStringLiteral("Farmer Entry Form");
constexpr QSize PhotoSize(150, 180);

void inform(const QString &text)
{
    desktop::message(text, Caption, MsgIcon::Information);
}

// The index stands for the order in which basisCombo fills the list: 0 is Fat, 1 is Ltr. Exactly
// "Ltr" gives 1; any other text, "ltr" in small letters included, falls back to Fat.
void setBasis(QComboBox *combo, const QString &basis)
{
    combo->setCurrentIndex(basis == QLatin1String("Ltr") ? 1 : 0);
}

} // namespace

frmAccounts::frmAccounts(data::Session &session, QWidget *parent)
    : ui::EntryScreen(screens::frmAccounts, Caption, ui::ErrorBox::Information, parent),
      m_session(session)
{
    // Closing also deletes the screen, so whoever opened it must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    Form_Load();
}

// Text boxes have to be made here to take part in the screen: the list entry lets ClearFields()
// empty the box, the event filter lets eventFilter() see its focus changes, and the object name
// lets it be found by name, as the caption call in Form_Load() does for txtPrintName.
QLineEdit *frmAccounts::addBox(const char *name)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QLatin1String(name));
    box->installEventFilter(this);
    m_boxes << box;
    return box;
}

void frmAccounts::buildLayout()
{
    // The boxes and regional labels must exist before the frames below are built, because
    // addressFrame() puts these member pointers straight into its grid.
    createBoxes();
    createRegionalLabels();
    auto *heading = new QLabel(QStringLiteral("FARMER ENTRY FORM"), this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSize(headingFont.pointSize() + 3);
    heading->setFont(headingFont);
    ui::Column{
        ui::Row{heading, lblFarmerEntry, ui::Stretch{}},
        addressFrame(),
        hiddenFrame(),
        buttonRow(),
    }
        .attachTo(this);
    setFirstBox(txtPartyCode);
}

// The boxes with their key filters, each as wide as what it usually holds:
// a whole name or address is read without scrolling.
void frmAccounts::createBoxes()
{
    using Kind = dbModule::KeyFilter::Kind;
    const auto filtered = [this](const char *name, Kind kind, int chars) {
        QLineEdit *box = addBox(name);
        dbModule::KeyFilter::install(box, kind);
        ui::HoldChars(box, chars);
        return box;
    };
    // gather() saves the word shown in this list and setBasis() finds it again by index. A changed
    // word or order here therefore needs the same change in setBasis(), or stored rates come back
    // with the other basis.
    const auto basisCombo = [this](const char *name) {
        auto *combo = ui::make<QComboBox>(this, name);
        combo->addItems({QStringLiteral("Fat"), QStringLiteral("Ltr")});
        combo->installEventFilter(this);
        return combo;
    };
    // Qt's default Tab order follows the order in which widgets are created, so these lines run in
    // the same sequence as the rows of the grid, with each basis combo straight after its rate. A
    // new box belongs at its place in the row, not at the end.
    txtPartyCode = filtered("txtPartyCode", Kind::Decimal, 8);
    txtAccountName = filtered("txtAccountName", Kind::SqlChar, 34);
    txtPrintName = filtered("txtPrintName", Kind::SqlChar, 34);
    txtOPBal = filtered("txtOPBal", Kind::Number, 12);
    txtMobile = filtered("txtMobile", Kind::SqlChar, 12);
    // The 12 above only sets how wide the box is; this limit is what stops an eleventh character
    // from being typed.
    txtMobile->setMaxLength(10);
    txtBM = filtered("txtBM", Kind::Decimal, 7);
    cboPerBM = basisCombo("cboPerBM");
    txtBMCLR = filtered("txtBMCLR", Kind::Decimal, 7);
    txtCM = filtered("txtCM", Kind::Decimal, 7);
    cboPerCM = basisCombo("cboPerCM");
    txtCMCLR = filtered("txtCMCLR", Kind::Decimal, 7);
    txtAddress = filtered("txtAddress", Kind::SqlChar, 34);
    txtCity = filtered("txtCity", Kind::SqlChar, 20);
    txtAge = filtered("txtAge", Kind::Decimal, 4);
    cboGender = genderBox();
    txtCaste = filtered("txtCaste", Kind::SqlChar, 16);
    txtBankName = filtered("txtBankName", Kind::SqlChar, 24);
    txtAccountNo = filtered("txtAccountNo", Kind::SqlChar, 20);
    txtIFSCCode = filtered("txtIFSCCode", Kind::SqlChar, 12);
    txtMICRCode = filtered("txtMICRCode", Kind::SqlChar, 12);
    txtIDCardNo = filtered("txtIDCardNo", Kind::SqlChar, 20);
}

// Offered as a list, typed as the clerk likes.
QComboBox *frmAccounts::genderBox()
{
    auto *box = ui::make<QComboBox>(this, "cboGender");
    box->setEditable(true);
    box->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    box->installEventFilter(this);
    return box;
}

// The labels that take the language pack's captions beside the English ones.
void frmAccounts::createRegionalLabels()
{
    lblFarmerEntry = ui::make<QLabel>(this, "lblFarmerEntry");
    lblCode = ui::make<QLabel>(this, "lblCode");
    lblFarmerName = ui::make<QLabel>(this, "lblFarmerName");
    lblNameIn = ui::make<QLabel>(this, "lblNameIn");
    lblOldBalance = ui::make<QLabel>(this, "lblOldBalance");
    lblMobile = ui::make<QLabel>(this, "lblMobile");
}

// Boxes in the order Enter and Tab go through them: row by row, left to
// right; the photo beside them.
QGroupBox *frmAccounts::addressFrame()
{
    auto *fraAddress = ui::make<QGroupBox>(this, "fraAddress", QStringLiteral("Address"));
    // The regional label is optional: rows such as Address pass none and show the English caption
    // alone. Labels that are passed were made empty and get their text in Form_Load().
    const auto caption = [](const char *english, QLabel *regional = nullptr) {
        return ui::LayoutItem(
            ui::Row{new QLabel(QLatin1String(english)), regional, ui::Stretch{}}.withoutMargins());
    };
    // Puts a rate and its basis in one grid cell, sharing the width two to one: of 150 pixels the
    // rate gets about 100 and the combo about 50.
    const auto withBasis = [](QLineEdit *rate, QComboBox *basis) {
        return ui::Row{ui::Grow{rate, 2}, ui::Grow{basis, 1}};
    };
    const ui::Grid grid{
        {caption("Code", lblCode), txtPartyCode, caption("Farmer Name", lblFarmerName),
         txtAccountName},
        {caption("Name in", lblNameIn), txtPrintName, caption("Old Balance", lblOldBalance),
         txtOPBal},
        {caption("Mobile", lblMobile), txtMobile},
        {caption("Milk Rate (BM)"), withBasis(txtBM, cboPerBM), caption("BM CLR"), txtBMCLR},
        {caption("Milk Rate (CM)"), withBasis(txtCM, cboPerCM), caption("CM CLR"), txtCMCLR},
        {caption("Address"), txtAddress, caption("City / Vill."), txtCity},
        {caption("Age"), txtAge, caption("Gender"), cboGender},
        {caption("Caste"), txtCaste, caption("Bank Name"), txtBankName},
        {caption("Account No."), txtAccountNo, caption("IFSC Code"), txtIFSCCode},
        {caption("MICR Code"), txtMICRCode, caption("ID Card No."), txtIDCardNo},
    };

    imgPhoto = ui::make<QLabel>(this, "imgPhoto");
    imgPhoto->setFixedSize(PhotoSize);
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->setFrameShape(QFrame::Box);
    auto *fields = new QHBoxLayout(fraAddress);
    // The stretch of 1 against 0 gives spare width to the fields, while the photo keeps its fixed
    // size at the top.
    fields->addLayout(grid.layout(), 1);
    fields->addWidget(imgPhoto, 0, Qt::AlignTop);
    return fraAddress;
}

// The photo's file, never shown (tests read it by its name).
QWidget *frmAccounts::hiddenFrame()
{
    auto *fraHidden = ui::make<QWidget>(this, "fraHidden");
    auto *hiddenRow = new QHBoxLayout(fraHidden);
    // Made with addBox() like the visible boxes, so the path is emptied with them. It is also
    // listed in textBoxes(), which is how the photo's path gets from the record to the screen and
    // back.
    txtPhoto = addBox("txtPhoto");
    txtPhoto->setReadOnly(true);
    hiddenRow->addWidget(txtPhoto);
    fraHidden->hide();
    return fraHidden;
}

// The photo's file choice (Tab reaches it, Enter passes it over) and the
// screen's buttons.
QLayout *frmAccounts::buttonRow()
{
    auto *lblSelectPhoto =
        ui::NamedButton(this, "lblSelectPhoto", QStringLiteral("Select Photo..."));
    lblSelectPhoto->setFlat(true);
    setEnterPassesOver(lblSelectPhoto);
    cmdSave = ui::NamedButton(this, "cmdSave", SaveCaption);
    cmdDelete = ui::NamedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    ui::ConnectHandlers(this);
    // Delete goes to the base class's deleteEntry rather than to a slot of this class. The
    // overrides further down, from deleteQuestion() to entryDeleted(), supply the farmer's part of
    // that work.
    connect(cmdDelete, &QPushButton::clicked, this, &frmAccounts::deleteEntry);
    setCancelButton(cmdClose);
    setModeButton(cmdSave);
    return ui::Row{lblSelectPhoto, ui::Stretch{}, cmdSave, cmdDelete, cmdClose}.layout();
}

bool frmAccounts::allows(const char *right) const
{
    // The base names the action as the rights grid's column does.
    const qsizetype action = data::actionNames().indexOf(QLatin1String(right));
    // A name that is not in the list is refused, so a misspelt right denies the action instead of
    // granting it.
    if (action < 0)
        return false;
    // The position in actionNames() is used as the enum value: the name at index 2 becomes the
    // Action with value 2. The list and the enum must keep the same order, or one right would be
    // checked in place of another.
    return m_session.may(data::rights::FarmerMasters, static_cast<data::Action>(action));
}

// Puts the fresh screen in new-farmer mode. Rights decide whether Save and Delete are visible,
// while the mode decides whether Delete is enabled, so the two settings don't undo each other.
void frmAccounts::Form_Load()
{
    trapped([this] {
        if (!allows("Add"))
            cmdSave->hide();
        if (!allows("Delete"))
            cmdDelete->hide();
        ClearFields();
        cboPerBM->setCurrentIndex(0);
        cboPerCM->setCurrentIndex(0);
        // No gender is preselected; eventFilter() offers the first entry once the focus reaches
        // the box.
        cboGender->setCurrentIndex(-1);
        ui::ApplyRegionalCaptions(this, {{"lblFarmerEntry", "FarmerEntry", 3},
                                         {"lblCode", "Code"},
                                         {"lblFarmerName", "FarmerName"},
                                         {"lblNameIn", "NameIn"},
                                         {"lblOldBalance", "OldBalance"},
                                         {"lblMobile", "Mobile"},
                                         {.control = "txtPrintName", .sized = false}});
        setNew();
        if (!m_session.openCompany())
            return;
        // Comes after ClearFields(), which would empty the code again. When the company can't be
        // opened, the form stays usable with an empty code box.
        txtPartyCode->setText(numbers::plainNumber(masters::NextPartyCode(m_session.company())));
    });
}

// Back to a new farmer: the boxes empty, Save by the Add right. No code is
// proposed until the screen is opened anew.
void frmAccounts::setNewMode()
{
    ClearFields();
    setNew();
    // loadStored() may have set Save's visibility by the Modify right. A user who may add but not
    // modify would otherwise find the button still hidden here.
    trapped([this] { cmdSave->setVisible(allows("Add")); });
}

void frmAccounts::ClearFields()
{
    // Covers the line edits made by addBox(). The combo boxes are not in this list and keep their
    // selection.
    for (QLineEdit *box : std::as_const(m_boxes))
        box->clear();
    cmdDelete->setEnabled(false);
    ShowPhoto(QString());
}

// A file that is no picture leaves the one shown before.
void frmAccounts::ShowPhoto(const QString &path)
{
    if (const std::optional<QString> file = ui::ShowFarmerPhoto(imgPhoto, path, PhotoSize))
        imgPhoto->setProperty("file", *file);
}

void frmAccounts::lblSelectPhoto_Click()
{
    const QString path = desktop::openFile(QString(), QString());
    // The file choice itself refuses a data file the program has open.
    if (path.isEmpty())
        return;
    // This box carries the path to the save through gather(); the label beside the fields only
    // displays the picture.
    txtPhoto->setText(path);
    ShowPhoto(path);
}

// Only a farmer read in full puts the screen in update mode.
bool frmAccounts::loadStored(qint64 accountId)
{
    if (!allows("View"))
        return false;
    const bool mayModify = allows("Modify");
    if (!m_session.openCompany())
        return false;
    const std::optional<masters::FarmerEntry> farmer =
        masters::LoadFarmer(m_session.company(), accountId);
    // The record is checked before anything is shown, so a farmer deleted in the meantime leaves
    // the boxes as they were.
    if (!farmer)
        throw DbError(3021, QStringLiteral("No current record."));
    showEntry(*farmer);
    // Without the Modify right the farmer can still be viewed, but there is no button to save
    // changes with.
    cmdSave->setVisible(mayModify);
    cmdDelete->setEnabled(true);
    return true;
}

// The one table that links boxes to record fields. showEntry() writes through it and gather()
// reads through it, so a new text field needs one pair here to be both shown and saved. Amounts
// and ages travel as text too; nothing is converted on this screen.
QList<std::pair<QLineEdit *, QString masters::FarmerEntry::*>> frmAccounts::textBoxes() const
{
    using E = masters::FarmerEntry;
    return {{txtPartyCode, &E::partyCode},
            {txtAccountName, &E::accountName},
            {txtPrintName, &E::printName},
            {txtOPBal, &E::opBal},
            {txtMobile, &E::mobile},
            {txtPhoto, &E::photo},
            {txtBM, &E::bmRate},
            {txtBMCLR, &E::bmClr},
            {txtCM, &E::cmRate},
            {txtCMCLR, &E::cmClr},
            {txtAddress, &E::address},
            {txtCity, &E::city},
            {txtAge, &E::age},
            {txtCaste, &E::caste},
            {txtBankName, &E::bankName},
            {txtAccountNo, &E::accountNo},
            {txtIFSCCode, &E::ifscCode},
            {txtMICRCode, &E::micrCode},
            {txtIDCardNo, &E::idCardNo}};
}

void frmAccounts::showEntry(const masters::FarmerEntry &e)
{
    for (const auto &[box, text] : textBoxes())
        box->setText(e.*text);
    ShowPhoto(e.photo);
    setBasis(cboPerBM, e.perBM);
    setBasis(cboPerCM, e.perCM);
    // The gender box is editable, so a stored word outside its list is shown just as it was typed.
    cboGender->setEditText(e.gender);
}

// Takes a snapshot of the form. Whether the farmer is stored, and under which id, comes from the
// base class and not from the boxes, so changing the code of a loaded farmer still refers to the
// same account.
masters::FarmerEntry frmAccounts::gather() const
{
    masters::FarmerEntry e;
    e.stored = isStored();
    e.accountId = voucherId();
    for (const auto &[box, text] : textBoxes())
        e.*text = box->text();
    e.perBM = cboPerBM->currentText();
    e.perCM = cboPerCM->currentText();
    e.gender = cboGender->currentText();
    return e;
}

void frmAccounts::cmdSave_Click()
{
    trapped([this] {
        const masters::FarmerEntry entry = gather();
        if (entry.accountName.isEmpty()) {
            inform(QStringLiteral("Fill up Account Name"));
            txtAccountName->setFocus();
            return;
        }
        if (!m_session.openCompany())
            return;
        // The service makes the remaining checks and names the box at fault. On a refusal the
        // boxes keep what was typed and the focus goes to the code or the name.
        const masters::SaveResult result = masters::SaveFarmer(m_session.company(), entry);
        if (!result.saved) {
            inform(result.message);
            (result.focus == masters::FarmerBox::PartyCode ? txtPartyCode : txtAccountName)
                ->setFocus();
            return;
        }
        // The farmer is stored: whatever the SMS does, the screen moves on.
        QString status;
        // Only a newly added farmer is welcomed. The id comes from the result, since the entry was
        // gathered before the farmer had one.
        if (!entry.stored)
            SendWelcomeSms(result.accountId, status);
        // The status stays empty for an update or when the SMS failed early, and the message is
        // then the save's own text alone.
        inform(result.message + status);
        setNewMode();
        txtPartyCode->setFocus();
    });
}

// Has a trap of its own inside that of the save: an error in sending is shown here and does not
// skip the save's message and the return to a new entry.
void frmAccounts::SendWelcomeSms(qint64 accountId, QString &status)
{
    trapped([&] {
        const masters::WelcomeSms sms =
            masters::SendWelcomeSms(m_session.company(), accountId, m_session.user().id);
        if (sms.fillError)
            ui::ShowError(ui::ErrorBox::Info, *sms.fillError);
        status = sms.status;
    });
}

void frmAccounts::nothingToDelete()
{
    inform(QStringLiteral("No Account to Delete."));
}

void frmAccounts::refuseDelete() const
{
    desktop::message(
        QStringLiteral("This master has been used in transaction and can not be deleted"),
        QStringLiteral("Can Not Delete"), MsgIcon::Critical);
}

// A farmer with transactions is refused before the question.
std::optional<ui::EntryScreen::Question> frmAccounts::deleteQuestion()
{
    if (!m_session.openCompany())
        return std::nullopt;
    const platform::Database &db = m_session.company();
    // Returning no question ends the delete before the user is asked anything.
    if (masters::FarmerInUse(db, voucherId())) {
        refuseDelete();
        return std::nullopt;
    }
    const std::optional<masters::FarmerEntry> farmer = masters::LoadFarmer(db, voucherId());
    if (!farmer)
        throw DbError(3021, QStringLiteral("No current record."));
    return Question{QStringLiteral("Account Name: ") + farmer->accountName +
                        QStringLiteral("\rAre you sure you want to Delete this Account?"),
                    Caption};
}

// Work may have gone on elsewhere while the question was open, so use and existence are judged
// again by the delete itself. False means the farmer was kept and the refusal has been shown.
bool frmAccounts::deleteStored(qint64 accountId)
{
    switch (masters::DeleteFarmer(m_session.company(), accountId)) {
    case masters::DeleteOutcome::InUse:
        refuseDelete();
        return false;
    case masters::DeleteOutcome::Missing:
        throw DbError(3021, QStringLiteral("No current record."));
    case masters::DeleteOutcome::Deleted:
        break;
    }
    return true;
}

void frmAccounts::entryDeleted()
{
    setNewMode();
    inform(QStringLiteral("Account Deleted"));
}

// With a stored farmer shown, the first press only goes back to a new entry and a second one
// closes the screen.
void frmAccounts::cmdClose_Click()
{
    if (!isStored()) {
        close();
        return;
    }
    setNewMode();
    txtPartyCode->setFocus();
}

// A code typed for a new farmer that another farmer holds is named at once;
// true keeps the focus in the code box. The save checks again.
bool frmAccounts::txtPartyCode_Enter()
{
    if (isStored() || txtPartyCode->text().isEmpty())
        return false;
    // Stays false when the lookup throws, so a database error does not hold the clerk in the code
    // box.
    bool taken = false;
    trapped([this, &taken] {
        const std::optional<QString> owner =
            masters::CodeOwner(m_session.company(), numbers::valOf(txtPartyCode->text()));
        if (!owner)
            return;
        taken = true;
        inform(QStringLiteral("Party Code has been already assigned to : ") + *owner);
        txtPartyCode->setFocus();
    });
    return taken;
}

// A name typed in mixed or small letters is put in proper case.
void frmAccounts::txtAccountName_Enter()
{
    const QString name = txtAccountName->text();
    // "RAM LAL" equals its own upper case and is left alone; "ram LAL" differs from it and is
    // rewritten. Names deliberately typed in capitals are kept that way.
    if (name != name.toUpper())
        txtAccountName->setText(modVoucherModify::ProperCase(name));
}

// True means the key is used up and the focus stays. That happens only for a code already taken;
// the name is tidied and Enter then moves on as usual.
bool frmAccounts::previewKey(QWidget *target, QKeyEvent *event)
{
    if (!ui::isPlainEnter(event))
        return false;
    if (target == txtPartyCode)
        return txtPartyCode_Enter();
    if (target == txtAccountName)
        txtAccountName_Enter();
    return false;
}

bool frmAccounts::eventFilter(QObject *watched, QEvent *event)
{
    // The focus colour and the selection of the box are the screen layer's.
    if (event->type() == QEvent::FocusIn) {
        // A gender already chosen or typed is left untouched.
        if (watched == cboGender && cboGender->currentText().isEmpty()) {
            // The first entry is offered; the list is not dropped down, since
            // an open list would take the keys from the screen (F4 opens it).
            cboGender->setCurrentIndex(0);
        }
    }
    return ui::Screen::eventFilter(watched, event);
}
