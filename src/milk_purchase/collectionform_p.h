#pragma once

// What the files of the collection form share: its look and its error trap.

#include "platform/core/runtimeerror.h"
#include "platform/desktop/desktop.h"
#include "ui/trap.h"

#include <QColor>
#include <QPalette>
#include <QSize>
#include <QWidget>

#include <exception>
#include <utility>

namespace milk_purchase::collection {

inline constexpr QSize PhotoSize(120, 140);
// The grey of the number box when the numbering needs no number.
inline const QColor ComputedColour(0xE0, 0xE0, 0xE0);

inline void setBase(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// The error trap of the form's handlers: the rate routines' run-time errors
// and the engine's errors end the handler with the "Information Message
// No. : " box.
template <class F> void runTrapped(F &&handler)
{
    try {
        std::forward<F>(handler)();
    } catch (const platform::NumberedError &error) {
        ui::ShowError(ui::ErrorBox::Information, error);
    } catch (const std::exception &error) {
        platform::desktop::showInformationError(5, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace milk_purchase::collection
