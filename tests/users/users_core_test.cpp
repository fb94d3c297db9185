#include "data/connection.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "support/test_server.h"
#include "users/access_matrix.h"
#include "users/administrator_guard.h"
#include "users/login_check.h"
#include "users/password_change.h"
#include "users/user_role_edit.h"
#include "users/visual_rights.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace mendora;

namespace {

// Boxes by their number as the window lays them out (1..7).
TAccessTicks Ticked(std::initializer_list<int> boxes)
{
    TAccessTicks ticks{};
    for (int box : boxes)
        ticks[box - 1] = true;
    return ticks;
}

std::string Describe(const TAccessTicks& ticks)
{
    std::string text;
    for (int box = 0; box < AccessBoxCount; ++box)
        if (ticks[box])
            text += std::to_string(box + 1);
    return text.empty() ? "-" : text;
}

} // namespace

TEST(VisualRights, Cases)
{
    const struct
    {
        std::uint64_t role;
        QString hash;
        QString text;
    } cases[] = {
        {0, "0", ""},
        {0, "", ""},
        {0, "255", "*"},
        {0x10001, "0", QStringLiteral("п")},
        {0x10001, "5461", QStringLiteral("* п")},
        {0x20001, "0", QStringLiteral("П")},
        {0x40001, "0", QStringLiteral("Па")},
        {0x10002, "0", QStringLiteral("р")},
        {0x20002, "0", QStringLiteral("Р")},
        {0x40002, "-12", QStringLiteral("* Ра")},
        // The scope bits are read from the whole mask, not per area.
        {0x10001 | 0x20002, "0", QStringLiteral("п р")},
        {0x20001 | 0x40002, "0", QStringLiteral("Па Ра")},
        {0x4F000, "0", QStringLiteral("А")},
        {0x4F000, "255", QStringLiteral("* А")},
        {0xF000, "0", QStringLiteral("А")},
        // Part of the administration bits is not administration.
        {0x47000, "0", ""},
        {0x4F003, "7", QStringLiteral("* Па Ра А")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(QString::number(testCase.role, 16).toStdString() + " / " +
                     testCase.hash.toStdString());
        EXPECT_EQ(VisualRights(testCase.role, testCase.hash), testCase.text);
    }
}

TEST(AccessMatrix, ClicksExcludeAndStoreTheUnionOfTheTickedBoxes)
{
    const struct
    {
        TAccessTicks before;
        int box; // 1..7
        bool ticked;
        TAccessTicks after;
        std::uint64_t stored;
    } cases[] = {
        {Ticked({}), 1, true, Ticked({1}), 0x10001},
        {Ticked({1}), 3, true, Ticked({3}), 0x20001},
        {Ticked({1, 2, 6}), 3, true, Ticked({2, 3, 6}), 0x20001 | 0x10002 | 0x40002},
        {Ticked({3}), 1, true, Ticked({1}), 0x10001},
        {Ticked({2, 5}), 4, true, Ticked({4, 5}), 0x20002 | 0x40001},
        {Ticked({4}), 2, true, Ticked({2}), 0x10002},
        // Reception and repair scopes are separate: box 1 leaves box 4 alone.
        {Ticked({4}), 1, true, Ticked({1, 4}), 0x10001 | 0x20002},
        {Ticked({1, 2, 3, 4, 5, 6}), 7, true, Ticked({7}), 323584},
        {Ticked({}), 7, true, Ticked({7}), 0x4F000},
        {Ticked({7}), 5, true, Ticked({5}), 0x40001},
        {Ticked({7}), 6, true, Ticked({6}), 0x40002},
        {Ticked({5, 6}), 5, false, Ticked({6}), 0x40002},
        {Ticked({1, 4}), 1, false, Ticked({4}), 0x20002},
        {Ticked({7}), 7, false, Ticked({}), 0},
        {Ticked({5}), 5, false, Ticked({}), 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(Describe(testCase.before) + " box " + std::to_string(testCase.box) +
                     (testCase.ticked ? " ticked" : " unticked"));
        const TAccessTicks after =
            ApplyAccessClick(testCase.before, testCase.box - 1, testCase.ticked);
        EXPECT_EQ(Describe(after), Describe(testCase.after));
        EXPECT_EQ(RoleFromTicks(after), testCase.stored);
    }
}

TEST(AccessMatrix, LoadingTicksExactlyTheBoxesWhoseBitsAreAllSet)
{
    const struct
    {
        std::uint64_t role;
        TAccessTicks ticks;
    } cases[] = {
        {0, Ticked({})},
        {0x4F000, Ticked({7})},
        {0x10001, Ticked({1})},
        {0x20002, Ticked({4})},
        {0x40001 | 0x40002, Ticked({5, 6})},
        // Area bits alone or scope bits alone grant nothing.
        {0x1, Ticked({})},
        {0x70000, Ticked({})},
        {0x7, Ticked({})},
        // Scopes are bits of the whole mask: a personal reception and a wide repair role
        // together also hold the bits of the wide reception and personal repair boxes.
        {0x10001 | 0x20002, Ticked({1, 2, 3, 4})},
        // The full administrator carries the area administrator scope: with a reception role
        // its bits also make up box 5.
        {0x4F000 | 0x10001, Ticked({1, 5, 7})},
        // Older conversions may leave other bits; they do not tick anything.
        {0x4F000 | 0x100, Ticked({7})},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(QString::number(testCase.role, 16).toStdString());
        EXPECT_EQ(Describe(TicksFromRole(testCase.role)), Describe(testCase.ticks));
    }
    // Every single box loads back as itself.
    for (int box = 1; box <= AccessBoxCount; ++box)
        EXPECT_EQ(Describe(TicksFromRole(RoleFromTicks(Ticked({box})))), Describe(Ticked({box})));
}

TEST(PasswordChange, TheNewHashIsWhatLoginChecks)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    c.execute("INSERT INTO workers (name, login, hashpassword, rights, userrole, active) VALUES "
              "('Never', 'never', '0', 0, 65537, 1), ('Clerk', 'clerk', '5461', 0, 65537, 1)");
    const TProgramVersion program{1, 0, 2, 3};
    const auto outcome = [&](const QString& login, const QString& password) {
        return CheckLogin(c, login, password, program).Outcome;
    };
    EXPECT_EQ(outcome("never", ""), TLoginOutcome::WrongPassword);
    EXPECT_EQ(outcome("never", "0"), TLoginOutcome::WrongPassword);

    Dataset workers(c);
    workers.setTable(QStringLiteral("workers"));
    workers.open();
    const auto setPassword = [&](const QString& login, const QString& password) {
        ASSERT_TRUE(workers.locate(QStringLiteral("login"), login));
        SetUserPassword(workers, password);
        EXPECT_EQ(workers.state(), DatasetState::Browse);
    };

    // An empty new password is a password: the user then logs in with an empty one.
    setPassword("never", "");
    // Only the strong hash is kept: the old column holds a marker that matches nothing.
    EXPECT_EQ(c.queryValue("SELECT hashpassword FROM workers WHERE login = 'never'"), "*");
    EXPECT_TRUE(c.queryValue("SELECT strongpasswordhash FROM workers WHERE login = 'never'")
                    .startsWith("$argon2id$"));
    EXPECT_EQ(outcome("never", ""), TLoginOutcome::LoggedIn);
    EXPECT_EQ(outcome("never", "x"), TLoginOutcome::WrongPassword);

    setPassword("clerk", QStringLiteral("Пароль1"));
    EXPECT_EQ(outcome("clerk", "abc"), TLoginOutcome::WrongPassword);
    EXPECT_EQ(outcome("clerk", QStringLiteral("пароль1")), TLoginOutcome::LoggedIn);
    // Only the current row changed.
    EXPECT_EQ(outcome("never", ""), TLoginOutcome::LoggedIn);
}

TEST(PasswordChange, AUserAddedWithoutAPasswordCannotLogInUntilOneIsSet)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    Dataset workers(c);
    workers.setTable(QStringLiteral("workers"));
    workers.open();
    // Nobody in the list: nothing is set and no row appears.
    SetUserPassword(workers, "x");
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM workers"), "0");

    // The way the add button makes a user.
    workers.append();
    workers.setValue(QStringLiteral("login"), QStringLiteral("new"));
    workers.setValue(QStringLiteral("rights"), 0);
    workers.setValue(QStringLiteral("active"), QStringLiteral("True"));
    workers.setValue(QStringLiteral("hashpassword"), NoPasswordHash.toString());
    workers.post();
    EXPECT_FALSE(PasswordIsSet(workers.value(QStringLiteral("hashpassword")).toString()));
    EXPECT_EQ(CheckLogin(c, "new", "").Outcome, TLoginOutcome::WrongPassword);
    EXPECT_EQ(CheckLogin(c, "new", "0").Outcome, TLoginOutcome::WrongPassword);

    SetUserPassword(workers, "Secret");
    EXPECT_TRUE(PasswordIsSet(workers.value(QStringLiteral("hashpassword")).toString()));
    EXPECT_EQ(CheckLogin(c, "new", "SECRET").Outcome, TLoginOutcome::LoggedIn);
}

// A hash that cannot be made is said, and the old password stays.
TEST(PasswordChange, AHashThatCannotBeMadeKeepsTheOldPassword)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    c.execute("INSERT INTO workers (name, login, hashpassword, rights, userrole, active) VALUES "
              "('Clerk', 'clerk', '5461', 0, 65537, 1)");
    Dataset workers(c);
    workers.setTable(QStringLiteral("workers"));
    workers.open();
    ASSERT_TRUE(workers.locate(QStringLiteral("login"), QStringLiteral("clerk")));
    const PasswordHasher kept = SetPasswordHasher([](const QString&) { return QString(); });
    EXPECT_THROW(SetUserPassword(workers, "new"), DatabaseError);
    SetPasswordHasher(kept);
    EXPECT_EQ(workers.state(), DatasetState::Browse);
    EXPECT_EQ(c.queryValue("SELECT CONCAT(hashpassword, '|', COALESCE(strongpasswordhash, '')) "
                           "FROM workers"),
              "5461|");
}

TEST(AccessMatrix, ClicksArePostedToTheRowAndLoadBack)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    c.execute("INSERT INTO workers (name, login, hashpassword, rights, userrole, active) VALUES "
              "('Clerk', 'clerk', '0', 0, 65537, 1), ('Boss', 'boss', '255', 7, 323584, 1)");
    Dataset workers(c);
    workers.setTable(QStringLiteral("workers"));
    workers.open();
    const auto stored = [&](const char* login) {
        return c.queryValue(QByteArray("SELECT userrole FROM workers WHERE login = '") + login +
                            '\'');
    };

    ASSERT_TRUE(workers.locate(QStringLiteral("login"), QStringLiteral("clerk")));
    TAccessTicks ticks = LoadAccessTicks(workers);
    EXPECT_EQ(Describe(ticks), "1");
    ticks = ApplyAccessClick(ticks, 2, true); // box 3
    ticks = ApplyAccessClick(ticks, 1, true); // box 2
    StoreAccessTicks(workers, ticks);
    EXPECT_EQ(workers.state(), DatasetState::Browse);
    EXPECT_EQ(stored("clerk"), QByteArray::number(0x20001 | 0x10002));
    // The scope bits are shared by both areas, so the stored mask also holds boxes 1 and 4.
    EXPECT_EQ(Describe(LoadAccessTicks(workers)), "1234");

    ticks = ApplyAccessClick(ticks, FullAdministratorBox, true);
    StoreAccessTicks(workers, ticks);
    EXPECT_EQ(stored("clerk"), "323584");

    // Unticking every box leaves a user without roles.
    StoreAccessTicks(workers, ApplyAccessClick(ticks, FullAdministratorBox, false));
    EXPECT_EQ(stored("clerk"), "0");
    EXPECT_EQ(Describe(LoadAccessTicks(workers)), "-");
    EXPECT_EQ(CheckLogin(c, "boss", "").User.UserRole, 0x4F000u);

    ASSERT_TRUE(workers.locate(QStringLiteral("login"), QStringLiteral("boss")));
    EXPECT_EQ(Describe(LoadAccessTicks(workers)), "7");
}

// Two desks, each demoting the other of the last two administrators at the same moment: both
// pass the check before either write is in, yet one administrator is always left, and the
// desk whose demotion was taken back is told why.
TEST(AdministratorGuard, TwoDesksDemotingEachOtherLeaveOneAdministrator)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    c.execute("INSERT INTO workers (id, name, login, userrole, active) VALUES "
              "(1, 'Перший', 'first', 323584, 1), (2, 'Другий', 'second', 323584, 1)");
    // Each write waits inside the server, so the other desk checks before it is in.
    c.execute("CREATE TRIGGER slow_demotion BEFORE UPDATE ON workers FOR EACH ROW "
              "SET @waited = SLEEP(0.6)");
    std::atomic<int> refusals{0};
    const auto demote = [&](int other, int delayMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        Connection desk;
        desk.open(db.params());
        Dataset workers(desk);
        workers.setTable(QStringLiteral("workers"));
        workers.open();
        TAdministratorGuard guard(workers, [&](const QString&) { ++refusals; });
        ASSERT_TRUE(workers.locate(QStringLiteral("id"), other));
        workers.setValue(QStringLiteral("userrole"), 0);
        workers.post();
    };
    std::thread first(demote, 2, 0);
    std::thread second(demote, 1, 200);
    first.join();
    second.join();
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM workers WHERE userrole = 323584"), "1");
    EXPECT_EQ(refusals, 1);
}
