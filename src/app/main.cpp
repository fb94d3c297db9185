#include "app/command_line.h"
#include "app/migrate_command.h"
#include "app/quit_on_signals.h"
#include "app/start_window.h"
#include "catalogues/imei_prefix_import.h"
#include "data/connection.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "data/error_reporting_application.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "mendora_version.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"
#include "users/client_library.h"

#include <memory>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>

using namespace mendora;

namespace {

// Opens the named server, or starts the private instance and opens that.
void connect(const CommandLine& options, Connection& connection,
             std::unique_ptr<EmbeddedServer>& embedded)
{
    if (options.server) {
        connection.open(*options.server);
        return;
    }
    embedded = std::make_unique<EmbeddedServer>(EmbeddedServer::defaultBaseDir());
    QTextStream err(stderr);
    connection.open(embedded->start(QStringLiteral(MENDORA_VERSION_TEXT),
                                    [&err](const QString& step) { err << step << Qt::endl; }));
}

int importPrefixes(const CommandLine& options)
{
    QTextStream err(stderr);
    QFile csv(options.imeiPrefixFile);
    if (!csv.open(QIODevice::ReadOnly)) {
        err << csv.fileName() << ": " << csv.errorString() << Qt::endl;
        return 1;
    }
    std::unique_ptr<EmbeddedServer> embedded;
    Connection connection;
    try {
        connect(options, connection, embedded);
        const ImeiPrefixImportResult result = importImeiPrefixes(connection, csv);
        QTextStream(stdout) << "Виробників додано: " << result.manufacturersAdded
                            << ", моделей: " << result.modelsAdded
                            << ", префіксів: " << result.prefixesAdded
                            << " (вже були: " << result.prefixesKnown << ")" << Qt::endl;
        return 0;
    } catch (const DatabaseError& error) {
        err << error.message() << Qt::endl;
        return 1;
    }
}

int migrate(const CommandLine& options)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const std::optional<QString> password =
        qEnvironmentVariableIsSet("MENDORA_DB_PASSWORD")
            ? std::optional<QString>(qEnvironmentVariable("MENDORA_DB_PASSWORD"))
            : std::nullopt;
    QString error;
    const std::optional<ConnectionParams> target =
        MigrationTarget(ReadLoginSettings(OpenSettingsStore()), options.overrides, password, error);
    if (!target) {
        err << error << Qt::endl;
        return 1;
    }
    return RunMigrateCommand(*target, out, err);
}

int runWindows(int argc, char* argv[], const CommandLine& options)
{
    ErrorReportingApplication application(argc, argv);
    QuitOnSignals quitOnSignals;
    // Decided once, here on the interface thread, before any connection attempt.
    ClientLibrary();
    SettingsStore& store = OpenSettingsStore();
    LoadLanguageSetting(store, Locales(), ApplicationSettings(),
                        QCoreApplication::applicationDirPath());
    const std::int32_t language = Locales().CurrentLanguage();
    // Windows register their texts in the base language, then the user's one is applied.
    Locales().SetLanguageQuiet(1058);
    RegisterProgramMessages(Locales());

    std::unique_ptr<EmbeddedServer> embedded;
    Connection connection;
    try {
        connect(options, connection, embedded);
    } catch (const DatabaseError& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Mendora"), error.message());
        return 1;
    }
    StartWindow window(connection);
    LoadSettings(store, Locales(), ApplicationSettings(), {});
    Locales().SetLanguage(language);
    window.show();
    const int code = QApplication::exec();
    connection.close();
    SaveSettings(store, ApplicationSettings(), Locales(), ReadLoginSettings(store));
    SaveLanguageSetting(store, Locales());
    return code;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Mendora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MENDORA_VERSION_TEXT));

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options =
        parseCommandLine(arguments, qEnvironmentVariable("MENDORA_DB_PASSWORD"));
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << options.error << Qt::endl;
        return 2;
    }
    if (options.showVersion) {
        QTextStream(stdout) << "Mendora " MENDORA_VERSION_TEXT << Qt::endl;
        return 0;
    }
    if (options.migrate) {
        QCoreApplication application(argc, argv);
        return migrate(options);
    }
    if (!options.imeiPrefixFile.isEmpty()) {
        QCoreApplication application(argc, argv);
        return importPrefixes(options);
    }
    return runWindows(argc, argv, options);
}
