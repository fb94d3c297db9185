#pragma once

#include "settings/application_settings.h"
#include "users/connection_attempt.h"
#include "users/idle_logout.h"

#include <functional>
#include <memory>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QStackedWidget;

namespace mendora {

class QuestionService;
class TActivityFilter;
class TDM;
class UsersModule;
class TListBoxForm;
class TLoginSession;
class TSkinButton;
class TTabStrip;
class TWindowChrome;

// What the login window does to the main window, which it shows and hides. Every hook is
// optional.
struct TMainWindowHooks
{
    // Shows and hides the main window's commands by the current user's roles.
    std::function<void()> applyRoles;
    // Fills the user and host labels, empties the search label and shows the main window.
    std::function<void(const QString& userName, const QString& host)> show;
    // Hides the main window and closes every other window of the program.
    std::function<void()> closeWindows;
    // The connection status, for the main window's host label.
    std::function<void(const QString& status)> setHost;
};

// The first window of the program: the connection parameters, the background connection,
// the login and logout of a staff member, auto-logout and the language menu. Closing it
// ends the program.
class TLoginForm : public QWidget
{
    Q_OBJECT

public:
    explicit TLoginForm(QWidget* parent = nullptr);
    ~TLoginForm() override;

    // The data module is created after the windows; until then nothing connects.
    // The data module it connects and the users it logs in; it follows the connection.
    void setDataModule(TDM* module, UsersModule* users);
    void setMainWindow(TMainWindowHooks hooks) { m_mainWindow = std::move(hooks); }
    // The standard message box of the login errors; the platform's box unless set.
    void setLoginErrors(QuestionService* questions) { m_loginErrors = questions; }
    // The message dialog that shows the last connection error; the platform's box unless set.
    void setErrorDialog(QuestionService* questions) { m_errorDialog = questions; }
    // What the database picker offers while the window is not connected: the servicecenter
    // databases found in the local servers' data folders (read again at every click).
    void setLocalDatabases(std::function<QStringList()> find)
    {
        m_localDatabases = std::move(find);
    }

    // The boxes as LoadSettings fills them and SaveSettings reads them.
    void showLoginSettings(const TLoginSettings& settings);
    TLoginSettings loginSettings() const;
    void centreIn(const QRect& workArea);

    void StartConnect();
    // Shows why no connection is attempted, as a failed attempt's text.
    void showConnectionProblem(const QString& message);
    void Disconnect();
    // The private server is being made or started (a base text of server_steps): the status
    // shows the step with a busy bar, and a login asked for meanwhile waits for the connection.
    void showPreparation(const QString& step);
    // The server is ready (the connection attempt follows) or failed with `reason`.
    void endPreparation(const QString& reason = {});
    bool isPreparing() const { return !m_preparationStep.isEmpty(); }
    void SetStatus(int code, const QString& argument = {});
    void Login();
    void Logout();

    // The data module's connection events.
    void connectionOpened();
    void connectionClosed();

    int statusCode() const { return m_statusCode; }
    const QString& lastConnectionError() const { return m_lastError; }
    TIdleLogout& idleLogout() { return m_idle; }
    TConnectionAttempt& connectionAttempt() { return m_attempt; }

    // The controls, for the settings steps and the tests.
    QLineEdit* loginBox() const { return m_login; }
    QLineEdit* passwordBox() const { return m_password; }
    QLineEdit* serverBox() const { return m_server; }
    QLineEdit* portBox() const { return m_port; }
    QLineEdit* accountBox() const { return m_account; }
    QLineEdit* accountPasswordBox() const { return m_accountPassword; }
    QLineEdit* databaseBox() const { return m_database; }
    TSkinButton* loginButton() const { return m_loginButton; }
    TSkinButton* usersPicker() const { return m_usersPicker; }
    TSkinButton* databasePicker() const { return m_databasePicker; }
    TSkinButton* connectButton() const { return m_connectButton; }
    TSkinButton* disconnectButton() const { return m_disconnectButton; }
    QCheckBox* autoLogoutBox() const { return m_autoLogout; }
    QLabel* idleTimeLabel() const { return m_idleTimeLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* languageLabel() const { return m_languageLabel; }
    QLabel* versionLabel() const { return m_versionLabel; }
    QLabel* connectedIcon() const { return m_connectedIcon; }
    QLabel* disconnectedIcon() const { return m_disconnectedIcon; }
    QMenu* idleTimeMenu() const { return m_idleTimeMenu; }
    QMenu* languageMenu() const { return m_languageMenu; }
    // The drop-down list the login and database pickers open.
    TListBoxForm* dropDownList() const { return m_dropDown; }
    TTabStrip* tabs() const { return m_tabs; }

Q_SIGNALS:
    // The window was closed: the program ends.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildLoginPage();
    QWidget* buildConnectionPage();
    void buildLanguageMenu();
    void chooseIdleTime(int index);
    void autoLogoutToggled(bool on);
    void showStatusText(const QString& text);
    void connectionFailed(const QString& message);
    void connectionAttemptOpened(const std::shared_ptr<Connection>& connection);
    void languageChanged();
    void placeAutoLogoutBox();
    void showActiveUsers();
    void showDatabases();
    void showError(const QString& text);
    TLoginSession session();

    TWindowChrome* m_chrome;
    TTabStrip* m_tabs;
    QStackedWidget* m_pages;
    QLineEdit* m_login;
    QLineEdit* m_password;
    TSkinButton* m_loginButton;
    TSkinButton* m_usersPicker;
    QCheckBox* m_autoLogout;
    QLabel* m_idleTimeLabel;
    TSkinButton* m_idleTimeButton;
    QMenu* m_idleTimeMenu;
    QLabel* m_languageLabel;
    QMenu* m_languageMenu;
    QLineEdit* m_server;
    QLineEdit* m_port;
    QLineEdit* m_account;
    QLineEdit* m_accountPassword;
    QLineEdit* m_database;
    TSkinButton* m_databasePicker;
    // The drop-down list of the two pickers.
    TListBoxForm* m_dropDown;
    std::function<QStringList()> m_localDatabases;
    TSkinButton* m_connectButton;
    TSkinButton* m_disconnectButton;
    QLabel* m_versionLabel;
    QLabel* m_connectedIcon;
    QLabel* m_disconnectedIcon;
    QLabel* m_statusLabel;
    QProgressBar* m_progress;
    QList<TSkinButton*> m_buttons;

    TIdleLogout m_idle;
    TActivityFilter* m_activity;
    TConnectionAttempt m_attempt;
    QPointer<TDM> m_dm;
    UsersModule* m_users = nullptr;
    TMainWindowHooks m_mainWindow;
    std::unique_ptr<QuestionService> m_platformQuestions;
    QuestionService* m_loginErrors;
    QuestionService* m_errorDialog;

    QString m_lastError;
    // The step of the private server's preparation, while it runs.
    QString m_preparationStep;
    bool m_loginWhenConnected = false;
    QString m_tlsCaFile;
    int m_statusCode = StatusNone;
    QString m_statusArgument;

    static constexpr int StatusNone = -1;
};

} // namespace mendora
