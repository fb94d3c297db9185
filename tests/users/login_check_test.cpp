/*
 * Tests CheckLogin against a scratch database. It covers the outcome for each login and password,
 * the gate on the database's program version and a closed connection. It also covers the first
 * successful login replacing the old numeric hash with an argon2id hash. addWorker builds its
 * INSERT with the connection's quoting, so logins with quotes, backslashes or Cyrillic reach the
 * table exactly as written and the lookups can be checked against them.
 */
#include "data/connection.h"
#include "support/test_server.h"
#include "users/login_check.h"
#include "users/login_messages.h"
#include "users/password_change.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

// A client version that the scratch databases in these tests accept; the version test passes its
// own versions instead.
const TProgramVersion program{1, 0, 2, 3};

// The role defaults to 0x20001, and active is stored as 1 or 0.
void addWorker(Connection& c, const QString& login, const char* hash, bool active,
               int role = 0x20001)
{
    c.execute("INSERT INTO workers (name, login, hashpassword, rights, userrole, active) VALUES (" +
              c.quote(("Name of " + login).toUtf8()) + ", " + c.quote(login.toUtf8()) + ", '" +
              hash + "', 0, " + QByteArray::number(role) + ", " + (active ? "1" : "0") + ')');
}

} // namespace

TEST(LoginCheck, Cases)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    // "5461" is the hash of ABC, "255" of the empty password; "0" means never set.
    addWorker(c, "clerk", "5461", true, 0x4F000);
    addWorker(c, "nopass", "255", true);
    addWorker(c, "never", "0", true);
    addWorker(c, "gone", "255", false);
    // A quote and a backslash in one login. The cases below expect only the exact text to find
    // this row, while the doubled-backslash, dropped-backslash and injection variants find none.
    addWorker(c, "o'brien\\x", "255", true);
    addWorker(c, QStringLiteral("Олена"), "5461", true);

    const struct
    {
        QString login;
        QString password;
        // The password check ignores case: "abc" and "aBc" both match the hash of "ABC". A "0"
        // hash matches nothing, not even "0" or the empty password, and an inactive worker is
        // reported exactly like a missing one.
        TLoginOutcome outcome;
    } cases[] = {
        {"clerk", "ABC", TLoginOutcome::LoggedIn},
        {"clerk", "abc", TLoginOutcome::LoggedIn},
        {"clerk", "aBc", TLoginOutcome::LoggedIn},
        {"clerk", "abd", TLoginOutcome::WrongPassword},
        {"clerk", "", TLoginOutcome::WrongPassword},
        {"nopass", "", TLoginOutcome::LoggedIn},
        {"nopass", "x", TLoginOutcome::WrongPassword},
        {"never", "", TLoginOutcome::WrongPassword},
        {"never", "0", TLoginOutcome::WrongPassword},
        {"gone", "", TLoginOutcome::UnknownProfile},
        {"nobody", "", TLoginOutcome::UnknownProfile},
        {"", "abc", TLoginOutcome::EmptyLogin},
        {"o'brien\\x", "", TLoginOutcome::LoggedIn},
        {"o'brien\\\\x", "", TLoginOutcome::UnknownProfile},
        {"o'brienx", "", TLoginOutcome::UnknownProfile},
        {"' OR '1'='1", "", TLoginOutcome::UnknownProfile},
        {"\\' OR 1=1 -- ", "", TLoginOutcome::UnknownProfile},
        {QStringLiteral("Олена"), "abc", TLoginOutcome::LoggedIn},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE((testCase.login + " / " + testCase.password).toStdString());
        const TLoginCheck check = CheckLogin(c, testCase.login, testCase.password, program);
        EXPECT_EQ(check.Outcome, testCase.outcome);
        // Allowed must be true exactly when the returned user is filled and carries the requested
        // login, whatever the outcome.
        EXPECT_EQ(check.Allowed(), check.User.Login == testCase.login && !check.User.IsEmpty());
    }

    const TLoginCheck clerk = CheckLogin(c, "clerk", "abc", program);
    EXPECT_EQ(clerk.User.Name, "Name of clerk");
    EXPECT_EQ(clerk.User.UserRole, 0x4F000u);
    EXPECT_TRUE(clerk.User.HasRole(0x4F000));
    // A successful login carries no message text; each refusal below maps to its own fixed
    // message.
    EXPECT_TRUE(clerk.Message().isEmpty());
    EXPECT_EQ(CheckLogin(c, "clerk", "x", program).Message(), login_messages::WrongPassword);
    EXPECT_EQ(CheckLogin(c, "gone", "", program).Message(), login_messages::UnknownProfile);
    EXPECT_EQ(CheckLogin(c, "", "", program).Message(), login_messages::EmptyLogin);
}

TEST(LoginCheck, DatabaseOfANewerProgramRefusesEveryLogin)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    addWorker(c, "clerk", "5461", true);
    c.execute("INSERT INTO administration (majorversion) VALUES ('1.0.10.0')");
    const TLoginCheck check = CheckLogin(c, "clerk", "abc", {1, 0, 9, 9});
    EXPECT_EQ(check.Outcome, TLoginOutcome::OutdatedClient);
    EXPECT_EQ(check.Message(), u"Версія вашого клієнта застаріла. Оновіть її у вашого системного "
                               u"адміністратора.");
    // A refused outdated client gets no user data at all.
    EXPECT_TRUE(check.User.IsEmpty());
    // The gate comes before everything else, an empty name included.
    EXPECT_EQ(CheckLogin(c, "", "", {1, 0, 9, 9}).Outcome, TLoginOutcome::OutdatedClient);
    EXPECT_EQ(CheckLogin(c, "clerk", "abc", {1, 0, 10, 0}).Outcome, TLoginOutcome::LoggedIn);
}

TEST(LoginCheck, NothingHappensWithoutAConnection)
{
    // A default-constructed Connection is not open, so the outcome is NotConnected and there is no
    // message to show.
    Connection closed;
    const TLoginCheck check = CheckLogin(closed, "clerk", "abc", program);
    EXPECT_EQ(check.Outcome, TLoginOutcome::NotConnected);
    EXPECT_TRUE(check.Message().isEmpty());
}

// The old hash is a small number that anybody who reads `workers` can match at once: it is
// verified once, at the user's next login, and replaced by the strong hash.
TEST(LoginCheck, TheFirstLoginReplacesTheOldHashByAStrongOne)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    addWorker(c, "clerk", "5461", true); // ABC
    // "both" gets the old hash of ABC and also a strong hash of "xyz".
    addWorker(c, "both", "5461", true);
    c.execute("UPDATE workers SET strongpasswordhash = :strong WHERE login = 'both'",
              {{"strong", StrongPasswordHash("xyz")}});
    // "marker" has "*" in the old column and no strong hash, the same shape a strong-only user
    // takes once its strong hash is missing.
    addWorker(c, "marker", "*", true);
    // Reads both hash columns of one login; a missing strong hash comes back empty.
    const auto hashes = [&c](const char* login) {
        const auto rows =
            c.queryRows("SELECT hashpassword, strongpasswordhash FROM workers WHERE login = :login",
                        {{"login", QString::fromLatin1(login)}});
        return std::pair(QString::fromUtf8(rows.value(0).value(0)),
                         QString::fromUtf8(rows.value(0).value(1)));
    };

    // A wrong password changes nothing.
    EXPECT_EQ(CheckLogin(c, "clerk", "abd", program).Outcome, TLoginOutcome::WrongPassword);
    // The refused attempt left the old hash in place and wrote no strong hash.
    EXPECT_EQ(hashes("clerk"), std::pair(QStringLiteral("5461"), QString()));

    EXPECT_EQ(CheckLogin(c, "clerk", "abc", program).Outcome, TLoginOutcome::LoggedIn);
    const auto [old, strong] = hashes("clerk");
    // After the upgrade, the old column holds the StrongHashOnly marker and the strong column
    // holds an argon2id hash.
    EXPECT_EQ(old, StrongHashOnly.toString());
    EXPECT_TRUE(strong.startsWith("$argon2id$")) << strong.toStdString();
    // From now on the strong hash decides, still without regard to case.
    EXPECT_EQ(CheckLogin(c, "clerk", "ABC", program).Outcome, TLoginOutcome::LoggedIn);
    EXPECT_EQ(CheckLogin(c, "clerk", "abd", program).Outcome, TLoginOutcome::WrongPassword);
    // Later logins leave the stored strong hash exactly as it was.
    EXPECT_EQ(hashes("clerk").second, strong);

    // With a strong hash the old one counts for nothing.
    EXPECT_EQ(CheckLogin(c, "both", "abc", program).Outcome, TLoginOutcome::WrongPassword);
    // "abc" would match the old hash of "both", yet it is refused; only the strong hash of "xyz"
    // counts, still regardless of case.
    EXPECT_EQ(CheckLogin(c, "both", "XYZ", program).Outcome, TLoginOutcome::LoggedIn);
    // The marker of a strong-only user matches no password, nor does a missing strong hash.
    for (const char* typed : {"", "*", "0"})
        EXPECT_EQ(CheckLogin(c, "marker", typed, program).Outcome, TLoginOutcome::WrongPassword)
            << typed;
}
