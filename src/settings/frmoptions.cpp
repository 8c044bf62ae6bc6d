#include "frmoptions.h"

#include "optionsave.h"

#include "data/dbmodule.h"
#include "data/options.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"
#include "ui/combos.h"
#include "ui/forms.h"
#include "ui/keyfilters.h"
#include "ui/regionalcaptions.h"
#include "ui/screennames.h"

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

const data::OptionColumn &columnOf(const char *column)
{
    const data::OptionColumn *c = data::optionColumn(QString::fromLatin1(column));
    Q_ASSERT(c);
    return *c;
}

// A stored value as a number box shows it: Null empty, numbers in their
// plain form, anything else as it was stored.
QString numberText(const QVariant &value, bool zeroEmpty)
{
    if (!value.isValid() || value.isNull())
        return {};
    bool isNumber = false;
    const double n = value.toDouble(&isNumber);
    if (!isNumber || value.typeId() == QMetaType::QString)
        return value.toString();
    if (zeroEmpty && n == 0)
        return {};
    return numbers::plainNumber(n);
}

void selectText(QComboBox *list, const QString &text)
{
    list->setCurrentIndex(list->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

QGroupBox *group(QWidget *parent, const char *name, const QString &title, QGridLayout *&grid)
{
    auto *box = ui::make<QGroupBox>(parent, name, title);
    grid = new QGridLayout(box);
    return box;
}

// A page of the tabs: its groups one under the other, the room left below.
QWidget *page(std::initializer_list<QWidget *> groups)
{
    auto *w = new QWidget;
    auto *layout = new QVBoxLayout(w);
    for (QWidget *g : groups)
        layout->addWidget(g);
    layout->addStretch();
    return w;
}

} // namespace

frmOptions::frmOptions(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmOptions, QStringLiteral("Settings"), parent), m_session(session)
{
    buildAndLoad(&frmOptions::buildLayout, &frmOptions::Form_Load);
}

void frmOptions::addControl(QWidget *widget, const char *column)
{
    const data::OptionColumn &c = columnOf(column);
    m_controls.append({widget, c.name, c.control});
}

QLineEdit *frmOptions::addBox(QGridLayout *grid, int row, const char *name, const char *column,
                              const QString &label, int col)
{
    auto *box = ui::make<QLineEdit>(grid->parentWidget(), name);
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, col);
    grid->addWidget(box, row, col + 1);
    if (columnOf(column).control == Rule::Letter) {
        box->setMaxLength(1);
        KeyFilter::install(box, KeyFilter::Kind::YesNo);
    }
    addControl(box, column);
    return box;
}

QCheckBox *frmOptions::addCheck(QGridLayout *grid, int row, const char *name, const char *column,
                                const QString &label, int col)
{
    auto *box = ui::make<QCheckBox>(grid->parentWidget(), name, label);
    grid->addWidget(box, row, col, 1, 2);
    addControl(box, column);
    return box;
}

QComboBox *frmOptions::addList(QGridLayout *grid, int row, const char *name, const char *column,
                               const QString &label, int col)
{
    auto *list = ui::make<QComboBox>(grid->parentWidget(), name);
    list->addItems(columnOf(column).values);
    list->setCurrentIndex(-1);
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, col);
    grid->addWidget(list, row, col + 1);
    addControl(list, column);
    return list;
}

QWidget *frmOptions::milkPage()
{
    QGridLayout *g = nullptr;
    auto *box = group(this, "fraMilk", QStringLiteral("Milk Settings"), g);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Purchase"), box), r++, 1);
    addList(g, r++, "cboBuffaloMilkPurchaseSet", "BuffaloMilkPurchaseSet",
            QStringLiteral("Buffalo Milk"));
    addList(g, r++, "cboCowMilkPurchaseSet", "CowMilkPurchaseSet", QStringLiteral("Cow Milk"));
    cboInputMethod = addList(g, r++, "cboInputMethod", "OT15", QStringLiteral("Input Method"));
    addBox(g, r++, "txtBillFooter4", "BillFooter4", QStringLiteral("Buffalow Milk Fat Rate"));
    addBox(g, r++, "txtMaintainBillingDetails", "MaintainBillingDetails",
           QStringLiteral("Buffalow Milk SNF Rate"));
    addBox(g, r++, "txtBillFooter2", "BillFooter2", QStringLiteral("Cow Milk Fat Rate"));
    addBox(g, r++, "txtBillFooter3", "BillFooter3", QStringLiteral("Cow Milk SNF Rate"));
    addBox(g, r, "txtDefaultSNFAddition", "DefaultSNFAddition",
           QStringLiteral("SNF Addition Value [Buffalo]"));
    g->addWidget(new QLabel(QStringLiteral("e.g. 0.14 or 0.29 etc."), box), r++, 2);
    addBox(g, r++, "txtDefaultSNFAdditionCow", "DefaultSNFAdditionCow",
           QStringLiteral("SNF Addition Value [Cow]"));
    addBox(g, r++, "txtFarmerCommissionRate", "ON3",
           QStringLiteral("Commission Per Ltr. From Farmer"));
    addBox(g, r++, "txtAdditionPerLiter", "ON4", QStringLiteral("Addition (Rs.) Per Ltr. In Sale"));
    // The flags in two columns, so the page fits the screen.
    const struct
    {
        const char *name, *column;
        const char *caption;
    } checks[] = {
        {"chkPartyLastPrice", "PartyLastPrice", "Show Party's Last Price"},
        {"chkMilkRateFromOptions", "OT14", "Get Milk Rates from Options"},
        {"chkOT1", "OT1", "Automatically select last Fat%, CLR% etc."},
        {"chkPurchaseRegisterDetailed", "OT17", "Show Purchase Register With Details"},
        {"chkClassicalPrinting", "OT19", "Use Classical Printing Technology"},
        {"chkIgnoreDecimal", "ON8", "Ignore Decimal points in milk purchase"},
        {"chkPostBilling", "OT16",
         "Post Milk Purchase Entry to Ledger at the time of making billl after 10 days"},
    };
    int i = 0;
    for (const auto &c : checks) {
        const bool last = i == int(std::size(checks)) - 1;
        addCheck(g, r + i / 2, c.name, c.column, QLatin1String(c.caption), last ? 0 : (i % 2) * 2);
        if (last) // the long caption takes the whole row
            g->addWidget(m_controls.last().widget, r + i / 2, 0, 1, 4);
        ++i;
    }
    return page({box});
}

QWidget *frmOptions::slipPage()
{
    QGridLayout *g = nullptr;
    auto *box = group(this, "fraSlip", QString(), g);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Tarvo Purchase Slip"), box), r, 0);
    auto *beside = new QHBoxLayout;
    auto *print = ui::make<QCheckBox>(box, "chkOT2", QStringLiteral("Print"));
    auto *whatsapp = ui::make<QCheckBox>(box, "chkWhatsapp", QStringLiteral("Whatsapp"));
    addControl(print, "OT2");
    addControl(whatsapp, "OT25");
    beside->addWidget(print);
    beside->addWidget(whatsapp);
    beside->addStretch();
    g->addLayout(beside, r++, 1);
    const struct
    {
        const char *name, *column;
        const char *caption;
    } checks[] = {
        {"chkAskForBillPrinting", "AskForBillPrinting", "Ask before Slip Printing"},
        {"chkOT3", "OT3", "User Defined Printing Format"},
        {"chkOT4", "OT4", "Send Slip Directly to Printer [No Preview]"},
        {"chkWindow7", "OT18", "Window 7 / Vista / 64 Bit Compatibility mode"},
        {"chkOT5", "OT5", "Pick FAT && SNF from Machine Automatically"},
        {"chkPickWeight", "OT20", "Pick Weight Automatically From Scale"},
        {"chkOT6", "OT6", "Calculate S.N.F. [%]  From C.L.R."},
        {"chkChangeRate", "ON10", "Can Change Rates at Entry Time"},
    };
    for (const auto &c : checks)
        addCheck(g, r++, c.name, c.column, QLatin1String(c.caption));
    return page({box});
}

QWidget *frmOptions::ratesPage()
{
    QGridLayout *g = nullptr;
    auto *box = group(this, "fraRates", QString(), g);
    int r = 0;
    addList(g, r++, "cboGetMilkRates", "GetMilkRates", QStringLiteral("Get Milk Rates"));
    addList(g, r, "cboGetBuffaloMilkRates", "OT11", QStringLiteral("Get Buffalo Milk Rates from"));
    addList(g, r++, "cboGetCowMilkRates", "OT12", QStringLiteral("Get Cow Milk Rates from"), 2);
    addBox(g, r, "txtBuffaloMilkRate", "ON1", QStringLiteral("Buffalo Milk Rate"));
    addBox(g, r++, "txtCowMilkRate", "ON2", QStringLiteral("Cow Milk Rate"), 2);
    addBox(g, r, "txtPurchaseSNF", "OT22", QStringLiteral("Default SNF In Purchase"));
    addBox(g, r++, "txtSaleSNF", "OT23", QStringLiteral("Default SNF In Sale"), 2);
    addList(g, r, "cboOT7", "OT7", QStringLiteral("COM Port (Fat)"));
    addList(g, r++, "cboMilkFatMachine", "OT24", QStringLiteral("Milk FAT Machine"), 2);
    addList(g, r, "cboComPortWeight", "OT21", QStringLiteral("COM Port (Weight)"));
    addList(g, r++, "cboWeightTag", "ON5", QStringLiteral("Weight Tag"), 2);
    cboOT10 = addList(g, r++, "cboOT10", "OT10", QStringLiteral("Main Language"));
    return page({box});
}

QWidget *frmOptions::chartPage()
{
    QGridLayout *g = nullptr;
    auto *chart = group(this, "fraChart", QStringLiteral("Rate Chart"), g);
    g->addWidget(new QLabel(QStringLiteral("FAT"), chart), 0, 1, 1, 3, Qt::AlignCenter);
    lblSNF = ui::make<QLabel>(chart, "lblSNF", QStringLiteral("SNF"));
    g->addWidget(lblSNF, 0, 4, 1, 3, Qt::AlignCenter);
    for (int axis = 0; axis < 2; ++axis) {
        g->addWidget(new QLabel(QStringLiteral("Min"), chart), 1, 1 + axis * 3);
        g->addWidget(new QLabel(QStringLiteral("Max"), chart), 1, 2 + axis * 3);
        g->addWidget(new QLabel(QStringLiteral("Interval"), chart), 1, 3 + axis * 3);
    }
    const struct
    {
        const char *name, *column;
    } axes[2][6] = {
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
    for (int row = 0; row < 2; ++row) {
        g->addWidget(
            new QLabel(row == 0 ? QStringLiteral("Buffalo") : QStringLiteral("Cow"), chart),
            2 + row, 0);
        for (int i = 0; i < 6; ++i) {
            auto *box = ui::make<QLineEdit>(chart, axes[row][i].name);
            g->addWidget(box, 2 + row, 1 + i);
            addControl(box, axes[row][i].column);
        }
    }
    QGridLayout *f = nullptr;
    auto *fat = group(this, "fraMinFat", QString(), f);
    addBox(f, 0, "txtMinFat", "ON6", QStringLiteral("Minimum Fat"));
    addBox(f, 1, "txtCutRs", "ON7", QStringLiteral("Cut (Rs) Below this fat "));
    addBox(f, 2, "txtLtrKg", "ON9", QStringLiteral("Ltrs in 1 KG Milk"));
    return page({chart, fat});
}

// Loaded and stored with the others, never shown.
QWidget *frmOptions::hiddenGroup()
{
    QGridLayout *g = nullptr;
    auto *box = group(this, "fraHidden", QString(), g);
    int r = 0;
    addCheck(g, r++, "chkOT8", "OT8", QStringLiteral("Speech HD.32#45x.91 Engine"));
    addList(g, r++, "cboOT9", "OT9", QStringLiteral("Use My Helper"));
    addBox(g, r++, "txtDefaultSNFAdditionVLC", "DefaultSNFAdditionVLC",
           QStringLiteral("SNF Addition Value [VLC]"));
    g->addWidget(new QLabel(QStringLiteral("Sale"), box), r++, 1);
    addList(g, r++, "cboBuffaloMilkSaleSet", "BuffaloMilkSaleSet", QStringLiteral("Buffalo Milk"));
    addList(g, r++, "cboCowMilkSaleSet", "CowMilkSaleSet", QStringLiteral("Cow Milk"));
    addList(g, r++, "cboVLCMilkSaleSet", "VLCMilkSaleSet", QStringLiteral("VLC"));
    addList(g, r++, "cboVLCMilkPurchaseSet", "VLCMilkPurchaseSet", QStringLiteral("VLC"));
    addList(g, r++, "cboPrintWhat", "PrintWhat", QStringLiteral("Account Selection"));
    addList(g, r++, "cboDateSelectionMethod", "DateSelectionMethod",
            QStringLiteral("Date Selection Method"));
    addList(g, r++, "cboItemValuationPrice", "ItemValuationPrice",
            QStringLiteral("Item Valuation Price"));
    addList(g, r++, "cboClosingStockValuation", "ClosingStockValuation",
            QStringLiteral("Closing Stock Valuation "));
    addList(g, r++, "cboBillFooter1", "BillFooter1", QStringLiteral("Opening Stock Valuation "));
    addBox(g, r++, "txtPrintCompanyName", "PrintCompanyName",
           QStringLiteral("Print Company Name in Reports (Ledger Printing Etc.)"));
    addBox(
        g, r++, "txtAllowRestrictedEntries", "AllowRestrictedEntries",
        QStringLiteral("Allow restricted entries in Payment/Receipt/Journal/Contra Transactions"));
    box->hide();
    return box;
}

void frmOptions::buildLayout()
{
    auto *banner = new QHBoxLayout;
    banner->addWidget(ui::Heading(this, QStringLiteral("SETTINGS"), 1.6));
    banner->addWidget(ui::make<QLabel>(this, "lblSetting"));
    banner->addStretch();
    cmdUpdate = ui::make<QPushButton>(this, "cmdUpdate", QStringLiteral("&Save"));
    banner->addWidget(cmdUpdate);
    banner->addWidget(ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close")));

    tabOptions = ui::make<QTabWidget>(this, "tabOptions");
    tabOptions->setFocusPolicy(Qt::NoFocus); // its tab bar takes the focus
    tabOptions->addTab(milkPage(), QStringLiteral("&Milk Settings"));
    tabOptions->addTab(slipPage(), QStringLiteral("Purchase Sli&p"));
    tabOptions->addTab(ratesPage(), QStringLiteral("&Rates, Devices, Language"));
    tabOptions->addTab(chartPage(), QStringLiteral("Rate C&hart"));
    // A page chosen by its key starts at its first box.
    connect(tabOptions, &QTabWidget::currentChanged, this, [this](int index) {
        const QList<QWidget *> chain = focusChain();
        for (QWidget *w : chain)
            if (tabOptions->widget(index)->isAncestorOf(w)) {
                focusBox(w);
                return;
            }
    });

    const QStringList decimal{QStringLiteral("txtBillFooter2"),
                              QStringLiteral("txtBillFooter3"),
                              QStringLiteral("txtBillFooter4"),
                              QStringLiteral("txtMaintainBillingDetails"),
                              QStringLiteral("txtAdditionPerLiter"),
                              QStringLiteral("txtFarmerCommissionRate"),
                              QStringLiteral("txtDefaultSNFAddition"),
                              QStringLiteral("txtMinFat"),
                              QStringLiteral("txtCutRs")};
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(banner);
    layout->addWidget(tabOptions);
    layout->addWidget(hiddenGroup());
    for (const QString &name : decimal)
        KeyFilter::install(findChild<QLineEdit *>(name), KeyFilter::Kind::Decimal);
    connect(cboInputMethod, &QComboBox::currentIndexChanged, this,
            &frmOptions::cboInputMethod_Click);
    ui::ConnectHandlers(this);
    setFirstBox(findChild<QComboBox *>(QStringLiteral("cboBuffaloMilkPurchaseSet")));
}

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
        for (const Control &c : std::as_const(m_controls)) {
            const QVariant stored = options.stored(c.column);
            switch (c.rule) {
            case Rule::None:
                break;
            case Rule::Flag:
            case Rule::Switch:
                static_cast<QCheckBox *>(c.widget)->setChecked(options.meaning(c.column).toBool());
                break;
            case Rule::Number:
            case Rule::ZeroEmpty:
                static_cast<QLineEdit *>(c.widget)->setText(
                    numberText(stored, c.rule == Rule::ZeroEmpty));
                break;
            case Rule::Text:
            case Rule::Letter:
                static_cast<QLineEdit *>(c.widget)->setText(stored.toString());
                break;
            case Rule::List:
            case Rule::PairList:
                // The meaning settles the lists whose Null has a default.
                selectText(static_cast<QComboBox *>(c.widget),
                           options.meaning(c.column).toString());
                break;
            case Rule::Divisor:
                selectText(static_cast<QComboBox *>(c.widget),
                           numbers::plainNumber(options.meaning(c.column).toDouble()));
                break;
            case Rule::Language:
                // Without a pack the stored language stays chosen, so an
                // unchanged save keeps it.
                selectText(cboOT10, stored.toString());
                break;
            }
        }
        cboInputMethod_Click();
    });
    trapped([this] { LoadLanguages(); });
}

void frmOptions::LoadLanguages()
{
    if (!dbModule::OpenLanguagePack())
        return;
    const platform::RecordSet languages = dbModule::LanguageDatabase().query(
        QStringLiteral("Select LanguageID, LanguageName From Language Order By LanguageID"));
    cboOT10->clear();
    for (const QVariantList &row : languages.rows())
        if (!row.at(1).isNull())
            cboOT10->addItem(row.at(1).toString(), row.at(0));
    const QVariant active = dbModule::LanguageDatabase().scalar(
        QStringLiteral("Select LanguageID From Language Where Show = 'Y'"));
    if (cboOT10->count() == 0)
        return;
    cboOT10->setCurrentIndex(
        active.isValid() ? modCombo::FindComboItemData(cboOT10, active.toDouble()) : 0);
}

QVariantMap frmOptions::SaveOptions() const
{
    QVariantMap values;
    for (const Control &c : m_controls) {
        auto *list = qobject_cast<QComboBox *>(c.widget);
        const bool chosen = list && list->currentIndex() >= 0;
        switch (c.rule) {
        case Rule::None:
            break;
        case Rule::Flag:
            values.insert(c.column, static_cast<QCheckBox *>(c.widget)->isChecked()
                                        ? QStringLiteral("Y")
                                        : QStringLiteral("N"));
            break;
        case Rule::Switch:
            values.insert(c.column, static_cast<QCheckBox *>(c.widget)->isChecked() ? 1 : 0);
            break;
        case Rule::Number:
        case Rule::ZeroEmpty:
            values.insert(c.column, numbers::valOf(static_cast<QLineEdit *>(c.widget)->text()));
            break;
        case Rule::Text:
        case Rule::Letter:
            values.insert(c.column, static_cast<QLineEdit *>(c.widget)->text());
            break;
        case Rule::List:
        case Rule::Language:
            values.insert(c.column, chosen ? list->currentText() : QString(QLatin1String("")));
            break;
        case Rule::PairList:
            if (chosen)
                values.insert(c.column, list->currentText());
            break;
        case Rule::Divisor:
            // A scale reading is divided by it: with no divisor chosen the
            // stored one stays.
            if (chosen)
                values.insert(c.column, numbers::valOf(list->currentText()));
            break;
        }
    }
    return values;
}

void frmOptions::cmdUpdate_Click()
{
    trapped([this] {
        const QVariantMap values = SaveOptions();
        if (const QString refused = settings::RefusedInterval(values); !refused.isEmpty()) {
            platform::desktop::message(QStringLiteral("Interval must be greater than 0"), QString(),
                                       platform::MsgIcon::Information);
            for (const Control &c : std::as_const(m_controls))
                if (c.column == refused) {
                    tabOptions->setCurrentWidget(tabOptions->widget(3));
                    focusBox(c.widget);
                }
            return;
        }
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

void frmOptions::cboInputMethod_Click()
{
    lblSNF->setText(cboInputMethod->currentIndex() == 1 ? QStringLiteral("CLR")
                                                        : QStringLiteral("SNF"));
}
