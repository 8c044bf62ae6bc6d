#pragma once

// Makes every screen of the program reachable by name from the commands,
// the company list and the shared routines.
namespace data {
class Session;
}

// The screens are made with the session of the run.
void RegisterAllScreens(data::Session &session);
