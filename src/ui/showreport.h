#pragma once

#include "data/reports.h"
#include "data/screennames.h"
#include "widgetsfwd.h"

namespace ui {

// The name the viewer registers in the table of screen openers.
inline constexpr auto ReportViewerScreen = screens::frmCRViewer;

} // namespace ui

namespace modVoucherModify {

// Opens a new viewer on the report asked for and the rows of its table taken
// now, and returns it; nullptr while no viewer is registered. The two texts
// are ignored. Errors reach the caller (platform::DbError).
QWidget *ShowReport(const platform::Database &db, const data::ReportRequest &request,
                    const QString & = {}, const QString & = {});

} // namespace modVoucherModify
