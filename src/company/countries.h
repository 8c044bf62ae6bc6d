#pragma once

#include <QStringList>

namespace company {

// The country list of the details form. Its index is stored with the
// company (countryIndex), so the order is part of the stored data.
const QStringList &CountryList();
inline constexpr int IndiaIndex = 95;

// The state list of the state and district boxes.
const QStringList &StateList();

} // namespace company
