/*
 * Runs the command-line work that needs no window. It picks the command from the parsed options,
 * connects where needed, prints results on standard output and reasons for failure on standard
 * error, and returns a process exit code. Backup, restore and migrate share StoredDatabaseTarget,
 * which builds the server from the stored login settings, the command line's overrides and
 * MENDORA_DB_PASSWORD. The IMEI prefix import connects through connect(), which opens the named
 * server or starts the private embedded instance and reports its start-up steps on standard error.
 * IsConsoleCommand and RunConsoleCommand test the same five option fields, so a command line that
 * passes the first always gets a code from the second.
 */
#include "app/console_commands.h"

#include "app/backup_command.h"
#include "app/command_line.h"
#include "app/console_messages.h"
#include "app/migrate_command.h"
#include "catalogues/imei_prefix_import.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "locale/message_format.h"
#include "mendora_version.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"
#include "sms/send_sms_command.h"
#include "sms/sms_account.h"

#include <memory>
#include <QFile>
#include <QTextStream>

namespace mendora {

namespace {

// Opens the named server, or starts the private instance and opens that.
void connect(const CommandLine& options, Connection& connection,
             std::unique_ptr<EmbeddedServer>& embedded)
{
    // A server named on the command line wins, and `embedded` stays empty, so no private instance
    // is started.
    if (options.server) {
        connection.open(*options.server);
        return;
    }
    // The instance is held by the caller's pointer, so it lives until importPrefixes returns,
    // across the whole import and not just this call.
    embedded =
        std::make_unique<EmbeddedServer>(EmbeddedServer::configuredBaseDir(OpenSettingsStore()));
    QTextStream err(stderr);
    connection.open(embedded->start(QStringLiteral(MENDORA_VERSION_TEXT),
                                    [&err](const QString& step) { err << step << Qt::endl; }));
}

int importPrefixes(const CommandLine& options)
{
    QTextStream err(stderr);
    QFile csv(options.imeiPrefixFile);
    // The file is opened before any connection is made, so an unreadable file fails with exit code
    // 1 without a server being started.
    if (!csv.open(QIODevice::ReadOnly)) {
        err << csv.fileName() << ": " << csv.errorString() << Qt::endl;
        return 1;
    }
    std::unique_ptr<EmbeddedServer> embedded;
    Connection connection;
    // Only DatabaseError is caught here. Its message goes to standard error and the exit code is
    // 1.
    try {
        connect(options, connection, embedded);
        const ImeiPrefixImportResult result = importImeiPrefixes(connection, csv);
        QTextStream(stdout) << FormatMessage(ConsoleText(console_messages::PrefixesImported),
                                             {QString::number(result.manufacturersAdded),
                                              QString::number(result.modelsAdded),
                                              QString::number(result.prefixesAdded),
                                              QString::number(result.prefixesKnown)})
                            << Qt::endl;
        return 0;
    } catch (const DatabaseError& error) {
        err << error.message() << Qt::endl;
        return 1;
    }
}

// The commands on the database of the stored connection settings.
int onStoredDatabase(const CommandLine& options)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<ConnectionParams> target = StoredDatabaseTarget(options, err);
    if (!target)
        return 1;
    // When several are given, backup wins over restore, and restore wins over migrate.
    if (!options.backupFile.isEmpty())
        return RunBackupCommand(*target, options.backupFile, out, err);
    if (!options.restoreFile.isEmpty())
        return RunRestoreCommand(*target, options.restoreFile, options.replaceExisting, out, err);
    return RunMigrateCommand(*target, out, err);
}

} // namespace

std::optional<ConnectionParams> StoredDatabaseTarget(const CommandLine& options, QTextStream& err)
{
    // An unset variable gives nullopt and a set but empty one gives an empty password, so the two
    // cases reach MigrationTarget differently.
    const std::optional<QString> password =
        qEnvironmentVariableIsSet("MENDORA_DB_PASSWORD")
            ? std::optional<QString>(qEnvironmentVariable("MENDORA_DB_PASSWORD"))
            : std::nullopt;
    QString error;
    std::optional<ConnectionParams> target =
        MigrationTarget(ReadLoginSettings(OpenSettingsStore()), options.overrides, password, error);
    if (!target)
        err << error << Qt::endl;
    return target;
}

bool IsConsoleCommand(const CommandLine& options)
{
    return options.migrate || !options.backupFile.isEmpty() || !options.restoreFile.isEmpty() ||
           !options.imeiPrefixFile.isEmpty() || options.smsCommand;
}

std::optional<int> RunConsoleCommand(const CommandLine& options)
{
    // The tests mirror IsConsoleCommand in the same order. nullopt is returned only when none of
    // the five options asks for a command.
    if (options.migrate || !options.backupFile.isEmpty() || !options.restoreFile.isEmpty())
        return onStoredDatabase(options);
    if (!options.imeiPrefixFile.isEmpty())
        return importPrefixes(options);
    if (options.smsCommand) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunSendSmsCommand(ReadSmsAccount(OpenSettingsStore()), options.smsCommand->number,
                                 options.smsCommand->text, out, err);
    }
    return std::nullopt;
}

} // namespace mendora
