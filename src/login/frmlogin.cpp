#include "frmlogin.h"

#include "data/session.h"

#include "data/screennames.h"
#include "loginbackups.h"
#include "signin.h"

#include "data/dbmodule.h"
#include "data/rights.h"
#include "platform/db/dberror.h"
#include "platform/desktop/desktop.h"
#include "ui/background.h"
#include "ui/forms.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using platform::DbError;
using platform::MsgIcon;
namespace desktop = platform::desktop;

namespace {

// The backups report their own failure and the login goes on loading.
template <class F> void reportingBackup(F &&backup)
{
    try {
        backup();
    } catch (const DbError &error) {
        desktop::showInfoError(error.number(), error.description());
    }
}

class SelectAllOnFocus : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        return false;
    }
};

} // namespace

frmLogin::frmLogin(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmLogin, QStringLiteral("Login"), parent), m_session(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
    Form_Load();
}

void frmLogin::buildForm()
{
    txtUserName = ui::make<QLineEdit>(this, "txtUserName", QStringLiteral("Enter User Name"));
    // No key filter: every character of a password can be typed.
    txtPassword = ui::make<QLineEdit>(this, "txtPassword", QStringLiteral("Enter Password"));
    auto *cmdLogin = ui::make<QPushButton>(this, "cmdLogin", QStringLiteral("&Login"));
    auto *cmdCancel = ui::make<QPushButton>(this, "cmdCancel", QStringLiteral("&Cancel"));
    cmdCancel->setVisible(false); // Esc is the way to cancel
    lblH1 = ui::make<QLabel>(this, "lblH1");
    lblH2 = ui::make<QLabel>(this, "lblH2");

    auto *selectAll = new SelectAllOnFocus(this);
    txtUserName->installEventFilter(selectAll);
    txtPassword->installEventFilter(selectAll);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("LOGIN"), this));
    layout->addWidget(txtUserName);
    layout->addWidget(txtPassword);
    layout->addWidget(cmdLogin);
    layout->addWidget(new QLabel(QStringLiteral("Helpline No."), this));
    layout->addWidget(lblH1);
    layout->addWidget(lblH2);
    layout->addWidget(cmdCancel);

    ui::ConnectHandlers(this);

    setCancelButton(cmdCancel);
    // Wide enough for a user name and the helpline numbers at a glance.
    setMinimumWidth(340);
}

bool frmLogin::previewKey(QWidget *target, QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return true;
    }
    // From the first key typed the password is shown as stars.
    if (target == txtPassword && !event->text().isEmpty())
        txtPassword->setEchoMode(QLineEdit::Password);
    return false;
}

void frmLogin::Form_Load()
{
    reportingBackup([this] { login::BackupToProgramFolder(m_session); });
    reportingBackup([this] { login::BackupToBackupPath(m_session); });
    if (!m_session.openCompany())
        return;
    const data::CompanyRecord &company = m_session.companyRecord();
    if (!company.found())
        return;
    lblH1->setText(company.text(u"InstalledBy"));
    lblH2->setText(company.text(u"InstalledByMobile"));
}

void frmLogin::cmdLogin_Click()
{
    if (txtUserName->text().isEmpty()) {
        desktop::message(QStringLiteral("Invalid User Name"));
        return;
    }
    if (txtPassword->text().isEmpty()) {
        desktop::message(QStringLiteral("Invalid Password"));
        return;
    }
    // A failure on the way is reported and leaves everything as it was: no
    // Login row, no user set, the screen open.
    try {
        signIn();
    } catch (const DbError &error) {
        desktop::showInfoError(error.number(), error.description());
    }
}

void frmLogin::signIn()
{
    // Only the file of the chosen company may be signed in to.
    if (!m_session.openCompany())
        return;
    // The hashing takes a fraction of a second by design: the window keeps
    // painting meanwhile, and the keys typed wait for it.
    const auto offTheWindowsThread = [](const std::function<void()> &work) {
        ui::RunInBackground(QStringLiteral("Checking the password ..."),
                            [&work](const ui::Progress &) { work(); });
    };
    const std::optional<signin::SignedIn> login = signin::SignIn(
        m_session.company(), txtUserName->text(), txtPassword->text(), offTheWindowsThread);
    if (!login) {
        desktop::message(QStringLiteral("Access Denied!"), desktop::programTitle(),
                         MsgIcon::Warning);
        return;
    }
    m_session.signIn({login->userId, txtUserName->text(), login->position}, login->loginNo);
    mainwindow::SetCaption(signin::Caption(*login, txtUserName->text(), m_session.companyFolder()));
    dbModule::SetCompanyOpenState();
    mainwindow::MakeMenuOn();
    close();
}

void frmLogin::cmdCancel_Click()
{
    dbModule::SetCompanyClosedState();
    screens::open(QLatin1String(screens::frmCompanyMaster));
    close();
}
