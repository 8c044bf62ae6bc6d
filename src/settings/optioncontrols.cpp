#include "optioncontrols.h"

#include "platform/core/numbers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace settings {

namespace {

using Rule = data::OptionControl;

// A stored value as a number box shows it: Null empty, numbers in their
// plain form, anything else as it was stored.
QString numberText(const QVariant &value, bool zeroEmpty)
{
    if (!value.isValid() || value.isNull())
        return {};
    bool isNumber = false;
    const double n = value.toDouble(&isNumber);
    if (!isNumber || value.typeId() == QMetaType::QString)
        return value.toString();
    if (zeroEmpty && n == 0)
        return {};
    return numbers::plainNumber(n);
}

void selectText(QComboBox *list, const QString &text)
{
    list->setCurrentIndex(list->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
}

} // namespace

void ShowSetting(const OptionBinding &c, const data::Options &options)
{
    const QVariant stored = options.stored(c.column);
    switch (c.rule) {
    case Rule::None:
        break;
    case Rule::Flag:
    case Rule::Switch:
        static_cast<QCheckBox *>(c.widget)->setChecked(options.meaning(c.column).toBool());
        break;
    case Rule::Number:
    case Rule::ZeroEmpty:
        static_cast<QLineEdit *>(c.widget)->setText(numberText(stored, c.rule == Rule::ZeroEmpty));
        break;
    case Rule::Text:
    case Rule::Letter:
        static_cast<QLineEdit *>(c.widget)->setText(stored.toString());
        break;
    case Rule::List:
    case Rule::PairList:
        // The meaning settles the lists whose Null has a default.
        selectText(static_cast<QComboBox *>(c.widget), options.meaning(c.column).toString());
        break;
    case Rule::Divisor:
        selectText(static_cast<QComboBox *>(c.widget),
                   numbers::plainNumber(options.meaning(c.column).toDouble()));
        break;
    case Rule::Language:
        // Without a pack the stored language stays chosen, so an unchanged
        // save keeps it.
        selectText(static_cast<QComboBox *>(c.widget), stored.toString());
        break;
    }
}

void StoreSetting(const OptionBinding &c, QVariantMap &values)
{
    auto *list = qobject_cast<QComboBox *>(c.widget);
    const bool chosen = list && list->currentIndex() >= 0;
    switch (c.rule) {
    case Rule::None:
        break;
    case Rule::Flag:
        values.insert(c.column, static_cast<QCheckBox *>(c.widget)->isChecked()
                                    ? QStringLiteral("Y")
                                    : QStringLiteral("N"));
        break;
    case Rule::Switch:
        values.insert(c.column, static_cast<QCheckBox *>(c.widget)->isChecked() ? 1 : 0);
        break;
    case Rule::Number:
    case Rule::ZeroEmpty:
        values.insert(c.column, numbers::valOf(static_cast<QLineEdit *>(c.widget)->text()));
        break;
    case Rule::Text:
    case Rule::Letter:
        values.insert(c.column, static_cast<QLineEdit *>(c.widget)->text());
        break;
    case Rule::List:
    case Rule::Language:
        values.insert(c.column, chosen ? list->currentText() : QString(QLatin1String("")));
        break;
    case Rule::PairList:
        if (chosen)
            values.insert(c.column, list->currentText());
        break;
    case Rule::Divisor:
        // A scale reading is divided by it: with no divisor chosen the
        // stored one stays.
        if (chosen)
            values.insert(c.column, numbers::valOf(list->currentText()));
        break;
    }
}

} // namespace settings
