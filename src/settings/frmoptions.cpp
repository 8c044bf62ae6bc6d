/*
 * Builds a tabbed settings screen, fills its controls from one row of options and collects them
 * again on Save. box(), check() and list() each make a control and hand it to addControl(), which
 * records it with its column and rule in m_controls; clearing, loading and saving walk that list.
 * The layout must be complete before Form_Load() runs, because loading works through that list and
 * the kept pointers. Save first looks for a refused interval and writes only when there is none.
 */
#include "frmoptions.h"

#include "optioncontrols.h"
#include "optionsave.h"

#include "data/dbmodule.h"
#include "data/options.h"
#include "data/screennames.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"
#include "ui/combos.h"
#include "ui/forms.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"
#include "ui/regionalcaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using Rule = frmOptions::Rule;

namespace {

using KeyFilter = dbModule::KeyFilter;

// The name must be one the catalogue knows, since the result is handed on as a reference. The
// assertion stops a debug build at a misspelt column as soon as the screen is built.
const data::OptionColumn &columnOf(const char *column)
{
    const data::OptionColumn *c = data::optionColumn(QString::fromLatin1(column));
    Q_ASSERT(c);
    return *c;
}

QLabel *caption(QWidget *parent, const char *text)
{
    return new QLabel(QLatin1String(text), parent);
}

// A page of the tabs: its groups one under the other, the room left below.
QWidget *page(std::initializer_list<QWidget *> groups)
{
    // The page starts without a parent, and its layout moves the groups out of the screen into it.
    // Until addTab() takes the page, its boxes are not among the screen's children.
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    for (QWidget *g : groups)
        layout->addWidget(g);
    layout->addStretch();
    return w;
}

struct CheckRow
{
    const char *name, *column;
    const char *caption;
};

// The milk page's flags, in two columns so the page fits the screen; the
// last one's long caption takes a row of its own.
constexpr CheckRow MilkChecks[] = {
    {"chkPartyLastPrice", "PartyLastPrice", "Show Party's Last Price"},
    {"chkMilkRateFromOptions", "OT14", "Get Milk Rates from Options"},
    {"chkOT1", "OT1", "Automatically select last Fat%, CLR% etc."},
    {"chkPurchaseRegisterDetailed", "OT17", "Show Purchase Register With Details"},
    {"chkClassicalPrinting", "OT19", "Use Classical Printing Technology"},
    {"chkIgnoreDecimal", "ON8", "Ignore Decimal points in milk purchase"},
};
constexpr CheckRow PostBillingCheck{
    "chkPostBilling", "OT16",
    "Post Milk Purchase Entry to Ledger at the time of making billl after 10 days"};

// Each entry gets a row of its own below the Print and Whatsapp boxes. The double ampersand shows
// as one; a single one would mark a shortcut key.
constexpr CheckRow SlipChecks[] = {
    {"chkAskForBillPrinting", "AskForBillPrinting", "Ask before Slip Printing"},
    {"chkOT3", "OT3", "User Defined Printing Format"},
    {"chkOT4", "OT4", "Send Slip Directly to Printer [No Preview]"},
    {"chkWindow7", "OT18", "Window 7 / Vista / 64 Bit Compatibility mode"},
    {"chkOT5", "OT5", "Pick FAT && SNF from Machine Automatically"},
    {"chkPickWeight", "OT20", "Pick Weight Automatically From Scale"},
    {"chkOT6", "OT6", "Calculate S.N.F. [%]  From C.L.R."},
    {"chkChangeRate", "ON10", "Can Change Rates at Entry Time"},
};

// The rate chart's boxes: per milk type the FAT and the SNF axis, each its
// minimum, maximum and interval.
constexpr struct
{
    // The first index is 0 for Buffalo and 1 for Cow; in the second, 0 to 2 are FAT and 3 to 5
    // SNF. chartPage() turns the position straight into a grid column, so another order would put
    // boxes under the wrong headings.
    const char *name, *column;
} ChartAxes[2][6] = {
    {{"txtBFatMin", "BFatMin"},
     {"txtBFatMax", "BFatMax"},
     {"txtBFatInterval", "BFatInterval"},
     {"txtBSNFMin", "BSNFMin"},
     {"txtBSNFMax", "BSnfMax"},
     {"txtBSNFInterval", "BSnfInterval"}},
    {{"txtCFatMin", "CFatMin"},
     {"txtCFatMax", "CFatMax"},
     {"txtCFatInterval", "CFatInterval"},
     {"txtCSnfMin", "CSNFMin"},
     {"txtCSnfMax", "CSNFMax"},
     {"txtCSnfInterval", "CSNFInterval"}},
};

// The boxes that take a decimal number.
constexpr const char *DecimalBoxes[] = {"txtBillFooter2",
                                        "txtBillFooter3",
                                        "txtBillFooter4",
                                        "txtMaintainBillingDetails",
                                        "txtAdditionPerLiter",
                                        "txtFarmerCommissionRate",
                                        "txtDefaultSNFAddition",
                                        "txtMinFat",
                                        "txtCutRs"};

} // namespace

frmOptions::frmOptions(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmOptions, QStringLiteral("Settings"), parent), m_session(session)
{
    buildAndLoad(&frmOptions::buildLayout, &frmOptions::Form_Load);
}

// Enters the control in the list that loading and saving walk. A control that skips this call is
// neither filled from the Options row nor read back on Save.
void frmOptions::addControl(QWidget *widget, const char *column)
{
    const data::OptionColumn &c = columnOf(column);
    m_controls.append({widget, c.name, c.control});
}

// The column's rule shapes the box: a Letter column takes a single character through the yes/no
// filter. Boxes for decimal numbers get their filter later, in buildLayout().
QLineEdit *frmOptions::box(QWidget *parent, const char *name, const char *column)
{
    auto *box = ui::make<QLineEdit>(parent, name);
    if (columnOf(column).control == Rule::Letter) {
        box->setMaxLength(1);
        KeyFilter::install(box, KeyFilter::Kind::YesNo);
    }
    addControl(box, column);
    return box;
}

QCheckBox *frmOptions::check(QWidget *parent, const char *name, const char *column,
                             const char *label)
{
    auto *box = ui::make<QCheckBox>(parent, name, QLatin1String(label));
    addControl(box, column);
    return box;
}

QComboBox *frmOptions::list(QWidget *parent, const char *name, const char *column)
{
    auto *list = ui::make<QComboBox>(parent, name);
    list->addItems(columnOf(column).values);
    // A combo box selects its first entry when items are added to an empty list. This keeps it
    // blank until the options are loaded, or when no company opens.
    list->setCurrentIndex(-1);
    addControl(list, column);
    return list;
}

// The milk page's flags two by two.
QList<QList<ui::LayoutItem>> frmOptions::checkPairs(QWidget *box)
{
    QList<QList<ui::LayoutItem>> rows;
    for (const CheckRow &row : MilkChecks) {
        // A row is opened when there is none yet or the last one holds two. The first flag opens
        // row one, the second joins it, the third opens row two, so six flags make three rows.
        if (rows.isEmpty() || rows.last().size() == 2)
            rows.append(QList<ui::LayoutItem>{});
        rows.last().append(check(box, row.name, row.column, row.caption));
    }
    return rows;
}

// The captions, not the column names, tell what is stored: BillFooter4 and MaintainBillingDetails
// hold the Buffalo fat and SNF rates, BillFooter2 and BillFooter3 those for Cow.
QWidget *frmOptions::milkPage()
{
    // This local hides the method box(), which is therefore called through this below.
    auto *box = ui::make<QGroupBox>(this, "fraMilk", QStringLiteral("Milk Settings"));
    ui::Column{
        ui::Grid{
            {nullptr, caption(box, "Purchase")},
            {caption(box, "Buffalo Milk"),
             list(box, "cboBuffaloMilkPurchaseSet", "BuffaloMilkPurchaseSet")},
            {caption(box, "Cow Milk"), list(box, "cboCowMilkPurchaseSet", "CowMilkPurchaseSet")},
            {caption(box, "Input Method"), cboInputMethod = list(box, "cboInputMethod", "OT15")},
            {caption(box, "Buffalow Milk Fat Rate"),
             this->box(box, "txtBillFooter4", "BillFooter4")},
            {caption(box, "Buffalow Milk SNF Rate"),
             this->box(box, "txtMaintainBillingDetails", "MaintainBillingDetails")},
            {caption(box, "Cow Milk Fat Rate"), this->box(box, "txtBillFooter2", "BillFooter2")},
            {caption(box, "Cow Milk SNF Rate"), this->box(box, "txtBillFooter3", "BillFooter3")},
            {caption(box, "SNF Addition Value [Buffalo]"),
             this->box(box, "txtDefaultSNFAddition", "DefaultSNFAddition"),
             caption(box, "e.g. 0.14 or 0.29 etc.")},
            {caption(box, "SNF Addition Value [Cow]"),
             this->box(box, "txtDefaultSNFAdditionCow", "DefaultSNFAdditionCow")},
            {caption(box, "Commission Per Ltr. From Farmer"),
             this->box(box, "txtFarmerCommissionRate", "ON3")},
            {caption(box, "Addition (Rs.) Per Ltr. In Sale"),
             this->box(box, "txtAdditionPerLiter", "ON4")},
        },
        ui::Grid(checkPairs(box)),
        check(box, PostBillingCheck.name, PostBillingCheck.column, PostBillingCheck.caption),
    }
        .attachTo(box);
    return page({box});
}

QWidget *frmOptions::slipPage()
{
    auto *box = ui::make<QGroupBox>(this, "fraSlip", QString());
    QList<QList<ui::LayoutItem>> rows{
        {caption(box, "Tarvo Purchase Slip"),
         ui::Row{check(box, "chkOT2", "OT2", "Print"),
                 check(box, "chkWhatsapp", "OT25", "Whatsapp"), ui::Stretch{}}}};
    for (const CheckRow &row : SlipChecks)
        rows.append(QList<ui::LayoutItem>{check(box, row.name, row.column, row.caption)});
    ui::Grid(rows).attachTo(box);
    return page({box});
}

// cboOT10 starts with the catalogue's values like the other lists; its pointer is kept because
// LoadLanguages() replaces them when it can read a language pack.
QWidget *frmOptions::ratesPage()
{
    auto *box = ui::make<QGroupBox>(this, "fraRates", QString());
    ui::Grid{
        {caption(box, "Get Milk Rates"), list(box, "cboGetMilkRates", "GetMilkRates")},
        {caption(box, "Get Buffalo Milk Rates from"), list(box, "cboGetBuffaloMilkRates", "OT11"),
         caption(box, "Get Cow Milk Rates from"), list(box, "cboGetCowMilkRates", "OT12")},
        {caption(box, "Buffalo Milk Rate"), this->box(box, "txtBuffaloMilkRate", "ON1"),
         caption(box, "Cow Milk Rate"), this->box(box, "txtCowMilkRate", "ON2")},
        {caption(box, "Default SNF In Purchase"), this->box(box, "txtPurchaseSNF", "OT22"),
         caption(box, "Default SNF In Sale"), this->box(box, "txtSaleSNF", "OT23")},
        {caption(box, "COM Port (Fat)"), list(box, "cboOT7", "OT7"),
         caption(box, "Milk FAT Machine"), list(box, "cboMilkFatMachine", "OT24")},
        {caption(box, "COM Port (Weight)"), list(box, "cboComPortWeight", "OT21"),
         caption(box, "Weight Tag"), list(box, "cboWeightTag", "ON5")},
        {caption(box, "Main Language"), cboOT10 = list(box, "cboOT10", "OT10")},
    }
        .attachTo(box);
    return page({box});
}

// Grid column 0 holds the milk names, columns 1 to 3 the FAT boxes and 4 to 6 the SNF boxes.
// lblSNF is kept because cboInputMethod_Click() changes that heading.
QWidget *frmOptions::chartPage()
{
    auto *chart = ui::make<QGroupBox>(this, "fraChart", QStringLiteral("Rate Chart"));
    auto *g = new QGridLayout(chart);
    g->addWidget(caption(chart, "FAT"), 0, 1, 1, 3, Qt::AlignCenter);
    lblSNF = ui::make<QLabel>(chart, "lblSNF", QStringLiteral("SNF"));
    g->addWidget(lblSNF, 0, 4, 1, 3, Qt::AlignCenter);
    for (int axis = 0; axis < 2; ++axis) {
        g->addWidget(caption(chart, "Min"), 1, 1 + axis * 3);
        g->addWidget(caption(chart, "Max"), 1, 2 + axis * 3);
        g->addWidget(caption(chart, "Interval"), 1, 3 + axis * 3);
    }
    for (int row = 0; row < 2; ++row) {
        g->addWidget(caption(chart, row == 0 ? "Buffalo" : "Cow"), 2 + row, 0);
        // Entry i goes to column 1 + i. For Cow, row is 1, and i = 4 is txtCSnfMax, which lands in
        // grid row 3, column 5, under the second Max.
        for (int i = 0; i < 6; ++i)
            g->addWidget(box(chart, ChartAxes[row][i].name, ChartAxes[row][i].column), 2 + row,
                         1 + i);
    }
    auto *fat = ui::make<QGroupBox>(this, "fraMinFat", QString());
    ui::Grid{
        {caption(fat, "Minimum Fat"), box(fat, "txtMinFat", "ON6")},
        {caption(fat, "Cut (Rs) Below this fat "), box(fat, "txtCutRs", "ON7")},
        {caption(fat, "Ltrs in 1 KG Milk"), box(fat, "txtLtrKg", "ON9")},
    }
        .attachTo(fat);
    return page({chart, fat});
}

// Loaded and stored with the others, never shown.
QWidget *frmOptions::hiddenGroup()
{
    // These controls are bound like the visible ones, so Save collects their columns too. Taking
    // one out would drop its column from the collected values.
    auto *g = ui::make<QGroupBox>(this, "fraHidden", QString());
    ui::Grid{
        {check(g, "chkOT8", "OT8", "Speech HD.32#45x.91 Engine")},
        {caption(g, "Use My Helper"), list(g, "cboOT9", "OT9")},
        {caption(g, "SNF Addition Value [VLC]"),
         box(g, "txtDefaultSNFAdditionVLC", "DefaultSNFAdditionVLC")},
        {nullptr, caption(g, "Sale")},
        {caption(g, "Buffalo Milk"), list(g, "cboBuffaloMilkSaleSet", "BuffaloMilkSaleSet")},
        {caption(g, "Cow Milk"), list(g, "cboCowMilkSaleSet", "CowMilkSaleSet")},
        {caption(g, "VLC"), list(g, "cboVLCMilkSaleSet", "VLCMilkSaleSet")},
        {caption(g, "VLC"), list(g, "cboVLCMilkPurchaseSet", "VLCMilkPurchaseSet")},
        {caption(g, "Account Selection"), list(g, "cboPrintWhat", "PrintWhat")},
        {caption(g, "Date Selection Method"),
         list(g, "cboDateSelectionMethod", "DateSelectionMethod")},
        {caption(g, "Item Valuation Price"),
         list(g, "cboItemValuationPrice", "ItemValuationPrice")},
        {caption(g, "Closing Stock Valuation "),
         list(g, "cboClosingStockValuation", "ClosingStockValuation")},
        {caption(g, "Opening Stock Valuation "), list(g, "cboBillFooter1", "BillFooter1")},
        {caption(g, "Print Company Name in Reports (Ledger Printing Etc.)"),
         box(g, "txtPrintCompanyName", "PrintCompanyName")},
        {caption(g, "Allow restricted entries in Payment/Receipt/Journal/Contra Transactions"),
         box(g, "txtAllowRestrictedEntries", "AllowRestrictedEntries")},
    }
        .attachTo(g);
    g->hide();
    return g;
}

// The page handler is connected after the tabs are added, because adding the first tab already
// signals a page change, at a time when the other pages do not exist yet.
void frmOptions::buildLayout()
{
    cmdUpdate = ui::make<QPushButton>(this, "cmdUpdate", QStringLiteral("&Save"));
    auto *banner = ui::Row{ui::Heading(this, QStringLiteral("SETTINGS"), 1.6),
                           ui::make<QLabel>(this, "lblSetting"), ui::Stretch{}, cmdUpdate,
                           ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"))}
                       .layout();
    tabOptions = ui::make<QTabWidget>(this, "tabOptions");
    tabOptions->setFocusPolicy(Qt::NoFocus); // its tab bar takes the focus
    tabOptions->addTab(milkPage(), QStringLiteral("&Milk Settings"));
    tabOptions->addTab(slipPage(), QStringLiteral("Purchase Sli&p"));
    tabOptions->addTab(ratesPage(), QStringLiteral("&Rates, Devices, Language"));
    tabOptions->addTab(chartPage(), QStringLiteral("Rate C&hart"));
    // A page chosen by its key starts at its first box.
    connect(tabOptions, &QTabWidget::currentChanged, this, [this](int index) {
        // The first widget of the focus chain that lies inside the new page gets the focus; a page
        // without one leaves the focus where it is.
        const QList<QWidget *> chain = focusChain();
        for (QWidget *w : chain)
            if (tabOptions->widget(index)->isAncestorOf(w)) {
                focusBox(w);
                return;
            }
    });
    ui::Column{banner, tabOptions, hiddenGroup()}.attachTo(this);
    // Each name must match a box made above, as findChild() gives null for an unknown one. The
    // loop has to follow the addTab() calls, which bring the pages and their boxes under the
    // screen.
    for (const char *name : DecimalBoxes)
        KeyFilter::install(findChild<QLineEdit *>(QLatin1String(name)), KeyFilter::Kind::Decimal);
    connect(cboInputMethod, &QComboBox::currentIndexChanged, this,
            &frmOptions::cboInputMethod_Click);
    // Save and Close have no connect() of their own here, so this runs once both buttons exist,
    // and their object names and slot names must stay in step.
    ui::ConnectHandlers(this);
    setFirstBox(findChild<QComboBox *>(QStringLiteral("cboBuffaloMilkPurchaseSet")));
}

// The boxes are cleared before the company is opened, so they stay blank when that fails. A
// missing right takes away only the Save button; the options are still loaded.
void frmOptions::Form_Load()
{
    if (!m_session.may(data::rights::Settings, data::Action::Modify))
        cmdUpdate->hide();
    setPlacement(QPoint(0, 0));
    ui::ApplyRegionalCaptions(this, {{"lblSetting", "Settings", 5}});
    ClearTextBoxes();
    if (!m_session.openCompany())
        return;
    LoadOptions();
}

void frmOptions::ClearTextBoxes()
{
    for (const Control &c : std::as_const(m_controls))
        if (auto *box = qobject_cast<QLineEdit *>(c.widget))
            box->clear();
}

void frmOptions::LoadOptions()
{
    trapped([this] {
        m_session.reloadOptions();
        const data::Options &options = m_session.options().requireRow();
        for (const Control &c : std::as_const(m_controls))
            settings::ShowSetting(c, options);
        // The combo box signals only a change of index. This call sets the chart's heading also
        // when loading left the index as it was.
        cboInputMethod_Click();
    });
    // Trapped apart from the options, so that an error in loading them does not keep the languages
    // from being read. It comes second because it replaces the entries and the choice that OT10
    // has just given the list.
    trapped([this] { LoadLanguages(); });
}

void frmOptions::LoadLanguages()
{
    const std::optional<settings::PackLanguages> pack = settings::ReadPackLanguages();
    // Without a pack the catalogue's entries and the choice loaded from OT10 stay in place.
    if (!pack)
        return;
    cboOT10->clear();
    // The id is kept as item data behind the name. The search below and the save go by that id,
    // not by the position in the list.
    for (const auto &[id, name] : pack->languages)
        cboOT10->addItem(name, id);
    if (cboOT10->count() == 0)
        return;
    // A pack that names no active language gets its first one selected.
    cboOT10->setCurrentIndex(
        pack->active.isValid() ? modCombo::FindComboItemData(cboOT10, pack->active.toDouble()) : 0);
}

// Only collects: each control, hidden ones included, puts its value into the map by its column's
// rule. Nothing is stored until cmdUpdate_Click() passes the map on.
QVariantMap frmOptions::SaveOptions() const
{
    QVariantMap values;
    for (const Control &c : m_controls)
        settings::StoreSetting(c, values);
    return values;
}

void frmOptions::cmdUpdate_Click()
{
    trapped([this] {
        const QVariantMap values = SaveOptions();
        // The result is the column name of the refused interval, or empty when all may be stored.
        // The test works on the collected values before anything is written, so a refusal leaves
        // the stored options as they were.
        if (const QString refused = settings::RefusedInterval(values); !refused.isEmpty()) {
            platform::desktop::message(QStringLiteral("Interval must be greater than 0"), QString(),
                                       platform::MsgIcon::Information);
            for (const Control &c : std::as_const(m_controls))
                if (c.column == refused) {
                    // Index 3 is the rate chart, the fourth tab added, and must follow the order
                    // of the addTab() calls. The page change itself puts the focus on the chart's
                    // first box, so focusBox() has to come after it to reach the refused one.
                    tabOptions->setCurrentWidget(tabOptions->widget(3));
                    focusBox(c.widget);
                }
            return;
        }
        // The list's item data are language ids only when a pack filled it; without an open pack 0
        // is passed instead. An error thrown while saving skips the message below.
        settings::SaveSettings(m_session, values,
                               dbModule::OpenLanguagePack() ? modCombo::GetComboItemData(cboOT10)
                                                            : 0);
        platform::desktop::message(QStringLiteral("Options updated"), QString(),
                                   platform::MsgIcon::Information);
    });
}

void frmOptions::cmdClose_Click()
{
    close();
}

// Index 1, the second entry, heads the chart's second axis with CLR; every other index, also the
// -1 of a blank list, gives SNF. Only the heading changes: the boxes keep their columns.
void frmOptions::cboInputMethod_Click()
{
    lblSNF->setText(cboInputMethod->currentIndex() == 1 ? QStringLiteral("CLR")
                                                        : QStringLiteral("SNF"));
}
