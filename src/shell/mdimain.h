#pragma once

#include "data/rights.h"
#include "ui/widgetsfwd.h"

#include <QList>
#include <QMainWindow>

#include <memory>

namespace data {
class Session;
}

namespace platform {
class Ribbon;
}

namespace shell {
class ClassicMenu;
class LockKeys;
} // namespace shell

// The frame of the program: an MDI area in which every screen but the splash
// opens, the ribbon, the hidden classic menu bar and the status bar. The
// window installs itself as the main window of the lower layers
// (ui/mainwindow.h) for as long as it lives.
class MdiMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit MdiMain(data::Session &session, QWidget *parent = nullptr);
    ~MdiMain() override;

    // Shows the window maximised and runs its load once: the state with no
    // company open, the entry colours, the company list.
    void Show();
    // Builds the ribbon after a login; a second login builds it afresh.
    void MakeMenuOn();
    void SetCompanyClosedState();
    void SetCompanyOpenState();
    // Puts a screen into the MDI area, or brings it to the front.
    void ShowChild(QWidget *screen);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    platform::Ribbon *ribbon() const { return ACPRibbon2; }
    shell::ClassicMenu &menu() const { return *m_menu; }
    QLabel *statusPanel(int number) const; // 1 to 6
    QTimer *clockTimer() const { return m_clock; }

public slots:
    void ACPRibbon2_ButtonClick(const QString &key, const QString &caption);

    // Commands of the classic menu bar that do more than open a screen (the
    // command table opens the others; items with neither do nothing).
    void mnuClose_Click();
    void mnuExit_Click();
    void mnuOrderForm_Click();
    void mnuQuickBill_Click();
    void mnuCombinedPayment_Click();
    void mnuCombinedReceipt_Click();
    void mnuPayment_Click();
    void mnuCalculator_Click();
    void mnuSendFeedback_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void MDIForm_Load();
    void backToCompanyList();
    void buildStatusBar();
    void updateStatusBar();
    void setMenuStates(const QStringList &names, bool enabled);
    void setRightsGroup(data::RightsEntry entry, const QStringList &names);
    // Runs a command; a failure is shown in the error box and ends it.
    template <typename Command> void trapped(Command command);
    QWidget *openScreen(const QString &name);
    // The menu items of the command table; false for any other item.
    bool runMenuScreenCommand(const QString &item);

    data::Session &m_session;
    platform::Ribbon *ACPRibbon2 = nullptr;
    QMdiArea *m_mdiArea = nullptr;
    std::unique_ptr<shell::ClassicMenu> m_menu;
    std::unique_ptr<shell::LockKeys> m_lockKeys;
    QList<QLabel *> m_panels;
    QTimer *m_clock = nullptr;
    bool m_loaded = false;
    bool m_companyOpen = false;
    bool m_closing = false;
};
