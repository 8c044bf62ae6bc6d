#pragma once

#include "data/entrytypes.h"
#include "data/screennames.h"

#include <iterator>

// The kinds of cash voucher, one row each: everything that sets a kind apart
// from the others, its entry screen and its book. The service, both screens,
// their registration and the opening of a stored voucher read these rows; a
// new kind is a row here, its entry type, its screen names and its menu
// commands.
namespace cash {

// The book of a kind: its postings listed, searched, deleted and printed.
struct RegisterProfile
{
    entrytypes::Type type;     // the Voucher.TransactionType and Tran.TranType listed
    const char *screenName;    // the registered screen
    const char *title;         // the heading
    const char *regionalLabel; // the heading in the regional script, and
    const char *regionalKey;   // its caption key in the language pack
    const char *printTitle;    // the print's heading, before the period
    const char *pageCaption;   // the caption before the page links
};

struct KindProfile
{
    // Its entry type: the stored word, the side posted, the numbering
    // column, the SMS key and the language pack key of the regional title.
    entrytypes::Type type;
    const char *screenName;    // the entry screen's registered name
    const char *heading;       // the screen's title
    const char *amountCaption; // the amount box's caption and the list's column
    const char *notesHeader;   // the day list's last column
    const char *regionalLabel; // the label of the regional title
    const char *slipDesign;    // the slip's design in the program folder
    bool slipToPrinter;        // the slip goes straight to the printer, not the viewer
    bool closeFirst;           // Close stands before the day buttons
    RegisterProfile book;

    constexpr const entrytypes::EntryType &entry() const { return entrytypes::of(type); }
};

inline constexpr KindProfile Kinds[] = {
    {entrytypes::Type::Payment,
     screens::frmPayment,
     "PAYMENT",
     "Payment Amt",
     "Notes",
     "lblPayment",
     "Payment.rpt",
     true,
     false,
     {entrytypes::Type::Payment, screens::frmPaymentRegister, "PAYMENT BOOK", "lblPaymentBook",
      "PaymentBook", "PAYMENT REGISTER FROM ", "Page No. :"}},
    {entrytypes::Type::Receipt,
     screens::frmReceipt,
     "RECEIPT",
     "Receipt Amt",
     "Note",
     "lblReceipt",
     "Receipt.rpt",
     false,
     true,
     {entrytypes::Type::Receipt, screens::frmReceiptRegister, "RECEIPT BOOK", "lblReceiptBook",
      "ReceiptBook", "RECEIPT REGISTER FROM ", "Page No."}},
};

// A kind by its row in Kinds.
enum class Kind
{
    Payment,
    Receipt,
};
inline constexpr int KindCount = int(std::size(Kinds));

constexpr const KindProfile &ProfileOf(Kind kind)
{
    return Kinds[static_cast<int>(kind)];
}

inline constexpr const RegisterProfile &PaymentBook = Kinds[0].book;
inline constexpr const RegisterProfile &ReceiptBook = Kinds[1].book;

} // namespace cash
