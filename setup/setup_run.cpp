/*
 * Holds the setup steps that need no window: proposing folders, detecting an existing server,
 * turning a WizardState into InstallationInputs, parsing the command line and running an
 * unattended installation. RunUnattended moves a WizardState through the same next() calls the
 * window's pages make. Both paths then build their inputs through InputsFor and call
 * RunInstallation.
 */
#include "setup/setup_run.h"

#include "data/embedded_server.h"
#include "mendora_version.h"
#include "settings/settings_store.h"
#include "setup/wizard_texts.h"

#include <QDir>

namespace mendora::setup {

FolderProposal ProposeFolders(const InstallationPlaces& places)
{
    FolderProposal proposal;
    proposal.serverFromPackages = places.serverFromPackages;
    // A packaged server gets fixed system paths. Otherwise the program goes under the home folder,
    // and the server folder is the embedded server's base folder read from the settings file.
    if (places.serverFromPackages) {
        proposal.program = QStringLiteral("/opt/mendora");
        proposal.server = QStringLiteral("/usr");
    } else {
        proposal.program = QDir::homePath() + QStringLiteral("/.local/opt/mendora");
        proposal.server = EmbeddedServer::configuredBaseDir(SettingsStore(places.settingsFile));
    }
    return proposal;
}

FoundServer FindServer(const InstallationPlaces& places, const QString& privateInstance)
{
    ServerLocations where = places.serverLocations;
    where.privateInstance = privateInstance;
    const ServerInstallation found = DetectServer(where);
    // Only root administers the system's server; a user is offered a private one.
    if (found.kind == ServerInstallation::System && !places.serverFromPackages)
        return {};
    // Any other find, including none, is returned with its installed flag and folder.
    return {found.installed(), found.folder};
}

QMap<QString, QString> ShortcutDescriptions(const IniFile& ini)
{
    QMap<QString, QString> descriptions;
    const QString builtIn = BuiltInMessages().value(message::ShortcutDescription);
    // One description per [Languages] key that yields a language code; keys without a code are
    // skipped. Messages are looked up at text_id::FirstMessage plus the message id, with the
    // built-in text as the fallback.
    for (const QString& key : ini.keys(QStringLiteral("Languages"))) {
        const QString code = LanguageCodeOf(key);
        if (!code.isEmpty())
            descriptions[code] =
                LookUpText(ini, key, text_id::FirstMessage + message::ShortcutDescription, builtIn);
    }
    return descriptions;
}

InstallationInputs InputsFor(const WizardState& wizard, const QString& sourceFolder,
                             const InstallationPlaces& places)
{
    InstallationInputs inputs;
    inputs.client = wizard.client();
    inputs.server = wizard.server();
    inputs.programFolder = wizard.programFolder();
    inputs.serverFolder = wizard.serverFolder();
    inputs.localeId = wizard.localeId();
    inputs.messages = wizard.messages();
    inputs.descriptions = ShortcutDescriptions(wizard.ini());
    inputs.sourceFolder = sourceFolder;
    inputs.programVersion = QStringLiteral(MENDORA_VERSION_TEXT);
    inputs.places = places;
    // A shared-server choice counts only together with Server, so a leftover tick under Client
    // only is dropped.
    inputs.sharedServer = wizard.server() && wizard.sharedServer();
    inputs.deskNetwork = wizard.deskNetwork();
    // A server listens on the computer's own address; a desk with "Client" only names the
    // shop's server.
    inputs.serverAddress = wizard.server() ? QString() : wizard.shopServer();
    inputs.serverCaFile = wizard.shopServerCa();
    return inputs;
}

// Skips index 0, the program's own name. Parsing stops at the first error and returns the options
// filled so far with error set, which sends main to the console path.
SetupCommandLine ParseSetupCommandLine(const QStringList& arguments)
{
    SetupCommandLine options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--unattended")) {
            options.unattended = true;
            continue;
        }
        if (argument == QStringLiteral("--several-desks")) {
            options.sharedServer = true;
            continue;
        }
        if (argument == QStringLiteral("--reset-server-account")) {
            options.resetServerAccount = true;
            continue;
        }
        const bool takesValue = argument == QStringLiteral("--features") ||
                                argument == QStringLiteral("--program-folder") ||
                                argument == QStringLiteral("--server-folder") ||
                                argument == QStringLiteral("--language") ||
                                argument == QStringLiteral("--server-address") ||
                                argument == QStringLiteral("--desk-network") ||
                                argument == QStringLiteral("--server-ca") ||
                                argument == QStringLiteral("--source");
        if (!takesValue) {
            options.error = QStringLiteral("Unknown option %1").arg(argument);
            return options;
        }
        // A value option given as the last argument has nothing to take.
        if (i + 1 >= arguments.size()) {
            options.error = QStringLiteral("%1 needs a value").arg(argument);
            return options;
        }
        const QString value = arguments[++i];
        if (argument == QStringLiteral("--features")) {
            // Both features are reset first, so the last --features wins. For example,
            // "client,server" sets both; "," splits into no parts and fails below.
            options.client = options.server = false;
            for (const QString& feature : value.split(u',', Qt::SkipEmptyParts)) {
                if (feature.trimmed() == QStringLiteral("client"))
                    options.client = true;
                else if (feature.trimmed() == QStringLiteral("server"))
                    options.server = true;
                else {
                    options.error =
                        QStringLiteral("Unknown feature %1 (client, server)").arg(feature);
                    return options;
                }
            }
            if (!options.client && !options.server) {
                options.error = QStringLiteral("No program features been selected.");
                return options;
            }
        } else if (argument == QStringLiteral("--program-folder")) {
            // The same normalising step as a folder chosen in the window.
            options.programFolder = WizardState::chosenFolder(value);
        } else if (argument == QStringLiteral("--server-folder")) {
            options.serverFolder = WizardState::chosenFolder(value);
        } else if (argument == QStringLiteral("--language")) {
            options.language = value;
        } else if (argument == QStringLiteral("--server-address")) {
            options.serverAddress = value;
        } else if (argument == QStringLiteral("--desk-network")) {
            options.deskNetwork = value;
        } else if (argument == QStringLiteral("--server-ca")) {
            options.serverCa = value;
        } else {
            options.source = value;
        }
    }
    return options;
}

// Returns 2 for a command-line or language error, 1 for a failed installation and 0 for success.
int RunUnattended(const SetupCommandLine& options, const IniFile& ini, const QString& sourceFolder,
                  const InstallationPlaces& places, QTextStream& out, QTextStream& err)
{
    if (!options.error.isEmpty()) {
        err << options.error << Qt::endl;
        return 2;
    }
    const FolderProposal proposal = ProposeFolders(places);
    const QString serverFolder =
        options.serverFolder.isEmpty() ? proposal.server : options.serverFolder;
    WizardState wizard(
        ini, options.language, [&] { return FindServer(places, serverFolder); }, proposal);
    const QStringList keys = ini.keys(QStringLiteral("Languages"));
    if (!options.language.isEmpty()) {
        const int index = keys.indexOf(options.language);
        // An unknown language is rejected, except this one value while the ini lists no languages.
        // Then index is -1, and std::max turns it into row 0.
        if (index < 0 && !(keys.isEmpty() && options.language == QStringLiteral("0x0409"))) {
            err << QStringLiteral("Unknown language %1 (setup.ini lists: %2)")
                       .arg(options.language, keys.join(QStringLiteral(", ")))
                << Qt::endl;
            return 2;
        }
        wizard.applyLanguage(std::max(0, index));
    }
    // The same pages as the window: welcome (folders proposed), features, destination, ready.
    wizard.next();
    wizard.next();
    wizard.setClient(options.client);
    wizard.setServer(options.server);
    wizard.next();
    if (!options.programFolder.isEmpty())
        wizard.setProgramFolder(options.programFolder);
    // Applied only when no installed server was found, so a found installation keeps its folder.
    if (!options.serverFolder.isEmpty() && !wizard.foundServer().installed)
        wizard.setServerFolder(options.serverFolder);
    wizard.setSharedServer(options.sharedServer);
    wizard.setDeskNetwork(options.deskNetwork);
    wizard.setShopServer(options.serverAddress);
    wizard.setShopServerCa(options.serverCa);
    wizard.next();
    // The summary is printed while on the ready page, before the last next().
    out << wizard.summary().trimmed() << Qt::endl;
    wizard.next();
    InstallationInputs inputs = InputsFor(wizard, sourceFolder, places);
    // The server's address to listen on, for a database of several desks.
    if (options.server)
        inputs.serverAddress = options.serverAddress;
    inputs.resetServerAccount = options.resetServerAccount;
    // Never on the command line, where other users of the computer could read it.
    inputs.serverPassword = qEnvironmentVariable("MENDORA_DB_PASSWORD");
    // Blank status lines are not printed.
    const QString failure = RunInstallation(inputs, [&out](const QString& status) {
        if (!status.isEmpty())
            out << status << Qt::endl;
    });
    wizard.installationEnded(failure);
    if (!failure.isEmpty()) {
        // The caption comes first, then the failure text, both on stderr.
        err << wizard.caption(text_id::InterruptedText) << Qt::endl << failure << Qt::endl;
        return 1;
    }
    out << wizard.caption(text_id::CompletedHeading) << Qt::endl;
    return 0;
}

} // namespace mendora::setup
