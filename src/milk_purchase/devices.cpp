#include "devices.h"

// Placeholder bodies: the ports are being written.
namespace milk_purchase {

struct CollectionDevices::Private
{
    platform::Database db;
};

CollectionDevices::CollectionDevices(platform::Database db, QObject *parent)
    : QObject(parent), d(new Private{std::move(db)})
{
}
CollectionDevices::~CollectionDevices() = default;
void CollectionDevices::setUp() {}
void CollectionDevices::openForFarmer() {}
void CollectionDevices::closeAfterSave() {}
void CollectionDevices::closeAll() {}
bool CollectionDevices::scaleInUse() const
{
    return false;
}
void CollectionDevices::startWeighing() {}
void CollectionDevices::stopWeighing() {}
bool CollectionDevices::isWeighing() const
{
    return false;
}
QString CollectionDevices::weightText() const
{
    return QStringLiteral("00.000");
}

} // namespace milk_purchase
