#pragma once

#include "orders/order_commands.h"

namespace mendora {

class TDBUser;

// The logged-in user as the order commands take it; nobody (id 0, no roles) when empty.
OrderUser OrderUserOf(const TDBUser& user);

} // namespace mendora
