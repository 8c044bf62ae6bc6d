#pragma once

#include <QString>

// Amounts written out for printed vouchers: English capitals in the Indian
// numbering system (crore, lakh, thousand, hundred), ending with "ONLY".
namespace Valword {

// amount is decimal text with a point ("1234.50", "150.5", ".", "-20").
// Returns "" for an empty text and for a zero amount. Rupees are the whole
// part; paise the first two decimals, rounded half up on the third (0.995
// reads as one rupee), so the words match the amount printed beside them.
// Both together read "<rupees> AND PAISE: <paise> ONLY"; a negative amount
// starts with "MINUS "; crores above 99 are counted in the same words
// ("ONE HUNDRED CRORE ONLY"). Text that is not such a number throws
// platform::DbError 13 (type mismatch), which the printing caller reports.
QString AmountInWords(const QString &amount);

} // namespace Valword
