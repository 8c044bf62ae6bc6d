#pragma once

namespace data {
class Session;
}

namespace ledgers {

// The balance list, the farmer summary and the farmer ledger in the table
// of screen openers.
void RegisterScreens(data::Session &session);

} // namespace ledgers
