/*
 * Shows the numbering mode of a voucher type and changes it in the company's data. A click on the
 * list stores the type in m_chosenType and shows its present mode; Change then unlocks the list of
 * modes, and OK compares the two and applies the new one. Some modes first ask whether the stored
 * entries should be renumbered, and the answer goes to ChangeMode() along with the mode. Database
 * errors are caught in the handlers and shown there.
 */
#include "frmvouchernumbering.h"

#include "data/session.h"

#include "data/screennames.h"

#include "data/dbmodule.h"
#include "data/numbering.h"
#include "platform/desktop/desktop.h"
#include "ui/buttons.h"
#include "ui/forms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace desktop = platform::desktop;
using platform::MsgButtons;
using platform::MsgIcon;

frmVoucherNumbering::frmVoucherNumbering(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmVoucherNumbering, QStringLiteral("VOUCHER NUMBERING"), parent),
      m_session(session)
{
    // The controls must exist before Form_Load() clears them.
    buildControls();
    Form_Load();
}

QString frmVoucherNumbering::TransactionTypeOf(const QString &listEntry)
{
    return numbering::TransactionTypeOf(listEntry);
}

void frmVoucherNumbering::buildControls()
{
    auto *title = ui::make<QLabel>(this, "lblTitle", QStringLiteral("VOUCHER NUMBERING"));
    title->setAlignment(Qt::AlignCenter);

    auto *lstVoucherType = ui::make<QListWidget>(this, "lstVoucherType");
    lstVoucherType->addItems(numbering::ListEntries());
    txtVoucherNumbering = ui::make<QLineEdit>(this, "txtVoucherNumbering");
    txtVoucherNumbering->setReadOnly(true);
    cboVoucherNumbering = ui::make<QComboBox>(this, "cboVoucherNumbering");
    cboVoucherNumbering->addItems(numbering::Modes());
    cboVoucherNumbering->setCurrentIndex(-1);
    // Locked until Change is pressed, so that a mode is not altered by merely looking through the
    // types.
    cboVoucherNumbering->setEnabled(false);
    auto *cmdChange = ui::make<QPushButton>(this, "cmdChange", QStringLiteral("Change"));
    cmdOK = ui::make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    auto *cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Voucher Type"), this), 0, 0);
    grid->addWidget(lstVoucherType, 1, 0, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Voucher Numbering"), this), 0, 1);
    grid->addWidget(txtVoucherNumbering, 1, 1);
    grid->addWidget(cmdChange, 2, 1);
    grid->addWidget(cboVoucherNumbering, 3, 1);
    // The list of types takes the height the window gains.
    grid->setRowStretch(4, 1);
    auto *buttons = ui::ButtonRow({cmdOK, cmdClose});
    buttons->insertStretch(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(lstVoucherType, &QListWidget::itemClicked, this,
            &frmVoucherNumbering::lstVoucherType_Click);
    ui::ConnectHandlers(this);

    setCancelButton(cmdClose);
}

void frmVoucherNumbering::ClearTextBoxes()
{
    // The search would also find the inner editor of an editable combo box, which the test spares.
    // This combo box is not editable, so lineEdit() is null and each box found is cleared.
    for (QLineEdit *box : findChildren<QLineEdit *>()) {
        if (box != cboVoucherNumbering->lineEdit())
            box->clear();
    }
}

void frmVoucherNumbering::Form_Load()
{
    try {
        ClearTextBoxes();
        if (!m_session.openCompany())
            return; // the opener has shown its box
        numbering::ReadNumberingTable(m_session.company());
    } catch (const platform::DbError &error) {
        showError(error);
    }
}

void frmVoucherNumbering::lstVoucherType_Click(QListWidgetItem *item)
{
    m_chosenType = item ? item->text() : QString();
    // Locks the choice again for each newly clicked type, so that a mode picked for the previous
    // type is not applied to this one without pressing Change.
    cboVoucherNumbering->setEnabled(false);
    cmdOK->setEnabled(false);
    try {
        txtVoucherNumbering->setText(numbering::ReadMode(m_session.company(), m_chosenType));
    } catch (const platform::DbError &error) {
        showError(error);
    }
}

void frmVoucherNumbering::cmdChange_Click()
{
    cboVoucherNumbering->setEnabled(true);
    cmdOK->setEnabled(true);
    // Starts the choice at the present mode. A text that is not among the modes gives -1, and the
    // list then keeps the selection it had.
    const int index = static_cast<int>(numbering::Modes().indexOf(txtVoucherNumbering->text()));
    if (index >= 0)
        cboVoucherNumbering->setCurrentIndex(index);
    // Has to follow the enabling above, as a disabled box cannot take the focus.
    cboVoucherNumbering->setFocus();
}

// Only asks and changes nothing itself. For NotRequired the type is shown as its transaction type,
// for the other modes as the list entry.
bool frmVoucherNumbering::askRenumber(const QString &present, const QString &desired) const
{
    const QString shownType = desired == QLatin1String(numbering::NotRequired)
                                  ? TransactionTypeOf(m_chosenType)
                                  : m_chosenType;
    const QStringList lines = {
        QStringLiteral("This action will disturb your existing voucher numbering. "),
        QStringLiteral("Voucher Type:  ") + shownType,
        QStringLiteral("Present Voucher Numbering: ") + present,
        QStringLiteral("Desired Voucher Numbering:  ") + desired,
        QStringLiteral("The changes applied will be irreversible"),
        QStringLiteral("Do you wish to continue")};
    return desktop::message(lines.join(QLatin1Char('\r')), QString(), MsgIcon::Critical,
                            MsgButtons::YesNo) == platform::MsgAnswer::Yes;
}

void frmVoucherNumbering::cmdOK_Click()
{
    const QString present = txtVoucherNumbering->text();
    const QString desired = cboVoucherNumbering->currentText();
    // Nothing to do when the mode stays the same. This also covers OK pressed before any choice,
    // when both texts are empty.
    if (desired == present)
        return;
    bool ask = desired == QLatin1String(numbering::Automatic) ||
               desired == QLatin1String(numbering::Daily) ||
               desired == QLatin1String(numbering::NotRequired);
    // Separate is accepted for Sale and SaleReturn only; any other type ends here with a message
    // and no change.
    if (desired == QLatin1String(numbering::Separate)) {
        if (m_chosenType != QLatin1String("Sale") && m_chosenType != QLatin1String("SaleReturn")) {
            desktop::message(QStringLiteral("Seperate Invoice Series are not available in ") +
                             m_chosenType);
            return;
        }
        ask = true;
    }
    // The question is put only for the modes picked out above. A No turns off the renumbering
    // alone: ChangeMode() still runs and sets the new mode, with renumber false.
    const bool renumber = ask && askRenumber(present, desired);
    try {
        numbering::ChangeMode(m_session.company(), m_chosenType, desired, renumber);
    } catch (const platform::DbError &error) {
        showError(error); // rolled back: no number and no mode changed
        return;
    }
    if (renumber) {
        if (desired == QLatin1String(numbering::NotRequired))
            desktop::message(QStringLiteral("Records Updated"), QString(), MsgIcon::Information);
        else
            desktop::message(QStringLiteral("Records Updated"));
    }
    desktop::message(QStringLiteral("Voucher Numbering Changed Successfully"), QString(),
                     MsgIcon::Information);
}

void frmVoucherNumbering::cmdClose_Click()
{
    // Inside an MDI area the parent is the subwindow around the screen, and closing that removes
    // the frame together with its content. Elsewhere the screen closes itself.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}
