#pragma once

#include "platform/db/database.h"
#include "widgetsfwd.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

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
// The screen owns the widgets; the box wires itself to them and sets up the
// list's columns (name, hidden id, code, mobile). The lookup and the list
// never write a table.
//
// On a Screen, Enter belongs to the shared keyboard, which asks the screen
// first: the screen's previewKey hands its keys to previewKey() below, which
// runs the lookup (or takes the list's row) and then moves on to the next box
// from wherever the focus is by then, as the screen's Enter does.
class FarmerCodeBox : public QObject
{
    Q_OBJECT
public:
    // The most rows the search list reads and shows.
    static constexpr int MaxRows = 20;

    // codeBox: txtPartyCode; frame: fraLV (hidden until used); list: lvwTemp.
    // selectedId answers the screen's chosen account (0: none), so Enter
    // on the shown farmer's own code only hides the list.
    FarmerCodeBox(platform::Database db, QLineEdit *codeBox, QFrame *frame, QTreeWidget *list,
                  std::function<qint64()> selectedId, QObject *parent = nullptr);
    ~FarmerCodeBox() override;

    // Refills the list from the box's text and shows it (ShowFarmerSearchList).
    // An error shows the "Error No. : " box; the list keeps its rows then.
    void showSearchList();
    void hideSearchList();
    bool isListShown() const;
    // The lookup of Enter (FindFarmer). Emits farmerChosen, or notFound.
    // An error shows the "Information Message No. : " box and emits failed.
    void findFarmer();

    // The screen's previewKey calls this first; true when the key was the
    // box's (Enter in the code box or in the list).
    bool previewKey(QWidget *target, QKeyEvent *event);

signals:
    // A farmer was taken from the list or found by the lookup.
    void farmerChosen(qint64 accountId);
    // The lookup found nothing; the list is hidden. The farmer chosen before
    // no longer matches the box: the screen drops it (forgets the account
    // and empties the farmer's labels) and moves the focus as its Part says (the
    // collection screens to txtVchNo). Nothing is left chosen for a code
    // that names no farmer.
    void notFound();
    // An error of the list or the lookup, with the screen's box already shown.
    void failed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void enterInBox();
    void takeRow();
    void backToBox();
    void openFarmerScreen();
    void fillList();
    // The box took the focus: the list, and the caret or the selection.
    void boxFocused();
    // A key pressed in the box or in the list; true when it was the box's.
    bool keyPressed(const QKeyEvent *key, bool inBox);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ui
