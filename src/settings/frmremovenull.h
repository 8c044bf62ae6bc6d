#pragma once

#include "ui/screen.h"

namespace data {
class Session;
}

// The maintenance screen that fills the empty fields of the open company's
// vouchers, accounts and items with the values the screens expect.
class frmRemoveNull : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmRemoveNull(data::Session &session, QWidget *parent = nullptr);

private slots:
    void cmdRemoveNull_Click();

private:
    void buildControls();

    data::Session &m_session;
};
