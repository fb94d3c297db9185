/*
 * Checks how TDBUser loads a row and tests roles, and checks the single shared current user that
 * Assign fills and empties.
 */
#include "users/db_user.h"

#include <gtest/gtest.h>

using namespace mendora;

TEST(DBUser, LoadsTheRowWithTheSafeIntegerConversion)
{
    // Each text goes into both the rights and the role column. A failed parse, or one that needs
    // more than 32 bits, gives 0. "-1" is read as a signed 32-bit value and then widened, so all
    // 64 bits end up set.
    const struct
    {
        const char* text;
        std::uint64_t value;
    } cases[] = {
        {"323584", 0x4F000},
        {"-1", 0xFFFFFFFFFFFFFFFFull}, // a signed 32-bit number, widened
        {"", 0},
        {"abc", 0},
        {"4294967296", 0}, // beyond 32 bits
        {"12x", 0},
    };
    for (const auto& c : cases) {
        TDBUser user;
        // The row order is id, login, name, rights, role; the third test's row, where "7" lands in
        // Rights, bears this out.
        user.LoadFromRow({"7", "clerk", "Clerk", c.text, c.text});
        EXPECT_EQ(user.Rights, c.value) << c.text;
        EXPECT_EQ(user.UserRole, c.value) << c.text;
        EXPECT_EQ(user.Id, "7");
        EXPECT_EQ(user.Login, "clerk");
        EXPECT_EQ(user.Name, "Clerk");
        EXPECT_FALSE(user.IsEmpty());
    }
}

TEST(DBUser, RolesNeedEveryBitOfTheirMask)
{
    TDBUser user;
    // Together the two masks set 0x30003, so a query for 0x30003 holds. 0x40002 fails because its
    // 0x40000 bit is missing.
    user.UserRole = 0x20001 | 0x10002; // front desk, all orders; workshop, personal
    EXPECT_TRUE(user.HasRole(0x20001));
    EXPECT_TRUE(user.HasRole(0x10002));
    EXPECT_TRUE(user.HasRole(0x30003));
    EXPECT_FALSE(user.HasRole(0x4F000));
    EXPECT_FALSE(user.HasRole(0x40002));
    EXPECT_TRUE(user.HasAnyRole({0x4F000, 0x10002}));
    EXPECT_FALSE(user.HasAnyRole({0x4F000, 0x40001}));
    // An empty list never matches.
    EXPECT_FALSE(user.HasAnyRole({}));
}

TEST(DBUser, AssignClearAndTheCurrentUser)
{
    TDBUser source;
    source.LoadFromRow({"3", "admin", "Admin", "7", "323584"});
    TCurrentUser& current = CurrentUser();
    // CurrentUser returns the same object on each call, so changes made here are seen by every
    // later test.
    EXPECT_EQ(&current, &CurrentUser());
    current.Assign(&source);
    EXPECT_EQ(current.Id, "3");
    EXPECT_EQ(current.Rights, 7u);
    EXPECT_TRUE(current.HasRole(0x4F000));
    // Assigning null clears every field, the role included, so no role test passes afterwards.
    current.Assign(nullptr);
    EXPECT_TRUE(current.IsEmpty());
    EXPECT_EQ(current.UserRole, 0u);
    EXPECT_TRUE(current.Login.isEmpty());
    EXPECT_FALSE(current.HasRole(0x1));
}
