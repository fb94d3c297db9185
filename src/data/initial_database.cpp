/*
 * Builds a new database from the schema and initial-data SQL scripts that are compiled into the
 * program's resources. createWith checks the name, creates the database with utf8mb4, switches the
 * connection to it and runs the schema script and then a loader supplied by the caller. On a
 * DatabaseError it drops the database and rethrows. create loads the data script and writes the
 * version; createEmpty adds nothing to the schema.
 */
#include "data/initial_database.h"

#include "data/connection.h"
#include "data/database_error.h"

#include <QFile>
#include <QRegularExpression>

namespace mendora::InitialDatabase {

namespace {

QByteArray readResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Missing built-in resource %1").arg(path));
    return file.readAll();
}

} // namespace

QByteArray schemaScript()
{
    return readResource(QStringLiteral(":/db/schema.sql"));
}

QByteArray dataScript()
{
    return readResource(QStringLiteral(":/db/initial_data.sql"));
}

bool isValidDatabaseName(const QString& name)
{
    // At most 64 ASCII letters, digits or underscores, so a backtick can never appear and wrapping
    // the name in backticks needs no escaping.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return pattern.match(name).hasMatch();
}

namespace {

// Creates the database and runs `load` in it; a failure drops the half-made database.
template <typename Load> void createWith(Connection& connection, const QString& name, Load load)
{
    if (!isValidDatabaseName(name))
        throw DatabaseError(QStringLiteral("Invalid database name: %1").arg(name));
    const QByteArray quoted = '`' + name.toUtf8() + '`';
    // This runs before the try, so a failure here, for example when a database of that name
    // already exists, drops nothing: only a database this call made is ever dropped.
    connection.execute("CREATE DATABASE " + quoted +
                       " CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_as_ci");
    try {
        // USE leaves the connection in the new database, so the scripts and the version update
        // that follow run there.
        connection.execute("USE " + quoted);
        connection.executeScript(schemaScript());
        load();
    } catch (const DatabaseError&) {
        try {
            connection.execute("DROP DATABASE " + quoted);
        } catch (const DatabaseError&) {
            // The original error is the one worth reporting.
        }
        throw;
    }
}

} // namespace

void createEmpty(Connection& connection, const QString& name)
{
    createWith(connection, name, [] {});
}

void create(Connection& connection, const QString& name, const QString& version)
{
    createWith(connection, name, [&] {
        connection.executeScript(dataScript());
        connection.execute(QStringLiteral("UPDATE administration SET majorversion = :version"),
                           {{QStringLiteral("version"), version}});
    });
}

} // namespace mendora::InitialDatabase
