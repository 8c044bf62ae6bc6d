#include "frmcompany.h"

#include "data/session.h"

#include "ui/regionalcaptions.h"
#include "ui/screennames.h"

#include "data/captions.h"

#include "data/dbmodule.h"
#include "platform/desktop/desktop.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/keyfilters.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::DbError;

namespace {

const QString WindowCaption = QStringLiteral("Company Information");

struct HiddenBox
{
    const char *column;
    const char *objectName;
    const char *label;
};

// The boxes of the columns the screen does not show, with their labels.
constexpr HiddenBox HiddenBoxes[] = {
    {"DealsIn", "txtDealsIn", "Deals In"},
    {"phone", "txtPhone", "Phone"},
    {"Mobile", "txtMobile", "Mobile"},
    {"Email", "txtEmail", "Email"},
    {"Website", "txtWebsite", "Website"},
    {"CSTNo", "txtCSTNo", "CST No"},
    {"ITPAN", "txtITPAN", "IT PAN"},
    {"TINNo", "txtTinNo", "TIN No."},
    {"TANNo", "txtTanNo", "TAN No"},
    {"TDSCircle", "txtTDSCircle", "TDS Circle"},
    {"Add1", "txtAdd1", "Name of Organisation"},
    {"Add2", "txtAdd2", "Type Of Deductor"},
    {"Add3", "txtAdd3", "Flat No"},
    {"Add4", "txtAdd4", "Name of Building"},
    {"Add5", "txtAdd5", "Road / Str / Lane"},
    {"Add6", "txtAdd6", "Area / Locality"},
    {"Add7", "txtAdd7", "Pincode"},
    {"Add8", "txtAdd8", "Town / City / Distt"},
    {"Add9", "txtAdd9", "State"},
    {"Add10", "txtAdd10", "Telephone No."},
    {"Add11", "txtAdd11", "Name of Responsible Person"},
    {"Add12", "txtAdd12", "Flat No"},
    {"Add13", "txtAdd13", "Name of Building"},
    {"Add14", "txtAdd14", "Road / Str / Lane"},
    {"Add15", "txtAdd15", "Area / Locality"},
    {"Add16", "txtAdd16", "Pincode"},
    {"Add17", "txtAdd17", "Town / City / Distt"},
    {"Add18", "txtAdd18", "State"},
    {"Add19", "txtAdd19", "Telephone No."},
    {"Add20", "txtAdd20", "E-Mail"},
    {"Add21", "txtAdd21", "Designation"},
    {"Add22", "txtAdd22", "S/D/W of "},
};

} // namespace

frmCompany::frmCompany(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmCompany, WindowCaption, parent), m_session(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    Form_Load();
}

QLineEdit *frmCompany::addBox(QWidget *panel, const QString &column, const QString &objectName,
                              const QString &label)
{
    auto *box = new QLineEdit(panel);
    box->setObjectName(objectName);
    static_cast<QFormLayout *>(panel->layout())->addRow(label, box);
    m_boxes.insert(column, box);
    return box;
}

void frmCompany::buildLayout()
{
    auto *fraCreateAccount =
        ui::make<QGroupBox>(this, "fraCreateAccount", QStringLiteral("DAIRY INFO"));
    auto *form = new QFormLayout(fraCreateAccount);
    lblDairyInfo = ui::make<QLabel>(fraCreateAccount, "lblDairyInfo");
    form->addRow(lblDairyInfo);
    addBox(fraCreateAccount, QStringLiteral("CompanyName"), QStringLiteral("txtCompanyName"),
           QStringLiteral("Dairy Name"));
    addBox(fraCreateAccount, QStringLiteral("Address"), QStringLiteral("txtAddress"),
           QStringLiteral("Village"));
    addBox(fraCreateAccount, QStringLiteral("Address2"), QStringLiteral("txtAddress2"),
           QStringLiteral("Contact Person"));
    addBox(fraCreateAccount, QStringLiteral("City"), QStringLiteral("txtCity"),
           QStringLiteral("Mobile No."));
    dbModule::KeyFilter::install(box(QStringLiteral("CompanyName")),
                                 dbModule::KeyFilter::Kind::SqlChar);

    // Never shown: the columns the screen carries without letting them be seen.
    auto *hidden = ui::make<QWidget>(this, "fraHidden");
    new QFormLayout(hidden);
    for (const HiddenBox &b : HiddenBoxes)
        addBox(hidden, QLatin1String(b.column), QLatin1String(b.objectName),
               QLatin1String(b.label));
    hidden->hide();
    dbModule::KeyFilter::install(box(QStringLiteral("phone")), dbModule::KeyFilter::Kind::Number);

    auto *cmdUpdate = ui::make<QPushButton>(this, "cmdUpdate", QStringLiteral("&Update"));
    auto *cmdClose = makeCloseButton();
    ui::ConnectHandlers(this);
    auto *buttons = ui::ButtonRow({cmdUpdate, cmdClose});
    buttons->insertStretch(0);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraCreateAccount);
    layout->addWidget(hidden);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmCompany::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblDairyInfo", "DairyInfo", 5}});
    ClearTextBoxes();
    if (!m_session.openCompany())
        return;
    LoadCompanyFields();
}

// The regional heading in the language pack's font; without a pack in use
// it stays empty in "Times New Roman". Each step ignores its own failure.
void frmCompany::ClearTextBoxes()
{
    for (QLineEdit *b : std::as_const(m_boxes))
        b->clear();
}

void frmCompany::LoadCompanyFields()
{
    try {
        // The form writes every column back: it starts from the file's row.
        m_session.reloadCompanyRecord();
        const QMap<QString, QString> values = m_session.companyRecord().infoTexts();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            m_boxes.value(it.key())->setText(it.value());
    } catch (const DbError &error) {
        showError(error);
    }
}

void frmCompany::SaveCompanyFields()
{
    QMap<QString, QString> values;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        values.insert(it.key(), it.value()->text());
    m_session.saveCompanyInfo(values);
}

void frmCompany::cmdUpdate_Click()
{
    QLineEdit *name = box(QStringLiteral("CompanyName"));
    if (name->text().isEmpty()) {
        platform::desktop::message(QStringLiteral("Fill up Company Name"), WindowCaption,
                                   platform::MsgIcon::Information);
        name->setFocus();
        return;
    }
    try {
        SaveCompanyFields();
    } catch (const DbError &error) {
        showError(error);
        return;
    }
    ClearTextBoxes();
    LoadCompanyFields();
    platform::desktop::message(QStringLiteral("Company Updated"), WindowCaption,
                               platform::MsgIcon::Information);
}
