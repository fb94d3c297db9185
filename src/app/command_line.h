#pragma once

#include "data/connection_params.h"

#include <optional>
#include <QStringList>

namespace mendora {

// What the command line asks of the program.
struct CommandLine
{
    // Set when the user named a server; otherwise the program runs its private instance.
    std::optional<ConnectionParams> server;
    bool showVersion = false;
    // A CSV file of IMEI prefixes to load into the catalogue, without opening a window.
    QString imeiPrefixFile;
    QString error;
};

// Reads --host, --port, --user, --database, --import-imei-prefixes and --version. The password of a
// named server comes from the environment variable MENDORA_DB_PASSWORD, never from the command
// line, where other users could read it.
CommandLine parseCommandLine(const QStringList& arguments, const QString& passwordFromEnvironment);

} // namespace mendora
