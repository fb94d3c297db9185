/*
 * Widget tests for TLoginForm, the login window. They cover its initial state and the stored
 * settings that fill its boxes and are read back. They cover logins and logouts over a TCP
 * connection to a scratch database, the user and database pickers, and auto logout counted from
 * the last activity. They also cover connection attempts against a silent server and a closed
 * port, the server preparation phase and the language menu. Desk wires a form to DeskData,
 * scripted question boxes and a plain QWidget that the form shows and hides as its main window.
 * Connecting finishes later than StartConnect returns, so tests pump events with waitFor until the
 * expected state appears.
 */
#include "app/desk_data.h"
#include "data/connection.h"
#include "data/embedded_server.h"
#include "locale/locales.h"
#include "locale/program_messages.h"
#include "support/desk_account.h"
#include "support/test_server.h"
#include "ui/list_box_form.h"
#include "ui/scripted_questions.h"
#include "ui/skin_button.h"
#include "ui/tab_strip.h"
#include "users/administrator_password_offer.h"
#include "users/connection_status.h"
#include "users/db_user.h"
#include "users/login_form.h"
#include "users/login_messages.h"
#include "users/session.h"

#include <functional>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace mendora;

namespace {

// Pumps the event loop in waits of up to 20 ms until the condition holds or the deadline passes.
// It then evaluates the condition once more, so a condition that turns true at the last moment
// still counts.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 60000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return condition();
}

// Every worker gets role 131073, which is 0x20001, and rights 0.
void addWorker(Connection& c, const QString& login, const char* hash, bool active)
{
    c.execute("INSERT INTO workers (name, login, hashpassword, rights, userrole, active) VALUES (" +
              c.quote(("Name of " + login).toUtf8()) + ", " + c.quote(login.toUtf8()) + ", '" +
              hash + "', 0, 131073, " + (active ? "1" : "0") + ')');
}

// Clears first because keyClicks appends. Real key events also trigger the form's text-edit
// reactions, such as the password box emptying when the server changes.
void typeInto(QLineEdit* box, const QString& text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

// A login window connected to a scratch database through a TCP account, as a desk is.
struct Desk
{
    // Members are built in declaration order: the database exists before the account that names
    // it. The account password is the one typed into the form below.
    test::ScratchDatabase db{false};
    test::DeskAccount account{db.name(), QStringLiteral("s3cret-desk")};
    TLoginForm form;
    DeskData data{CurrentSession()};
    ScriptedQuestions errors;
    ScriptedQuestions errorDialog;
    QWidget mainWindow;
    QString shownUser;

    Desk()
    {
        form.setDataModule(&data.dm, &data.users);
        form.setLoginErrors(&errors);
        form.setErrorDialog(&errorDialog);
        // Of the four callbacks, only these two are given: one receives the user's name and shows
        // the main window, the other hides it.
        form.setMainWindow({{},
                            [this](const QString& user, const QString&) {
                                shownUser = user;
                                mainWindow.show();
                            },
                            [this] { mainWindow.hide(); },
                            {}});
        // Points the form at the test account's host and port instead of its defaults.
        form.serverBox()->setText(test::DeskAccount::host());
        form.portBox()->setText(QString::number(test::DeskAccount::port()));
        form.accountBox()->setText(account.name());
        form.accountPasswordBox()->setText(QStringLiteral("s3cret-desk"));
        form.databaseBox()->setText(db.name());
        form.show();
    }

    // Starting a connection returns at once. Success means the status reaches StatusConnected
    // within waitFor's deadline and the data module's connection is really open.
    bool connect()
    {
        form.StartConnect();
        return waitFor([this] { return form.statusCode() == StatusConnected; }) &&
               data.dm.connection().isOpen();
    }
};

} // namespace

class LoginFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test slot. It sets the language whose captions the comparisons below
    // expect and clears the current user, which all slots share.
    void init()
    {
        Locales().SetLanguageQuiet(1058);
        CurrentUser().Clear();
    }

    void theWindowStartsAsDesigned()
    {
        TLoginForm form;
        QCOMPARE(form.windowTitle(),
                 QStringLiteral("Mendora - Ремонт мобільних телефонів - Вхід в систему"));
        QCOMPARE(form.tabs()->activeNumber(), 101);
        QCOMPARE(form.serverBox()->text(), QStringLiteral("localhost"));
        QCOMPARE(form.portBox()->text(), QStringLiteral("3306"));
        QCOMPARE(form.accountBox()->text(), QStringLiteral("root"));
        // No built-in password of the server's account.
        QCOMPARE(form.accountPasswordBox()->text(), QString());
        QCOMPARE(form.databaseBox()->text(), QStringLiteral("servicecenter"));
        QCOMPARE(form.passwordBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(form.accountPasswordBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(form.statusLabel()->text(), QStringLiteral("Немає з'єднання"));
        QVERIFY(form.disconnectedIcon()->isVisibleTo(&form));
        QVERIFY(!form.connectedIcon()->isVisibleTo(&form));
        // Auto logout starts unticked, which makes the idle interval 0 and hides the time label.
        QVERIFY(!form.autoLogoutBox()->isChecked());
        QVERIFY(!form.idleTimeLabel()->isVisibleTo(&form));
        QCOMPARE(form.idleLogout().idleInterval(), 0);
        QVERIFY(form.versionLabel()->text().startsWith(QStringLiteral("Версія клієнта: ")));
        QStringList entries;
        for (QAction* entry : form.idleTimeMenu()->actions())
            entries << entry->text();
        // The menu offers exactly the four interval captions that TIdleLogout's entries use.
        QCOMPARE(entries, (QStringList{"5 хв.", "15 хв.", "30 хв.", "45 хв."}));

        // Closing the window ends the program.
        QSignalSpy closed(&form, &TLoginForm::closed);
        form.show();
        QVERIFY(form.close());
        QCOMPARE(closed.count(), 1);
    }

    void theStoredSettingsFillTheBoxesAndComeBack()
    {
        TLoginForm form;
        TLoginSettings stored;
        stored.Login = QStringLiteral("olena");
        stored.Logout = true;
        stored.LogoutTimeIndex = 2;
        stored.Host = QStringLiteral("db.example");
        stored.Port = QStringLiteral("3307");
        stored.Database = QStringLiteral("shop");
        stored.User = QStringLiteral("desk");
        stored.Password = QStringLiteral("pw");
        // Index 2 selects the 30-minute entry. A ticked auto logout shows the time label and sets
        // the interval to 30 × 60000 ms.
        form.showLoginSettings(stored);
        QCOMPARE(form.idleTimeLabel()->text(), QStringLiteral("30 хв."));
        QVERIFY(form.idleTimeLabel()->isVisibleTo(&form));
        QCOMPARE(form.idleLogout().idleInterval(), 30 * 60000);
        QCOMPARE(form.autoLogoutBox()->palette().color(QPalette::WindowText), QColor(0xD6E2FC));
        const TLoginSettings read = form.loginSettings();
        QCOMPARE(read.Login, stored.Login);
        QCOMPARE(read.Logout, true);
        QCOMPARE(read.LogoutTimeIndex, 2);
        QCOMPARE(read.Host, stored.Host);
        QCOMPARE(read.Port, stored.Port);
        QCOMPARE(read.Database, stored.Database);
        QCOMPARE(read.User, stored.User);
        QCOMPARE(read.Password, stored.Password);

        // The stored password goes to the stored server and account only: typing another
        // server, port or account empties it, typing the database name does not.
        const QList<std::pair<QLineEdit*, bool>> boxes = {{form.databaseBox(), false},
                                                          {form.serverBox(), true},
                                                          {form.portBox(), true},
                                                          {form.accountBox(), true}};
        // The settings are shown again before each box, so every round starts with the stored
        // password. End followed by "9" appends a character the way a user would.
        for (const auto& [box, empties] : boxes) {
            form.showLoginSettings(stored);
            QTest::keyClick(box, Qt::Key_End);
            QTest::keyClicks(box, QStringLiteral("9"));
            QCOMPARE(form.accountPasswordBox()->text(), empties ? QString() : stored.Password);
        }

        // Entry 1 of the menu is 15 minutes, and choosing it updates both the label and the
        // interval at once.
        form.idleTimeMenu()->actions().at(1)->trigger();
        QCOMPARE(form.idleTimeLabel()->text(), QStringLiteral("15 хв."));
        QCOMPARE(form.idleLogout().idleInterval(), 15 * 60000);
        // Unticking hides the label and drops the interval to 0, whatever entry was chosen.
        form.autoLogoutBox()->setChecked(false);
        QVERIFY(!form.idleTimeLabel()->isVisibleTo(&form));
        QCOMPARE(form.idleLogout().idleInterval(), 0);
        // Unticked, the caption is muted but stays readable on the window's dark blue.
        const QColor off = form.autoLogoutBox()->palette().color(QPalette::WindowText);
        QCOMPARE(off, QColor(0xC4CCDC));
        QVERIFY(off.lightness() > 180);
    }

    void loginCases()
    {
        Desk desk;
        Connection& c = desk.db.connection();
        // "5461" is the hash of ABC, "255" of the empty password; "0" means never set.
        addWorker(c, "clerk", "5461", true);
        addWorker(c, "nopass", "255", true);
        addWorker(c, "never", "0", true);
        addWorker(c, "gone", "255", false);
        addWorker(c, "o'brien\\x", "255", true);

        // Not connected yet: nothing happens.
        typeInto(desk.form.loginBox(), "clerk");
        typeInto(desk.form.passwordBox(), "abc");
        // Before any connection, Login neither logs in nor asks anything.
        desk.form.Login();
        QVERIFY(CurrentUser().IsEmpty());
        QCOMPARE(desk.errors.asked().size(), 0);

        QVERIFY(desk.connect());
        QVERIFY(desk.form.connectedIcon()->isVisibleTo(&desk.form));
        // The status shows the address the connection used and the database name.
        QCOMPARE(desk.form.statusLabel()->text(),
                 QStringLiteral("З'єднано з 127.0.0.1\\") + desk.db.name());

        const struct
        {
            QString login;
            QString password;
            // Each refusal is expected to raise exactly one error box with this text, an Ok button
            // and the error kind.
            QStringView message; // empty: logged in
        } cases[] = {
            {"clerk", "abc", {}},
            {"clerk", "ABC", {}},
            {"clerk", "abd", login_messages::WrongPassword},
            {"nopass", "", {}},
            {"never", "", login_messages::WrongPassword},
            {"gone", "", login_messages::UnknownProfile},
            {"nobody", "x", login_messages::UnknownProfile},
            {"", "abc", login_messages::EmptyLogin},
            {"o'brien\\x", "", {}},
            {"' OR '1'='1", "", login_messages::UnknownProfile},
        };
        bool byButton = false;
        for (const auto& testCase : cases) {
            const QByteArray trace = (testCase.login + " / " + testCase.password).toUtf8();
            typeInto(desk.form.loginBox(), testCase.login);
            typeInto(desk.form.passwordBox(), testCase.password);
            const int asked = desk.errors.asked().size();
            // An answer is queued only when an error box is expected, so a successful login has
            // nothing to consume.
            if (testCase.message.isEmpty() == false)
                desk.errors.answer(MessageResult::Ok);
            // Enter in the password box and the button do the same.
            byButton = !byButton;
            if (byButton)
                Q_EMIT desk.form.loginButton()->clicked();
            else
                QTest::keyClick(desk.form.passwordBox(), Qt::Key_Return);

            if (testCase.message.isEmpty()) {
                QVERIFY2(CurrentUser().Login == testCase.login, trace);
                QCOMPARE(desk.shownUser, "Name of " + testCase.login);
                QVERIFY2(!desk.form.isVisible(), trace);
                QVERIFY(desk.mainWindow.isVisible());
                QVERIFY(desk.form.passwordBox()->text().isEmpty());
                QCOMPARE(desk.errors.asked().size(), asked);
                QCOMPARE(desk.form.statusCode(), int(StatusConnected));

                // Logout brings the window back with the login kept and the connection still open,
                // ready for the next case.
                desk.form.Logout();
                QVERIFY(CurrentUser().IsEmpty());
                QVERIFY(desk.form.isVisible());
                QVERIFY(!desk.mainWindow.isVisible());
                QCOMPARE(desk.form.loginBox()->text(), testCase.login);
                QVERIFY(desk.data.dm.connection().isOpen());
            } else {
                QVERIFY2(CurrentUser().IsEmpty(), trace);
                QCOMPARE(desk.errors.asked().size(), asked + 1);
                const Question& question = desk.errors.asked().last();
                QCOMPARE(question.text, testCase.message.toString());
                QCOMPARE(question.kind, MessageKind::Error);
                QCOMPARE(question.buttons, OkButton);
                // The window stays; the refused password is not left in its box.
                QVERIFY(desk.form.isVisible());
                // The password box is emptied after a refusal, while the login stays as typed.
                QVERIFY2(desk.form.passwordBox()->text().isEmpty(), trace);
                QCOMPARE(desk.form.loginBox()->text(), testCase.login);
            }
        }
        // No error text may leak the account password used for the connection.
        for (const Question& question : desk.errors.asked())
            QVERIFY(!question.text.contains(QStringLiteral("s3cret-desk")));

        // The disconnect button closes the connection; logging in is then impossible.
        Q_EMIT desk.form.disconnectButton()->clicked();
        // Disconnecting closes the data module's connection and returns the status to not
        // connected.
        QVERIFY(!desk.data.dm.connection().isOpen());
        QCOMPARE(desk.form.statusCode(), int(StatusNotConnected));
        QVERIFY(desk.form.disconnectedIcon()->isVisibleTo(&desk.form));
        typeInto(desk.form.loginBox(), "clerk");
        typeInto(desk.form.passwordBox(), "abc");
        desk.form.Login();
        QVERIFY(CurrentUser().IsEmpty());
    }

    // The administrator the data module makes in an empty table has the empty password
    // until someone sets one: its login says so and offers to set it.
    void theBuiltInAdministratorIsOfferedAPassword()
    {
        Desk desk;
        QVERIFY(desk.connect());
        typeInto(desk.form.loginBox(), "admin");
        desk.form.passwordBox()->clear();
        // "No" declines the offer to set a password.
        desk.errors.answer(MessageResult::No);
        desk.form.Login();
        QCOMPARE(desk.errors.asked().size(), 1);
        const Question& offer = desk.errors.asked().last();
        QCOMPARE(offer.text, administrator_password_messages::NoPassword.toString());
        QCOMPARE(offer.kind, MessageKind::Warning);
        QCOMPARE(offer.buttons, YesNoButtons);
        // Declining lets the login go on.
        QCOMPARE(CurrentUser().Login, QStringLiteral("admin"));
        QVERIFY(desk.mainWindow.isVisible());
        desk.form.Logout();

        // An installation that sets the initial password is not asked.
        desk.data.users.initialAdministratorPassword = [] { return QStringLiteral("set"); };
        desk.form.Login();
        QCOMPARE(desk.errors.asked().size(), 1);
        QCOMPARE(CurrentUser().Login, QStringLiteral("admin"));
    }

    void thePickersFillTheirBoxesFromTheDropDownList()
    {
        Desk desk;
        Connection& c = desk.db.connection();
        addWorker(c, "olena", "255", true);
        // "gone" is inactive and is expected not to appear in the list.
        addWorker(c, "gone", "255", false);
        addWorker(c, "taras", "255", true);
        QVERIFY(desk.connect());
        TListBoxForm* list = desk.form.dropDownList();

        Q_EMIT desk.form.usersPicker()->clicked();
        QVERIFY(list->isVisible());
        QVERIFY(list->grid()->isVisibleTo(list));
        QStringList shown;
        for (int row = 0; row < list->grid()->model()->rowCount(); ++row)
            shown << list->grid()->model()->index(row, 0).data().toString();
        // Only the active workers are listed, olena before taras.
        QCOMPARE(shown, QStringList({"olena", "taras"}));
        const QPoint boxCorner =
            desk.form.loginBox()->mapToGlobal(QPoint(0, desk.form.loginBox()->height()));
        // The drop-down list opens under the login box, aligned to its left edge.
        QCOMPARE(list->pos().x(), boxCorner.x());
        const QRect cell = list->grid()->visualRect(list->grid()->model()->index(1, 0));
        // Clicking the second row takes its login into the box and closes the list.
        QTest::mouseClick(list->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(!list->isVisible());
        QCOMPARE(desk.form.loginBox()->text(), QStringLiteral("taras"));

        // Connected, the database picker offers the server's servicecenter databases.
        const QString copy =
            QStringLiteral("servicecenter_t%1").arg(QCoreApplication::applicationPid());
        Connection admin;
        admin.open(test::serverParams());
        admin.execute("CREATE DATABASE IF NOT EXISTS `" + copy.toUtf8() + '`');
        // The grant lets the desk's own account see the new database, since the picker asks the
        // server through that account.
        admin.execute("GRANT ALL ON `" + copy.toUtf8() + "`.* TO '" + desk.account.name().toUtf8() +
                      "'@'127.0.0.1'");
        // Upper-case text in the box still selects the matching entry, so the match ignores case.
        desk.form.databaseBox()->setText(copy.toUpper());
        Q_EMIT desk.form.databasePicker()->clicked();
        QVERIFY(list->textList()->isVisibleTo(list));
        QStringList offered;
        for (int row = 0; row < list->textList()->count(); ++row)
            offered << list->textList()->item(row)->text();
        // Dropped before the checks, because a failing QVERIFY returns early and would leave the
        // database behind.
        admin.execute("DROP DATABASE `" + copy.toUtf8() + '`');
        QVERIFY(offered.contains(copy));
        QVERIFY(!offered.contains(desk.db.name()));
        // Every offered name starts with "servicecenter" in some case.
        for (const QString& name : offered)
            QVERIFY(name.startsWith(QStringLiteral("servicecenter"), Qt::CaseInsensitive));
        QVERIFY(list->textList()->currentItem());
        QCOMPARE(list->textList()->currentItem()->text(), copy);
        // Enter takes the current entry into the database box, with its exact case.
        QTest::keyClick(list->textList(), Qt::Key_Return);
        QCOMPARE(desk.form.databaseBox()->text(), copy);
    }

    void notConnectedTheDatabasePickerOffersTheLocalDataFolders()
    {
        TLoginForm form;
        int asked = 0;
        QStringList found = {QStringLiteral("servicecenter"), QStringLiteral("ServiceCenter_test")};
        // Without a connection, the picker takes its list from this callback. It counts calls and
        // returns whatever the found list holds at that moment.
        form.setLocalDatabases([&] {
            ++asked;
            return found;
        });
        form.show();
        form.databaseBox()->setText(QStringLiteral("servicecenter_test"));
        Q_EMIT form.databasePicker()->clicked();
        TListBoxForm* list = form.dropDownList();
        QVERIFY(list->textList()->isVisibleTo(list));
        QCOMPARE(list->textList()->count(), 2);
        // "servicecenter_test" in the box selects "ServiceCenter_test", again ignoring case.
        QCOMPARE(list->textList()->currentItem()->text(), QStringLiteral("ServiceCenter_test"));
        list->hide();
        // Read again at every click; nothing found shows an empty list and reports nothing.
        found.clear();
        Q_EMIT form.databasePicker()->clicked();
        QCOMPARE(asked, 2);
        // The second click called the callback again and got an empty list, yet the drop-down list
        // still opens.
        QCOMPARE(list->textList()->count(), 0);
        QVERIFY(list->isVisible());
    }

    void autoLogoutCountsFromTheLastActivity()
    {
        Desk desk;
        addWorker(desk.db.connection(), "clerk", "255", true);
        QVERIFY(desk.connect());
        // Ticking auto logout with the default entry gives 5 minutes.
        desk.form.autoLogoutBox()->setChecked(true);
        QCOMPARE(desk.form.idleLogout().idleInterval(), 5 * 60000);
        // Minutes are too long for a test.
        const int interval = 600;
        desk.form.idleLogout().setIdleInterval(interval);
        typeInto(desk.form.loginBox(), "clerk");
        desk.form.passwordBox()->clear();
        // Enter in the password box logs in with an empty password, which matches the "255" hash.
        // With auto logout ticked, this arms the timer.
        QTest::keyClick(desk.form.passwordBox(), Qt::Key_Return);
        QCOMPARE(CurrentUser().Login, QStringLiteral("clerk"));
        QVERIFY(desk.form.idleLogout().isArmed());

        // Key presses and mouse movement anywhere in the program start the count again.
        QElapsedTimer loggedIn;
        loggedIn.start();
        // Runs for three intervals, acting every interval / 6 = 100 ms. The remaining time must
        // stay above 300 ms each round, which proves each move or key restarted the count.
        while (loggedIn.elapsed() < 3 * interval) {
            QTest::qWait(interval / 6);
            QTest::mouseMove(&desk.mainWindow, QPoint(10 + loggedIn.elapsed() % 50, 10));
            QTest::keyClick(&desk.mainWindow, Qt::Key_A);
            QCOMPARE(CurrentUser().Login, QStringLiteral("clerk"));
            QVERIFY(desk.form.idleLogout().remainingTime() > interval / 2);
        }
        // Without activity the user is logged out.
        QVERIFY(waitFor([] { return CurrentUser().IsEmpty(); }, 20 * interval));
        QVERIFY(desk.form.isVisible());
        QVERIFY(!desk.mainWindow.isVisible());
        // The timed logout disarms the count, and the window returns in place of the main window.
        QVERIFY(!desk.form.idleLogout().isArmed());

        // Without "Автовихід" the login arms nothing.
        desk.form.autoLogoutBox()->setChecked(false);
        // Unticked, the interval is 0, so the login succeeds without arming anything.
        QTest::keyClick(desk.form.passwordBox(), Qt::Key_Return);
        QCOMPARE(CurrentUser().Login, QStringLiteral("clerk"));
        QVERIFY(!desk.form.idleLogout().isArmed());
        desk.form.Logout();
    }

    void anUnresponsiveServerLeavesTheWindowResponding()
    {
        QTcpServer silentServer;
        // This server accepts the TCP connection but never answers, so the connection attempt
        // hangs until the socket is dropped.
        QVERIFY(silentServer.listen(QHostAddress::LocalHost));
        TLoginForm form;
        DeskData data{CurrentSession()};
        form.setDataModule(&data.dm, &data.users);
        ScriptedQuestions errorDialog;
        form.setErrorDialog(&errorDialog);
        form.serverBox()->setText(QStringLiteral("127.0.0.1"));
        form.portBox()->setText(QString::number(silentServer.serverPort()));
        form.accountPasswordBox()->setText(QStringLiteral("account password"));
        form.show();

        Q_EMIT form.connectButton()->clicked();
        // While it waits, the status names the server being tried.
        QCOMPARE(form.statusLabel()->text(),
                 QStringLiteral("Спроба з'єднання з сервером на 127.0.0.1"));
        QVERIFY(form.connectionAttempt().isRunning());
        // The accept and the timer below happen only because the interface thread runs on.
        QVERIFY(waitFor([&] { return silentServer.hasPendingConnections(); }));
        QTcpSocket* accepted = silentServer.nextPendingConnection();
        bool ticked = false;
        QTimer::singleShot(10, &form, [&ticked] { ticked = true; });
        QVERIFY(waitFor([&] { return ticked; }));
        typeInto(form.loginBox(), "clerk");
        QCOMPARE(form.loginBox()->text(), QStringLiteral("clerk"));
        // One attempt at a time.
        Q_EMIT form.connectButton()->clicked();
        QVERIFY(form.connectionAttempt().isRunning());

        // Aborting the accepted socket makes the attempt fail.
        accepted->abort();
        QVERIFY(waitFor([&] { return !form.connectionAttempt().isRunning(); }));
        // The failure text goes to both the status label and its tooltip, and the connection stays
        // closed.
        const QString error = form.lastConnectionError();
        QVERIFY(!error.isEmpty());
        QCOMPARE(form.statusLabel()->text(), error);
        QCOMPARE(form.statusLabel()->toolTip(), error);
        QVERIFY(!data.dm.connection().isOpen());
        QVERIFY(form.disconnectedIcon()->isVisibleTo(&form));

        errorDialog.answer(MessageResult::Ok);
        // A click on the status shows the error in the error dialog, and a double click copies it
        // to the clipboard.
        QTest::mouseClick(form.statusLabel(), Qt::LeftButton);
        QCOMPARE(errorDialog.asked().size(), 1);
        QCOMPARE(errorDialog.asked().at(0).text, error);
        QCOMPARE(errorDialog.asked().at(0).kind, MessageKind::Error);
        QTest::mouseDClick(form.statusLabel(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), error);
    }

    void aClosedPortShowsTheClientLibrarysText()
    {
        quint16 closedPort = 0;
        {
            // The port was free while the probe listened; once the probe leaves scope, nothing
            // listens there.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            closedPort = probe.serverPort();
        }
        TLoginForm form;
        form.serverBox()->setText(QStringLiteral("127.0.0.1"));
        form.portBox()->setText(QString::number(closedPort));
        form.accountPasswordBox()->setText(QStringLiteral("account password"));
        form.StartConnect();
        QVERIFY(waitFor([&] { return !form.connectionAttempt().isRunning(); }));
        // The status names the address that refused, and the same text is kept as the last
        // connection error.
        QVERIFY2(form.statusLabel()->text().contains(QStringLiteral("127.0.0.1")),
                 qPrintable(form.statusLabel()->text()));
        QCOMPARE(form.statusLabel()->text(), form.lastConnectionError());
        // The network's reason, not only the library's number.
        QVERIFY2(form.statusLabel()->text().endsWith(QStringLiteral(": Connection refused")),
                 qPrintable(form.statusLabel()->text()));

        // An empty box: no attempt, no message.
        const QString shown = form.statusLabel()->text();
        const QString database = form.databaseBox()->text();
        form.databaseBox()->clear();
        // With the database box empty, StartConnect starts no attempt and leaves the status text
        // unchanged.
        form.StartConnect();
        QVERIFY(!form.connectionAttempt().isRunning());
        QCOMPARE(form.statusLabel()->text(), shown);
        form.databaseBox()->setText(database);

        // The port box takes digits only; a stored port that is no number is refused with
        // the reason (a changed port empties the password box: typed again).
        const QString accountPassword = form.accountPasswordBox()->text();
        typeInto(form.portBox(), QStringLiteral("33o6"));
        // Typed keys that are not digits are dropped, so "33o6" becomes "336".
        QCOMPARE(form.portBox()->text(), QStringLiteral("336"));
        typeInto(form.portBox(), QStringLiteral("6553612"));
        // Of "6553612", the box keeps only "65536": the last two digits were not taken.
        QCOMPARE(form.portBox()->text(), QStringLiteral("65536"));
        // setText bypasses typed input, so the non-numeric port reaches StartConnect.
        form.portBox()->setText(QStringLiteral("33o6"));
        // Changing the port emptied the account password box, so the password is put back.
        form.accountPasswordBox()->setText(accountPassword);
        form.StartConnect();
        QVERIFY(!form.connectionAttempt().isRunning());
        // The port is refused before any attempt, with a message that names it and the allowed
        // range, 1 to 65535.
        QCOMPARE(form.statusLabel()->text(),
                 QStringLiteral("Неправильний порт \"33o6\": потрібне число від 1 до 65535"));
        QCOMPARE(form.lastConnectionError(), form.statusLabel()->text());
    }

    // While the private server is made, the window says so; a login asked for meanwhile is
    // carried out once the connection that follows opens.
    void aLoginAskedForWhileTheServerStartsFollowsTheConnection()
    {
        Desk desk;
        addWorker(desk.db.connection(), "clerk", "5461", true);
        // Preparation shows the progress bar, and its step text appears in the status label.
        desk.form.showPreparation(server_steps::CreatingDatabase.toString());
        QVERIFY(desk.form.progressBar()->isVisible());
        QCOMPARE(desk.form.statusLabel()->text(), QStringLiteral("Створення бази даних…"));
        // The label must end to the left of the progress bar so the two do not overlap.
        QVERIFY(desk.form.statusLabel()->geometry().right() < desk.form.progressBar()->x());
        typeInto(desk.form.loginBox(), "clerk");
        typeInto(desk.form.passwordBox(), "abc");
        // Enter during preparation logs nobody in yet; the request waits for the connection.
        QTest::keyClick(desk.form.passwordBox(), Qt::Key_Return);
        QVERIFY(CurrentUser().IsEmpty());

        desk.form.endPreparation();
        QVERIFY(!desk.form.progressBar()->isVisible());
        desk.form.StartConnect();
        // The waiting login runs once the connection opens, without any error box.
        QVERIFY(waitFor([] { return !CurrentUser().IsEmpty(); }));
        QCOMPARE(desk.shownUser, QStringLiteral("Name of clerk"));
        QCOMPARE(desk.errors.asked().size(), 0);
    }

    void aServerThatCannotStartIsShownAndCancelsTheWaitingLogin()
    {
        TLocales& locales = Locales();
        // Loads the language file so the preparation text can be checked in another language.
        QVERIFY(locales.LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        Desk desk;
        desk.form.showPreparation(server_steps::StartingServer.toString());
        // Switching the language re-translates the step text already on show.
        locales.SetLanguage(1033);
        QCOMPARE(desk.form.statusLabel()->text(), QStringLiteral("Starting the database server…"));
        locales.SetLanguage(1058);
        // A login asked for during preparation, which the failure below cancels.
        desk.form.Login();

        desk.errorDialog.answer(MessageResult::Ok);
        // Preparation ending with an error text hides the bar, puts the text in the status label
        // and shows it once in the error dialog.
        desk.form.endPreparation(QStringLiteral("mariadbd is not installed"));
        QVERIFY(!desk.form.progressBar()->isVisible());
        QCOMPARE(desk.form.statusLabel()->text(), QStringLiteral("mariadbd is not installed"));
        QCOMPARE(desk.errorDialog.asked().size(), 1);
        QCOMPARE(desk.errorDialog.asked().at(0).text, QStringLiteral("mariadbd is not installed"));
        // A connection made by hand afterwards does not log anyone in by itself.
        QVERIFY(desk.connect());
        // Gives any wrongly kept login time to run before checking that nobody is logged in.
        QTest::qWait(50);
        QVERIFY(CurrentUser().IsEmpty());
    }

    void theLanguageMenuTranslatesTheWindow()
    {
        TLocales& locales = Locales();
        QVERIFY(locales.LoadFromFile(QStringLiteral(MENDORA_LOCALE_FILE)));
        // Registers the program's messages with the locales, so the captions below have
        // translations.
        RegisterProgramMessages(locales);
        // The setting picks the first menu entry as checked when the window is built.
        ApplicationSettings().LCID = 1058;
        TLoginForm form;
        QStringList entries;
        for (QAction* entry : form.languageMenu()->actions())
            entries << entry->text();
        QCOMPARE(entries,
                 (QStringList{"Українська (Ukrainian)", "English (English)", "Русский (Russian)"}));
        QVERIFY(form.languageMenu()->actions().at(0)->isChecked());

        // Choosing the second entry switches the locales to 1033. It relabels the window,
        // including the status, version and idle time captions, and moves the check mark.
        form.languageMenu()->actions().at(1)->trigger();
        QCOMPARE(locales.CurrentLanguage(), 1033);
        QCOMPARE(form.languageLabel()->text(), QStringLiteral("English (English)"));
        QVERIFY(form.languageMenu()->actions().at(1)->isChecked());
        QVERIFY(!form.languageMenu()->actions().at(0)->isChecked());
        QCOMPARE(form.autoLogoutBox()->text(), QStringLiteral("Auto logout"));
        QCOMPARE(form.statusLabel()->text(), QStringLiteral("Not connected"));
        QVERIFY(form.versionLabel()->text().startsWith(QStringLiteral("Client version: ")));
        QCOMPARE(form.idleTimeLabel()->text(), QStringLiteral("5 min."));
        // After the relabelling, the time label starts two pixels past the right end of the auto
        // logout box, so the layout follows the new caption width.
        QCOMPARE(form.autoLogoutBox()->geometry().right() + 1, form.idleTimeLabel()->x() - 2);

        form.languageMenu()->actions().at(0)->trigger();
        // Choosing the first entry again brings the original captions back.
        QCOMPARE(form.autoLogoutBox()->text(), QStringLiteral("Автовихід"));
        QCOMPARE(form.statusLabel()->text(), QStringLiteral("Немає з'єднання"));
    }
};

// Creates the application object the widgets need and runs every private slot as a test, calling
// init before each one.
QTEST_MAIN(LoginFormTest)
#include "login_form_test.moc"
