#include "app/command_line.h"
#include "app/console_commands.h"
#include "app/desk_data.h"
#include "app/main_form.h"
#include "app/quit_on_signals.h"
#include "backup/automatic_backup.h"
#include "data/connection.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "data/embedded_server.h"
#include "data/migrations.h"
#include "data/widgets/error_reporting_application.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "locale/qt_translations.h"
#include "mendora_version.h"
#include "settings/form_positions.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"
#include "ui/message_dialog.h"
#include "users/client_library.h"
#include "users/db_user.h"
#include "users/login_form.h"
#include "users/session.h"

#include <memory>
#include <optional>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

using namespace mendora;

namespace {

void showConnection(TLoginSettings& settings, const ConnectionParams& params)
{
    settings.Host = params.host;
    settings.Port = QString::number(params.port);
    settings.Database = params.database;
    settings.User = params.user;
    settings.Password = params.password;
}

bool sameConnection(const TLoginSettings& a, const TLoginSettings& b)
{
    return a.Host == b.Host && a.Port == b.Port && a.Database == b.Database && a.User == b.User &&
           a.Password == b.Password;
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
    RegisterDataMessages(Locales());
    // Qt's own dialog texts ("Cancel") follow the program's language.
    TQtTranslations qtTranslations;
    qtTranslations.Follow(Locales());

    // The server: the one named on the command line, else the one the user configured, else
    // the private instance. A server chosen for this run fills the connection boxes but is
    // saved only when the user changes it (the private instance's port changes every run).
    std::unique_ptr<EmbeddedServer> embedded;
    std::optional<ConnectionParams> serverOfThisRun = options.server;
    if (!serverOfThisRun && !HasStoredConnection(store)) {
        embedded = std::make_unique<EmbeddedServer>(
            EmbeddedServer::configuredBaseDir(OpenSettingsStore()));
        QTextStream err(stderr);
        try {
            serverOfThisRun =
                embedded->start(QStringLiteral(MENDORA_VERSION_TEXT),
                                [&err](const QString& step) { err << step << Qt::endl; });
        } catch (const DatabaseError& error) {
            QMessageBox::critical(nullptr, QStringLiteral("Mendora"), error.message());
            return 1;
        }
    }

    // The windows, the desk's data, then the windows bound to it. The main window makes the
    // windows of its menus when it is bound.
    TLoginForm loginForm;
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

    TLoginSettings shownSettings;
    TSettingsWindowHooks windows;
    windows.workArea = [] { return QGuiApplication::primaryScreen()->availableGeometry(); };
    windows.showLoginSettings = [&](const TLoginSettings& stored) {
        shownSettings = stored;
        if (serverOfThisRun)
            showConnection(shownSettings, *serverOfThisRun);
        loginForm.showLoginSettings(shownSettings);
    };
    windows.centreLoginWindow = [&](const QRect& workArea) { loginForm.centreIn(workArea); };
    windows.restoreMainFormPosition = [&](const SettingsStore& settings) {
        RestoreFormPositions(settings, {&mainForm});
    };
    windows.startConnectionAttempt = [&] { loginForm.StartConnect(); };
    LoadSettings(store, Locales(), ApplicationSettings(), windows);
    Locales().SetLanguage(language);

    // Closing the login window ends the program, also while the main window exists hidden.
    QObject::connect(&loginForm, &TLoginForm::closed, &application, &QCoreApplication::quit);
    loginForm.show();
    const int code = QApplication::exec();

    loginForm.Disconnect();
    if (embedded && embedded->ownsInstance() && serverOfThisRun) {
        QTextStream log(stderr);
        RunAutomaticBackup(*serverOfThisRun, AutomaticBackups::keepSetting(store), log);
    }
    const TLoginSettings typed = loginForm.loginSettings();
    const bool saved = SaveSettings(store, ApplicationSettings(), Locales(), typed,
                                    !serverOfThisRun || !sameConnection(typed, shownSettings));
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
    if (IsConsoleCommand(options)) {
        QCoreApplication application(argc, argv);
        return *RunConsoleCommand(options);
    }
    return runWindows(argc, argv, options);
}
