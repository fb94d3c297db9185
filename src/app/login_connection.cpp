/*
 * Copies the connection of a server chosen for this run into the login window's settings and its
 * connection boxes. It also compares two settings by their connection fields and prints a start-up
 * marker line for benchmarking.
 */
#include "app/login_connection.h"

#include "data/connection.h"
#include "users/login_form.h"

#include <QLineEdit>
#include <QTextStream>

namespace mendora {

void ShowConnection(TLoginSettings& settings, const ConnectionParams& params)
{
    settings.Host = params.host;
    // The port is a number in ConnectionParams but text in the settings, so a port of 5432 becomes
    // the string "5432".
    settings.Port = QString::number(params.port);
    settings.Database = params.database;
    settings.User = params.user;
    settings.Password = params.password;
}

void ShowConnectionBoxes(TLoginForm& form, const TLoginSettings& settings)
{
    form.serverBox()->setText(settings.Host);
    form.portBox()->setText(settings.Port);
    form.databaseBox()->setText(settings.Database);
    form.accountBox()->setText(settings.User);
    form.accountPasswordBox()->setText(settings.Password);
}

bool SameConnection(const TLoginSettings& a, const TLoginSettings& b)
{
    // Only these five connection fields are compared; any other field of the settings does not
    // count.
    return a.Host == b.Host && a.Port == b.Port && a.Database == b.Database && a.User == b.User &&
           a.Password == b.Password;
}

void MarkFirstWindow()
{
    if (qEnvironmentVariableIsSet("MENDORA_FIRST_WINDOW_MARK"))
        QTextStream(stdout) << "first window shown" << Qt::endl;
}

} // namespace mendora
