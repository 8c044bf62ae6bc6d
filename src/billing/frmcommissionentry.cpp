#include "frmcommissionentry.h"

#include "data/captions.h"
#include "data/session.h"
#include "platform/core/numbers.h"
#include "platform/desktop/desktop.h"
#include "ui/boxes.h"
#include "ui/buttons.h"
#include "ui/datepickers.h"
#include "ui/liststripes.h"
#include "ui/screennames.h"
#include "ui/trap.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desktop = platform::desktop;
using billing::CommissionLine;
using platform::MsgIcon;

namespace {

enum Column
{
    ColId,
    ColCode,
    ColName,
    ColMobile,
    ColLitres,
    ColCommission,
};

QTreeWidget *farmerList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("LV1"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name"),
                           QStringLiteral("Mobile"), QStringLiteral("Ltrs"),
                           QStringLiteral("Commission")});
    // The widths the screen was designed with (twips / 15), the ID column
    // wide enough for its check box.
    const int widths[] = {70, 133, 333, 167, 133, 133};
    for (int column = 0; column < 6; ++column)
        list->setColumnWidth(column, widths[column]);
    list->headerItem()->setTextAlignment(ColLitres, Qt::AlignRight | Qt::AlignVCenter);
    list->headerItem()->setTextAlignment(ColCommission, Qt::AlignRight | Qt::AlignVCenter);
    return list;
}

} // namespace

frmCommissionEntry::frmCommissionEntry(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmCommissionEntry, QStringLiteral("Commission"), parent),
      m_session(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
    ui::Trapped(ui::ErrorBox::Information, [this] { Form_Load(); });
}

QSize frmCommissionEntry::sizeHint() const
{
    // Room for every column of the list; the main window's area bounds it.
    return QSize(1000, 560).expandedTo(ui::Screen::sizeHint());
}

void frmCommissionEntry::buildForm()
{
    fraInformation = new QFrame(this);
    fraInformation->setObjectName(QStringLiteral("fraInformation"));
    fraInformation->setFrameShape(QFrame::StyledPanel);
    auto *heading = new QLabel(QStringLiteral("COMMISSION"), fraInformation);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    lblBalanceList = new QLabel(fraInformation);
    lblBalanceList->setObjectName(QStringLiteral("lblBalanceList"));
    dtpDate = ui::DatePicker(fraInformation, "dtpDate", QStringLiteral("Click to Choose Date"));
    dtpFromDate =
        ui::DatePicker(fraInformation, "dtpFromDate", QStringLiteral("Click to Choose Date"));
    dtpToDate = ui::DatePicker(fraInformation, "dtpToDate", QStringLiteral("Click to Choose Date"));
    cmdOK = ui::NamedButton(fraInformation, "cmdOK", QStringLiteral("&O.K."));
    chkSelectAll = new QCheckBox(QStringLiteral("Select &All"), fraInformation);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));

    auto *period = new QGridLayout(fraInformation);
    period->addWidget(heading, 0, 0, 1, 2);
    period->addWidget(lblBalanceList, 0, 2, 1, 3);
    period->addWidget(new QLabel(QStringLiteral("Entry Date"), fraInformation), 1, 0);
    period->addWidget(new QLabel(QStringLiteral("From Date"), fraInformation), 1, 1);
    period->addWidget(new QLabel(QStringLiteral("To Date"), fraInformation), 1, 2);
    period->addWidget(dtpDate, 2, 0);
    period->addWidget(dtpFromDate, 2, 1);
    period->addWidget(dtpToDate, 2, 2);
    period->addWidget(cmdOK, 2, 3);
    period->addWidget(chkSelectAll, 2, 4);
    period->setColumnStretch(5, 1);

    LV1 = farmerList(this);

    txtTotalDr = ui::FigureBox(this, "txtTotalDr");
    txtTotalCr = ui::FigureBox(this, "txtTotalCr");
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Ltrs"), this));
    totals->addWidget(txtTotalDr);
    totals->addWidget(new QLabel(QStringLiteral("Total Commission"), this));
    totals->addWidget(txtTotalCr);

    cmdNew = ui::NamedButton(this, "cmdNew", QStringLiteral("&New"));
    cmdDelete = ui::NamedButton(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("Close"));
    auto *buttons = ui::ButtonRow({cmdNew, cmdDelete, cmdClose});
    buttons->insertStretch(0, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraInformation);
    layout->addWidget(LV1, 1);
    layout->addLayout(totals);
    layout->addLayout(buttons);

    connect(cmdNew, &QPushButton::clicked, this, &frmCommissionEntry::cmdNew_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmCommissionEntry::cmdOK_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmCommissionEntry::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmCommissionEntry::chkSelectAll_Click);
    connect(LV1, &QTreeWidget::itemChanged, this, &frmCommissionEntry::LV1_ItemCheck);

    setCancelButton(cmdClose);
    setFirstBox(cmdNew);
    setPlacement(QPoint(2, 2));
}

void frmCommissionEntry::Form_Load()
{
    ApplyLanguageCaptions();
    m_session.openCompany();
    for (QDateEdit *picker : {dtpDate, dtpFromDate, dtpToDate})
        picker->setDate(modVoucherModify::InitDatePicker(*picker));
    chkSelectAll->setChecked(true);
    setMode(Mode::None);
}

void frmCommissionEntry::ApplyLanguageCaptions()
{
    // Each setting on its own: a pack that lacks one keeps the label's own.
    const auto attempt = [](auto &&step) {
        try {
            step();
        } catch (const std::exception &) {
        }
    };
    QFont font = lblBalanceList->font();
    attempt([&] { font.setFamily(modVoucherModify::LanguageText(QStringLiteral("FontName"))); });
    attempt([&] {
        font.setPointSizeF(
            numbers::valOf(modVoucherModify::LanguageText(QStringLiteral("FontSize"))) + 3);
    });
    lblBalanceList->setFont(font);
    attempt(
        [&] { lblBalanceList->setText(modVoucherModify::LanguageText(QStringLiteral("OT1"))); });
}

void frmCommissionEntry::setMode(Mode mode)
{
    m_mode = mode;
    if (mode != Mode::Update)
        m_voucherId = 0;
    switch (mode) {
    case Mode::None:
        cmdNew->setText(QStringLiteral("&New"));
        break;
    case Mode::New:
        cmdNew->setText(QStringLiteral("&Save"));
        break;
    case Mode::Update:
        cmdNew->setText(QStringLiteral("&Update"));
        break;
    }
    fraInformation->setEnabled(mode != Mode::None);
    cmdDelete->setEnabled(mode == Mode::Update);
}

void frmCommissionEntry::cmdNew_Click()
{
    if (m_mode == Mode::None) {
        setMode(Mode::New);
        dtpDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    ui::Trapped(ui::ErrorBox::Information, [this] { SaveEntry(); });
}

void frmCommissionEntry::SaveEntry()
{
    using Status = billing::CommissionSaveResult::Status;
    ShowTotals();
    const billing::CommissionVoucher voucher{m_voucherId, dtpDate->date(), dtpFromDate->date(),
                                             dtpToDate->date(), listedLines()};
    const billing::CommissionSaveResult result =
        billing::SaveCommission(m_session.company(), voucher);
    switch (result.status) {
    case Status::NothingToCharge:
        return;
    case Status::VoucherMissing:
        desktop::message(
            QStringLiteral("This entry has been deleted meanwhile and can not be updated"),
            desktop::programTitle(), MsgIcon::Information);
        setMode(Mode::New);
        return;
    case Status::Saved:
        break;
    }
    // The voucher is stored: from now on the same click updates it.
    setMode(Mode::Update);
    m_voucherId = result.voucherId;
}

void frmCommissionEntry::ModifyFields(qint64 voucherId)
{
    ui::Trapped(ui::ErrorBox::Information, [&] {
        const std::optional<billing::CommissionVoucher> voucher =
            billing::LoadCommission(m_session.company(), voucherId);
        if (!voucher)
            return;
        setMode(Mode::Update);
        m_voucherId = voucher->voucherId;
        if (voucher->date.isValid())
            dtpDate->setDate(voucher->date);
        if (voucher->from.isValid())
            dtpFromDate->setDate(voucher->from);
        if (voucher->to.isValid())
            dtpToDate->setDate(voucher->to);
        showLines(voucher->lines);
    });
}

void frmCommissionEntry::cmdOK_Click()
{
    ui::Trapped(ui::ErrorBox::Information, [this] { FillFarmerList(); });
}

void frmCommissionEntry::FillFarmerList()
{
    showLines(billing::FillFarmerList(m_session.company(), dtpFromDate->date(), dtpToDate->date()));
}

void frmCommissionEntry::showLines(const QList<CommissionLine> &lines)
{
    m_filling = true;
    LV1->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(lines.size());
    for (const CommissionLine &line : lines) {
        auto *item = new QTreeWidgetItem(
            {line.id, line.code, line.name, line.mobile, line.litres, line.commission});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ColId, Qt::Unchecked);
        item->setTextAlignment(ColLitres, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(ColCommission, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    LV1->addTopLevelItems(items);
    modVoucherModify::StripeListView(LV1, false);
    m_filling = false;
    SelectAll();
    if (LV1->topLevelItemCount() > 0)
        LV1->setCurrentItem(LV1->topLevelItem(0));
}

QList<CommissionLine> frmCommissionEntry::listedLines() const
{
    QList<CommissionLine> lines;
    lines.reserve(LV1->topLevelItemCount());
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LV1->topLevelItem(i);
        lines << CommissionLine{item->text(ColId),
                                item->text(ColCode),
                                item->text(ColName),
                                item->text(ColMobile),
                                item->text(ColLitres),
                                item->text(ColCommission),
                                item->checkState(ColId) == Qt::Checked};
    }
    return lines;
}

void frmCommissionEntry::chkSelectAll_Click()
{
    ui::Trapped(ui::ErrorBox::Information, [this] { SelectAll(); });
}

// Every row takes the state of the Select All box.
void frmCommissionEntry::SelectAll()
{
    const Qt::CheckState state = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    m_filling = true;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i)
        LV1->topLevelItem(i)->setCheckState(ColId, state);
    m_filling = false;
    ShowTotals();
}

void frmCommissionEntry::LV1_ItemCheck(QTreeWidgetItem *, int column)
{
    if (!m_filling && column == ColId)
        ui::Trapped(ui::ErrorBox::Information, [this] { ShowTotals(); });
}

void frmCommissionEntry::ShowTotals()
{
    const billing::CommissionTotals totals = billing::ShowTotals(listedLines());
    txtTotalDr->setText(totals.litres);
    txtTotalCr->setText(totals.commission);
}

void frmCommissionEntry::cmdDelete_Click()
{
    if (m_mode != Mode::Update || m_voucherId <= 0)
        return;
    if (!desktop::askYesNo(QStringLiteral("Are you sure to delete this Voucher...?"),
                           QStringLiteral("Delete"), MsgIcon::Question))
        return;
    bool deleted = false;
    ui::Trapped(ui::ErrorBox::Information, [&] {
        billing::DeleteCommission(m_session.company(), m_voucherId);
        deleted = true;
    });
    if (!deleted)
        return;
    desktop::message(QStringLiteral("Entries deleted successfully...!"), desktop::programTitle(),
                     MsgIcon::None);
    close();
}
