#pragma once

#include "forms.h"
#include "layouting.h"
#include "screen.h"

#include "data/regionalcaptions.h"

#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <utility>

namespace data {
class Session;
}

namespace ui {

// Boxes side by side, each under its caption; a box without a caption (a
// button, a sign) stands level with the captioned boxes.
Grid UnderCaptions(QWidget *parent, const QList<std::pair<QString, LayoutItem>> &boxes);

// A row for a list made by RowList: the texts, each cell aligned as its
// column's heading where that stands other than left.
QTreeWidgetItem *ListItem(const QTreeWidget *list, const QStringList &texts);

// A report screen over a period of the open company: a ledger, a summary, a
// register. What every one of them has is made here, and each screen lays
// its form out with these pieces and its own boxes:
// - the heading: the title in bold ("Label11") and the label that shows it
//   in the regional script;
// - the From and To date boxes ("dtpFromDate", "dtpToDate"), or the To date
//   alone, and O.K. ("cmdOK"), which Enter in the To date goes on to;
// - Print ("cmdPrint") and Close ("cmdClose"), which Escape presses;
// - lists whose rows open by a double click and by Enter (and Space) on the
//   row in hand.
// As it loads, the screen takes the regional captions, opens the company
// again and puts today into its dates.
class PeriodScreen : public Screen
{
    Q_OBJECT

public:
    // The date boxes and O.K.; from is none on a screen of one date.
    const PeriodPickers &period() const { return m_period; }

    // O.K.: lists what the boxes choose. The period screen binds O.K.,
    // Print and Close to their handlers itself, so a screen overrides them
    // as plain functions: a slot of the same name would be bound a second
    // time.
    virtual void cmdOK_Click() = 0;

    bool previewKey(QWidget *target, QKeyEvent *event) override;
    // The size the screen asks for, where it names one, and never less than
    // its form needs.
    QSize sizeHint() const override;

protected:
    PeriodScreen(data::Session &session, const char *name, const QString &title,
                 QWidget *parent = nullptr);

    // The size the window opens at (the main window's area bounds it).
    void setOpeningSize(const QSize &size) { m_openingSize = size; }

    struct Titles
    {
        QLabel *title = nullptr;
        QLabel *regional = nullptr;
    };
    // The title in bold and the label of its regional caption (its name,
    // the pack's key and the size step).
    Titles makeHeading(const data::RegionalCaption &regional);
    // Another control that takes the pack's caption or font as the screen
    // loads.
    void addRegionalCaption(const data::RegionalCaption &control) { m_captions.append(control); }

    // Where Enter in the To date goes: on to O.K., or to the next box where
    // choices of the screen's own stand between them.
    enum class EnterInTo
    {
        GoesToOk,
        NextBox,
    };
    const PeriodPickers &makePeriod(const QString &fromTip, const QString &toTip,
                                    const QString &okCaption,
                                    EnterInTo enter = EnterInTo::GoesToOk);
    // The To date alone: a list of one day.
    const PeriodPickers &makeReportDate(const QString &toolTip, const QString &okCaption);

    QPushButton *makePrint();
    QPushButton *makeClose(const QString &caption = QStringLiteral("&Close"));
    // Print: prints what is listed.
    virtual void cmdPrint_Click() = 0;
    // Close: closes the screen, unless the screen does more first.
    virtual void cmdClose_Click();

    // What keys open a list's row beside the double click. Space ticks the
    // rows of a list that carries ticks.
    enum class RowKeys
    {
        EnterOrSpace,
        Enter,
    };
    // The list's rows open through open(), which looks at the row in hand.
    // The list answers its Enter itself, also while it has no rows.
    void opensRows(QTreeWidget *list, std::function<void()> open,
                   RowKeys keys = RowKeys::EnterOrSpace);

    // The bar a long fill shows while it runs ("ProgressBar1"), hidden
    // until then.
    QProgressBar *makeProgressBar();
    // The form of a list screen: the heading in a row of its own; the boxes
    // that choose what is listed, each under its caption (the first taking
    // the most room), then O.K. and the buttons level with them; the list,
    // taking the room left; at its foot the progress bar and the figures,
    // each under its caption.
    void layOutList(const Titles &heading, const QList<std::pair<QString, QWidget *>> &choices,
                    const QList<QWidget *> &buttons, QTreeWidget *list, QProgressBar *bar,
                    const QList<std::pair<QString, LayoutItem>> &figures);

    // The loading every period screen starts with: the regional captions,
    // the company opened again and today's date in each date box.
    void loadPeriod();

    data::Session &m_session;

private:
    const PeriodPickers &makeTo(const QString &toolTip, const QString &okCaption, EnterInTo enter);

    struct OpeningList
    {
        QTreeWidget *list;
        std::function<void()> open;
        RowKeys keys;
    };

    PeriodPickers m_period;
    QSize m_openingSize;
    QList<data::RegionalCaption> m_captions;
    QList<OpeningList> m_opening;
};

} // namespace ui
