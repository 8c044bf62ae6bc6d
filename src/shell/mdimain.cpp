/*
 * Builds the main window and keeps its menu, ribbon and status bar in step with whether a company
 * is open. The constructor puts the parts together and then hands the lower layers callbacks into
 * this window; the destructor takes them back. The first Show runs the load, which sets the closed
 * state and opens the company list. Screens arrive through ShowChild, whose frames report their
 * end, so that the list returns when the area is empty and no company is open. The flags
 * m_companyOpen and m_closing decide whether that happens.
 */
#include "mdimain.h"

#include "classicmenu.h"
#include "imagelist.h"
#include "lockkeys.h"

#include "data/session.h"
#include "platform/widgets/ribbon.h"
#include "ui/childwindow.h"
#include "ui/mainwindow.h"
#include "ui/screens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Status bar panel widths, as the window was laid out (pixels).
constexpr int WidePanel = 353;
constexpr int NarrowPanel = 118;
} // namespace

MdiMain::MdiMain(data::Session &session, QWidget *parent) : QMainWindow(parent), m_session(session)
{
    setObjectName(QStringLiteral("MdiMain"));
    setWindowIcon(shell::ProgramIcon());
    setWindowTitle(mainwindow::ExecutableName());
    resize(1024, 720);

    auto *frame = new QWidget(this);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ACPRibbon2 = new platform::Ribbon(frame);
    ACPRibbon2->setObjectName(QStringLiteral("ACPRibbon2"));
    // Stays hidden until SetCompanyOpenState or MakeMenuOn shows it.
    ACPRibbon2->setVisible(false);
    m_mdiArea = new QMdiArea(frame);
    m_mdiArea->setObjectName(QStringLiteral("MdiArea"));
    layout->addWidget(ACPRibbon2);
    layout->addWidget(m_mdiArea, 1);
    setCentralWidget(frame);
    connect(ACPRibbon2, &platform::Ribbon::ButtonClick, this, &MdiMain::ACPRibbon2_ButtonClick);

    m_menu = std::make_unique<shell::ClassicMenu>(this);
    m_menu->setScreenCommands([this](const QString &item) { return runMenuScreenCommand(item); });
    buildStatusBar();

    // Comes last, since these callbacks reach the ribbon and the menu, which must exist by then.
    // They hold this window's pointer and are valid only until the destructor uninstalls them.
    mainwindow::install({[this] { SetCompanyClosedState(); }, [this] { SetCompanyOpenState(); },
                         [this] { MakeMenuOn(); }, [this](const QString &c) { setWindowTitle(c); },
                         [this](QWidget *screen) { ShowChild(screen); }});
}

MdiMain::~MdiMain()
{
    // The child windows go in the base class's destructor, when this is no
    // longer an MdiMain: their end must not call back into it.
    for (QMdiSubWindow *frame : m_mdiArea->findChildren<QMdiSubWindow *>())
        disconnect(frame, &QObject::destroyed, this, &MdiMain::backToCompanyList);
    mainwindow::uninstall();
    // The filter is taken off while the key follower still exists; the members are destroyed only
    // after this body has run.
    qApp->removeEventFilter(m_lockKeys.get());
}

void MdiMain::Show()
{
    // Where no window manager maximises it (a bare X server), the window
    // still covers the screen's available area.
    if (QScreen *display = screen())
        setGeometry(display->availableGeometry());
    showMaximized();
    // Without a window manager nothing else gives the window the keyboard.
    activateWindow();
    if (!m_loaded) {
        // Set before the load, so that a Show called from within it cannot start a second one.
        m_loaded = true;
        MDIForm_Load();
    }
}

// Runs once, from the first Show. The closed state and the entry colours are set before the first
// screen opens, so it already finds them in place.
void MdiMain::MDIForm_Load()
{
    SetCompanyClosedState();
    modVoucherModify::FieldBackColor() = QColor(237, 243, 243);
    modVoucherModify::FocusBackColor() = QColor(Qt::white);
    screens::open(QLatin1String(screens::frmCompanyMaster));
}

void MdiMain::ShowChild(QWidget *screen)
{
    // A null frame leaves nothing to follow. A screen brought to the front again may return the
    // same frame; the unique connection keeps its end from being reported twice.
    if (QMdiSubWindow *frame = ui::showInArea(m_mdiArea, screen))
        connect(frame, &QObject::destroyed, this, &MdiMain::backToCompanyList,
                Qt::UniqueConnection);
}

// With no company open, the last window closed (the company list, the login,
// the company form) brings the company list back, as the menu's Open does:
// the main window never stands empty with no way on but quitting.
void MdiMain::backToCompanyList()
{
    // The check waits until control is back in the event loop: the ending frame is then out of the
    // list, and a screen opened right after it is counted. With this window as context, the call
    // is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // The list stays away while the program is closing, a company is open, the window is not
        // visible or another screen is still in the area.
        if (m_closing || m_companyOpen || !isVisible() || !m_mdiArea->subWindowList().isEmpty())
            return;
        screens::open(QLatin1String(screens::frmCompanyMaster));
    });
}

void MdiMain::closeEvent(QCloseEvent *event)
{
    // The program ends without a question; no child window may keep it open.
    m_closing = true;
    // The loop runs over a copy, because deleting a frame changes the area's own list.
    const auto frames = m_mdiArea->subWindowList();
    for (QMdiSubWindow *frame : frames) {
        // Closing lets the screen run its own end; the delete follows even when the screen refused
        // to close.
        frame->close();
        delete frame;
    }
    event->accept();
}

// Creates the six panels, the key follower and the one-second clock. The first update stands at
// the end because it reads both the panels and the key follower.
void MdiMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("st1"));
    const int widths[] = {WidePanel, WidePanel, WidePanel, NarrowPanel, NarrowPanel, NarrowPanel};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("st1Panel%1").arg(i + 1));
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // The panels keep their widths' proportions on any window width.
        panel->setMinimumWidth(widths[i] / 3);
        panel->setAlignment(Qt::AlignCenter);
        // The width serves as stretch factor: a wide panel (353) gets about three times the room
        // of a narrow one (118). The minimum widths are 117 and 39 pixels.
        bar->addPermanentWidget(panel, widths[i]);
        m_panels << panel;
    }
    m_panels[0]->setText(QStringLiteral("Orvanta"));
    m_panels[0]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_panels[1]->setText(QStringLiteral("CAPS"));
    m_panels[2]->setText(QStringLiteral("NUM"));
    m_panels[3]->setText(QStringLiteral("INS"));
    m_panels[4]->setText(QStringLiteral("NUM"));

    m_lockKeys = std::make_unique<shell::LockKeys>();
    // Installed on the application, so that key presses are seen whichever widget has the focus.
    qApp->installEventFilter(m_lockKeys.get());
    connect(m_lockKeys.get(), &shell::LockKeys::changed, this, &MdiMain::updateStatusBar);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MdiMain::updateStatusBar);
    m_clock->start();
    updateStatusBar();
}

// Runs on each tick of the clock and at once when a followed key changes. Panels 3 and 5 both show
// the Num Lock state.
void MdiMain::updateStatusBar()
{
    // A lock panel shows its word greyed while the key is off.
    m_panels[1]->setEnabled(m_lockKeys->caps());
    m_panels[2]->setEnabled(m_lockKeys->num());
    m_panels[3]->setEnabled(m_lockKeys->insert());
    m_panels[4]->setEnabled(m_lockKeys->num());
    m_panels[5]->setText(QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat));
}

// Takes the panel number counted from 1: 1 gives element 0, 6 the time panel, and 0 or 7 a null
// pointer.
QLabel *MdiMain::statusPanel(int number) const
{
    return (number >= 1 && number <= m_panels.size()) ? m_panels.at(number - 1) : nullptr;
}

void MdiMain::setMenuStates(const QStringList &names, bool enabled)
{
    for (const QString &name : names)
        m_menu->setEnabled(name, enabled);
}

// Sets the flag before touching the menu and leaves the items as they are to be with no company
// open. It closes no screens itself; it only changes the flag, the ribbon, the menu and the title.
void MdiMain::SetCompanyClosedState()
{
    m_companyOpen = false;
    ACPRibbon2->setVisible(false);
    setMenuStates({QStringLiteral("mnuCreateCompany"), QStringLiteral("mnuOpen"),
                   QStringLiteral("mnuBackup"), QStringLiteral("mnuRestore"),
                   QStringLiteral("mnuChangeDatabasePath"),
                   QStringLiteral("mnuChangeFinancialYear"), QStringLiteral("mnuExit")},
                  true);
    setMenuStates({QStringLiteral("mnuCompanyInfo"), QStringLiteral("mnuClose"),
                   QStringLiteral("mnuUser"), QStringLiteral("mnuOptions"),
                   QStringLiteral("mnuVoucherNumbering"), QStringLiteral("mnuAdministration"),
                   QStringLiteral("mnuTransaction"), QStringLiteral("mnuDisplay"),
                   QStringLiteral("mnuUtilities"), QStringLiteral("mnuhelp")},
                  false);
    setWindowTitle(mainwindow::ExecutableName());
}

// Sets the named items both ways by the View right: a user without it gets them greyed, and a
// later user who has it gets them back. It overwrites whatever state the items had.
void MdiMain::setRightsGroup(data::RightsEntry entry, const QStringList &names)
{
    setMenuStates(names, m_session.may(entry, data::Action::View));
}

// Sets the menu for an open company by the rights of the session's user, so the session must
// already hold that user. The general groups are switched first and the report items by right
// after them.
void MdiMain::SetCompanyOpenState()
{
    m_companyOpen = true;
    ACPRibbon2->setVisible(true);
    // With a company open, creating or opening another one is blocked until SetCompanyClosedState
    // enables these items again.
    setMenuStates({QStringLiteral("mnuCreateCompany"), QStringLiteral("mnuOpen")}, false);
    setMenuStates({QStringLiteral("mnuCompanyInfo"), QStringLiteral("mnuClose")}, true);
    setRightsGroup(data::rights::User, {QStringLiteral("mnuUser")});
    // This item is hidden rather than greyed for anyone but a super user, and is set afresh each
    // time a company opens.
    m_menu->setVisible(QStringLiteral("mnuUserProfile"), m_session.isSuperUser());
    setMenuStates({QStringLiteral("mnuBackup"), QStringLiteral("mnuRestore"),
                   QStringLiteral("mnuDeleteCompany"), QStringLiteral("mnuChangeDatabasePath"),
                   QStringLiteral("mnuChangeFinancialYear"), QStringLiteral("mnuExit")},
                  false);
    setMenuStates({QStringLiteral("mnuShowHomeScreen"), QStringLiteral("mnuOptions"),
                   QStringLiteral("mnuVoucherNumbering"), QStringLiteral("mnuAdministration"),
                   QStringLiteral("mnuTransaction"), QStringLiteral("mnuDisplay"),
                   QStringLiteral("mnuUtilities"), QStringLiteral("mnuhelp")},
                  true);
    setRightsGroup(data::rights::AccountReports,
                   {QStringLiteral("mnuBalanceSheet"), QStringLiteral("mnuProfitLoss"),
                    QStringLiteral("mnuTradingAccount"), QStringLiteral("mnuTrialBalance"),
                    QStringLiteral("mnuDayBookViewer"), QStringLiteral("mnuLedger"),
                    QStringLiteral("mnuCashViewer"), QStringLiteral("mnuAccountBooks"),
                    QStringLiteral("mnuOutstandingAnalysis"), QStringLiteral("mnuMonthlySummary")});
    setRightsGroup(data::rights::InventoryReports,
                   {QStringLiteral("mnuDailyTransactions"), QStringLiteral("mnuPartyDetails"),
                    QStringLiteral("mnuPendencyReport"),
                    QStringLiteral("mnuPendencyReportOrderWise"),
                    QStringLiteral("mnuDeliveryReportOrdeWise")});
    setRightsGroup(data::rights::OrderRegister, {QStringLiteral("mnuOrderRegister")});
    setRightsGroup(data::rights::BillRegister,
                   {QStringLiteral("mnuQuickBillRegister"), QStringLiteral("mnuBillRegister")});
}
