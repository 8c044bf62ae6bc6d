/*
 * Moves a slow read off the user's connection onto a private read-only one, holding back the data
 * layer's error reports until the background run is over.
 */
#include "background.h"

#include "data/errorreport.h"

namespace ui {

void ReadInBackground(const QString &label, const platform::Database &db,
                      const std::function<void(const platform::Database &, const Progress &)> &read)
{
    if (!db.isOpen() || db.path().isEmpty() || db.transactionDepth() > 0) {
        read(db, [](int) {});
        return;
    }
    const QString path = db.path();
    // Declared outside the try, so reports gathered before a throw can still be shown ahead of it.
    data::HeldErrors held;
    try {
        RunInBackground(label, [&](const Progress &progress) {
            const data::HoldErrorReports holding(held);
            platform::Database own =
                platform::Database::open(path, platform::Database::Mode::ReadOnly);
            try {
                read(own, progress);
            } catch (...) {
                // Closed on the failing path too, before the exception leaves the background run.
                own.close();
                throw;
            }
            own.close();
        });
    } catch (...) {
        data::reportErrors(held);
        throw;
    }
    data::reportErrors(held);
}

} // namespace ui
