#pragma once

#include "platform/db/database.h"
#include "widgetsfwd.h"

#include <QString>
#include <QStringList>

#include <functional>

// Combo box helpers: lists filled from a query with a hidden id behind each
// entry (the entry's Qt::UserRole data), and completion of typed text.
namespace modCombo {

// Fills the list from sql on the company file: first column the id, second
// the shown text; rows with a Null text are left out. Errors show the
// number-and-description box and keep the entries added so far.
void FillCombo(const platform::Database &db, QComboBox *combo, const QString &sql);
// The id of the selected entry; 0 when none is selected.
qint64 GetComboItemData(QComboBox *combo);
// The index of the last entry whose id equals value; 0 when none does.
int FindComboItemData(QComboBox *combo, double value);
// Opens the list; selects the first entry when there are entries and none
// is selected.
void DropDownCombo(QComboBox *combo);
// The box's list opens as the box takes the focus from another box, and
// Enter in the open list chooses the entry under the cursor, closes the
// list and then calls chosen (the box's own Enter), told whether an entry
// was under the cursor.
void OpensOnFocus(QComboBox *combo, std::function<void(bool picked)> chosen);
// Completes the box's text from the first entry that begins with it (any
// case); the added rest is selected so that typing on replaces it. An empty
// box is left empty.
void AutoCompleteCombo(QComboBox *combo);
// Completes what the clerk types into the editable combo, as it is typed,
// for as long as the combo lives. Only typing completes: a text the program
// puts in the box (a refill, a clear, a stored entry shown, the completion
// itself) is left as it is, and so is the change made by Delete or
// Backspace, so that deleting text never brings it back.
void CompleteWhileTyping(QComboBox *combo);
// Lists entries anew under the text the box holds, which stays as it was.
void RefillKeepingText(QComboBox *combo, const QStringList &entries);

} // namespace modCombo
