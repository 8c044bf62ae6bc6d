/*
 * Lists the farmers page by page and offers the work done on many of them: search, print, bulk
 * delete, bulk SMS, and export to or import from a workbook. The base class drives the list
 * through the callbacks given in bindSource(), which read the search boxes each time they run.
 * Rows come back from the list as texts, and addressRow() turns them into farmers again by their
 * print slots. The SMS and import panels share the space beside the list, so opening one hides the
 * other. Single farmers are edited in the farmer entry screen, opened from here.
 */
#include "frmaddressbook.h"

#include "data/farmersms.h"
#include "farmerworkbookscreen.h"

#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/bulksmspanel.h"
#include "ui/buttons.h"
#include "ui/forms.h"
#include "ui/layouting.h"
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

using Column = data::LineColumn<masters::AddressRow>;

// The list's columns and their print slots.
const QList<Column> &columns()
{
    using Row = masters::AddressRow;
    // The last text of a line is its slot, by which a cell is found again later. addressRow() and
    // the SMS recipients look up these same names, so a renamed slot must be changed there too. ID
    // has no slot because each row carries the account id separately.
    static const QList<Column> table = {
        {"ID", 70, Qt::AlignLeft, [](const Row &r) { return QString::number(r.accountId); }},
        {"Code", 90, Qt::AlignLeft, [](const Row &r) { return r.code; }, "t1"},
        {"Farmer", 330, Qt::AlignLeft, [](const Row &r) { return r.name; }, "T2"},
        {"Old Balance", 110, Qt::AlignRight, [](const Row &r) { return r.oldBalance; }, "N2"},
        {"Mobile", 130, Qt::AlignHCenter, [](const Row &r) { return r.mobile; }, "T3"},
    };
    return table;
}

// Reverses the column table: a list row becomes a farmer again without another read of the
// database. The values must stand in the order of AddressRow's members, since they are assigned by
// position.
masters::AddressRow addressRow(const ui::ListRow &row)
{
    const auto text = [&](const char *slot) { return data::SlotText(columns(), row.texts, slot); };
    return {row.id, text("t1"), text("T2"), text("N2"), text("T3")};
}

} // namespace

frmAddressBook::frmAddressBook(data::Session &session, QWidget *parent)
    : ui::BookScreen(screens::frmAddressBook, QStringLiteral("Address Book"), parent),
      m_session(session)
{
    // The widgets are built before the load, which searches with their contents and fills the
    // list.
    buildAndLoad(&frmAddressBook::buildForm, &frmAddressBook::Form_Load);
}

// The book's commands under the list.
QLayout *frmAddressBook::buttonRow()
{
    auto *cmdNew = ui::NamedButton(this, "cmdNew", QStringLiteral("&New"));
    QPushButton *cmdBulkDelete = makeBulkDelete([this] { return mayDelete(); });
    auto *cmdPrint = ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"));
    auto *cmdExport = ui::NamedButton(this, "cmdExport", QStringLiteral("&Export"));
    cmdImport = ui::NamedButton(this, "cmdImport", QStringLiteral("&Import"));
    // Alt+M is the panel's Send SMS; Alt+S shows and hides the panel.
    auto *cmdSMS = ui::NamedButton(this, "cmdSMS", QStringLiteral("&SMS"));
    cmdSMS->setCheckable(true);
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("Close"));
    // The panel can also be hidden by Close or by opening the import panel. Following the panel's
    // own signal keeps the button's pressed look in step with it in those cases too.
    connect(fraSMS, &ui::BulkSmsPanel::shownChanged, cmdSMS, &QPushButton::setChecked);
    setCancelButton(cmdClose);
    return ui::Row{ui::Stretch{}, cmdNew,    cmdBulkDelete, cmdPrint,
                   cmdExport,     cmdImport, cmdSMS,        cmdClose}
        .layout();
}

void frmAddressBook::buildForm()
{
    auto *title = ui::Heading(this, QStringLiteral("ADDRESS BOOK"), 1.3);

    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    txtSearch2 = ui::SearchBox(this, "txtSearch2");
    auto *cmdOK = ui::NamedButton(this, "cmdOK", QStringLiteral("&OK"));
    chkEnableFastSearch = makeFastSearch(QStringLiteral("&Fast Search"));
    QCheckBox *chkSelectAll = makeSelectAll();
    QGridLayout *search = ui::CaptionedRow(this,
                                           {{QStringLiteral("Code"), txtSearch},
                                            {QStringLiteral("Farmer Name"), txtSearch1},
                                            {QStringLiteral("Mobile "), txtSearch2},
                                            {QString(), cmdOK},
                                            {QString(), chkEnableFastSearch},
                                            {QString(), chkSelectAll}},
                                           1);

    ui::PagedList *bookList = makeList(ui::ListColumns(columns()));
    // Must exist before buttonRow() below, which connects to its signal.
    fraSMS = new ui::BulkSmsPanel(m_session, QLatin1String(SmsTemplateKey), this);
    fraSMS->setMinimumWidth(320);
    fraSMS->setMaximumWidth(420);
    fraImport = buildImportPanel();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(search);
    layout->addLayout(ui::Row{ui::Grow{bookList}, fraSMS, fraImport}.layout(), 1);
    layout->addLayout(buttonRow());

    connectForm();
    // Each search box, O.K. and the fast-search tick list the farmers again.
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2})
        connect(box, &QLineEdit::textChanged, this, &frmAddressBook::cmdOK_Click);
    // Reacts to the user's click, not to the tick being set from code, so setting it in the
    // program does not start a search.
    connect(chkEnableFastSearch, &QCheckBox::clicked, this, &frmAddressBook::cmdOK_Click);

    bindSource();
    setFirstBox(txtSearch);
}

// The book's rows, its delete, print and opening of a farmer, and the
// bulk SMS's recipients and texts.
void frmAddressBook::bindSource()
{
    // Counting and paging must use the same filter, or the number of pages would not fit the rows.
    // Both take it from the boxes at the moment of the call.
    setSource({{[this] { return masters::CountFarmers(m_session.company(), filter()); },
                [this](qint64 offset, qint64 limit) {
                    QList<ui::ListRow> rows;
                    for (const masters::AddressRow &row :
                         masters::FarmerPage(m_session.company(), filter(), offset, limit))
                        rows << ui::RowOf(columns(), row.accountId, row);
                    return rows;
                }},
               [this](const QList<qint64> &) { return deleteTicked(); },
               false,
               [this] { print(); },
               [this](qint64 accountId) { openFarmer(accountId); }});
    // Recipients are collected when the panel asks for them, so ticks set after the panel was
    // opened count as well. Slot T3 is the mobile number.
    fraSMS->setRecipients([this] {
        QList<ui::SmsRecipient> recipients;
        for (const ui::ListRow &row : list()->checkedRows())
            recipients.append({row.id, data::SlotText(columns(), row.texts, "T3")});
        return recipients;
    });
    setExpandSms([this](const QString &text, qint64 accountId) {
        return data::ExpandFarmerSmsTemplate(m_session, text, accountId);
    });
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

    const auto label = [panel](const char *text) { return new QLabel(QLatin1String(text), panel); };
    ui::Column{
        heading,
        step(QStringLiteral("Step 1."),
             QStringLiteral("Select Excel File that contains Farmers data")),
        label("Excel File Path"),
        txtChallanDBPath,
        cmdSelectExcelFile,
        step(QStringLiteral("Step 2."), QStringLiteral("Enter Total No. of Entries to import")),
        label("No. of Entries"),
        txtTotalRecords,
        step(QStringLiteral("Step 3."), QStringLiteral("Confirm and import")),
        cmdImportData,
        note,
        ui::Stretch{1},
        cmdBack,
    }
        .attachTo(panel);

    // Starts hidden and is shown by cmdImport_Click(). The widgets stay alive while hidden, so the
    // path and the count are still there when the panel is opened again.
    panel->hide();
    return panel;
}

void frmAddressBook::setExpandSms(std::function<QString(const QString &, qint64)> expand)
{
    fraSMS->setExpand(std::move(expand));
}

// Width and height are compared separately and the larger of each is taken: a base hint of 800 by
// 700 would give 1120 by 700.
QSize frmAddressBook::sizeHint() const
{
    // Room for every column of the list beside the SMS or import panel; the
    // main window's area bounds it on a smaller screen.
    return QSize(1120, 620).expandedTo(ui::Screen::sizeHint());
}

// The book gets the key first; the SMS panel sees it only if the book did not use it.
bool frmAddressBook::previewKey(QWidget *target, QKeyEvent *event)
{
    return ui::BookScreen::previewKey(target, event) || fraSMS->previewKey(target, event);
}

void frmAddressBook::Form_Load()
{
    showDeleteByRight();
    // Has to come before the search, whose count and page callbacks read the company database.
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
    // Given by position as code, name and mobile, matching the captions over the three boxes.
    return {txtSearch->text(), txtSearch1->text(), txtSearch2->text()};
}

void frmAddressBook::SearchFarmers()
{
    list()->ShowSearch(chkEnableFastSearch->isChecked());
}

// Ticked rows serve the bulk delete, the shown rows the print. Both work from the texts in the
// list, so they use what the user sees there, not a fresh read.
QList<masters::AddressRow> frmAddressBook::listedRows(bool tickedOnly) const
{
    QList<masters::AddressRow> rows;
    for (const ui::ListRow &row : tickedOnly ? list()->checkedRows() : list()->shownRows())
        rows << addressRow(row);
    return rows;
}

void frmAddressBook::openFarmer(qint64 accountId)
{
    trapped([&] {
        // The list may be older than the database. A farmer removed since the last search is
        // passed over without opening a screen.
        if (!masters::FarmerStored(m_session.company(), accountId))
            return;
        screens::open(QLatin1String(screens::frmAccounts),
                      {screens::Window::New, screens::AccountRequest{accountId}});
    });
}

void frmAddressBook::cmdNew_Click()
{
    // Without an account request the entry screen starts with a new farmer.
    screens::open(QLatin1String(screens::frmAccounts), {.window = screens::Window::New});
}

// Closes one layer at a time: an open panel first, the book itself only when neither panel is
// visible.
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
    // The panel's cmdSMS_Click() switches between shown and hidden, so it is called only while the
    // panel is visible; otherwise this would open it.
    if (fraSMS->isVisible())
        fraSMS->cmdSMS_Click();
    fraImport->show();
    txtChallanDBPath->setFocus();
}

void frmAddressBook::cmdSelectExcelFile_Click()
{
    const QString path = masters::SelectFarmerWorkbook(this, txtChallanDBPath->text());
    // A cancelled choice keeps the path entered before.
    if (path.isEmpty())
        return;
    txtChallanDBPath->setText(path);
    txtChallanDBPath->setFocus();
}

void frmAddressBook::cmdImportData_Click()
{
    // A refused, cancelled or failed import leaves the panel open with its path and count, ready
    // for another try.
    if (!masters::ImportFarmers(this, m_session, txtChallanDBPath->text(), txtTotalRecords->text()))
        return;
    cmdBack_Click();
    // The import ran on a database connection of its own and did not touch the list, so the
    // farmers are read again to show the added and changed ones.
    search();
}

void frmAddressBook::cmdBack_Click()
{
    fraImport->hide();
    // The focus may have been inside the panel just hidden; it goes back to the button that opened
    // it.
    cmdImport->setFocus();
}

QString frmAddressBook::deleteTicked()
{
    // The farmers' own summary, which names those kept for their entries.
    const masters::BulkDeleteResult result =
        masters::DeleteFarmers(m_session.company(), listedRows(true));
    desktop::message(masters::BulkDeleteSummary(result),
                     QLatin1String(masters::BulkDeleteSummaryTitle), MsgIcon::Critical);
    return {};
}

void frmAddressBook::print()
{
    // Prints the rows shown, whether ticked or not. When no report comes back, nothing is opened.
    if (const auto report = masters::FillAddressBookPrint(m_session.company(), listedRows(false)))
        modVoucherModify::ShowReport(m_session.company(), *report);
}

void frmAddressBook::cmdSMS_Click()
{
    // The import panel gives up its place first; hiding it when it is already hidden does no harm.
    // The second call then shows or hides the SMS panel.
    fraImport->hide();
    fraSMS->cmdSMS_Click();
}
