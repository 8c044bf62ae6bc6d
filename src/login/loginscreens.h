#pragma once

// Registers the screens of getting in (company list, login, users,
// positions, data folder settings) in the table of screen openers. Shared
// screens open once and come to the front when opened again.
namespace data {
class Session;
}

namespace login {

void RegisterScreens(data::Session &session);

} // namespace login
