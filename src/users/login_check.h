#pragma once

#include "settings/program_version.h"
#include "users/db_user.h"

#include <QString>
#include <QStringView>

namespace mendora {

class Connection;

enum class TLoginOutcome
{
    NotConnected, // nothing happens
    LoggedIn,
    OutdatedClient,
    EmptyLogin,
    UnknownProfile, // no active user of that name
    WrongPassword,
};

struct TLoginCheck
{
    TLoginOutcome Outcome = TLoginOutcome::NotConnected;
    // The user's row when logged in.
    TDBUser User;

    bool Allowed() const { return Outcome == TLoginOutcome::LoggedIn; }
    // The base text of the refusal to show; empty when there is nothing to show.
    QStringView Message() const;
};

// Decides whether the typed login name and password let the user in: runs the schema
// version gate first (a database recorded by a newer program refuses every login), then
// looks the active user up by the login name taken literally and checks the password against
// the user's strong hash, or, for a user who has none yet, against the old hash of the
// upper-cased password; that match replaces the old hash by a strong one at once. A user whose
// hash is "0" never had a password set and matches none. Database errors are thrown.
TLoginCheck CheckLogin(Connection& connection, const QString& login, const QString& password,
                       const TProgramVersion& program = ProgramVersion());

} // namespace mendora
