/*
 * Offers one button that checks the company's file, opens the company and repairs its fields, then
 * reports OK; the steps share one trapped block, so an error skips the rest.
 */
#include "frmremovenull.h"

#include "data/companycheck.h"
#include "data/nullrepair.h"
#include "data/screennames.h"
#include "data/session.h"
#include "platform/desktop/desktop.h"
#include "ui/forms.h"

#include <QPushButton>
#include <QVBoxLayout>

frmRemoveNull::frmRemoveNull(data::Session &session, QWidget *parent)
    : ui::Screen(screens::frmRemoveNull, QStringLiteral("Remove Null"), parent), m_session(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
}

void frmRemoveNull::buildControls()
{
    auto *cmdRemoveNull =
        ui::make<QPushButton>(this, "cmdRemoveNull", QStringLiteral("Remove Null"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cmdRemoveNull);
    layout->addWidget(makeCloseButton());
    ui::ConnectHandlers(this);
}

void frmRemoveNull::cmdRemoveNull_Click()
{
    trapped([this] {
        // The check comes first, so that a file it refuses is neither opened nor changed by the
        // repair.
        data::RefuseDamagedCompanyFile(m_session.companyFilePath());
        if (!m_session.openCompany())
            return; // the opener has shown its box
        nullrepair::RepairCompanyFields(m_session.company());
        platform::desktop::message(QStringLiteral("OK"));
    });
}
