#include "app/command_line.h"

namespace mendora {

CommandLine parseCommandLine(const QStringList& arguments, const QString& passwordFromEnvironment)
{
    CommandLine result;
    ConnectionParams server;
    bool named = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--version")) {
            result.showVersion = true;
            continue;
        }
        if (argument == QLatin1String("--migrate")) {
            result.migrate = true;
            continue;
        }
        if (argument == QLatin1String("--replace-existing")) {
            result.replaceExisting = true;
            continue;
        }
        const bool takesValue =
            argument == QLatin1String("--host") || argument == QLatin1String("--port") ||
            argument == QLatin1String("--user") || argument == QLatin1String("--database") ||
            argument == QLatin1String("--socket") ||
            argument == QLatin1String("--import-imei-prefixes") ||
            argument == QLatin1String("--backup") || argument == QLatin1String("--restore");
        if (!takesValue) {
            result.error = QStringLiteral("Unknown option: %1").arg(argument);
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = QStringLiteral("Option %1 needs a value").arg(argument);
            return result;
        }
        const QString value = arguments.at(++i);
        if (argument == QLatin1String("--import-imei-prefixes")) {
            result.imeiPrefixFile = value;
            continue;
        }
        if (argument == QLatin1String("--backup")) {
            result.backupFile = value;
            continue;
        }
        if (argument == QLatin1String("--restore")) {
            result.restoreFile = value;
            continue;
        }
        named = true;
        if (argument == QLatin1String("--host")) {
            server.host = value;
            result.overrides.Host = value;
        } else if (argument == QLatin1String("--user")) {
            server.user = value;
            result.overrides.User = value;
        } else if (argument == QLatin1String("--socket")) {
            server.socket = value;
            result.overrides.Socket = value;
        } else if (argument == QLatin1String("--database")) {
            server.database = value;
            result.overrides.Database = value;
        } else {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            if (!ok || port == 0 || port > 65535) {
                result.error = QStringLiteral("Invalid port: %1").arg(value);
                return result;
            }
            server.port = static_cast<quint16>(port);
            result.overrides.Port = server.port;
        }
    }
    if (!result.backupFile.isEmpty() && !result.restoreFile.isEmpty()) {
        result.error = QStringLiteral("--backup and --restore cannot be given together");
        return result;
    }
    if (!result.restoreFile.isEmpty() && !result.overrides.Database) {
        result.error =
            QStringLiteral("--restore needs --database NAME: the new database to create");
        return result;
    }
    if (result.replaceExisting && result.restoreFile.isEmpty()) {
        result.error = QStringLiteral("--replace-existing is only for --restore");
        return result;
    }
    if (named) {
        server.password = passwordFromEnvironment;
        result.server = server;
    }
    return result;
}

} // namespace mendora
