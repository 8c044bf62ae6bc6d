#pragma once

#include "data/reports.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>

// What a caller asks of a screen it opens through the table of screen
// openers. Each kind is its own type, so a screen takes only what is meant
// for it, and nothing is left behind for the next screen opened.
namespace screens {

// The one shared window of a screen, or a window of its own.
enum class Window
{
    Shared,
    New
};

// A stored voucher to show in the screen of its type.
struct EntryRequest
{
    qint64 voucherId = 0;
    QString type{};             // Voucher.TransactionType
    QString heading{};          // frmPurchase, frmPayment: the screen's title
    QDate date{};               // frmSale1: the voucher's date
    std::optional<int> shift{}; // frmSale1: 0 Morning, 1 Evening; only a known shift
};

// A stored account (farmer or party) to show for update.
struct AccountRequest
{
    qint64 accountId = 0;
};

// A stored item to show for update.
struct ItemRequest
{
    qint64 itemId = 0;
};

// A ledger screen for one launcher call; a hidden one is made for a print
// and never shown.
struct LedgerRequest
{
    bool hidden = false;
};

// The company list's row for a change of financial year: the company's
// folder and name, and with a FinancialYear row the period text and the
// next year's dates.
struct YearChangeRequest
{
    QString companyFolder{};
    QString companyName{};
    QString period{};
    QDate startDate{};
    QDate endDate{};
};

// A company of the company list (its folder and name) for the screens that
// work on a chosen company.
struct CompanyRequest
{
    QString companyFolder{};
    QString companyName{};
};

// The company form on the open company's details rather than a new company.
struct CompanyDetailsRequest
{
};

using Subject =
    std::variant<std::monostate, EntryRequest, AccountRequest, ItemRequest, LedgerRequest,
                 data::ReportSnapshot, YearChangeRequest, CompanyDetailsRequest, CompanyRequest>;

struct Request
{
    Window window = Window::Shared;
    Subject subject{};

    // The subject when it is of kind T, else nullptr.
    template <class T> const T *as() const { return std::get_if<T>(&subject); }
};

} // namespace screens
