/*
 * Runs TLoginSession through a Desk whose hooks each append one line to a shared log. Each test
 * then compares the exact sequence of window, status and dataset steps that a login, a refusal, a
 * logout or a failed profile opening performs. It also checks CurrentUser and whether the idle
 * timer is armed. Login returns whether the user got in. A DatabaseError thrown by a hook leaves
 * Login after the session has run its own clean-up steps.
 */
#include "data/connection.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "support/test_server.h"
#include "users/db_user.h"
#include "users/idle_logout.h"
#include "users/login_session.h"

#include <gtest/gtest.h>

using namespace mendora;

namespace {

const TProgramVersion program{1, 0, 2, 3};

// Every hook writes what it was asked into one log, in order.
struct Desk
{
    // The hooks capture this, and the session is declared last, so idle, log and failDatasets are
    // already constructed when the session is built.
    Desk() : session(idle, Locales(), hooks()) {}

    TLoginSessionHooks hooks()
    {
        TLoginSessionHooks h;
        h.showError = [this](const QString& text) { log << "error: " + text; };
        h.setStatus = [this](int code, const QString& argument) {
            // trimmed drops the trailing space when a status has no argument, which gives "status
            // 3".
            log << QStringLiteral("status %1 %2").arg(code).arg(argument).trimmed();
        };
        h.openWorkersAt = [this](const QString& id) {
            // Makes the first profile step throw, as a damaged table would.
            if (failDatasets)
                throw DatabaseError("Table 'workers' is marked as crashed");
            log << "workers at " + id;
        };
        h.openWorkingDatasets = [this] { log << "open datasets"; };
        h.applyRoles = [this] {
            // Logs CurrentUser's role in hex at the moment of the call, so "roles 20001" shows the
            // user is assigned before roles are applied.
            log << QStringLiteral("roles %1").arg(CurrentUser().UserRole, 0, 16);
        };
        h.showMainWindow = [this] { log << "main window"; };
        h.clearPassword = [this] { log << "clear password"; };
        h.closeWindows = [this] { log << "close windows"; };
        h.closeDatasets = [this] { log << "close datasets"; };
        h.showLoginWindow = [this] { log << "login window"; };
        return h;
    }

    TIdleLogout idle;
    QStringList log;
    bool failDatasets = false;
    TLoginSession session;
};

} // namespace

TEST(LoginSession, LogsInAndOutInOrder)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    c.execute("INSERT INTO workers (id, name, login, hashpassword, userrole, active)"
              " VALUES (5, 'Clerk', 'clerk', '5461', 131073, 1)");
    Desk desk;
    // Enabled with the default index, so a successful login arms the idle timer.
    desk.idle.setEnabled(true);

    ASSERT_TRUE(desk.session.Login(c, "clerk", "abc", program));
    EXPECT_EQ(desk.log, QStringList({"workers at 5", "status 3", "open datasets", "roles 20001",
                                     "main window", "status 1 127.0.0.1\\" + db.name()}));
    EXPECT_EQ(CurrentUser().Login, "clerk");
    EXPECT_TRUE(desk.idle.isArmed());

    desk.log.clear();
    // Logout undoes the login in the reverse direction: it clears the password, closes windows and
    // datasets, then shows the login window.
    desk.session.Logout();
    EXPECT_EQ(desk.log,
              QStringList({"clear password", "close windows", "close datasets", "login window"}));
    EXPECT_TRUE(CurrentUser().IsEmpty());
    EXPECT_FALSE(desk.idle.isArmed());
}

TEST(LoginSession, ARefusalShowsItsTextAndChangesNothing)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    c.execute("INSERT INTO workers (id, name, login, hashpassword, userrole, active)"
              " VALUES (5, 'Clerk', 'clerk', '5461', 131073, 1)");
    Desk desk;
    desk.idle.setEnabled(true);

    // The row holds the hash of "ABC", so "wrong" is refused with only the error shown.
    EXPECT_FALSE(desk.session.Login(c, "clerk", "wrong", program));
    EXPECT_EQ(desk.log, QStringList{"error: Введено неправильний пароль"});
    EXPECT_TRUE(CurrentUser().IsEmpty());
    EXPECT_FALSE(desk.idle.isArmed());

    desk.log.clear();
    Connection closed;
    // NotConnected carries an empty message, so the session shows nothing at all.
    EXPECT_FALSE(desk.session.Login(closed, "clerk", "abc", program));
    EXPECT_TRUE(desk.log.isEmpty());

    // A required version far above the client's turns every login into the outdated-client
    // refusal.
    c.execute("UPDATE administration SET majorversion = '9.0.0.0'");
    EXPECT_FALSE(desk.session.Login(c, "clerk", "abc", program));
    EXPECT_EQ(desk.log, QStringList{"error: Версія вашого клієнта застаріла. Оновіть її у "
                                    "вашого системного адміністратора."});
}

TEST(LoginSession, AFailureWhileOpeningTheProfileLeavesNobodyLoggedIn)
{
    test::ScratchDatabase db(false);
    Connection& c = db.connection();
    c.execute("INSERT INTO workers (id, name, login, hashpassword, userrole, active)"
              " VALUES (5, 'Clerk', 'clerk', '255', 131073, 1)");
    Desk desk;
    desk.idle.setEnabled(true);
    desk.failDatasets = true;
    EXPECT_THROW(desk.session.Login(c, "clerk", "", program), DatabaseError);
    // After the throw, datasets are closed and status 4 is set. No user stays assigned and the
    // idle timer is not armed, even though it was enabled.
    EXPECT_EQ(desk.log, QStringList({"close datasets", "status 4"}));
    EXPECT_TRUE(CurrentUser().IsEmpty());
    EXPECT_FALSE(desk.idle.isArmed());
}
