/*
 * Turns a login name and password into a login outcome and, on success, the user's row. CheckLogin
 * stops at the first failing step, in this order: open connection, schema version, non-empty name,
 * active row, password. Only a match loads the user. Message maps each refusal outcome to its base
 * text for the window to translate.
 */
#include "users/login_check.h"

#include "data/connection.h"
#include "data/migrations.h"
#include "users/login_messages.h"
#include "users/password_change.h"

namespace mendora {

QStringView TLoginCheck::Message() const
{
    // NotConnected and LoggedIn have no refusal to show, so both fall through to the empty view.
    switch (Outcome) {
    case TLoginOutcome::OutdatedClient:
        return login_messages::OutdatedClient;
    case TLoginOutcome::EmptyLogin:
        return login_messages::EmptyLogin;
    case TLoginOutcome::UnknownProfile:
        return login_messages::UnknownProfile;
    case TLoginOutcome::WrongPassword:
        return login_messages::WrongPassword;
    case TLoginOutcome::NotConnected:
    case TLoginOutcome::LoggedIn:
        break;
    }
    return {};
}

TLoginCheck CheckLogin(Connection& connection, const QString& login, const QString& password,
                       const TProgramVersion& program)
{
    TLoginCheck check;
    // A closed connection keeps the default outcome, NotConnected, and the window shows nothing.
    if (!connection.isOpen())
        return check;
    // The version gate runs before the name is looked at, so even an empty name on a database from
    // a newer program reads as OutdatedClient.
    if (!CheckSchemaVersion(connection, program)) {
        check.Outcome = TLoginOutcome::OutdatedClient;
        return check;
    }
    if (login.isEmpty()) {
        check.Outcome = TLoginOutcome::EmptyLogin;
        return check;
    }
    // Older desks wrote the flag as text, this schema keeps it as a number: both count.
    const auto rows = connection.queryRows(
        "SELECT id, login, name, rights, userrole, hashpassword, strongpasswordhash"
        " FROM workers WHERE login = :login AND CAST(active AS CHAR) IN ('1', 'True')"
        " ORDER BY id LIMIT 1",
        {{"login", login}});
    if (rows.isEmpty()) {
        check.Outcome = TLoginOutcome::UnknownProfile;
        return check;
    }
    const auto& row = rows.first();
    // Columns 5 and 6 are hashpassword and strongpasswordhash of the select list; the old hash is
    // kept in stored for the upgrade below.
    const QString stored = connection.decode(row.value(5));
    const TPasswordMatch match = MatchPassword(stored, connection.decode(row.value(6)), password);
    if (match == TPasswordMatch::None) {
        check.Outcome = TLoginOutcome::WrongPassword;
        return check;
    }
    // The old hash is verified this once: from now on the strong one stands for the password.
    if (match == TPasswordMatch::Old)
        UpgradePasswordHash(connection, row.value(0).toLongLong(), stored, password);
    check.Outcome = TLoginOutcome::LoggedIn;
    // TRow takes the first five columns in its own order: id, login, name, rights, userrole.
    check.User.LoadFromRow({connection.decode(row.value(0)), connection.decode(row.value(1)),
                            connection.decode(row.value(2)), connection.decode(row.value(3)),
                            connection.decode(row.value(4))});
    return check;
}

} // namespace mendora
