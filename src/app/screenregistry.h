#pragma once

// Makes every screen of the program reachable by name from the commands,
// the company list and the shared routines.
void RegisterAllScreens();
