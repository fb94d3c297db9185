/*
 * Turns a TDBUser into an OrderUser with its id, name and role bits; an empty user gives the
 * defaults.
 */
#include "orders/logged_in_order_user.h"

#include "users/db_user.h"

namespace mendora {

OrderUser OrderUserOf(const TDBUser& user)
{
    OrderUser result;
    if (user.IsEmpty())
        return result;
    result.id = user.Id.toInt();
    result.name = user.Name;
    result.roleMask = static_cast<qint64>(user.UserRole);
    return result;
}

} // namespace mendora
