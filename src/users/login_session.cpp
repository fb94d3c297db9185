/*
 * Runs a staff member's login and logout in a fixed order, calling the optional hooks for the
 * windows and data module. Login checks the credentials, makes the user current, opens the
 * datasets, then arms the idle timer and shows the main window. A DatabaseError while opening logs
 * the user out again and is rethrown. Logout disarms the timer first and tolerates a lost
 * connection while closing datasets.
 */
#include "users/login_session.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "users/connection_status.h"
#include "users/db_user.h"
#include "users/idle_logout.h"
#include "users/login_check.h"
#include "users/session.h"

namespace mendora {

namespace {

// Calls the hook only when it is set; callers name Args explicitly so they match the hook's
// parameter types.
template <typename... Args> void call(const std::function<void(Args...)>& hook, Args... args)
{
    if (hook)
        hook(args...);
}

} // namespace

TLoginSession::TLoginSession(TIdleLogout& idle, TLocales& locales, TLoginSessionHooks hooks)
    : m_idle(idle), m_locales(locales), m_hooks(std::move(hooks))
{}

bool TLoginSession::Login(Connection& connection, const QString& login, const QString& password,
                          const TProgramVersion& program)
{
    const TLoginCheck check = CheckLogin(connection, login, password, program);
    if (!check.Allowed()) {
        // A refusal with an empty message shows nothing and still returns false.
        if (!check.Message().isEmpty())
            call<const QString&>(m_hooks.showError, m_locales.TranslateMessage(check.Message()));
        return false;
    }
    CurrentUser().Assign(&check.User);
    try {
        if (m_hooks.afterLoginCheck)
            m_hooks.afterLoginCheck(connection, check.User);
        call<const QString&>(m_hooks.openWorkersAt, CurrentUser().Id);
        call<int, const QString&>(m_hooks.setStatus, StatusOpeningProfile, {});
        call(m_hooks.openWorkingDatasets);
    } catch (const DatabaseError&) {
        // No half-open session: the user is not logged in and the datasets are closed.
        CurrentSession().logOut();
        call(m_hooks.closeDatasets);
        call<int, const QString&>(m_hooks.setStatus, StatusProfileFailed, {});
        throw;
    }
    call(m_hooks.applyRoles);
    // Armed only after every opening step succeeded, so a failed login leaves the timer disarmed.
    m_idle.arm();
    call(m_hooks.showMainWindow);
    call<int, const QString&>(m_hooks.setStatus, StatusConnected,
                              ConnectedStatusArgument(connection.params()));
    return true;
}

void TLoginSession::Logout()
{
    m_idle.disarm();
    call(m_hooks.clearPassword);
    call(m_hooks.closeWindows);
    QString lostEdits;
    try {
        call(m_hooks.closeDatasets);
    } catch (const DatabaseError& error) {
        // A server that is gone never keeps the user from logging out: the datasets are
        // closed and the user is told which edits were lost.
        if (!error.isConnectionLost())
            throw;
        // Kept until the login window is shown and the session ended, so the lost edits are
        // reported last.
        lostEdits = error.message();
    }
    call(m_hooks.showLoginWindow);
    CurrentSession().logOut();
    if (!lostEdits.isEmpty())
        call<const QString&>(m_hooks.showError, lostEdits);
}

} // namespace mendora
