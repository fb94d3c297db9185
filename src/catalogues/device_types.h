#pragma once

#include <QString>

namespace mendora {

class Connection;

// The type a new order starts with: the first device type of the catalogue by id, or
// "Телефон" (translated) when the catalogue is empty.
QString DefaultDeviceType(Connection& connection);

} // namespace mendora
