/*
 * Builds date pickers and captioned form layouts; the layout comes back without a parent, so the
 * caller has to install it on a widget.
 */
#include "yearforms.h"

#include "ui/datebox.h"
#include "ui/forms.h"

namespace company {

QDateEdit *YearDateBox(QWidget *parent, const char *name)
{
    auto *picker = ui::make<ui::DateBox>(parent, name);
    picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    picker->setCalendarPopup(true);
    picker->setToolTip(QStringLiteral("Click to Choose Date"));
    return picker;
}

QFormLayout *CaptionedForm(std::initializer_list<std::pair<const char *, QWidget *>> rows)
{
    auto *form = new QFormLayout;
    for (const auto &[caption, widget] : rows) {
        // Only a null pointer gives the full-width row; an empty string still takes the captioned
        // overload.
        if (caption)
            form->addRow(QLatin1String(caption), widget);
        else
            form->addRow(widget);
    }
    return form;
}

} // namespace company
