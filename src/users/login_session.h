#pragma once

#include "settings/program_version.h"

#include <functional>
#include <QString>

namespace mendora {

class Connection;
class TDBUser;
class TIdleLogout;
class TLocales;

// What a login and a logout do to the windows and the data module. Every hook is optional.
struct TLoginSessionHooks
{
    // A refusal, already translated: the standard error box with one OK button.
    std::function<void(const QString& text)> showError;
    // A status code and its argument (see TConnectionStatus).
    std::function<void(int code, const QString& argument)> setStatus;
    // Right after the check let the user in, before anything opens: the offer to set the
    // built-in administrator's password while it is still empty.
    std::function<void(Connection& connection, const TDBUser& user)> afterLoginCheck;
    // Opens the data module's `workers` dataset when closed and moves it to the user's row.
    std::function<void(const QString& userId)> openWorkersAt;
    // The data module opens its working datasets.
    std::function<void()> openWorkingDatasets;
    // The main window shows and hides its commands by CurrentUser's roles.
    std::function<void()> applyRoles;
    // User and host labels, the password box emptied, the search label emptied, the login
    // window hidden and the main window shown.
    std::function<void()> showMainWindow;

    // Logout: the password box emptied.
    std::function<void()> clearPassword;
    // Logout: the main window hidden and every other window closed.
    std::function<void()> closeWindows;
    // The data module posts pending edits and closes every dataset.
    std::function<void()> closeDatasets;
    // Logout: the login window shown with the focus in the password box.
    std::function<void()> showLoginWindow;
};

// The login and the logout of the login window, in their order, apart from the windows.
class TLoginSession
{
public:
    TLoginSession(TIdleLogout& idle, TLocales& locales, TLoginSessionHooks hooks);

    // Checks the login (see CheckLogin) on the open connection and, when it holds, makes the
    // user current and opens the program for them. A refusal is shown and changes nothing;
    // nothing happens without an open connection. A database error ends the login with
    // status 4 and nobody logged in, and is thrown on to be shown.
    bool Login(Connection& connection, const QString& login, const QString& password,
               const TProgramVersion& program = ProgramVersion());
    // Disarms the idle timer, closes the windows and datasets and clears the current user.
    void Logout();

private:
    TIdleLogout& m_idle;
    TLocales& m_locales;
    TLoginSessionHooks m_hooks;
};

} // namespace mendora
