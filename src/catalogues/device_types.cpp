/*
 * Picks the type a new order starts with from the catalogue table's lowest-id row, and falls back
 * to a translated default when the table has no rows.
 */
#include "catalogues/device_types.h"

#include "data/connection.h"
#include "locale/locales.h"

namespace mendora {

QString DefaultDeviceType(Connection& connection)
{
    const QList<QList<QByteArray>> rows =
        connection.queryRows("select name\nfrom devicename\norder by id\nlimit 0, 1");
    if (rows.isEmpty())
        return Locales().TranslateMessage(messages::DefaultDeviceTypeName);
    return connection.decode(rows.first().value(0));
}

} // namespace mendora
