/*
 * Lists the milk lines of a period on one screen class that serves four registers, purchase or
 * sale and plain or detailed. The kind given to the constructor decides which buttons, panel and
 * total boxes are built, so some widget pointers stay null and are tested before use. A fill
 * gathers lines, list items and totals into one result, and only a complete result replaces what
 * the screen holds. Print and export then work from that last fill, not from filters changed
 * since. The import stores entries from a workbook and fills the list again.
 */
#include "frmmilkregister.h"

#include "milkworkbook.h"

#include "data/captions.h"
#include "data/dbmodule.h"
#include "data/reports.h"
#include "data/screennames.h"
#include "milk_purchase/purchasesms.h"
#include "platform/desktop/desktop.h"
#include "platform/workbook/workbook.h"
#include "ui/background.h"
#include "ui/boxes.h"
#include "ui/bulksmspanel.h"
#include "ui/buttons.h"
#include "ui/entryopen.h"
#include "ui/layouting.h"
#include "ui/regionalcaptions.h"
#include "ui/showreport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <optional>

using registers::Design;

namespace {

// The bulk sender starts a little later here than after the address book's
// send, as the registers queue a message per entry.
constexpr int RegisterSenderPauseMs = 3000;

// The order of the items matters: filter() turns the current index, not the text, into a search
// key.
QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items)
{
    auto *box = ui::make<QComboBox>(parent, name);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

} // namespace

namespace registers {

// The address of the kind counts: isPurchase() compares pointers, so a copy of PurchaseKind here
// would make the screen behave as a sale register.
const RegisterScreenKind PurchaseRegisterScreen{
    &PurchaseKind, Design::Plain, screens::frmMilkPurchaseRegister, "PURCHASE REGISTER"};
const RegisterScreenKind SaleRegisterScreen{&SaleKind, Design::Plain, screens::frmMilkSaleRegister,
                                            "MILK SALE BOOK"};
const RegisterScreenKind PurchaseRegisterDetailedScreen{&PurchaseKind, Design::Detailed,
                                                        screens::frmMilkPurchaseRegisterDetailed,
                                                        "PURCHASE REGISTER DETAILED"};
const RegisterScreenKind SaleRegisterDetailedScreen{
    &SaleKind, Design::Detailed, screens::frmMilkSaleRegisterDetailed, "MILK SALE REGISTER"};

} // namespace registers

// The kind must not be null and must outlive the window, as m_screenKind is a reference to it. The
// four constants above meet both conditions.
frmMilkRegister::frmMilkRegister(data::Session &session,
                                 const registers::RegisterScreenKind *screenKind, QWidget *parent)
    : ui::BookScreen(screenKind->screenName, QLatin1String(screenKind->title), parent),
      m_session(session), m_screenKind(*screenKind)
{
    setPlacement(QPoint(0, 1));
    // Form_Load() uses the boxes and the SMS panel that buildForm() makes, so building comes
    // first.
    buildAndLoad(&frmMilkRegister::buildForm, &frmMilkRegister::Form_Load);
    // Filled each time the window becomes active: when it opens, and when
    // the clerk comes back from an entry opened from it.
    connect(this, &ui::Screen::activated, this, &frmMilkRegister::cmdOK_Click);
}

void frmMilkRegister::buildForm()
{
    auto *title = ui::Heading(this, QLatin1String(m_screenKind.title), 1.3, "Label11");
    auto *regional = ui::make<QLabel>(this, "lblPurchaseRegister");
    QGridLayout *search = buildSearch();
    ui::PagedList *list = makeList(ui::ListColumns(registers::Columns(m_screenKind.design)));
    // The register lists every line of the search at once.
    list->setPageBarVisible(false);
    // Must run before the column below is put together: buildButtons() also makes fraSMS on the
    // plain registers, and the row with the list takes that pointer. On the detailed registers it
    // is still null there.
    const QList<QPushButton *> buttons = buildButtons();
    auto *buttonRow = new QHBoxLayout;
    for (QPushButton *button : buttons)
        buttonRow->addWidget(button);
    buttonRow->addStretch(1);
    ui::Column{
        ui::Row{title, regional, ui::Stretch{}},
        search,
        ui::Row{ui::Grow{list}, fraSMS},
        buildTotals(),
        buttonRow,
    }
        .attachTo(this);

    // Each keystroke in the code box searches again; the other filters act
    // at the next fill.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmMilkRegister::cmdOK_Click);
    connectForm();
    setSource(bookSource());
    setFirstBox(period().from);
}

QGridLayout *frmMilkRegister::buildSearch()
{
    const ui::PeriodPickers &period = makePeriod(QStringLiteral("Click to Choose End Date"));
    cboMilkType = listBox(this, "cboMilkType", data::MilkTypeCaptions(true));
    cboShift = listBox(this, "cboShift", data::ShiftCaptions(true));
    txtSearch = ui::SearchBox(this, "txtSearch");
    txtSearch1 = ui::SearchBox(this, "txtSearch1");
    chkSelectAll = makeSelectAll();
    // Only the plain sale register asks for a Party Name; the detailed sale register keeps Farmer
    // Name like the purchase ones.
    QGridLayout *search = ui::CaptionedRow(
        this,
        {{QStringLiteral("From"), period.from},
         {QStringLiteral("To"), period.to},
         {QStringLiteral("Milk Type"), cboMilkType},
         {QStringLiteral("Shift"), cboShift},
         {QStringLiteral("Party Code"), txtSearch},
         {isPurchase() || !isPlain() ? QStringLiteral("Farmer Name") : QStringLiteral("Party Name"),
          txtSearch1},
         {QString(), period.ok},
         {QString(), chkSelectAll}},
        5);
    // The regional captions stand under the English ones.
    int column = 2;
    // From and To come first in the row, so the labels begin at column 2: lblMilkType 2, lblShift
    // 3, lblCode 4 and lblFarmerName 5. A filter added or moved above shifts these columns too.
    for (const char *name : {"lblMilkType", "lblShift", "lblCode", "lblFarmerName"})
        search->addWidget(ui::make<QLabel>(this, name), 2, column++);
    return search;
}

// The order of the returned list is the order of the buttons on the form. The detailed registers
// get no SMS button, and only the plain purchase register gets Export and Import.
QList<QPushButton *> frmMilkRegister::buildButtons()
{
    QList<QPushButton *> buttons{makeBulkDelete([this] { return mayDelete(); }),
                                 ui::NamedButton(this, "cmdPrint", QStringLiteral("&Print"))};
    if (isPlain())
        buttons << buildSmsPanel();
    if (isPlain() && isPurchase()) {
        buttons << ui::NamedButton(this, "cmdExport", QStringLiteral("E&xport"));
        buttons << ui::NamedButton(this, "cmdImport", QStringLiteral("I&mport"));
    }
    auto *cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    buttons << cmdClose;
    setCancelButton(cmdClose);
    return buttons;
}

QPushButton *frmMilkRegister::buildSmsPanel()
{
    fraSMS = new ui::BulkSmsPanel(m_session, QLatin1String(m_screenKind.kind->smsKey), this);
    fraSMS->setObjectName(QStringLiteral("fraSMS"));
    fraSMS->setSenderPause(RegisterSenderPauseMs);
    fraSMS->setMinimumWidth(320);
    fraSMS->setMaximumWidth(420);
    // Alt+M is the panel's Send SMS; Alt+S shows and hides the panel.
    auto *cmdSMS = ui::NamedButton(this, "cmdSMS", QStringLiteral("&SMS"));
    cmdSMS->setCheckable(true);
    // The click goes to the panel, and the panel's shownChanged then sets the button's checked
    // state. The button therefore follows the panel also when something else hides it, such as
    // cmdClose_Click().
    connect(cmdSMS, &QPushButton::clicked, this, [this] { fraSMS->cmdSMS_Click(); });
    connect(fraSMS, &ui::BulkSmsPanel::shownChanged, cmdSMS, &QPushButton::setChecked);
    // The ticked entries are looked up when the panel asks for them, so ticks changed after the
    // panel was built count.
    fraSMS->setRecipients([this] {
        QList<ui::SmsRecipient> recipients;
        for (const registers::EntryMobile &entry :
             registers::MobilesOfEntries(m_session.company(), list()->checkedIds()))
            recipients.append({entry.voucherId, entry.mobile});
        return recipients;
    });
    fraSMS->setExpand([this](const QString &text, qint64 voucherId) {
        return milk_purchase::ExpandSmsTemplate(m_session.company(), text, voucherId,
                                                m_session.user().id);
    });
    return cmdSMS;
}

ui::BookSource frmMilkRegister::bookSource()
{
    // The search reads its lines and makes the list's items at once
    // (search()), and hands them to the list itself: no query here.
    ui::BookSource source;
    // These functions run later, on the clerk's action, and use the window's session and kind
    // through the captured this.
    source.remove = [this](const QList<qint64> &ids) {
        return registers::DeletedText(
            registers::DeleteEntries(m_session.company(), *m_screenKind.kind, ids));
    };
    source.print = [this] { print(); };
    source.open = [this](qint64 voucherId) {
        modVoucherModify::ModifyVoucher(m_session, voucherId);
    };
    return source;
}

QWidget *frmMilkRegister::buildTotals()
{
    auto *strip = new QWidget(this);
    auto *grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 0, 0, 0);
    const bool purchase = isPurchase();
    // The detailed sale register shows no SNF at all, the plain sale register only the kilograms,
    // and both purchase registers the kilograms and the average. That makes four, five and six
    // boxes, with txtV3 and txtV4 left null where they are not built.
    const bool snf = purchase || isPlain();
    txtQty = ui::FigureBox(this, "txtQty");
    txtV1 = ui::FigureBox(this, "txtV1");
    txtV2 = ui::FigureBox(this, "txtV2");
    txtSubtotal = ui::FigureBox(this, "txtSubtotal");
    QList<std::pair<QString, QLineEdit *>> boxes{{QStringLiteral("Total Ltrs"), txtQty},
                                                 {QStringLiteral("Average Fat %"), txtV1},
                                                 {QStringLiteral("Total Fat Kg"), txtV2}};
    if (purchase) {
        txtV4 = ui::FigureBox(this, "txtV4");
        boxes.append({QStringLiteral("Average SNF %"), txtV4});
    }
    if (snf) {
        txtV3 = ui::FigureBox(this, "txtV3");
        boxes.append(
            {purchase ? QStringLiteral("Total SNF Kg") : QStringLiteral("Tatal SNF Kg"), txtV3});
    }
    boxes.append({QStringLiteral("Subtotal"), txtSubtotal});
    // Column 0 holds nothing and takes the spare width, which pushes the boxes to the right; they
    // start at column 1 for that reason.
    grid->setColumnStretch(0, 1);
    int column = 1;
    for (const auto &[caption, box] : std::as_const(boxes)) {
        // The caption and its box share a column, so the column is only advanced with the second
        // of the two calls.
        grid->addWidget(new QLabel(caption, strip), 0, column);
        grid->addWidget(box, 1, column++);
    }
    return strip;
}

void frmMilkRegister::Form_Load()
{
    showDeleteByRight();
    ui::ApplyRegionalCaptions(this, {{"lblPurchaseRegister", m_screenKind.kind->regionalKey, 3},
                                     {"lblMilkType", "MilkType"},
                                     {"lblShift", "Shift"},
                                     {"lblCode", "Code"},
                                     {"lblFarmerName", "FarmerName"}});
    m_session.openCompany();
    initPeriod();
    // Null on the detailed registers, which have no SMS panel.
    if (fraSMS)
        fraSMS->LoadSmsTemplates();
}

// The larger width and the larger height are chosen separately: a base hint of 1200 by 500 gives
// 1200 by 565.
QSize frmMilkRegister::sizeHint() const
{
    // 8475 twips high; wide enough that the list's columns need no
    // scrolling, bounded by the main window's area.
    return QSize(1060, 565).expandedTo(ui::Screen::sizeHint());
}

bool frmMilkRegister::mayDelete() const
{
    return m_session.may(m_screenKind.kind->rightsEntry, data::Action::Delete);
}

// The flag true given with each index is the one buildSearch() used for the captions of the same
// list. Change both together, or an index may no longer match its caption.
registers::RegisterFilter frmMilkRegister::filter() const
{
    return {m_screenKind.kind,
            period().from->date(),
            period().to->date(),
            modVoucherModify::MilkTypeKey(cboMilkType->currentIndex(), true),
            modVoucherModify::ShiftKey(cboShift->currentIndex(), true),
            txtSearch->text(),
            txtSearch1->text()};
}

namespace {

// What a fill lists: the lines of the search, the list's items of them and
// their totals.
struct Listed
{
    QList<registers::RegisterLine> lines;
    ui::ListItems items;
    registers::RegisterTotals totals;
};

// The items of a long list, their texts and ticks, are made here too, behind
// the bar: the window's thread only hands them to the list.
Listed readListed(const platform::Database &db, const registers::RegisterFilter &filter,
                  Design design, bool ticked)
{
    // Works from its arguments alone and touches no widget of the window, because search() may run
    // it behind the bar. The filter's kind must be set, as the totals depend on it.
    Listed listed;
    listed.lines = registers::ReadRegister(db, filter);
    listed.totals = registers::TotalsOf(listed.lines, *filter.kind);
    const QList<registers::RegisterColumn> &columns = registers::Columns(design);
    QList<ui::ListRow> rows;
    rows.reserve(listed.lines.size());
    // The voucher id goes into each row so that opening, deleting and texting can find the entry
    // behind it.
    for (const registers::RegisterLine &line : std::as_const(listed.lines))
        rows << ui::RowOf(columns, line.voucherId, line);
    listed.items = ui::ListItems(ui::ListColumns(columns), rows, ticked);
    return listed;
}

} // namespace

void frmMilkRegister::search()
{
    const registers::RegisterFilter searched = filter();
    // A fill can come again while one runs behind the bar (the window
    // activated meanwhile); the one running lists the same.
    if (m_filling)
        return;
    // Put back to false on every way out, the early return below included; otherwise one failed
    // read would block all later fills.
    const QScopedValueRollback filling(m_filling, true);
    // The plain purchase register ticks the new rows as "&All" stands;
    // every other register lists them unticked.
    const bool ticked = isPlain() && isPurchase() && chkSelectAll->isChecked();
    std::optional<Listed> listed;
    // The result is assigned only when the read has run to its end. After an error it is still
    // empty, and the lines, the filter, the totals and the list all stay with the previous fill,
    // so a print never mixes two searches.
    trapped([&] {
        // One lambda serves both ways of reading. From and To on the same day give daysTo() 0 and
        // a direct call; the 1st to the 2nd gives 1 and goes behind the bar. The progress argument
        // is left unused, as the direct call passes an empty one.
        const auto read = [&](const platform::Database &db, const ui::Progress &) {
            listed = readListed(db, searched, m_screenKind.design, ticked);
        };
        // A day's list (a search at each keystroke) is read at once; a longer
        // period behind the bar.
        if (searched.from.daysTo(searched.to) > 0)
            ui::ReadInBackground(QStringLiteral("Reading the register ..."), m_session.company(),
                                 read);
        else
            read(m_session.company(), {});
    });
    if (!listed)
        return;
    m_lines = std::move(listed->lines);
    m_listed = searched;
    list()->ShowItems(std::move(listed->items));
    showTotals(listed->totals);
}

// The whole set is kept for print(), including figures this register has no box for, such as the
// SNF totals on the detailed sale register.
void frmMilkRegister::showTotals(const registers::RegisterTotals &totals)
{
    m_totals = totals;
    txtQty->setText(totals.totalQty);
    txtSubtotal->setText(totals.subtotal);
    txtV1->setText(totals.avgFat);
    txtV2->setText(totals.totalFatKg);
    if (txtV3)
        txtV3->setText(totals.totalSnfKg);
    if (txtV4)
        txtV4->setText(totals.avgSnf);
}

void frmMilkRegister::print()
{
    // The printed rows are the texts of the list itself, so the paper repeats what the screen
    // shows.
    QList<QStringList> rows;
    for (const ui::ListRow &row : list()->shownRows())
        rows << row.texts;
    const registers::RegisterKind &kind = *m_screenKind.kind;
    const QString designName = QLatin1String(kind.designName);
    const platform::Database &company = m_session.company();
    // With a design file of the kind's name present, the print rows are written to the company
    // list database and that file is shown. Without one they are written to the company's own
    // database and shown through a numbered report, plain or detailed. Either way the rows must be
    // filled in before the report opens.
    if (modVoucherModify::ReportFileExists(designName)) {
        if (!dbModule::OpenCompanyListDb())
            return;
        registers::FillRegisterPrint(dbModule::CompanyListDatabase(), company, kind,
                                     m_screenKind.design, rows, m_totals, m_listed.from,
                                     m_listed.to);
        modVoucherModify::ShowReport(company,
                                     data::ExternalReport(designName + QStringLiteral(".rpt")));
        return;
    }
    registers::FillRegisterPrint(company, company, kind, m_screenKind.design, rows, m_totals,
                                 m_listed.from, m_listed.to);
    modVoucherModify::ShowReport(
        company, {isPlain() ? registers::PlainReportNo : registers::DetailedReportNo});
}

void frmMilkRegister::cmdClose_Click()
{
    // The sale register's Close first hides an open SMS panel.
    if (fraSMS && !isPurchase() && fraSMS->isVisible()) {
        // This is the same toggle the SMS button uses, so the button is unchecked with it. The
        // next Close finds the panel hidden and closes the window.
        fraSMS->cmdSMS_Click();
        return;
    }
    close();
}

void frmMilkRegister::cmdExport_Click()
{
    QString path = platform::desktop::saveFile(QStringLiteral("Export Milk Purchases"),
                                               QStringLiteral("Workbooks (*.xlsx)"));
    if (path.isEmpty())
        return;
    // A typed name "May" becomes "May.xlsx", while "May.XLSX" is kept, as the comparison ignores
    // case.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    // A copy, because the window may become active and be filled again while the export runs,
    // which would replace m_lines. QList shares its data until one side changes, so the copy costs
    // little.
    const QList<registers::RegisterLine> lines = m_lines;
    if (!workbookStep(QStringLiteral("Exporting milk purchases ..."),
                      [&](const ui::Progress &progress) {
                          registers::ExportMilkWorkbook(lines, path, progress);
                      }))
        return;
    // Left open in front of the operator, to look at and keep.
    platform::desktop::openDocument(path);
}

bool frmMilkRegister::workbookStep(const QString &label,
                                   const std::function<void(const ui::Progress &)> &step)
{
    // Only a WorkbookError becomes a message and false; any other exception goes on to the caller.
    try {
        ui::RunInBackground(label, step);
    } catch (const platform::workbook::WorkbookError &error) {
        platform::desktop::message(error.message(), platform::desktop::programTitle(),
                                   platform::MsgIcon::Critical);
        return false;
    }
    return true;
}

void frmMilkRegister::cmdImport_Click()
{
    bool imported = false;
    // The flag keeps its false when the import throws, so the list is filled again only after an
    // import that returned normally and stored something.
    trapped([&] { imported = importWorkbook(); });
    if (imported)
        cmdOK_Click();
}

QString frmMilkRegister::chooseWorkbook() const
{
    const QString path = platform::desktop::openFile(QStringLiteral("Select Excel File"),
                                                     QStringLiteral("Workbooks (*.xls *.xlsx)"));
    // An empty path, from a cancelled dialog or a No to the question, is the one sign of stopping
    // that importWorkbook() tests for.
    if (path.isEmpty() ||
        !platform::desktop::askYesNo(
            QStringLiteral("Getting data from excel file may take several minutes to "
                           "complete\r\rAre you sure to fetch data from Excel Sheet"),
            QStringLiteral("Confirm Fetch")))
        return {};
    return path;
}

bool frmMilkRegister::importWorkbook()
{
    if (!m_session.may(data::rights::MilkPurchase, data::Action::Add))
        return false;
    const QString path = chooseWorkbook();
    if (path.isEmpty())
        return false;
    registers::MilkSheet sheet;
    // Taken here so that the two steps behind the bar can each open a connection of their own
    // instead of using the session's.
    const QString companyFile = m_session.companyFilePath();
    if (!workbookStep(QStringLiteral("Reading the sheet ..."), [&](const ui::Progress &progress) {
            const auto db = platform::Database::open(companyFile);
            sheet = registers::ReadMilkWorkbook(db, path, progress);
        }))
        return false;
    // A sheet imported again, after an import that was cut off, would store
    // its first rows twice.
    if (sheet.refused.isEmpty() && sheet.alreadyStored > 0 &&
        !platform::desktop::askYesNo(registers::AlreadyStoredQuestion(sheet),
                                     QStringLiteral("Rows Already Stored"),
                                     platform::MsgIcon::Question))
        return false;
    // A refused sheet gets here without the question above, and ImportResultText() words the
    // message for that case as well.
    registers::MilkImport result;
    // Taken once before the step starts, so the whole sheet is stored with one time however long
    // it takes.
    const QDateTime now = QDateTime::currentDateTime();
    // The workbook has been read by now, so this step does without workbookStep(); an error here
    // ends in the trapped() of cmdImport_Click().
    ui::RunInBackground(QStringLiteral("Importing milk purchases ..."),
                        [&](const ui::Progress &progress) {
                            const auto db = platform::Database::open(companyFile);
                            result = registers::StoreMilkSheet(db, sheet, now, progress);
                        });
    platform::desktop::message(registers::ImportResultText(result),
                               platform::desktop::programTitle());
    return result.stored > 0;
}

// The base class has the first say, and the panel sees a key only when the base did not take it.
// Without a panel the base's answer stands.
bool frmMilkRegister::previewKey(QWidget *target, QKeyEvent *event)
{
    return ui::BookScreen::previewKey(target, event) ||
           (fraSMS && fraSMS->previewKey(target, event));
}
