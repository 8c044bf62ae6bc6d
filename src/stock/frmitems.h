#pragma once

#include "ui/screen.h"

#include "data/rights.h"

namespace data {
class Session;
}

namespace stock {

// The items master: the operator creates, changes and deletes the goods the
// centre trades with its farmers. Idle (nothing in hand, the boxes closed),
// New (a new item typed, New reads "&Save") or Change (a stored item in
// hand); Close reads "&Cancel" while an item is typed or changed and asks
// before it gives the item up. The service (itemsmaster.h) writes.
class frmItems : public ui::Screen
{
    Q_OBJECT

public:
    explicit frmItems(data::Session &session, QWidget *parent = nullptr);

    // Shows the stored item for change, after the View right. An item typed
    // or shown here first asks whether to give it up.
    void ShowItem(qint64 itemId);

    bool previewKey(QWidget *target, QKeyEvent *event) override;

private slots:
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdClose_Click();

private:
    enum class State
    {
        Idle,
        New,
        Change,
    };

    void buildForm();
    void Form_Load();
    bool may(data::Action action) const;
    void setState(State state);
    void ClearTextBoxes();
    // Back to Idle: the boxes emptied, told (when given) shown over them,
    // and the focus on New.
    void backToIdle(const QString &told = {});
    void txtItemName_Enter();
    void inform(const QString &text, const QString &title) const;

    data::Session &m_session;
    State m_state = State::Idle;
    qint64 m_itemId = 0; // the item in hand; 0 for none
    bool m_mayAdd = true, m_mayModify = true, m_mayDelete = true;

    QGroupBox *fraInformation = nullptr;
    QLineEdit *txtItemName = nullptr;
    QLineEdit *txtSalePrice = nullptr;
    QLineEdit *txtItemID = nullptr;
    QPushButton *cmdAdd = nullptr;
    QPushButton *cmdUpdate = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdClose = nullptr;
};

} // namespace stock
