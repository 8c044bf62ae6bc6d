#pragma once

#include "data/reports.h"
#include "platform/report/report.h"
#include "reportsharing.h"
#include "ui/screen.h"

#include <functional>

namespace data {
class Session;
}

class ReportPreview;

// The report viewer: one window per print. It shows the report it was opened
// for, from the copy of the report variables and the rows taken when the
// printing screen asked, so a later print never changes it. A built-in
// design is laid out at once; an external design file of the program folder
// is read a moment after the window opens, behind the busy cursor.
class frmCRViewer : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmCRViewer(data::Session &session, QWidget *parent = nullptr);
    ~frmCRViewer() override;

    QSize sizeHint() const override;
    // The scrolling keys move the report wherever the focus is in the window.
    bool previewKey(QWidget *target, QKeyEvent *event) override;

    // Loads the window for a report (Form_Load).
    void Show(const data::ReportSnapshot &report);

    const data::ReportSnapshot &report() const { return m_report; }
    // What the window shows; empty until the report is laid out, and when it
    // could not be.
    const platform::report::Document &document() const;
    bool externalReportPending() const { return m_externalReportPending; }

    // Where Print sends a report; the default prints on the system's default
    // printer without a dialog. Tests put their own in.
    using PrintFunction = std::function<bool(const platform::report::Document &, QString *error)>;
    static void setPrintFunction(PrintFunction print);
    // Sends a report there, as Print does; for screens that print without
    // opening a viewer.
    static bool PrintDocument(const platform::report::Document &document, QString *error);

    // The zoom every report opens at.
    static constexpr qreal Zoom = 1.15;

private slots:
    void Timer2_Timer();
    void cmdPrint_Click();
    void cmdEmail_Click();
    void cmdWhatsapp_Click();

private:
    void buildControls();
    // Lays out the design with the report's rows and shows it; a design that
    // cannot be had leaves the viewer empty after its message.
    void showDesign(const std::function<platform::report::Design()> &design);
    void OpenExternalReport();
    // Writes what the window shows to a PDF file.
    bool writePdf(const QString &path, QString *error) const;
    QString reportName() const;
    modReportSharing::ReportForSharing forSharing() const;

    ReportPreview *CRViewer1 = nullptr;
    QLineEdit *txtVoucherID = nullptr;
    QTimer *Timer2 = nullptr;

    data::Session &m_session;
    data::ReportSnapshot m_report;
    QString m_designTitle;
    bool m_externalReportPending = false;
    bool m_busyCursor = false;
};
