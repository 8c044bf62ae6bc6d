#pragma once

#include "ui/mainwindow.h"
#include "ui/requests.h"

namespace data {
class Session;
}

namespace milk_purchase {

// Registers a screen of the collection form under its name: one shared
// window for new entries (the ribbon and the menu), a window of its own
// where the opener asks for one; an entry request shows that stored entry.
template <class Screen> void RegisterCollectionScreen(data::Session &session, const char *name)
{
    mainwindow::RegisterScreen<Screen, screens::EntryRequest>(
        session, QLatin1String(name), [](Screen *screen, const screens::EntryRequest &entry) {
            screen->ShowStoredEntry(entry.voucherId);
        });
}

// Registers both collection screens.
void RegisterScreens(data::Session &session);

} // namespace milk_purchase
