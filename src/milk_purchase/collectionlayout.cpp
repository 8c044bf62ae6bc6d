// The controls of the collection form and where they stand. The order in
// which Enter and Tab visit the boxes is their visual order (ui::Screen), so
// the grid below is also the keyboard path of a pour: date, shift, entry
// number, code, litres, FAT, SNF or CLR (in the same place), milk type, rate,
// amount, Save, Close.
#include "collectionform.h"
#include "daylistview.h"

#include "ui/buttons.h"
#include "ui/datebox.h"
#include "ui/forms.h"
#include "ui/keyfilters.h"

#include <QComboBox>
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

namespace milk_purchase {

namespace {

constexpr QSize PhotoSize(120, 140);

// Bold and the given points over the form's font.
void enlarge(QWidget *widget, int points)
{
    QFont font = widget->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + points);
    widget->setFont(font);
}

QLabel *caption(const QString &text)
{
    return new QLabel(text);
}

// A caption in its two languages at one place: the English label lblV<n>
// and the regional label lblX<n>; the company's main language shows one.
QWidget *captionPair(int number, const QString &english)
{
    auto *pair = new QWidget;
    auto *layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *inEnglish = new QLabel(english);
    inEnglish->setObjectName(QStringLiteral("lblV%1").arg(number));
    auto *regional = new QLabel;
    regional->setObjectName(QStringLiteral("lblX%1").arg(number));
    regional->hide();
    layout->addWidget(inEnglish);
    layout->addWidget(regional);
    return pair;
}

} // namespace

QLineEdit *CollectionForm::addBox(const char *name, bool numeric)
{
    auto *box = ui::make<QLineEdit>(this, name);
    box->installEventFilter(this);
    if (numeric)
        dbModule::KeyFilter::install(box, dbModule::KeyFilter::Kind::Decimal);
    m_boxes << box;
    return box;
}

void CollectionForm::createControls()
{
    dtpDate = ui::make<ui::DateBox>(this, "dtpDate");
    dtpDate->setCalendarPopup(true);
    cboShift = ui::make<QComboBox>(this, "cboShift");
    cboMilkType = ui::make<QComboBox>(this, "cboMilkType");
    for (QWidget *input : {static_cast<QWidget *>(dtpDate), static_cast<QWidget *>(cboShift),
                           static_cast<QWidget *>(cboMilkType)})
        input->installEventFilter(this);

    // The boxes of a pour; numeric ones take a number's keys only.
    const std::tuple<QLineEdit **, const char *, bool> boxes[] = {
        {&txtVchNo, "txtVchNo", true},
        {&txtPartyCode, "txtPartyCode", false},
        {&txtQty, "txtQty", true},
        {&txtFatPercentage, "txtFatPercentage", true},
        {&txtCLRPercentage, "txtCLRPercentage", true},
        {&txtSNFPercentage, "txtSNFPercentage", true},
        {&txtMilkRate, "txtMilkRate", true},
        {&txtSubtotal, "txtSubtotal", true}};
    for (const auto &[box, name, numeric] : boxes)
        *box = addBox(name, numeric);
    dbModule::KeyFilter::install(txtPartyCode, m_profile.farmerSearch
                                                   ? dbModule::KeyFilter::Kind::SqlChar
                                                   : dbModule::KeyFilter::Kind::Decimal);

    // lblX10: the title in the company's language, shown in every language;
    // its caption and font come from the language pack.
    const std::pair<QLabel **, const char *> labels[] = {{&lblHeader, "lblHeader"},
                                                         {&lblX10, "lblX10"},
                                                         {&lblDay, "lblDay"},
                                                         {&lblTime, "lblTime"},
                                                         {&lblFarmerName, "lblFarmerName"},
                                                         {&lblPrintName, "lblPrintName"},
                                                         {&lblMobile, "lblMobile"},
                                                         {&lblAverageFat, "lblAverageFat"},
                                                         {&lblMsg, "lblMsg"},
                                                         {&imgPhoto, "imgPhoto"}};
    for (const auto &[label, name] : labels)
        *label = ui::make<QLabel>(this, name);
    lblHeader->setText(m_profile.title);
    enlarge(lblHeader, 4);
    enlarge(lblFarmerName, 2);
    lblMsg->setStyleSheet(QStringLiteral("color: #b00000;"));
    lblMsg->setWordWrap(true);
    imgPhoto->setFixedSize(PhotoSize);
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->setFrameShape(QFrame::Box);
    lblSNFCaption = captionPair(4, QStringLiteral("S.N.F. [%]"));
    lblCLRCaption = captionPair(11, QStringLiteral("C.L.R. [%]"));

    cmdSave = ui::NamedButton(this, "cmdSave", QStringLiteral("&Save"));
    cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    connect(cmdSave, &QPushButton::clicked, this, &CollectionForm::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &CollectionForm::cmdClose_Click);
    // Escape first folds away the search list, the average panel or the
    // weighing panel, then closes the screen, as Close does.
    setCancelButton(cmdClose);

    fraLV = ui::make<QFrame>(this, "fraLV");
    fraLV->setFrameShape(QFrame::StyledPanel);
    lvwTemp = ui::make<QTreeWidget>(fraLV, "lvwTemp");
    lvwTemp->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("ID"), QStringLiteral("Code"),
                              QStringLiteral("Mobile")});
    lvwTemp->setColumnHidden(1, true);
    lvwTemp->setRootIsDecorated(false);
    // The list is entered by the Down arrow from the code box, not by Enter.
    lvwTemp->setFocusPolicy(Qt::ClickFocus);
    auto *listLayout = new QVBoxLayout(fraLV);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(lvwTemp);
    fraLV->setMaximumHeight(160);
    fraLV->hide();
}

QWidget *CollectionForm::entryFrame()
{
    auto *fraParty = new QWidget(this);
    fraParty->setObjectName(QStringLiteral("fraParty"));
    auto *grid = new QGridLayout(fraParty);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // number: the caption's pair of labels (0: English only).
    const auto place = [&](int column, int number, const QString &text, QWidget *field) {
        grid->addWidget(number ? captionPair(number, text) : caption(text), row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };
    auto *dateRow = new QWidget;
    auto *dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateLayout->addWidget(dtpDate, 1);
    dateLayout->addWidget(lblDay);
    place(0, 8, QStringLiteral("Date"), dateRow);
    place(1, 9, QStringLiteral("Shift"), cboShift);
    place(2, 0, QStringLiteral("Entry No."), txtVchNo);
    ++row;
    place(0, 1, QStringLiteral("Code"), txtPartyCode);
    ++row;
    grid->addWidget(fraLV, row, 1, 1, 5);
    ++row;
    place(0, 2, QStringLiteral("Ltrs"), txtQty);
    place(1, 3, QStringLiteral("Fat [%]"), txtFatPercentage);
    // SNF and CLR share one place: the input method shows one of them.
    auto *partsCaption = new QWidget;
    auto *partsCaptionLayout = new QHBoxLayout(partsCaption);
    partsCaptionLayout->setContentsMargins(0, 0, 0, 0);
    partsCaptionLayout->addWidget(lblSNFCaption);
    partsCaptionLayout->addWidget(lblCLRCaption);
    auto *parts = new QWidget;
    auto *partsLayout = new QHBoxLayout(parts);
    partsLayout->setContentsMargins(0, 0, 0, 0);
    partsLayout->addWidget(txtSNFPercentage);
    partsLayout->addWidget(txtCLRPercentage);
    grid->addWidget(partsCaption, row, 4);
    grid->addWidget(parts, row, 5);
    ++row;
    place(0, 5, QStringLiteral("Milk Type"), cboMilkType);
    place(1, 6, QStringLiteral("Milk Rate"), txtMilkRate);
    place(2, 7, QStringLiteral("Net Amount"), txtSubtotal);
    ++row;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    grid->addLayout(buttons, row, 0, 1, 6);
    for (int column : {1, 3, 5})
        grid->setColumnStretch(column, 1);
    return fraParty;
}

QWidget *CollectionForm::farmerPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(imgPhoto, 0, Qt::AlignHCenter);
    for (QLabel *label : {lblFarmerName, lblPrintName, lblMobile, lblAverageFat})
        layout->addWidget(label);
    if (m_variant == Variant::WithDevices) {
        lblAddedWater = ui::make<QLabel>(this, "lblAddedWater");
        layout->addWidget(lblAddedWater);
    }
    layout->addStretch();
    panel->setFixedWidth(220);
    return panel;
}

QWidget *CollectionForm::weighingPanel()
{
    fraWeight = ui::make<QFrame>(this, "fraWeight");
    fraWeight->setFrameShape(QFrame::StyledPanel);
    // One line, the weight between its two captions: the panel opens under
    // the entry without pushing the day's totals off a 768-pixel screen.
    auto *layout = new QHBoxLayout(fraWeight);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new QLabel(QStringLiteral("Get weight from Weighing Scale")));
    layout->addStretch();
    lblWeight = ui::make<QLabel>(this, "lblWeight");
    lblWeight->setText(QStringLiteral("00.000"));
    enlarge(lblWeight, 10);
    lblWeight->setCursor(Qt::PointingHandCursor);
    lblWeight->installEventFilter(this);
    layout->addWidget(lblWeight);
    layout->addStretch();
    layout->addWidget(new QLabel(QStringLiteral("Press Enter When Weight is Correct")));
    fraWeight->hide();
    return fraWeight;
}

void CollectionForm::buildLayout()
{
    createControls();
    auto *top = new QHBoxLayout;
    top->addWidget(lblHeader);
    top->addSpacing(16);
    top->addWidget(lblX10);
    top->addStretch();
    top->addWidget(lblTime);

    auto *entryColumn = new QVBoxLayout;
    entryColumn->addWidget(entryFrame());
    // The duplicate warning runs along the entry, where a long regional text
    // has the width it needs, instead of wrapping down the farmer's panel.
    entryColumn->addWidget(lblMsg);
    if (m_variant == Variant::WithDevices)
        entryColumn->addWidget(weighingPanel());
    entryColumn->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addLayout(entryColumn, 1);
    middle->addWidget(farmerPanel());

    // The day's list of the date and shift, with its totals, goes here.
    fraDayList = new QWidget(this);
    fraDayList->setObjectName(QStringLiteral("fraDayList"));
    // Low enough that the farmer's panel and the weighing panel still fit a
    // 768-pixel screen without scrolling; the list takes the room left.
    fraDayList->setMinimumHeight(140);
    auto *dayListLayout = new QVBoxLayout(fraDayList);
    dayListLayout->setContentsMargins(0, 0, 0, 0);
    m_dayList = new DayListView(fraDayList);
    dayListLayout->addWidget(m_dayList);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addWidget(fraDayList, 1);
    setParts({dtpDate, lblDay, txtVchNo, cmdSave});
    resize(1100, 640);
}

} // namespace milk_purchase
