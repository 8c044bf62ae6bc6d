/*
 * Builds a hidden menu bar from a fixed table and turns clicks and window-wide shortcuts into
 * commands known by their item names. The constructor walks the table once, and enter files each
 * action in the lookups that the public methods read. A click and a shortcut both end in
 * runCommand, which tests the enabled flags, offers the name to the screen handler and then looks
 * for a slot of the window. F10 and a lone Alt, seen by an application-wide event filter, lead to
 * showBar; hideWhenClosed puts the bar away again.
 */
#include "classicmenu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTimer>

namespace shell {

namespace {

// The depth of a row in the table. A row names no parent: it belongs to the nearest row above it
// of the level over its own, so moving a row can move it to another menu.
enum class Level
{
    Top,
    Item,
    Sub
};

// One row of the table. The shortcut is an empty text when there is none, never null, because its
// first character is read without a null test. The hidden flag affects only what is drawn: such an
// item starts enabled and its shortcut still runs it.
struct ItemDef
{
    Level level;
    const char *name;
    const char *caption;
    const char *shortcut = "";
    bool hidden = false;
};

QString sideBar(const char *word)
{
    return QStringLiteral("{SIDEBAR:TEXT|CAPTION:%1|Font:Arial|BOLD|FSize:10|Fcolor:16777215|"
                          "Bcolor:255|GRADIENT}")
        .arg(QLatin1String(word));
}

// A side-bar caption is written as "@" + the word after "CAPTION:".
constexpr ItemDef Tree[] = {
    {Level::Top, "mnuCompany", "&Company"},
    {Level::Item, "mnuSbar1", "@Company"},
    {Level::Item, "mnuCreateCompany", "&New"},
    {Level::Item, "mnuOpen", "&Open", "Ctrl+F1"},
    {Level::Item, "mnuCompanyInfo", "{IMG:17}Company &Info"},
    {Level::Item, "mnuClose", "&Close"},
    {Level::Item, "mnuSep11", "-"},
    {Level::Item, "mnuUser", "{IMG:19}&User"},
    {Level::Item, "mnuUserProfile", "User Profile"},
    {Level::Item, "mnu12", "-"},
    {Level::Item, "mnuBackup", "{IMG:7}&Backup"},
    {Level::Item, "mnuRestore", "{IMG:25}&Restore"},
    {Level::Item, "mnuSep50", "-"},
    {Level::Item, "mnuShowHomeScreen", "Show &Home Screen", "Ctrl+Q"},
    {Level::Item, "mnuMyBillFormat", "My Bill Format"},
    {Level::Item, "mnuSep456", "-"},
    {Level::Item, "mnuOptions", "{IMG:61}&Options"},
    {Level::Item, "mnuVoucherNumbering", "&Voucher Numbering"},
    {Level::Item, "mnuSep902", "-"},
    {Level::Item, "mnuDeleteCompany", "&Delete Company"},
    {Level::Item, "mnuChangeFinancialYear", "Change Financial &Year"},
    {Level::Item, "mnuChangeDatabasePath", "Change Database &Path"},
    {Level::Item, "MNUsEP5", "-"},
    {Level::Item, "mnuExit", "{IMG:44}E&xit"},

    {Level::Top, "mnuAdministration", "&Administration"},
    {Level::Item, "mnuSBar2", "@Administration"},
    {Level::Item, "mnuAccount", "{IMG:1}&Account", "Ctrl+A"},
    {Level::Item, "mnuCategory", "Category "},
    {Level::Item, "mnuDeliveryMode", "Delivery Mode"},
    {Level::Item, "mnuAccountGroup", "{IMG:40}Account &Group"},
    {Level::Item, "mnuSep51", "-"},
    {Level::Item, "mnuItem", "{IMG:47}&Item", "Ctrl+I"},
    {Level::Item, "mnuJob", "Job"},
    {Level::Item, "mnuVatSlab", "Vat Slab"},
    {Level::Item, "mnuBillSundry", "{IMG:2}&Bill Sundry"},

    {Level::Top, "mnuTransaction", "&Transaction"},
    {Level::Item, "mnuSBar3", "@Transaction"},
    {Level::Item, "mnuSep23231", "-Inventory"},
    {Level::Item, "mnuOrderForm", "&Order Form", "Ctrl+O"},
    {Level::Item, "mnuBill", "&Bill", "Ctrl+B"},
    {Level::Item, "mnuQuickBill", "&Quick Bill"},
    {Level::Item, "mnuSep12123", "-Single Entry System"},
    {Level::Item, "mnuCombinedPayment", "Combined Payment"},
    {Level::Item, "mnuCombinedReceipt", "Combined Receipt"},
    {Level::Item, "mnuSep3223", "-Financial Accounting"},
    {Level::Item, "mnuPayment", "{IMG:45}&Payment", "F5"},
    {Level::Item, "mnuReceipt", "{IMG:55}&Receipt", "F6"},
    {Level::Item, "mnuSep7", "-"},
    {Level::Item, "mnuJournal", "{IMG:14}&Journal", "F7"},
    {Level::Item, "mnuContra", "&Contra", "F8"},
    {Level::Item, "mnuDebitNote", "{IMG:59}&Debit Note"},
    {Level::Item, "mnuCreditNote", "{IMG:60}Credit &Note"},

    {Level::Top, "mnuDisplay", "&Display"},
    {Level::Item, "mnuSBar4", "@Display"},
    {Level::Item, "mnuSep345634", "-Final Accounts"},
    {Level::Item, "mnuBalanceSheet", "&Balance Sheet"},
    {Level::Item, "mnuProfitLoss", "&Profit and Loss"},
    {Level::Item, "mnuTradingAccount", "Tra&ding Account"},
    {Level::Item, "mnuTrialBalance", "&Trial Balance"},
    {Level::Sub, "mnuSBar104", "@Trial"},
    {Level::Sub, "mnuClosingTrialAlphabetical", "&Closing Trial - Alphabetical"},
    {Level::Sub, "mnuTrialBalanceGrouped", "Closing Trial - &Grouped"},
    {Level::Sub, "mnuSep104", "-"},
    {Level::Sub, "mnuTrialBalanceOpening", "&Opening Trial - Alphabeical"},
    {Level::Sub, "mnuTrialBalanceOpeningGrouped", "Opening &Trial - Grouped"},
    {Level::Sub, "mnuSep232", "-"},
    {Level::Sub, "mnuConsolidatedTrialAlphabetical", "Consolidated Trial - Alphabetical"},
    {Level::Sub, "mnuConsolidatedTrialGrouped", "Consolidated Trial - Grouped"},
    {Level::Item, "mnuSep3224", "-Account Books"},
    {Level::Item, "mnuDayBookViewer", "&Day Book", "Ctrl+D"},
    {Level::Item, "mnuLedger", "&Ledger", "Ctrl+L"},
    {Level::Item, "mnuCashViewer", "&Cash/Bank Book"},
    {Level::Item, "mnuAccountBooks", "&Account Books"},
    {Level::Sub, "mnuSBar41", "@Account Books"},
    {Level::Sub, "mnuSep22", "-Financials"},
    {Level::Sub, "mnuPaymentRegister", "&Payment"},
    {Level::Sub, "mnuReceiptRegister", "&Receipt"},
    {Level::Sub, "mnuJournalRegister", "&Journal"},
    {Level::Sub, "mnuDebitNoteRegister", "De&bit Note"},
    {Level::Sub, "mnuCreditNoteRegister", "Credit &Note"},
    {Level::Sub, "mnuSep3456", "-"},
    {Level::Sub, "mnuCombinedPaymentRegister", "Combined Payment"},
    {Level::Sub, "mnuCombinedReceiptRegister", "Combined Receipt"},
    {Level::Item, "mnuOrderRegister", "Order Register"},
    {Level::Item, "mnuBillRegister", "Bill Register"},
    {Level::Item, "mnuQuickBillRegister", "Quick Bill Register"},
    {Level::Item, "mnuDailyTransactions", "Daily Transactions"},
    {Level::Item, "mnuPartyDetails", "Party Details"},
    {Level::Item, "mnuPendencyReport", "Pendency Report"},
    {Level::Item, "mnuPendencyReportOrderWise", "Pendency Report - Order Wise"},
    {Level::Item, "mnuDeliveryReportOrdeWise", "Delivery Report - Order Wise"},
    {Level::Item, "mnuJobSummary", "Job Summary"},
    {Level::Item, "mnuSep10", "-O&utstanding Analysis"},
    {Level::Item, "mnuOutstandingAnalysis", "O&utstanding Analysis"},
    {Level::Sub, "mnuSBar42", "@Outstanding"},
    {Level::Sub, "mnuAmountReceivable", "Amount &Receivable"},
    {Level::Sub, "mnuAmountPayble", "Amount &Payble"},
    {Level::Sub, "mnuSep58", "-Group Wise"},
    {Level::Sub, "mnuAmountRecievableGrouped", "Amount R&ecievable Grouped"},
    {Level::Sub, "mnuAmountPaybleGrouped", "Amount P&ayble Grouped"},
    {Level::Sub, "mnuSep3324", "-Daily Analysis"},
    {Level::Sub, "mnuOutstandingReceivableRegisterStandard",
     "Outstanding Receivable Register - Standard"},
    {Level::Sub, "mnuOutstandingRecievableRegisterClassical",
     "Outstanding Receivable Register - Classical"},
    {Level::Item, "mnusep85", "-Reports", "", true},
    {Level::Item, "mnuAccountStatement", "Account &Statement", "Ctrl+T", true},
    {Level::Item, "mnuInterestCalculation", "Int&erest Calculation", "Ctrl+J", true},
    {Level::Item, "mnuDepriciationChart", "Depriciation Chart", "", true},
    {Level::Item, "mnuNegativeCashBalance", "Dai&ly Cash Balance", "", true},
    {Level::Item, "mnuSep45", "-"},
    {Level::Item, "mnuSep4332", "-Summaries"},
    {Level::Item, "mnuMonthlySummary", "Mont&hly Summary"},
    {Level::Item, "mnuSep83", "-Log"},
    {Level::Item, "mnuUserLog", "User Lo&g"},

    {Level::Top, "mnuUtilities", "&Utilities"},
    {Level::Item, "mnuSBar6", "@Utilities"},
    {Level::Item, "mnuCalculator", "{IMG:8}&Calculator", "F11"},
    {Level::Item, "mnuCalendar", "{IMG:51}Ca&lendar"},
    {Level::Item, "mnuSep71", "-"},
    {Level::Item, "mnuConversion", "{IMG:29}Unit Converter"},
    {Level::Item, "mnuContinousLedger", "Continous Ledger"},

    {Level::Top, "mnuhelp", "&Help"},
    {Level::Item, "mnuSBar7", "@Help"},
    {Level::Item, "mnuRemoveNull", "Remove null"},
    {Level::Item, "mnuSendFeedback", "{IMG:56}Send &Feedback"},
    {Level::Item, "mnuabout", "{IMG:18}&About"},
};

// Menus show this text as it is, since only plain items go on to showCaption. A picture tag on a
// top menu or on an item with a submenu would therefore be drawn as text.
QString captionOf(const ItemDef &def)
{
    const QString caption = QString::fromUtf8(def.caption);
    if (caption.startsWith(QLatin1Char('@')))
        return sideBar(def.caption + 1);
    return caption;
}

// What an item shows on the drawn bar. The picture tags and side bars draw
// nothing, so a caption shows without its tag and a side bar item is not
// shown; a caption of "-" and text is a section heading over the items
// below it, and a shortcut stands beside its item.
void showCaption(QAction *action, const ItemDef &def)
{
    const QString caption = QString::fromUtf8(def.caption);
    if (caption.startsWith(QLatin1Char('@'))) {
        action->setVisible(false);
        return;
    }
    // A bare "-" leaves an empty text and so a plain line. "-O&utstanding Analysis" becomes the
    // heading "Outstanding Analysis"; the "&" goes because a heading has no access key.
    if (caption.startsWith(QLatin1Char('-'))) {
        action->setSeparator(true);
        action->setText(caption.mid(1).remove(QLatin1Char('&')));
        return;
    }
    // Only a tag at the very start with digits in it matches: "{IMG:17}Company &Info" becomes
    // "Company &Info", and the access key stays.
    static const QRegularExpression picture(QStringLiteral("^\\{IMG:\\d+\\}"));
    QString shown = caption;
    shown.remove(picture);
    // Qt draws the text after a tab in the shortcut column. The action itself is given no
    // shortcut, because the window's carrier action already holds those keys and a second holder
    // could make them ambiguous.
    if (*def.shortcut)
        shown += QLatin1Char('\t') +
                 QKeySequence(QString::fromLatin1(def.shortcut)).toString(QKeySequence::NativeText);
    action->setText(shown);
}

// Looks one row ahead, testing for the table's end before reading it. mnuTrialBalance is followed
// by a Sub row and becomes a submenu; mnuLedger is followed by an Item row and stays a plain item.
bool hasSubItems(const ItemDef *def, const ItemDef *end)
{
    return def + 1 != end && (def + 1)->level == Level::Sub;
}

} // namespace

ClassicMenu::ClassicMenu(QMainWindow *window) : m_window(window)
{
    // The ribbon is the navigation the user sees; this bar shows only when
    // the keyboard asks for it, inside the window on every desktop.
    auto *bar = new QMenuBar(window);
    bar->setObjectName(QStringLiteral("ClassicMenuBar"));
    bar->setNativeMenuBar(false);
    // The window takes ownership of the bar here; m_bar is only a pointer for later use.
    window->setMenuBar(bar);
    m_bar = bar;
    buildTree();
    bar->setVisible(false);

    // This action belongs to the window and not to the bar, so F10 works while the bar is hidden.
    // It does not pass through enter, so itemNames and item do not know it.
    auto *showKey = new QAction(m_window);
    showKey->setObjectName(QStringLiteral("ClassicMenuBarKey"));
    showKey->setShortcut(QKeySequence(Qt::Key_F10));
    showKey->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(showKey);
    QObject::connect(showKey, &QAction::triggered, this, &ClassicMenu::showBar);
    // Key events go to whichever widget has the focus, so the filter sits on the application; on
    // the window alone it would miss keys that a child widget keeps for itself.
    qApp->installEventFilter(this);
}

void ClassicMenu::buildTree()
{
    // The menus that the following rows go into. They are null until a row creates them, so the
    // table has to start with a Top row, and a Sub row needs an Item row before it that opened a
    // submenu.
    QMenu *top = nullptr;
    QMenu *sub = nullptr;
    const ItemDef *end = std::end(Tree);
    for (const ItemDef *def = std::begin(Tree); def != end; ++def) {
        const QString name = QString::fromLatin1(def->name);
        const QString caption = captionOf(*def);
        if (def->level == Level::Top) {
            top = m_bar->addMenu(caption);
            top->setObjectName(name);
            // Connected for top menus only: closing a submenu leaves its top menu open, and the
            // bar has to stay.
            QObject::connect(top, &QMenu::aboutToHide, this, &ClassicMenu::hideWhenClosed);
            enter(top->menuAction(), name, nullptr);
        } else if (def->level == Level::Item && hasSubItems(def, end)) {
            // A row that opens a submenu gets no command, and its shortcut and hidden fields are
            // not read. The menu's object name is set before its children are entered, because
            // enter takes the parent's name from it.
            sub = top->addMenu(caption);
            sub->setObjectName(name);
            enter(sub->menuAction(), name, top);
        } else {
            // After the Sub rows under mnuTrialBalance, the Item row mnuSep3224 goes back into the
            // top menu mnuDisplay, because top has not changed meanwhile.
            QMenu *menu = def->level == Level::Sub ? sub : top;
            QAction *action = menu->addAction(caption);
            showCaption(action, *def);
            // Has to follow showCaption, which decides the text and hides side bars but does not
            // look at this flag.
            if (def->hidden)
                action->setVisible(false);
            enter(action, name, menu);
            if (*def->shortcut)
                addShortcut(name, QKeySequence(QString::fromLatin1(def->shortcut)));
            QObject::connect(action, &QAction::triggered, m_window,
                             [this, name] { runCommand(name); });
        }
    }
}

// Names have to be unique in the table: a second row of the same name would replace the first in
// the lookups yet stand twice in m_order. A top menu gets no parent entry, which is what ends the
// walk in isReachable.
void ClassicMenu::enter(QAction *action, const QString &name, const QMenu *parent)
{
    action->setObjectName(name);
    if (parent)
        m_parents.insert(name, parent->objectName());
    m_items.insert(name, action);
    // The flag is kept apart from the action, so hiding an item does not change what isEnabled
    // answers.
    m_enabled.insert(name, true);
    m_order << name;
}

void ClassicMenu::showBar()
{
    // A second call while the bar shows must not go on, or the place to return the focus to would
    // be overwritten.
    if (m_bar->isVisible())
        return;
    // Read before a menu is activated, since that can move the focus. It may be null when no
    // widget has the focus.
    m_returnFocus = QApplication::focusWidget();
    m_bar->show();
    const auto tops = m_bar->actions();
    for (QAction *top : tops) {
        // Skips menus that cannot be used: with mnuCompany disabled, mnuAdministration is opened
        // instead.
        if (top->isVisible() && top->isEnabled()) {
            m_bar->setActiveAction(top);
            break;
        }
    }
}

void ClassicMenu::hideWhenClosed()
{
    // Moving from one menu to the next closes one before the other opens.
    QTimer::singleShot(0, this, [this] {
        // Several closings can queue several of these calls; once one has hidden the bar, the rest
        // end here.
        if (!m_bar->isVisible())
            return;
        const auto tops = m_bar->actions();
        for (const QAction *top : tops) {
            if (top->menu() && top->menu()->isVisible())
                return;
        }
        // A command chose where the keys go; a closed menu gives them back.
        QWidget *focus = QApplication::focusWidget();
        // m_returnFocus turns null by itself if the command destroyed that widget. Focus that has
        // moved to some other widget, such as a newly opened screen, is left there.
        if (m_returnFocus && (!focus || focus == m_bar))
            m_returnFocus->setFocus(Qt::MenuBarFocusReason);
        // Hidden only after the focus is handed back, because Qt picks another widget itself when
        // the one with the focus is hidden.
        m_bar->hide();
    });
}

// Only watches and never swallows an event. Alt going down sets m_altAlone, other input clears it,
// and Alt going up tests it: in Alt+F4 the F4 clears the flag, so letting go of Alt shows nothing.
bool ClassicMenu::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // Both types are watched because a key that matches a shortcut can arrive as ShortcutOverride
    // without a KeyPress after it.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        // Alt pressed while Ctrl or Shift is down leaves a modifier after the mask and does not
        // count as alone. Auto-repeats leave the flag untouched, so holding Alt after a click does
        // not set it again.
        if (key->key() != Qt::Key_Alt)
            m_altAlone = false;
        else if (!key->isAutoRepeat())
            m_altAlone = (key->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0;
        break;
    }
    case QEvent::KeyRelease: {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() != Qt::Key_Alt || key->isAutoRepeat() || !m_altAlone)
            break;
        // Cleared before the bar shows, because the same release can pass the filter again on its
        // way through the window and parent widgets.
        m_altAlone = false;
        // An open popup or modal dialog keeps Alt for itself, and so does another active window.
        if (QApplication::activeWindow() == m_window && !QApplication::activePopupWidget() &&
            !QApplication::activeModalWidget())
            showBar();
        break;
    }
    // Alt with a click or the wheel is a gesture of its own, and after Alt+Tab the release may go
    // elsewhere, so these end the wait.
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        m_altAlone = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QAction *ClassicMenu::item(const QString &name) const
{
    return m_items.value(name);
}

// A hidden menu's actions are never triggered by Qt, so the bar's hidden
// items get their shortcuts from actions of the window itself.
void ClassicMenu::addShortcut(const QString &name, const QKeySequence &keys)
{
    auto *carrier = new QAction(m_window);
    carrier->setObjectName(name + QLatin1String("Shortcut"));
    carrier->setShortcut(keys);
    carrier->setShortcutContext(Qt::WindowShortcut);
    m_window->addAction(carrier);
    QObject::connect(carrier, &QAction::triggered, this, [this, name] { runCommand(name); });
    m_shortcuts.insert(name, carrier);
}

// Read from the carrier, since the bar's own action has no shortcut set. Items without one give an
// empty sequence.
QKeySequence ClassicMenu::shortcut(const QString &name) const
{
    const QAction *carrier = m_shortcuts.value(name);
    return carrier ? carrier->shortcut() : QKeySequence();
}

// An unknown name is ignored. The carrier action stays enabled, so the keys of a disabled item are
// still taken, and runCommand turns them away. Disabling a menu leaves its items' own flags as
// they were.
void ClassicMenu::setEnabled(const QString &name, bool enabled)
{
    if (QAction *action = item(name)) {
        action->setEnabled(enabled);
        m_enabled.insert(name, enabled);
    }
}

void ClassicMenu::setVisible(const QString &name, bool visible)
{
    if (QAction *action = item(name))
        action->setVisible(visible);
}

bool ClassicMenu::isEnabled(const QString &name) const
{
    return m_enabled.value(name, false);
}

// Climbs by parent name: mnuPaymentRegister, mnuAccountBooks, mnuDisplay, then an empty name ends
// the loop. An unknown name fails at the first step, because isEnabled answers false for it.
bool ClassicMenu::isReachable(const QString &name) const
{
    for (QString at = name; !at.isEmpty(); at = m_parents.value(at)) {
        if (!isEnabled(at))
            return false;
    }
    return true;
}

void ClassicMenu::runCommand(const QString &name)
{
    // Shortcuts need this test most, since their carriers know nothing of the item's or its menus'
    // state.
    if (!isReachable(name))
        return;
    // Sent before the command starts, and also for an item that turns out to have neither a screen
    // nor a slot.
    emit commandRun(name);
    // The handler is empty until setScreenCommands is called, and calling an empty std::function
    // throws. When it accepts the name, a slot of that name is not run as well.
    if (m_screenCommands && m_screenCommands(name))
        return;
    // mnuExit gives "mnuExit_Click". The lookup needs the signature with "()", while invokeMethod
    // wants the bare name. Looking first lets items without a slot pass quietly, and the direct
    // call finishes before this method returns.
    const QByteArray slot = name.toLatin1() + QByteArrayLiteral("_Click");
    const QByteArray signature = slot + QByteArrayLiteral("()");
    if (m_window->metaObject()->indexOfSlot(signature.constData()) >= 0)
        QMetaObject::invokeMethod(m_window, slot.constData(), Qt::DirectConnection);
}

} // namespace shell
