/*
 * Checks that OrderUserOf copies a database user's id, name and role mask, and that holds needs
 * every bit of the mask it is given.
 */
#include "orders/logged_in_order_user.h"
#include "users/db_user.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(LoggedInOrderUser, TakesIdNameAndRolesOfTheUser)
{
    // 323584 equals 0x4F000, so the first user holds the administrator mask. 262146 shares only
    // one of its bits and does not hold it.
    struct Case
    {
        TDBUser::TRow row;
        int id;
        qint64 mask;
        bool administrator;
        bool technician;
    } cases[] = {
        {{"1", "admin", "Адмін", "0", "323584"}, 1, 323584, true, false},
        {{"4", "senior", "Старший", "0", "262146"}, 4, 262146, false, true},
        {{"3", "tech", "Майстер", "0", "2"}, 3, 2, false, true},
        // Every bit set in the signed column holds every mask.
        {{"7", "all", "Усі права", "0", "-1"}, 7, -1, true, true},
    };
    for (const Case& c : cases) {
        TDBUser user;
        user.LoadFromRow(c.row);
        const OrderUser order = OrderUserOf(user);
        EXPECT_EQ(order.id, c.id) << c.row.login.toStdString();
        EXPECT_EQ(order.name, c.row.name);
        EXPECT_EQ(order.roleMask, c.mask);
        EXPECT_EQ(order.holds(0x4F000), c.administrator);
        EXPECT_EQ(order.holds(0x2), c.technician);
    }
    // A default user gives id 0, an empty name and no role.
    const OrderUser nobody = OrderUserOf(TDBUser());
    EXPECT_EQ(nobody.id, 0);
    EXPECT_TRUE(nobody.name.isEmpty());
    EXPECT_FALSE(nobody.holds(0x1));
}
