#pragma once

#include "platform/db/database.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QFrame;
class QLineEdit;
class QTreeWidget;

namespace ui {

class Screen;

// The farmer code box and its search list, shared by the collection screens
// and the pass book: the list of at most 20 farmers whose name or code is
// Like the typed text + "*" (refilled at every key release and when the box
// gets the focus), Enter looking the text up (code as a number, then full
// name, then mobile, then the only row of the list), Down into the list,
// Enter or double-click in the list taking its row, Backspace back to the
// box, F3 opening the farmer screen. The box refuses ] ' # [.
//
// The screen owns the widgets; the box wires itself to them. The lookup and
// the list never write a table.
class FarmerCodeBox : public QObject
{
    Q_OBJECT
public:
    // codeBox: txtPartyCode; frame: fraLV (hidden until used); list: lvwTemp.
    // selectedId answers the screen's chosen AccountID (txtAccountID), so Enter
    // on the shown farmer's own code only hides the list.
    FarmerCodeBox(platform::Database db, QLineEdit *codeBox, QFrame *frame, QTreeWidget *list,
                  std::function<qint64()> selectedId, QObject *parent = nullptr);
    ~FarmerCodeBox() override;

    // Refills the list from the box's text and shows it (ShowFarmerSearchList).
    void showSearchList();
    void hideSearchList();
    bool isListShown() const;
    // The lookup of Enter (FindFarmer). Emits farmerChosen, or notFound.
    void findFarmer();

signals:
    // A farmer was taken from the list or found by the lookup.
    void farmerChosen(qint64 accountId);
    // The lookup found nothing: the screen moves the focus (to txtVchNo).
    void notFound();
    // An error of the list or the lookup, with the screen's box already shown.
    void failed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ui
