#include "frmaddressbook.h"

#include "data/farmersms.h"
#include "farmerworkbookscreen.h"

#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/bulksmspanel.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/pagedlist.h"
#include "ui/screennames.h"
#include "ui/screens.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desktop = platform::desktop;
using platform::MsgIcon;

namespace {

constexpr auto SmsTemplateKey = "Address Book";

enum Column
{
    ColId,
    ColCode,
    ColFarmer,
    ColOldBalance,
    ColMobile,
};

QList<ui::ListColumn> columns()
{
    return {{QStringLiteral("ID"), Qt::AlignLeft, 70},
            {QStringLiteral("Code"), Qt::AlignLeft, 90},
            {QStringLiteral("Farmer"), Qt::AlignLeft, 330},
            {QStringLiteral("Old Balance"), Qt::AlignRight, 110},
            {QStringLiteral("Mobile"), Qt::AlignHCenter, 130}};
}

ui::ListRow listRow(const masters::AddressRow &row)
{
    return {row.accountId,
            {QString::number(row.accountId), row.code, row.name, row.oldBalance, row.mobile}};
}

masters::AddressRow addressRow(const ui::ListRow &row)
{
    return {row.id, row.texts.value(ColCode), row.texts.value(ColFarmer),
            row.texts.value(ColOldBalance), row.texts.value(ColMobile)};
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

} // namespace

frmAddressBook::frmAddressBook(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmAddressBook, QStringLiteral("Address Book"), parent),
      m_session(session)
{
    buildAndLoad(&frmAddressBook::buildForm, &frmAddressBook::Form_Load);
}

void frmAddressBook::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("ADDRESS BOOK"), 1.3);

    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    auto *cmdOK = ui::NamedButton(this, "cmdOK", QStringLiteral("&OK"));
    chkEnableFastSearch =
        checkBox(this, "chkEnableFastSearch", QStringLiteral("&Fast Search"), true);
    chkSelectAll = checkBox(this, "chkSelectAll", QStringLiteral("&All"), false);
    auto *search = new QGridLayout;
    search->addWidget(new QLabel(QStringLiteral("Code"), this), 0, 0);
    search->addWidget(new QLabel(QStringLiteral("Farmer Name"), this), 0, 1);
    search->addWidget(new QLabel(QStringLiteral("Mobile "), this), 0, 2);
    search->addWidget(txtSearch, 1, 0);
    search->addWidget(txtSearch1, 1, 1);
    search->addWidget(txtSearch2, 1, 2);
    search->addWidget(cmdOK, 1, 3);
    search->addWidget(chkEnableFastSearch, 1, 4);
    search->addWidget(chkSelectAll, 1, 5);
    search->setColumnStretch(1, 2);
    search->setColumnStretch(6, 1);

    m_list = new ui::PagedList(columns(), this);
    fraSMS = new ui::BulkSmsPanel(m_session, QLatin1String(SmsTemplateKey), this);
    fraSMS->setMinimumWidth(320);
    fraSMS->setMaximumWidth(420);
    fraImport = buildImportPanel();
    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addWidget(fraSMS);
    middle->addWidget(fraImport);

    auto *cmdNew = ui::NamedButton(this, "cmdNew", QStringLiteral("&New"));
    cmdBulkDelete = ui::NamedButton(this, "cmdBulkDelete", QStringLiteral("Bulk Delete"));
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdExport = ui::NamedButton(this, "cmdExport", QStringLiteral("&Export"));
    cmdImport = ui::NamedButton(this, "cmdImport", QStringLiteral("&Import"));
    // Alt+M is the panel's Send SMS; Alt+S shows and hides the panel.
    auto *cmdSMS = ui::NamedButton(this, "cmdSMS", QStringLiteral("&SMS"));
    cmdSMS->setCheckable(true);
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("Close"));
    auto *buttons =
        ui::ButtonRow({cmdNew, cmdBulkDelete, cmdPrint, cmdExport, cmdImport, cmdSMS, cmdClose});
    buttons->insertStretch(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(search);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // Select All answers every change of its tick, the clicks and the
    // screen's own.
    ui::ConnectHandlers(this, {chkSelectAll});
    connect(chkSelectAll, &QCheckBox::toggled, this, &frmAddressBook::chkSelectAll_Click);
    // Each search box, O.K. and the fast-search tick list the farmers again.
    const auto searchAgain = [this] { trapped([this] { SearchFarmers(); }); };
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2})
        connect(box, &QLineEdit::textChanged, this, searchAgain);
    connect(cmdOK, &QPushButton::clicked, this, searchAgain);
    connect(chkEnableFastSearch, &QCheckBox::clicked, this, searchAgain);
    connect(m_list, &ui::PagedList::rowActivated, this, &frmAddressBook::LV1_DblClick);
    connect(fraSMS, &ui::BulkSmsPanel::shownChanged, cmdSMS, &QPushButton::setChecked);

    m_list->setQuery({[this] { return masters::CountFarmers(m_session.company(), filter()); },
                      [this](qint64 offset, qint64 limit) {
                          QList<ui::ListRow> rows;
                          for (const masters::AddressRow &row :
                               masters::FarmerPage(m_session.company(), filter(), offset, limit))
                              rows << listRow(row);
                          return rows;
                      }});
    fraSMS->setRecipients([this] {
        QList<ui::SmsRecipient> recipients;
        for (const ui::ListRow &row : m_list->checkedRows())
            recipients.append({row.id, row.texts.value(ColMobile)});
        return recipients;
    });
    setExpandSms([this](const QString &text, qint64 accountId) {
        return data::ExpandFarmerSmsTemplate(m_session, text, accountId);
    });

    setCancelButton(cmdClose);
    setActsOnEnter(m_list->view());
    setFirstBox(txtSearch);
}

QWidget *frmAddressBook::buildImportPanel()
{
    auto *panel = ui::make<QFrame>(this, "fraImport");
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(320);
    panel->setMaximumWidth(420);
    txtChallanDBPath = ui::make<QLineEdit>(panel, "txtChallanDBPath");
    txtTotalRecords = ui::make<QLineEdit>(panel, "txtTotalRecords");
    auto *cmdSelectExcelFile =
        ui::NamedButton(panel, "cmdSelectExcelFile", QStringLiteral("Se&lect Excel File"));
    auto *cmdImportData =
        ui::NamedButton(panel, "cmdImportData", QStringLiteral("Import Data From E&xcel"));
    auto *cmdBack = ui::NamedButton(panel, "cmdBack", QStringLiteral("&Close"));

    auto *heading = new QLabel(QStringLiteral("EXCEL DATA IMPORT UTILITY "), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    const auto step = [panel, &bold](const QString &number, const QString &text) {
        auto *label = new QLabel(number + u' ' + text, panel);
        label->setFont(bold);
        label->setWordWrap(true);
        return label;
    };
    auto *note = new QLabel(
        QStringLiteral("Sample Excel file format is generated as you export address book"), panel);
    note->setWordWrap(true);

    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(heading);
    layout->addWidget(step(QStringLiteral("Step 1."),
                           QStringLiteral("Select Excel File that contains Farmers data")));
    layout->addWidget(new QLabel(QStringLiteral("Excel File Path"), panel));
    layout->addWidget(txtChallanDBPath);
    layout->addWidget(cmdSelectExcelFile);
    layout->addWidget(
        step(QStringLiteral("Step 2."), QStringLiteral("Enter Total No. of Entries to import")));
    layout->addWidget(new QLabel(QStringLiteral("No. of Entries"), panel));
    layout->addWidget(txtTotalRecords);
    layout->addWidget(step(QStringLiteral("Step 3."), QStringLiteral("Confirm and import")));
    layout->addWidget(cmdImportData);
    layout->addWidget(note);
    layout->addStretch(1);
    layout->addWidget(cmdBack);

    panel->hide();
    return panel;
}

void frmAddressBook::setExpandSms(std::function<QString(const QString &, qint64)> expand)
{
    fraSMS->setExpand(std::move(expand));
}

QSize frmAddressBook::sizeHint() const
{
    // Room for every column of the list beside the SMS or import panel; the
    // main window's area bounds it on a smaller screen.
    return QSize(1120, 620).expandedTo(ui::Screen::sizeHint());
}

bool frmAddressBook::previewKey(QWidget *target, QKeyEvent *event)
{
    return m_list->previewKey(target, event) || fraSMS->previewKey(target, event);
}

void frmAddressBook::Form_Load()
{
    cmdBulkDelete->setVisible(mayDelete());
    m_session.openCompany();
    SearchFarmers();
    fraSMS->LoadSmsTemplates();
}

bool frmAddressBook::mayDelete() const
{
    return m_session.may(data::rights::FarmerMasters, data::Action::Delete);
}

masters::FarmerFilter frmAddressBook::filter() const
{
    return {txtSearch->text(), txtSearch1->text(), txtSearch2->text()};
}

void frmAddressBook::SearchFarmers()
{
    m_list->ShowSearch(chkEnableFastSearch->isChecked());
}

QList<masters::AddressRow> frmAddressBook::listedRows(bool tickedOnly) const
{
    QList<masters::AddressRow> rows;
    for (const ui::ListRow &row : tickedOnly ? m_list->checkedRows() : m_list->shownRows())
        rows << addressRow(row);
    return rows;
}

void frmAddressBook::chkSelectAll_Click()
{
    m_list->setAllChecked(chkSelectAll->isChecked());
}

void frmAddressBook::LV1_DblClick(qint64 accountId)
{
    trapped([&] {
        const bool stored =
            m_session.company()
                .scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountID = ?"),
                        {accountId})
                .toLongLong() > 0;
        if (!stored)
            return; // deleted since the list was filled
        screens::open(QLatin1String(screens::frmAccounts),
                      {screens::Window::New, screens::AccountRequest{accountId}});
    });
}

void frmAddressBook::cmdNew_Click()
{
    screens::open(QLatin1String(screens::frmAccounts), {.window = screens::Window::New});
}

void frmAddressBook::cmdClose_Click()
{
    if (fraSMS->isVisible())
        fraSMS->cmdSMS_Click();
    else if (fraImport->isVisible())
        cmdBack_Click();
    else
        close();
}

void frmAddressBook::cmdExport_Click()
{
    const bool ready = desktop::askYesNo(
        QStringLiteral("This Will Export all the Farmers to excel file\n"
                       "This may take several time depending upon number of Farmers\n"
                       "Do not click anywhere once it starts\n\n"
                       "Are you ready to continue...?"));
    if (ready)
        masters::ExportFarmers(this, m_session);
}

void frmAddressBook::cmdImport_Click()
{
    if (fraSMS->isVisible())
        fraSMS->cmdSMS_Click();
    fraImport->show();
    txtChallanDBPath->setFocus();
}

void frmAddressBook::cmdSelectExcelFile_Click()
{
    const QString path = masters::SelectFarmerWorkbook(this, txtChallanDBPath->text());
    if (path.isEmpty())
        return;
    txtChallanDBPath->setText(path);
    txtChallanDBPath->setFocus();
}

void frmAddressBook::cmdImportData_Click()
{
    if (!masters::ImportFarmers(this, m_session, txtChallanDBPath->text(), txtTotalRecords->text()))
        return;
    cmdBack_Click();
    trapped([this] { SearchFarmers(); });
}

void frmAddressBook::cmdBack_Click()
{
    fraImport->hide();
    cmdImport->setFocus();
}

void frmAddressBook::cmdBulkDelete_Click()
{
    bulkDelete(mayDelete(), [this] {
        const masters::BulkDeleteResult result =
            masters::DeleteFarmers(m_session.company(), listedRows(true));
        desktop::message(masters::BulkDeleteSummary(result),
                         QLatin1String(masters::BulkDeleteSummaryTitle), MsgIcon::Critical);
    });
}

void frmAddressBook::cmdPrint_Click()
{
    trapped([this] {
        const QList<masters::AddressRow> rows = listedRows(false);
        if (rows.isEmpty())
            return;
        if (const auto report = masters::FillAddressBookPrint(m_session.company(), rows))
            modVoucherModify::ShowReport(m_session.company(), *report);
    });
}

void frmAddressBook::cmdSMS_Click()
{
    fraImport->hide();
    fraSMS->cmdSMS_Click();
}
