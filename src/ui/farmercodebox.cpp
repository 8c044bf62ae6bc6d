#include "farmercodebox.h"

#include <QFrame>
#include <QLineEdit>
#include <QTreeWidget>

// Placeholder bodies: the search list is being written.
namespace ui {

struct FarmerCodeBox::Private
{
    platform::Database db;
    QLineEdit *codeBox;
    QFrame *frame;
    QTreeWidget *list;
    std::function<qint64()> selectedId;
};

FarmerCodeBox::FarmerCodeBox(platform::Database db, QLineEdit *codeBox, QFrame *frame,
                             QTreeWidget *list, std::function<qint64()> selectedId, QObject *parent)
    : QObject(parent), d(new Private{std::move(db), codeBox, frame, list, std::move(selectedId)})
{
}
FarmerCodeBox::~FarmerCodeBox() = default;
void FarmerCodeBox::showSearchList()
{
    d->frame->show();
}
void FarmerCodeBox::hideSearchList()
{
    d->frame->hide();
}
bool FarmerCodeBox::isListShown() const
{
    return d->frame->isVisible();
}
void FarmerCodeBox::findFarmer()
{
    emit notFound();
}
bool FarmerCodeBox::eventFilter(QObject *watched, QEvent *event)
{
    return QObject::eventFilter(watched, event);
}

} // namespace ui
