#pragma once

#include <QString>
#include <QStringView>

namespace mendora {

class Connection;

namespace messages {
// The device type of a new order when the device catalogue is empty.
inline constexpr QStringView DefaultDeviceTypeName = u"Телефон";
} // namespace messages

// The type a new order starts with: the first device type of the catalogue by id, or
// "Телефон" (translated) when the catalogue is empty.
QString DefaultDeviceType(Connection& connection);

} // namespace mendora
