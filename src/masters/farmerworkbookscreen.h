#pragma once

#include "data/session.h"
#include "ui/widgetsfwd.h"

#include <QString>

// The address book's workbook buttons: the file choices, the boxes and the
// work behind a progress bar. The work runs on a connection of its own on a
// worker thread; the caller refreshes its list afterwards.
namespace masters {

// Export: asks where to save the workbook, writes every farmer there and
// opens it with the desktop's program for workbooks. False when cancelled
// or failed (the failure was shown).
bool ExportFarmers(QWidget *parent, data::Session &session);

// The file choice of the import panel: the chosen path, or the empty text
// when cancelled.
QString SelectFarmerWorkbook(QWidget *parent, const QString &startPath = {});

// Import of the workbook at path, at most countText rows (the panel's two
// boxes): the count check and the confirmation with the time estimate, the
// import, and its result. An empty path stops without a box. True when the
// import was done: the caller then refreshes its list and hides the panel.
bool ImportFarmers(QWidget *parent, data::Session &session, const QString &path,
                   const QString &countText);

} // namespace masters
