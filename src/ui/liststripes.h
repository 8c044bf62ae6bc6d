#pragma once

#include "widgetsfwd.h"

#include <QColor>

namespace modVoucherModify {

// Row lines for a list: a line under every second row (stripe false) or
// every other row shaded (stripe true) in the colour; an invalid colour
// means the list's own alternate colour. An empty list gets none.
void StripeListView(QAbstractItemView *list, bool stripe, const QColor &colour = {});

} // namespace modVoucherModify
