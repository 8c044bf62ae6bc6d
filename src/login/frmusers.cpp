/*
 * Maintains the users of the open company: New turns into Save and Search turns into Update while
 * a user is being entered or changed, and the captions decide which step a click performs.
 * startAdding or search opens the input frame, saveNew or saveUpdate stores the entries, and
 * toStart resets the form. m_userId and m_foundName tie the boxes to the stored user between a
 * search and its update or deletion. The session's rights settle which buttons are shown, and the
 * user's own position limits whom a search may open.
 */
#include "frmusers.h"

#include "data/session.h"

#include "data/screennames.h"
#include "frmposition.h"
#include "ui/buttons.h"
#include "ui/trap.h"
#include "userstore.h"

#include "data/dbmodule.h"
#include "data/rights.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/forms.h"
#include "ui/mainwindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

const QString kCaption = QStringLiteral("User's Information");

void info(const QString &text)
{
    desktop::message(text, kCaption, MsgIcon::Information);
}

} // namespace

frmUsers::frmUsers(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmUsers, kCaption, ui::ErrorBox::ErrorNoNoBlank, parent),
      m_session(session)
{
    buildAndLoad(&frmUsers::buildForm, &frmUsers::Form_Load);
}

void frmUsers::buildForm()
{
    // All input boxes sit in this one group, so enabling or disabling it opens or shuts them
    // together.
    fraUser = new QGroupBox(this);
    txtUserName = ui::make<QLineEdit>(fraUser, "txtUserName");
    txtUserName->setMaxLength(15);
    cboPosition = ui::make<QComboBox>(fraUser, "cboPosition");
    cboPosition->setEditable(false);
    cmdPosition = ui::make<QPushButton>(fraUser, "cmdPosition", QStringLiteral("..."));
    // Tab reaches the way to the positions screen; Enter goes from the
    // position straight on to the password.
    setEnterPassesOver(cmdPosition);
    // No key filter on a password box: every character of a password must be
    // typable, and the value only ever reaches SQL as a bound parameter.
    txtPassword = ui::make<QLineEdit>(fraUser, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(15);
    auto *positionRow = new QHBoxLayout;
    positionRow->addWidget(cboPosition, 1);
    positionRow->addWidget(cmdPosition);
    auto *form = new QFormLayout(fraUser);
    form->addRow(QStringLiteral("User Name:"), txtUserName);
    form->addRow(QStringLiteral("Position:"), positionRow);
    form->addRow(QStringLiteral("Password:"), txtPassword);

    cmdAdd = ui::NamedButton(this, "cmdAdd", QStringLiteral("&New"));
    cmdUpdate = ui::NamedButton(this, "cmdUpdate", QStringLiteral("&Search"));
    cmdDelete = ui::NamedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    // A local variable is enough here: unlike the other three buttons, this one is not changed by
    // the states of the form.
    auto *cmdClose = makeCloseButton();
    auto *buttons = ui::ButtonRow({cmdAdd, cmdUpdate, cmdDelete, cmdClose});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(kCaption, this));
    layout->addWidget(fraUser);
    layout->addLayout(buttons);

    ui::ConnectHandlers(this);
}

// Escape is taken in every state, but only an addition is cancelled by it, and only after a
// question. A user opened by search stays on the screen.
bool frmUsers::previewKey(QWidget *, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    if (m_adding && desktop::askYesNo(QStringLiteral("Cancel operation?"), kCaption)) {
        toStart();
        // The keys stay in the screen, on New, ready for the next user.
        if (cmdAdd->isVisible())
            focusBox(cmdAdd);
    }
    return true;
}

bool frmUsers::isSuperUser() const
{
    return m_session.isSuperUser();
}

// The company is opened before the rights are asked for. Buttons without the right are hidden
// rather than disabled, so toStart, which enables all three again, does not bring them back.
void frmUsers::Form_Load()
{
    using data::Action;
    const data::RightsEntry entry = data::rights::Users;
    m_session.openCompany();
    cmdAdd->setVisible(m_session.may(entry, Action::Add));
    cmdUpdate->setVisible(m_session.may(entry, Action::Modify));
    cmdDelete->setVisible(m_session.may(entry, Action::Delete));
    m_adding = false;
    cmdPosition->setVisible(isSuperUser());
    fraUser->setEnabled(false);
}

// An id of 0 stands for no loaded user.
void frmUsers::ClearTextBoxes()
{
    txtUserName->clear();
    txtPassword->clear();
    m_userId = 0;
}

// Only a super user is offered the super user's position. The callers choose the current entry
// afterwards, since filling the empty box already makes its first entry current.
void frmUsers::FillPositions()
{
    cboPosition->clear();
    cboPosition->addItems(users::PositionNames(m_session.company()));
    if (isSuperUser())
        cboPosition->addItem(QLatin1String(data::SuperUserPosition));
}

void frmUsers::LoadUser(qint64 id, const QString &name, const QString &position)
{
    m_userId = id;
    txtUserName->setText(name);
    // The password is never shown. As requiredFilled wants one, each update needs a password to be
    // typed.
    txtPassword->clear();
    FillPositions();
    // The stored position is matched as the file compares text; one the list
    // does not offer is added, so that an update never changes it silently.
    int index = -1;
    // The search stops at the first match. With "Clerk" and "Manager" in the list, a stored
    // "MANAGER" gives index 1.
    for (int i = 0; i < cboPosition->count() && index < 0; ++i)
        if (cboPosition->itemText(i).compare(position, Qt::CaseInsensitive) == 0)
            index = i;
    // The added entry is the last one: a list of two grows to three and the index becomes 2. An
    // empty position is not added, so the index stays -1 and requiredFilled refuses the update
    // until one is chosen.
    if (index < 0 && !position.isEmpty()) {
        cboPosition->addItem(position);
        index = cboPosition->count() - 1;
    }
    cboPosition->setCurrentIndex(index);
}

// Ends an addition as well as an update, and forgets the user found, so that the next click on
// either button starts from its first step.
void frmUsers::toStart()
{
    ClearTextBoxes();
    m_adding = false;
    m_foundName.clear();
    cmdAdd->setText(QStringLiteral("&New"));
    cmdAdd->setEnabled(true);
    cmdUpdate->setText(QStringLiteral("&Search"));
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
    fraUser->setEnabled(false);
}

bool frmUsers::requiredFilled()
{
    // A user without a position would match no rights row and so be allowed
    // everything: the position is required like the name and password.
    if (txtUserName->text().isEmpty() || txtPassword->text().isEmpty() ||
        cboPosition->currentText().isEmpty()) {
        info(QStringLiteral("Fill up all the required fields."));
        return false;
    }
    return true;
}

void frmUsers::cmdAdd_Click()
{
    // Only the first step is run through trapped; saveNew catches its database errors itself to
    // word the duplicate name.
    if (cmdAdd->text() == QLatin1String("&New"))
        trapped([this] { startAdding(); });
    else
        saveNew();
}

void frmUsers::startAdding()
{
    fraUser->setEnabled(true);
    cmdDelete->setEnabled(false);
    cmdUpdate->setEnabled(false);
    ClearTextBoxes();
    // The frame was enabled above because a disabled box does not take the focus.
    txtUserName->setFocus();
    cmdAdd->setText(QStringLiteral("&Save"));
    FillPositions();
    // The first position is preselected. With no positions the index is -1, and requiredFilled
    // then stops the save.
    cboPosition->setCurrentIndex(cboPosition->count() > 0 ? 0 : -1);
    m_adding = true;
}

// A name already taken can show up in two ways, as the result of users::Add or as a duplicate key
// error of the database. Both, like any other database error, leave the form open with its
// entries, so the user can correct them and save again.
void frmUsers::saveNew()
{
    if (!requiredFilled())
        return;
    const QString name = txtUserName->text();
    try {
        if (users::Add(m_session.company(), name, cboPosition->currentText(),
                       txtPassword->text()) == users::SaveResult::DuplicateName) {
            desktop::message(QStringLiteral("Username : ") + name +
                             QStringLiteral(" already exists"));
            return;
        }
    } catch (const platform::DbError &error) {
        if (error.number() == platform::dberr::DuplicateKey)
            info(QStringLiteral("User Name: ") + name + QStringLiteral(" already exists."));
        else
            info(error.description());
        return;
    }
    info(QStringLiteral("New user has been added."));
    toStart();
    // A successful addition closes the screen, whereas saveUpdate returns to the start and leaves
    // it open.
    close();
}

void frmUsers::cmdUpdate_Click()
{
    trapped([this] {
        if (cmdUpdate->text() == QLatin1String("&Search"))
            search();
        else
            saveUpdate();
    });
}

void frmUsers::search()
{
    // A cancelled question counts as an empty answer, which is not looked up and ends in the same
    // message as an unknown name.
    const QString answer =
        desktop::input(QStringLiteral("Enter User Name: "), kCaption).value_or(QString());
    const std::optional<users::User> user =
        answer.isEmpty() ? std::nullopt : users::FindByName(m_session.company(), answer);
    if (!user) {
        info(QStringLiteral("User Name: ") + answer + QStringLiteral(" not found!"));
        return;
    }
    // Anyone but a super user can open only users of their own position. The test comes before
    // LoadUser, so a refused user's data does not reach the boxes.
    if (!isSuperUser() && m_session.userPosition() != user->position) {
        desktop::message(QStringLiteral("No Rights"), QString(""), MsgIcon::Critical);
        return;
    }
    LoadUser(user->id, user->name, user->position);
    cmdUpdate->setText(QStringLiteral("&Update"));
    fraUser->setEnabled(true);
    cmdAdd->setEnabled(false);
    // Kept apart from the box, which can now be edited, so that saveUpdate can tell whether the
    // name was changed.
    m_foundName = user->name;
}

void frmUsers::saveUpdate()
{
    if (!requiredFilled())
        return;
    const QString name = txtUserName->text();
    // The comparison is exact: changing "anna" to "Anna" counts as renamed, and saving with the
    // name untouched does not.
    const bool renamed = name != m_foundName;
    if (users::Update(m_session.company(), m_userId, name, cboPosition->currentText(),
                      txtPassword->text(), renamed) == users::SaveResult::DuplicateName) {
        info(QStringLiteral("User Name: ") + name + QStringLiteral(" already exists!"));
        // The form stays in the update state with m_userId and m_foundName unchanged, so another
        // name can be tried for the same user.
        txtUserName->setFocus();
        txtUserName->selectAll();
        return;
    }
    info(QStringLiteral("User updated"));
    toStart();
}

void frmUsers::cmdDelete_Click()
{
    trapped([this] {
        // The name box tells whether a user is loaded: toStart empties it and a search fills it.
        // During an addition the Delete button is disabled.
        if (txtUserName->text().isEmpty()) {
            info(QStringLiteral("No user to delete."));
            return;
        }
        // The last user is kept, because without one nobody could log in. This is tested before
        // the question, so the user is not asked in vain.
        if (users::CountNamed(m_session.company()) == 1) {
            desktop::message(QStringLiteral("One User must be available to operate the software"));
            return;
        }
        // Read again by id, so the question shows the stored name even when the text in the box
        // has been edited since the search.
        const std::optional<users::User> user = users::FindById(m_session.company(), m_userId);
        if (!user) {
            info(QStringLiteral("No user to delete."));
            return;
        }
        // No password text, not even its length, is shown.
        const QString question = QStringLiteral("User Name: ") + user->name + QLatin1Char('\n') +
                                 QStringLiteral("Are you sure you want to Delete this user?");
        if (!desktop::askYesNo(question, kCaption))
            return;
        users::Remove(m_session.company(), user->id);
        ClearTextBoxes();
        info(QStringLiteral("User Deleted."));
        toStart();
    });
}

// The positions screen checks no right itself, so on this path the gate is Form_Load, which shows
// the button to a super user only.
void frmUsers::cmdPosition_Click()
{
    mainwindow::ShowChild(new frmPosition(m_session));
}
