#pragma once

#include "platform/report/report.h"

#include "ui/screen.h"

namespace billing {

// Prints the laid-out bills on the default printer. Throws platform::DbError
// 482 when the printer fails.
void PrintBills(const platform::report::Document &document);

// The report control's own window: the laid-out bills and a Print button.
class FarmerBillPreview : public ui::Screen
{
public:
    explicit FarmerBillPreview(platform::report::Document document);
};

} // namespace billing
