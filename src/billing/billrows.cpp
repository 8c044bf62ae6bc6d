#include "billrows.h"

// Placeholder until the bill rows are written.
namespace billing {

QList<LedgerMovement> ReadOtherMovements(const platform::Database &, qint64, const QDate &,
                                         const QDate &)
{
    return {};
}

void ClearBillReport() {}

void AppendBillReportRows(const platform::Database &, const BillReport &) {}

void RunFarmerBillDesign(bool) {}

} // namespace billing
