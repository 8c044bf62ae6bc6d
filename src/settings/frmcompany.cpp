/*
 * Edits the open company's details in one text box per column and writes them all back together.
 * The boxes are built from the shared field list and kept in a map by column name, which loading
 * and saving both walk, so shown and hidden columns take the same path. Loading refreshes the
 * session's record first; saving hands the texts to the session and then loads again. The boxes
 * must be built before the form is loaded.
 */
#include "frmcompany.h"

#include "data/session.h"

#include "data/screennames.h"
#include "ui/regionalcaptions.h"

#include "data/captions.h"

#include "data/dbmodule.h"
#include "platform/desktop/desktop.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"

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

} // namespace

frmCompany::frmCompany(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmCompany, WindowCaption, parent), m_session(session)
{
    // Closing deletes the screen, so it has to live on the heap and no pointer to it may be used
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    Form_Load();
}

void frmCompany::buildLayout()
{
    auto *fraCreateAccount =
        ui::make<QGroupBox>(this, "fraCreateAccount", QStringLiteral("DAIRY INFO"));
    auto *shownForm = new QFormLayout(fraCreateAccount);
    lblDairyInfo = ui::make<QLabel>(fraCreateAccount, "lblDairyInfo");
    shownForm->addRow(lblDairyInfo);
    // Never shown: the columns the screen carries without letting them be seen.
    auto *hidden = ui::make<QWidget>(this, "fraHidden");
    auto *hiddenForm = new QFormLayout(hidden);
    for (const data::CompanyInfoField &field : data::companyInfoFields()) {
        QWidget *panel = field.shown ? static_cast<QWidget *>(fraCreateAccount) : hidden;
        auto *box = ui::make<QLineEdit>(panel, field.control);
        (field.shown ? shownForm : hiddenForm)->addRow(QLatin1String(field.label), box);
        // Hidden boxes go into the same map, which is how a save includes their columns.
        m_boxes.insert(QLatin1String(field.column), box);
    }
    hidden->hide();
    // nameBox looks the box up in m_boxes, so the filters can be installed only after the loop has
    // filled it.
    dbModule::KeyFilter::install(nameBox(), dbModule::KeyFilter::Kind::SqlChar);
    dbModule::KeyFilter::install(findChild<QLineEdit *>(QStringLiteral("txtPhone")),
                                 dbModule::KeyFilter::Kind::Number);

    auto *cmdUpdate = ui::make<QPushButton>(this, "cmdUpdate", QStringLiteral("&Update"));
    auto *cmdClose = makeCloseButton();
    ui::ConnectHandlers(this);
    ui::Column layout{fraCreateAccount, hidden, ui::Row{ui::Stretch{}, cmdUpdate, cmdClose}};
    layout.layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout.attachTo(this);
}

void frmCompany::Form_Load()
{
    ui::ApplyRegionalCaptions(this, {{"lblDairyInfo", "DairyInfo", 5}});
    ClearTextBoxes();
    // Without an open company the boxes stay empty.
    if (!m_session.openCompany())
        return;
    LoadCompanyFields();
}

// The regional heading in the language pack's font; without a pack in use
// it stays empty in "Times New Roman". Each step ignores its own failure.
void frmCompany::ClearTextBoxes()
{
    // Hidden boxes are emptied too, so no text of an earlier row remains if the load that follows
    // fails.
    for (QLineEdit *b : std::as_const(m_boxes))
        b->clear();
}

void frmCompany::LoadCompanyFields()
{
    try {
        // The form writes every column back: it starts from the file's row.
        m_session.reloadCompanyRecord();
        const QMap<QString, QString> values = m_session.companyRecord().infoTexts();
        // Each column in the record needs a box, as the lookup result is used without a null test.
        // The reload and the reading of the texts come before this loop, so when either throws no
        // box has been touched.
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
    QLineEdit *name = nameBox();
    // An empty name is refused before anything is written, and the focus goes to the box to be
    // filled.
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
        // Leaving here keeps the typed text in the boxes, so the user can try again.
        return;
    }
    // The boxes are filled again from the record, so they show what was stored and not what was
    // typed.
    ClearTextBoxes();
    LoadCompanyFields();
    platform::desktop::message(QStringLiteral("Company Updated"), WindowCaption,
                               platform::MsgIcon::Information);
}
