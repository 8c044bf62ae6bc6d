#pragma once

#include "platform/db/database.h"

#include <QString>

class QComboBox;

// Combo box helpers: lists filled from a query with a hidden id behind each
// entry (the entry's Qt::UserRole data), and completion of typed text.
namespace modCombo {

// Set while the next AutoCompleteCombo must only clear it: before the
// completion changes the text itself, and by key handlers on Delete and
// Backspace so that deleting text never brings it back.
bool &SkipAutoComplete();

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
// Completes the typed text from the first entry that begins with it (any
// case); the added rest is selected so that typing on replaces it. Call it
// from the box's editTextChanged, which also fires for the completion's own
// change and so clears the skip flag again. An empty box is left empty.
void AutoCompleteCombo(QComboBox *combo);

} // namespace modCombo
