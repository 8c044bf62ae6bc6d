#pragma once

#include <QString>

namespace data {
class Session;
}

// Where the prints of the ledger screens go.
namespace ledgers {

// A slip design of the program folder over Printing of the company list
// file: with Options.OT19 exactly "Y" the screen's own report control takes
// it (to the printer when OT4 is exactly "Y", else its preview), otherwise
// the report viewer opens it. Throws platform::DbError.
void ShowFolderDesign(const data::Session &session, const QString &designFile);

} // namespace ledgers
