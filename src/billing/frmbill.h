#pragma once

#include "billstore.h"

#include "ui/entryscreen.h"

#include <functional>
#include <optional>

namespace data {
class Session;
}

// The bill viewer: one stored farmer bill with its lines and totals, the
// moves to the first, previous, next and last bill, the reprint to the
// printer or a preview, and the delete. It changes nothing in a bill.
class frmBill : public ui::EntryScreen
{
    Q_OBJECT

public:
    explicit frmBill(data::Session &session, QWidget *parent = nullptr);

    // Shows the bill of that VoucherID in place of the one shown; an id that
    // is not a bill leaves the viewer empty.
    void ShowBill(qint64 voucherId) { showStoredEntry(voucherId); }
    // The VoucherID of the bill shown; 0 when none is.
    qint64 shownVoucherId() const { return voucherId(); }

    // Where a reprint goes: the report rows of the bill and the design run
    // (to the printer, or in a preview). Tests put in their own.
    using BillPrinter = std::function<void(const billing::BillReport &, bool toPrinter)>;
    void setBillPrinter(BillPrinter printer) { m_printer = std::move(printer); }

    QSize sizeHint() const override;

protected:
    bool loadStored(qint64 voucherId) override;
    std::optional<qint64> neighbour(Move move, qint64 from) override;
    std::optional<Question> deleteQuestion() override;
    bool deleteStored(qint64 voucherId) override;
    void entryDeleted() override;

private:
    void buildForm();
    void makeBillBoxes();
    void ClearBill();
    void fill(const billing::StoredBill &bill);
    void ShowTotals();
    void PrintBill(bool toPrinter);

    QLineEdit *txtVchNo = nullptr;
    QDateEdit *dtpDate = nullptr;
    QLineEdit *txtPartyCode = nullptr;
    QLabel *lblFarmerName = nullptr;
    QLineEdit *txtFromDate = nullptr;
    QLineEdit *txtToDate = nullptr;
    QLineEdit *txtLongNarration = nullptr;
    QLabel *lblTotalLiters = nullptr;
    QLabel *lblFatKG = nullptr;
    QLineEdit *txtTotalAmount = nullptr;
    QTreeWidget *LV1 = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdDelete = nullptr;

    data::Session &m_session;
    std::optional<billing::StoredBill> m_bill;
    // The farmer's other ledger rows of the bill's period, read when the
    // bill was shown; the reprint prints them.
    QList<billing::LedgerMovement> m_movements;
    BillPrinter m_printer;
};
