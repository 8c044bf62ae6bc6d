#pragma once

#include "milkregister.h"

#include "data/session.h"
#include "ui/background.h"
#include "ui/bookscreen.h"
#include "ui/forms.h"
#include "ui/profiled.h"

namespace ui {
class BulkSmsPanel;
}

namespace registers {

// What sets the four register screens apart: the kind of entry and the
// list's design.
struct RegisterScreenKind
{
    const RegisterKind *kind;
    Design design;
    const char *screenName;
    const char *title;
};

extern const RegisterScreenKind PurchaseRegisterScreen;
extern const RegisterScreenKind SaleRegisterScreen;
extern const RegisterScreenKind PurchaseRegisterDetailedScreen;
extern const RegisterScreenKind SaleRegisterDetailedScreen;

} // namespace registers

// The milk registers: the milk lines of a period, narrowed by milk type,
// shift, farmer code (a new search at every keystroke) and the start of the
// name, with their totals. An entry opens in its entry screen; the ticked
// entries are deleted in bulk (and, on the plain pair, texted); the lines
// shown print through the kind's design. The plain purchase register also
// writes its lines to a workbook and reads milk purchases from one. The
// list is filled again each time the window becomes active.
class frmMilkRegister : public ui::BookScreen
{
    Q_OBJECT

public:
    frmMilkRegister(data::Session &session, const registers::RegisterScreenKind *screenKind,
                    QWidget *parent = nullptr);

    QSize sizeHint() const override;
    bool previewKey(QWidget *target, QKeyEvent *event) override;

    // The lines of the last fill, as the list holds them.
    const QList<registers::RegisterLine> &lines() const { return m_lines; }

protected:
    // FillList: runs the query with the filters and fills the list and the
    // totals. Errors show the screen's box and leave the list as it was.
    void search() override;

private slots:
    void cmdClose_Click();
    void cmdExport_Click();
    void cmdImport_Click();

private:
    void buildForm();
    QGridLayout *buildSearch();
    QWidget *buildTotals();
    QList<QPushButton *> buildButtons();
    // The bulk SMS panel of the plain registers, shown and hidden by cmdSMS.
    QPushButton *buildSmsPanel();
    ui::BookSource bookSource();
    void Form_Load();
    bool mayDelete() const;
    registers::RegisterFilter filter() const;
    void print();
    bool isPlain() const { return m_screenKind.design == registers::Design::Plain; }
    bool isPurchase() const { return m_screenKind.kind == &registers::PurchaseKind; }
    void showTotals(const registers::RegisterTotals &totals);
    // Runs a workbook's step behind the bar; a workbook that cannot be read
    // or written shows why, and gives false.
    static bool workbookStep(const QString &label,
                             const std::function<void(const ui::Progress &)> &step);
    // The Excel import: the workbook chosen and its fetch confirmed (empty
    // when the clerk stops), then the sheet read and stored; true when an
    // entry was stored.
    QString chooseWorkbook() const;
    bool importWorkbook();

    data::Session &m_session;
    const registers::RegisterScreenKind &m_screenKind;
    QComboBox *cboMilkType = nullptr;
    QComboBox *cboShift = nullptr;
    QLineEdit *txtSearch = nullptr;  // the code
    QLineEdit *txtSearch1 = nullptr; // the name
    QCheckBox *chkSelectAll = nullptr;
    QLineEdit *txtQty = nullptr, *txtSubtotal = nullptr, *txtV1 = nullptr, *txtV2 = nullptr,
              *txtV3 = nullptr, *txtV4 = nullptr;
    ui::BulkSmsPanel *fraSMS = nullptr;
    // The lines, filter and totals of the last fill: a print states the
    // period, the export writes the lines.
    QList<registers::RegisterLine> m_lines;
    registers::RegisterFilter m_listed;
    registers::RegisterTotals m_totals;
    bool m_filling = false;
};

using frmMilkPurchaseRegister = ui::Profiled<frmMilkRegister, &registers::PurchaseRegisterScreen>;
using frmMilkSaleRegister = ui::Profiled<frmMilkRegister, &registers::SaleRegisterScreen>;
using frmMilkPurchaseRegisterDetailed =
    ui::Profiled<frmMilkRegister, &registers::PurchaseRegisterDetailedScreen>;
using frmMilkSaleRegisterDetailed =
    ui::Profiled<frmMilkRegister, &registers::SaleRegisterDetailedScreen>;
