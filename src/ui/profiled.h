#pragma once

#include <QWidget>

namespace data {
class Session;
}

namespace ui {

// A screen of a family, made for one of the family's profiles: the family's
// form with that profile, as a type of its own, so that each kind is a screen
// of its own name with a shared window of its own.
//     using frmPayment = ui::Profiled<CashEntryForm, Kind::Payment>;
template <class Form, auto Profile> class Profiled : public Form
{
public:
    explicit Profiled(data::Session &session, QWidget *parent = nullptr)
        : Form(session, Profile, parent)
    {
    }
};

} // namespace ui
