// The controls of the collection form and where they stand. The order in
// which Enter and Tab visit the boxes is their visual order (ui::Screen), so
// the grid below is also the keyboard path of a pour: date, shift, entry
// number, code, litres, FAT, SNF or CLR (in the same place), milk type, rate,
// amount, Save, Close.
#include "collectionform.h"
#include "collectionform_p.h"
#include "daylistview.h"

#include "ui/buttons.h"
#include "ui/datebox.h"
#include "ui/forms.h"
#include "ui/keyfilters.h"
#include "ui/layouting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace milk_purchase {

namespace {

// Bold and the given points over the form's font.
void enlarge(QWidget *widget, int points)
{
    QFont font = widget->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + points);
    widget->setFont(font);
}

// Widgets side by side as one cell of the form's grid.
QWidget *together(std::initializer_list<ui::LayoutItem> items)
{
    auto *cell = new QWidget;
    ui::Row(items).withoutMargins().attachTo(cell);
    return cell;
}

// A caption in its two languages at one place: the English label lblV<n>
// and the regional label lblX<n>; the company's main language shows one.
QWidget *captionPair(int number, const QString &english)
{
    auto *pair = new QWidget;
    auto *inEnglish = new QLabel(english);
    inEnglish->setObjectName(QStringLiteral("lblV%1").arg(number));
    auto *regional = new QLabel;
    regional->setObjectName(QStringLiteral("lblX%1").arg(number));
    regional->hide();
    ui::Row{inEnglish, regional}.withoutMargins().attachTo(pair);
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
    createInputs();
    createLabels();
    cmdSave = ui::NamedButton(this, "cmdSave", QStringLiteral("&Save"));
    cmdClose = ui::NamedButton(this, "cmdClose", QStringLiteral("&Close"));
    connect(cmdSave, &QPushButton::clicked, this, &CollectionForm::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &CollectionForm::cmdClose_Click);
    // Escape first folds away the search list, the average panel or the
    // weighing panel, then closes the screen, as Close does.
    setCancelButton(cmdClose);
    createSearchList();
}

void CollectionForm::createInputs()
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
}

void CollectionForm::createLabels()
{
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
    imgPhoto->setFixedSize(collection::PhotoSize);
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->setFrameShape(QFrame::Box);
    lblSNFCaption = captionPair(4, QStringLiteral("S.N.F. [%]"));
    lblCLRCaption = captionPair(11, QStringLiteral("C.L.R. [%]"));
}

// The farmer search list under the code box.
void CollectionForm::createSearchList()
{
    fraLV = ui::make<QFrame>(this, "fraLV");
    fraLV->setFrameShape(QFrame::StyledPanel);
    lvwTemp = ui::make<QTreeWidget>(fraLV, "lvwTemp");
    lvwTemp->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("ID"), QStringLiteral("Code"),
                              QStringLiteral("Mobile")});
    lvwTemp->setColumnHidden(1, true);
    lvwTemp->setRootIsDecorated(false);
    // The list is entered by the Down arrow from the code box, not by Enter.
    lvwTemp->setFocusPolicy(Qt::ClickFocus);
    ui::Column{lvwTemp}.withoutMargins().attachTo(fraLV);
    fraLV->setMaximumHeight(160);
    fraLV->hide();
}

// Each field beside its caption; number: the caption's pair of labels.
// SNF and CLR share one place: the input method shows one of them.
QWidget *CollectionForm::entryFrame()
{
    auto *fraParty = new QWidget(this);
    fraParty->setObjectName(QStringLiteral("fraParty"));
    const auto pair = [](int number, const char *text) {
        return captionPair(number, QLatin1String(text));
    };
    ui::Grid{
        {pair(8, "Date"), together({ui::Grow{dtpDate}, lblDay}), pair(9, "Shift"), cboShift,
         new QLabel(QStringLiteral("Entry No.")), txtVchNo},
        {pair(1, "Code"), txtPartyCode},
        {nullptr, ui::Span{fraLV, 5}},
        {pair(2, "Ltrs"), txtQty, pair(3, "Fat [%]"), txtFatPercentage,
         together({lblSNFCaption, lblCLRCaption}), together({txtSNFPercentage, txtCLRPercentage})},
        {pair(5, "Milk Type"), cboMilkType, pair(6, "Milk Rate"), txtMilkRate,
         pair(7, "Net Amount"), txtSubtotal},
        {ui::Span{ui::Row{ui::Stretch{}, cmdSave, cmdClose}, 6}},
    }
        .stretchColumns({1, 3, 5})
        .withoutMargins()
        .attachTo(fraParty);
    return fraParty;
}

QWidget *CollectionForm::farmerPanel()
{
    auto *panel = new QWidget(this);
    if (m_variant == Variant::WithDevices)
        lblAddedWater = ui::make<QLabel>(this, "lblAddedWater");
    ui::Column{ui::Row{ui::Stretch{}, imgPhoto, ui::Stretch{}},
               lblFarmerName,
               lblPrintName,
               lblMobile,
               lblAverageFat,
               lblAddedWater,
               ui::Stretch{}}
        .withoutMargins()
        .attachTo(panel);
    panel->setFixedWidth(220);
    return panel;
}

QWidget *CollectionForm::weighingPanel()
{
    fraWeight = ui::make<QFrame>(this, "fraWeight");
    fraWeight->setFrameShape(QFrame::StyledPanel);
    lblWeight = ui::make<QLabel>(this, "lblWeight");
    lblWeight->setText(QStringLiteral("00.000"));
    enlarge(lblWeight, 10);
    lblWeight->setCursor(Qt::PointingHandCursor);
    lblWeight->installEventFilter(this);
    // One line, the weight between its two captions: the panel opens under
    // the entry without pushing the day's totals off a 768-pixel screen.
    ui::Row row{new QLabel(QStringLiteral("Get weight from Weighing Scale")), ui::Stretch{},
                lblWeight, ui::Stretch{},
                new QLabel(QStringLiteral("Press Enter When Weight is Correct"))};
    row.layout()->setContentsMargins(6, 2, 6, 2);
    row.attachTo(fraWeight);
    fraWeight->hide();
    return fraWeight;
}

// The day's list of the date and shift, with its totals.
QWidget *CollectionForm::dayListFrame()
{
    auto *fraDayList = new QWidget(this);
    fraDayList->setObjectName(QStringLiteral("fraDayList"));
    // Low enough that the farmer's panel and the weighing panel still fit a
    // 768-pixel screen without scrolling; the list takes the room left.
    fraDayList->setMinimumHeight(140);
    m_dayList = new DayListView(fraDayList);
    ui::Column{m_dayList}.withoutMargins().attachTo(fraDayList);
    return fraDayList;
}

void CollectionForm::buildLayout()
{
    createControls();
    ui::Column{
        ui::Row{lblHeader, ui::Space{16}, lblX10, ui::Stretch{}, lblTime},
        ui::Row{
            // The duplicate warning runs along the entry, where a long
            // regional text has the width it needs, instead of wrapping down
            // the farmer's panel.
            ui::Column{entryFrame(), lblMsg,
                       m_variant == Variant::WithDevices ? weighingPanel() : nullptr,
                       ui::Stretch{}},
            farmerPanel(),
        },
        ui::Grow{dayListFrame()},
    }
        .attachTo(this);
    setParts({dtpDate, lblDay, txtVchNo, cmdSave});
    resize(1100, 640);
}

} // namespace milk_purchase
