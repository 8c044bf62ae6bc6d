#pragma once

#include <QDateEdit>

namespace ui {

// The date box of every screen: shown "dd-MM-yyyy", within 1900 to 2099, with
// its calendar, arrow keys and signals as a QDateEdit has them. What is typed
// is read as one date, wherever the caret stands and whatever is selected:
// 05-11-2026, 05/11/2026, 05.11.2026, 05112026 or 5-11-26. Digits alone typed
// with the caret in the month or the year change that part only, as long as
// they can be one. A key that can lead to no date is refused as it is typed,
// so the box always shows, and holds, the date read so far.
class DateBox : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateBox(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void type(QChar key);
    void erase();
    void showTyped();
    void endTyping();

    bool m_typing = false;
    QString m_keys;                 // typed since the clerk began this date
    QDate m_start;                  // the date before, which fills the parts not typed
    Section m_from = DaySection;    // where the caret stood when the typing began
    Section m_clicked = DaySection; // the part a click put the caret in
};

} // namespace ui
