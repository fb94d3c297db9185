#include "app/command_line.h"
#include "app/console_commands.h"
#include "app/console_messages.h"
#include "app/desk_data.h"
#include "app/login_connection.h"
#include "app/main_form.h"
#include "app/migrate_command.h"
#include "app/page_commands.h"
#include "app/quit_on_signals.h"
#include "backup/automatic_backup.h"
#include "backup/backup_messages.h"
#include "data/background_server.h"
#include "data/connection.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "data/migrations.h"
#include "data/widgets/error_reporting_application.h"
#include "documents/document_messages.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "locale/qt_translations.h"
#include "mendora_version.h"
#include "reports/report_messages.h"
#include "settings/form_positions.h"
#include "settings/program_data.h"
#include "settings/program_log.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"
#include "sms/sms_module.h"
#include "ui/message_dialog.h"
#include "users/client_library.h"
#include "users/db_user.h"
#include "users/login_form.h"
#include "users/session.h"

#include <memory>
#include <optional>
#include <QApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

using namespace mendora;

namespace {

int runWindows(int argc, char* argv[], const CommandLine& options)
{
    ErrorReportingApplication application(argc, argv);
    // The desktop matches the windows with the menu entry mendora.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("mendora"));
    QuitOnSignals quitOnSignals;
    // Decided once, here on the interface thread, before any connection attempt.
    ClientLibrary();
    SettingsStore& store = OpenSettingsStore();
    const std::int32_t language = Locales().CurrentLanguage();
    // Windows register their texts in the base language, then the user's one is applied.
    Locales().SetLanguageQuiet(1058);
    // Qt's own dialog texts ("Cancel") follow the program's language.
    TQtTranslations qtTranslations;
    qtTranslations.Follow(Locales());

    // The server: the one named on the command line, else the one the user configured, else
    // the private instance, which is made or started in the background while the login window
    // says what is happening. A server chosen for this run fills the connection boxes but is
    // saved only when the user changes it (the private instance's port changes every run).
    std::unique_ptr<BackgroundServer> embedded;
    std::optional<ConnectionParams> serverOfThisRun = options.server;
    if (!serverOfThisRun && ChooseServerSource(store) == ServerSource::PrivateInstance)
        embedded = std::make_unique<BackgroundServer>(EmbeddedServer::configuredBaseDir(store),
                                                      QStringLiteral(MENDORA_VERSION_TEXT));

    // The login window first, in the user's language and painted at once: it says what is
    // done while the rest of the program is made and the private server starts.
    TLoginForm loginForm;
    TLoginSettings shownSettings;
    TSettingsWindowHooks windows;
    windows.workArea = [] { return QGuiApplication::primaryScreen()->availableGeometry(); };
    windows.showLoginSettings = [&](const TLoginSettings& stored) {
        shownSettings = stored;
        if (serverOfThisRun)
            ShowConnection(shownSettings, *serverOfThisRun);
        loginForm.showLoginSettings(shownSettings);
    };
    windows.centreLoginWindow = [&](const QRect& workArea) { loginForm.centreIn(workArea); };
    LoadSettings(store, Locales(), ApplicationSettings(), windows);
    if (embedded)
        loginForm.showPreparation(server_steps::StartingServer.toString());
    // Closing the login window ends the program, also while the main window exists hidden.
    QObject::connect(&loginForm, &TLoginForm::closed, &application, &QCoreApplication::quit);
    loginForm.show();
    QCoreApplication::processEvents();
    MarkFirstWindow();

    if (embedded) {
        QObject::connect(embedded.get(), &BackgroundServer::step, &loginForm,
                         &TLoginForm::showPreparation);
        QObject::connect(embedded.get(), &BackgroundServer::ready, &loginForm,
                         [&](const ConnectionParams& params) {
                             serverOfThisRun = params;
                             ShowConnection(shownSettings, params);
                             ShowConnectionBoxes(loginForm, shownSettings);
                             loginForm.endPreparation();
                             loginForm.StartConnect();
                         });
        QObject::connect(embedded.get(), &BackgroundServer::failed, &loginForm,
                         [&loginForm](const QString& reason) { loginForm.endPreparation(reason); });
        embedded->start();
    }

    // The other windows, the desk's data, then the windows bound to it; they register their
    // texts in the base language, and the user's one is applied to all of them after. The main
    // window makes the windows of its menus when it is bound.
    Locales().SetLanguageQuiet(1058);
    TMessageDlgForm messageDialog;
    TMessageDialogQuestions questions(messageDialog);
    TMainForm mainForm(questions);
    DeskData data(CurrentSession());
    // Its answer is not used here: the login refuses a database of a newer program.
    data.dm.schemaGate = [](Connection& connection) { CheckSchemaVersion(connection); };
    // Set by whoever installs the program; empty unless they chose one.
    data.users.initialAdministratorPassword = [&store] {
        return ReadInitialAdministratorPassword(store);
    };
    loginForm.setDataModule(&data.dm, &data.users);
    mainForm.bindData(data);
    loginForm.setErrorDialog(&questions);
    // The exit backup of the last run, when it was not made, is said once the server runs.
    if (embedded)
        QObject::connect(embedded.get(), &BackgroundServer::ready, &loginForm,
                         [&](const ConnectionParams& params) {
                             QTextStream err(stderr);
                             const QString failure =
                                 embedded->ownsInstance()
                                     ? CheckBackupsAtStart(
                                           params, EmbeddedServer::configuredBaseDir(store), err)
                                     : QString();
                             if (!failure.isEmpty())
                                 questions.ask(ExitBackupFailureMessage(failure),
                                               MessageKind::Warning, OkButton);
                         });

    TMainWindowHooks mainWindow;
    mainWindow.applyRoles = [&] { mainForm.ConfigureAfterLogin(); };
    mainWindow.show = [&](const QString&, const QString&) {
        mainForm.show();
        mainForm.raise();
        mainForm.activateWindow();
    };
    mainWindow.closeWindows = [&] {
        mainForm.CloseForLogout();
        messageDialog.hide();
    };
    QObject::connect(&mainForm, &TMainForm::logOutRequested, &loginForm,
                     [&loginForm] { loginForm.Logout(); });
    // Closing the main window closes the login window too, which ends the program.
    QObject::connect(&mainForm, &TMainForm::closed, &loginForm, &QWidget::close);
    loginForm.setMainWindow(mainWindow);
    messageDialog.setMainWindow(&loginForm);
    RestoreFormPositions(store, {&mainForm});
    Locales().SetLanguage(language);
    // The private server's connection is known once it runs; a shared connection that cannot
    // be read is said, never replaced by another server.
    const QString problem =
        embedded || serverOfThisRun ? QString() : SharedConnectionProblem(store, Locales());
    if (!problem.isEmpty())
        loginForm.showConnectionProblem(problem);
    else if (!embedded)
        loginForm.StartConnect();
    const int code = QApplication::exec();

    loginForm.Disconnect();
    if (embedded && embedded->ownsInstance() && serverOfThisRun) {
        QTextStream log(stderr);
        RunAutomaticBackup(*serverOfThisRun, AutomaticBackups::keepSetting(store), log);
    }
    const TLoginSettings typed = loginForm.loginSettings();
    const bool chosenForThisRun = options.server || embedded;
    const bool saved = SaveSettings(store, ApplicationSettings(), Locales(), typed,
                                    !chosenForThisRun || !SameConnection(typed, shownSettings));
    if (!saved || !SaveLanguageSetting(store, Locales())) {
        const QString failure = SettingsSaveFailure(store, Locales());
        if (!failure.isEmpty())
            questions.ask(failure, MessageKind::Error, OkButton);
    }
    return code;
}

} // namespace

int main(int argc, char* argv[])
{
    // Before the application object: the document view's web engine shares its contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setApplicationName(QStringLiteral("Mendora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MENDORA_VERSION_TEXT));
    // First, so that everything after it may write to the log.
    ProgramLog log(ProgramLog::defaultPath());
    log.install();

    // The help and the refusals of the command line speak the interface's language.
    LoadLanguageSetting(OpenSettingsStore(), Locales(), ApplicationSettings(),
                        ProgramData::executableFolder());
    const std::int32_t language = Locales().CurrentLanguage();
    Locales().SetLanguageQuiet(1058);
    RegisterCommandLineTexts(Locales());
    // The messages of the console commands as well as of the windows.
    RegisterProgramMessages(Locales());
    RegisterDataMessages(Locales());
    RegisterConsoleMessages(Locales());
    RegisterBackupMessages(Locales());
    RegisterDocumentMessages(Locales());
    RegisterSmsMessages(Locales());
    RegisterReportMessages(Locales());
    Locales().SetLanguageQuiet(language);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine options =
        parseCommandLine(arguments, qEnvironmentVariable("MENDORA_DB_PASSWORD"));
    if (!options.error.isEmpty()) {
        QTextStream(stderr) << "mendora: " << options.error << '\n'
                            << commandLineUsage() << Qt::endl;
        return exit_codes::Usage;
    }
    if (options.showHelp) {
        QTextStream(stdout) << commandLineHelp() << Qt::flush;
        return exit_codes::Success;
    }
    if (options.showVersion) {
        QTextStream(stdout) << "Mendora " MENDORA_VERSION_TEXT << Qt::endl;
        return exit_codes::Success;
    }
    if (options.documentCommand)
        return PrintDocumentCommand(argc, argv, options);
    if (IsConsoleCommand(options)) {
        QCoreApplication application(argc, argv);
        return *RunConsoleCommand(options);
    }
    if (options.reportCommand)
        return PrintReportCommand(argc, argv, options);
    return runWindows(argc, argv, options);
}
