#pragma once

#include "data/connection_params.h"

#include <optional>
#include <QStringList>

namespace mendora {

// Connection values named on the command line; each replaces the stored one.
struct TServerOverrides
{
    std::optional<QString> Host;
    std::optional<quint16> Port;
    std::optional<QString> User;
    std::optional<QString> Database;
    // A unix socket of the server, instead of host and port.
    std::optional<QString> Socket = std::nullopt;
};

// What the command line asks of the program.
struct CommandLine
{
    // Set when the user named a server; otherwise the program runs its private instance.
    std::optional<ConnectionParams> server;
    // The same values one by one, for the commands that start from the stored settings.
    TServerOverrides overrides;
    bool showVersion = false;
    // A CSV file of IMEI prefixes to load into the catalogue, without opening a window.
    QString imeiPrefixFile;
    // Bring the database of the stored connection settings up to date, without a window.
    bool migrate = false;
    // Write a backup of the database of the stored connection settings into this file.
    QString backupFile;
    // Load this backup into the new database named by --database.
    QString restoreFile;
    // The second confirmation for --restore: the named database exists and is replaced.
    bool replaceExisting = false;
    QString error;
};

// Reads --host, --port, --socket, --user, --database, --import-imei-prefixes, --migrate, --backup,
// --restore, --replace-existing and --version. The
// password of a named server comes from the environment variable MENDORA_DB_PASSWORD, never from
// the command line, where other users could read it.
CommandLine parseCommandLine(const QStringList& arguments, const QString& passwordFromEnvironment);

} // namespace mendora
