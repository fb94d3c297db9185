/*
 * Builds the login window: a tab strip with a login page and a connection page, a status strip
 * with two lamps and a busy bar, and menus for the idle time and the language. TConnectionAttempt
 * opens a connection off the interface thread, and the data module adopts it here; its connected
 * and disconnected signals then drive the lamps and the status label. Logging in and out go
 * through a TLoginSession that session() builds on each call from hooks into this window, the data
 * module, the users module and the main window's callbacks.
 */
#include "users/login_form.h"

#include "data/data_module.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/embedded_server.h"
#include "locale/locale_table.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "settings/program_version.h"
#include "settings/server_discovery.h"
#include "settings/settings_steps.h"
#include "ui/accessibility.h"
#include "ui/image_tab.h"
#include "ui/list_box_form.h"
#include "ui/menu_caption.h"
#include "ui/message_dialog.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/skin_palette.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"
#include "users/activity_filter.h"
#include "users/administrator_password_offer.h"
#include "users/connection_status.h"
#include "users/db_user.h"
#include "users/login_messages.h"
#include "users/login_session.h"
#include "users/session.h"
#include "users/users_module.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>

namespace mendora {

namespace {

constexpr QStringView NoConnectionYet = u"Немає з'єднання";
constexpr QStringView ConnectCaption = u"Підключити";
constexpr QStringView DisconnectCaption = u"Відключити";

const QColor AutoLogoutOn{0xD6, 0xE2, 0xFC};
// Unticked, the caption is muted but still readable on the window's blue.
const QColor AutoLogoutOff{0xC4, 0xCC, 0xDC};

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel* captionLabel(const QString& text, QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    setTextColor(label, skin::MessageText);
    return label;
}

QLineEdit* box(QWidget* parent, const QRect& geometry, bool masked = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    if (masked) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    }
    return edit;
}

// The small round lamp of the bottom strip.
QPixmap lamp(const QColor& colour)
{
    // The circle is inset by 1.5 pixels inside a 14-pixel transparent square, so its antialiased
    // outline stays inside the pixmap.
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(skin::FrameNavy);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return pixmap;
}

void setUnderline(QLabel* label, bool underline)
{
    QFont font = label->font();
    font.setUnderline(underline);
    label->setFont(font);
}

// From the left edge of a box to the right edge of its picker button, less one pixel.
int DropDownWidth(const QWidget* box, const TSkinButton* picker)
{
    // QRect::right() is the left edge plus the width less one: a login box at 100 and a picker
    // placeholder at 302 that is 14 wide give 315 - 100 = 215.
    return picker->placeholder()->geometry().right() - box->geometry().left();
}

} // namespace

TLoginForm::TLoginForm(QWidget* parent)
    : QWidget(parent), m_chrome(new TWindowChrome(this, {WindowMove::Manual, WindowSnap::WorkArea,
                                                         /*minimise*/ true})),
      m_pages(new QStackedWidget(this)), m_activity(new TActivityFilter(m_idle, this)),
      m_platformQuestions(std::make_unique<TPlatformQuestions>(this)),
      m_loginErrors(m_platformQuestions.get()), m_errorDialog(m_platformQuestions.get())
{
    setObjectName(QStringLiteral("LoginForm"));
    m_dropDown = new TListBoxForm(this);
    // The configured server folder is read each time the list is asked for, not once here.
    m_localDatabases = [] {
        return LocalServiceCenterDatabases(
            ServerLocations::system(EmbeddedServer::configuredBaseDir(OpenSettingsStore())));
    };
    setWindowTitle(QStringLiteral("Mendora - Ремонт мобільних телефонів - Вхід в систему"));
    m_chrome->titleStrip()->setTitle(QStringLiteral("Mendora"));
    setFixedSize(380, 290);

    m_pages->setGeometry(6, 52, 368, 196);
    // Tab numbers 101 and 102 are the keys by which the captions are registered below and by which
    // the login tab is activated later.
    m_tabs = new TTabStrip(m_pages, this);
    m_tabs->setGeometry(8, 28, 300, 22);
    m_tabs->addTab(101, QStringLiteral("Вхід"), buildLoginPage());
    m_tabs->addTab(102, QStringLiteral("Підключення"), buildConnectionPage());

    m_connectedIcon = new QLabel(this);
    m_connectedIcon->setPixmap(lamp(QColor(0x3C, 0xD0, 0x4A)));
    m_connectedIcon->setGeometry(10, 258, 14, 14);
    m_connectedIcon->hide();
    m_disconnectedIcon = new QLabel(this);
    m_disconnectedIcon->setPixmap(lamp(QColor(0x9A, 0x9A, 0x9A)));
    m_disconnectedIcon->setGeometry(10, 258, 14, 14);
    // The status text beside the lamps says what they show.
    SetAccessibleDecoration(m_connectedIcon);
    SetAccessibleDecoration(m_disconnectedIcon);
    // The label starts 340 wide, reaching the right edge of the busy bar; showPreparation narrows
    // it while the bar shows.
    m_statusLabel = captionLabel(NoConnectionYet.toString(), this, QRect(30, 254, 340, 22));
    m_statusLabel->setToolTip(m_statusLabel->text());
    m_statusLabel->installEventFilter(this);
    m_progress = new QProgressBar(this);
    m_progress->setGeometry(250, 259, 120, 12);
    // A range of 0 to 0 makes the bar show busy movement without a value.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->hide();

    // Auto-logout: any key or mouse activity anywhere in the program counts.
    qApp->installEventFilter(m_activity);
    // The idle timer's timeout logs the user out through the same path as an explicit Logout.
    connect(&m_idle, &TIdleLogout::timedOut, this, &TLoginForm::Logout);

    // Until setDataModule gives a module, the check reports not connected.
    m_attempt.setConnectedCheck([this] { return m_dm && m_dm->connection().isOpen(); });
    connect(&m_attempt, &TConnectionAttempt::statusChanged, this,
            [this](int code, const QString& argument) { SetStatus(code, argument); });
    connect(&m_attempt, &TConnectionAttempt::failed, this, &TLoginForm::connectionFailed);
    connect(&m_attempt, &TConnectionAttempt::opened, this, &TLoginForm::connectionAttemptOpened);

    // The language menu must exist before TMenuCaption is attached to it.
    buildLanguageMenu();
    // The language opens from the keyboard too (its click stays the window's own).
    new TMenuCaption(m_languageLabel, m_languageMenu, {.click = false, .accessKey = false});
    // Default settings fill the boxes and set the idle and auto-logout state; chooseIdleTime needs
    // m_idleTimeMenu, which buildLoginPage made above.
    showLoginSettings(TLoginSettings());

    QList<QAction*> idleEntries = m_idleTimeMenu->actions();
    TextRegistration registration;
    for (QAction* entry : idleEntries)
        registration.menuItem(entry);
    for (const int number : {101, 102}) {
        QLabel* caption = m_tabs->tab(number)->label();
        // A new caption text resizes its tab to the text's width, so a longer translation does not
        // get clipped.
        registration.caption(
            caption, [caption] { return caption->text(); },
            [this, number, caption](const QString& text) {
                caption->setText(text);
                TImageTab* tab = m_tabs->tab(number);
                tab->resize(tab->sizeHint().width(), tab->height());
                // The strip places the next tab after the new width.
                tab->updateGeometry();
            });
    }
    // Only labels named "caption" by the page builders are registered this way.
    for (QLabel* label : findChildren<QLabel*>(QStringLiteral("caption")))
        registration.label(label);
    registration.windowTitle(this)
        .checkBox(m_autoLogout)
        .skinnedButton(m_loginButton)
        .skinnedButton(m_connectButton)
        .skinnedButton(m_disconnectButton)
        .messages({login_messages::ClientVersion, login_messages::OutdatedClient,
                   login_messages::EmptyLogin, login_messages::UnknownProfile,
                   login_messages::WrongPassword, login_messages::BadPort,
                   login_messages::ConnectedLog, login_messages::NotConnectedLog, NoConnectionYet,
                   administrator_password_messages::NoPassword,
                   administrator_password_messages::NewPassword,
                   administrator_password_messages::RepeatPassword,
                   administrator_password_messages::Mismatch,
                   administrator_password_messages::Saved, server_steps::CreatingDatabase,
                   server_steps::StartingServer, server_steps::LoadingInitialData})
        .onLanguageChange(this, [this] { languageChanged(); });
    // Called once directly so that the status, version and idle labels get their text in the
    // starting language.
    languageChanged();
}

TLoginForm::~TLoginForm()
{
    // The filter sits on the application, not on this window, so it must come off before
    // m_activity is destroyed with this window.
    qApp->removeEventFilter(m_activity);
}

QWidget* TLoginForm::buildLoginPage()
{
    auto* page = new QWidget;
    // The object name marks the label for the constructor's findChildren search, which registers
    // it for translation.
    auto named = [](QLabel* label) {
        label->setObjectName(QStringLiteral("caption"));
        return label;
    };
    QLabel* loginCaption =
        named(captionLabel(QStringLiteral("Профіль"), page, QRect(16, 14, 80, 21)));
    m_login = box(page, QRect(100, 14, 200, 21));
    loginCaption->setBuddy(m_login);
    QWidget* usersPlace = SkinButtonPlaceholder(page, QString());
    usersPlace->setGeometry(302, 13, 14, 23);
    QLabel* passwordCaption =
        named(captionLabel(QStringLiteral("Пароль"), page, QRect(16, 46, 80, 21)));
    m_password = box(page, QRect(100, 46, 216, 21), true);
    passwordCaption->setBuddy(m_password);
    QWidget* loginPlace = SkinButtonPlaceholder(page, QStringLiteral("Вхід"));
    loginPlace->setGeometry(228, 80, 88, 23);

    m_idleTimeLabel = captionLabel(TIdleLogout::EntryCaption(0), page, QRect(230, 118, 60, 21));
    QWidget* idlePlace = SkinButtonPlaceholder(page, QString());
    idlePlace->setGeometry(292, 117, 14, 23);
    m_autoLogout = new QCheckBox(QStringLiteral("Автовихід"), page);
    m_autoLogout->setGeometry(16, 118, 120, 21);

    m_languageLabel = captionLabel(
        QStringLiteral("Українська (Ukrainian)"), // untranslated: a language's own name
        page, QRect(16, 160, 300, 21));
    m_languageLabel->setCursor(Qt::PointingHandCursor);
    m_languageLabel->installEventFilter(this);

    // The at() calls below read m_buttons by position (0 login, 1 and 2 the two pickers here, 3 to
    // 5 from the connection page), so this page must be built before the connection page.
    CreateSkinButtons({loginPlace}, 0, SkinCaptionStyle, LoginButtonColors,
                      &skin::LoginButtonImages(), m_buttons);
    CreateSkinButtons({usersPlace, idlePlace}, 1, SkinImageStyle, CommandButtonColors,
                      &skin::DropDownButtonImages(), m_buttons);
    m_loginButton = m_buttons.at(0);
    m_usersPicker = m_buttons.at(1);
    m_idleTimeButton = m_buttons.at(2);
    m_usersPicker->setPurpose(u"Вибрати профіль");
    m_idleTimeButton->setPurpose(u"Час до автовиходу");
    m_idleTimeButton->setOpensMenu(true);

    m_idleTimeMenu = new QMenu(this);
    // Each entry's index is its position in TIdleLogout::Minutes, which chooseIdleTime passes on
    // to chooseIndex.
    for (int i = 0; i < static_cast<int>(TIdleLogout::Minutes.size()); ++i) {
        QAction* entry = m_idleTimeMenu->addAction(TIdleLogout::EntryCaption(i));
        connect(entry, &QAction::triggered, this, [this, i] { chooseIdleTime(i); });
    }

    // Enter in the name box moves on to the password; Enter in the password box logs in.
    connect(m_login, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, this, &TLoginForm::Login);
    connect(m_loginButton, &TSkinButton::clicked, this, &TLoginForm::Login);
    connect(m_usersPicker, &TSkinButton::clicked, this, &TLoginForm::showActiveUsers);
    connect(m_autoLogout, &QCheckBox::toggled, this, &TLoginForm::autoLogoutToggled);
    connect(m_idleTimeButton, &TSkinButton::clicked, this, [this, idlePlace] {
        m_idleTimeMenu->popup(idlePlace->mapToGlobal(QPoint(0, idlePlace->height())));
    });
    return page;
}

QWidget* TLoginForm::buildConnectionPage()
{
    auto* page = new QWidget;
    const QStringList captions{QStringLiteral("Сервер"), QStringLiteral("Порт"),
                               QStringLiteral("Користувач"), QStringLiteral("Пароль"),
                               QStringLiteral("База даних")};
    QList<QLineEdit*> boxes;
    // Rows are 26 pixels apart; the box with index 3 is the masked password box.
    for (int i = 0; i < captions.size(); ++i) {
        QLabel* caption = captionLabel(captions[i], page, QRect(16, 10 + 26 * i, 100, 21));
        caption->setObjectName(QStringLiteral("caption"));
        boxes << box(page, QRect(120, 10 + 26 * i, 180, 21), i == 3);
        caption->setBuddy(boxes.last());
    }
    m_server = boxes[0];
    m_port = boxes[1];
    // A port is a number from 1 to 65535: the box takes digits only.
    m_port->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), m_port));
    m_account = boxes[2];
    m_accountPassword = boxes[3];
    m_database = boxes[4];
    // The stored password belongs to the stored server and account: another server, port or
    // account is typed with its own password.
    for (QLineEdit* identity : {m_server, m_port, m_account})
        connect(identity, &QLineEdit::textEdited, m_accountPassword, &QLineEdit::clear);

    QWidget* databasePlace = SkinButtonPlaceholder(page, QString());
    databasePlace->setGeometry(302, 9 + 26 * 4, 14, 23);
    QWidget* connectPlace = SkinButtonPlaceholder(page, ConnectCaption.toString());
    connectPlace->setGeometry(120, 142, 88, 23);
    QWidget* disconnectPlace = SkinButtonPlaceholder(page, DisconnectCaption.toString());
    disconnectPlace->setGeometry(212, 142, 88, 23);
    m_versionLabel = captionLabel(QString(), page, QRect(16, 172, 300, 21));

    CreateSkinButtons({databasePlace}, 3, SkinImageStyle, CommandButtonColors,
                      &skin::DropDownButtonImages(), m_buttons);
    CreateSkinButtons({connectPlace, disconnectPlace}, 4, SkinCaptionStyle, LoginButtonColors,
                      &skin::LoginButtonImages(), m_buttons);
    m_databasePicker = m_buttons.at(3);
    m_databasePicker->setPurpose(u"Вибрати базу даних");
    m_connectButton = m_buttons.at(4);
    m_disconnectButton = m_buttons.at(5);
    connect(m_databasePicker, &TSkinButton::clicked, this, &TLoginForm::showDatabases);
    connect(m_connectButton, &TSkinButton::clicked, this, &TLoginForm::StartConnect);
    connect(m_disconnectButton, &TSkinButton::clicked, this, &TLoginForm::Disconnect);
    return page;
}

void TLoginForm::buildLanguageMenu()
{
    m_languageMenu = new QMenu(this);
    auto* group = new QActionGroup(m_languageMenu);
    const TLocaleNames& languages = Locales().Languages();
    for (qsizetype i = 0; i < languages.count(); ++i) {
        const TLocaleName& language = languages.entry(i);
        QAction* entry = m_languageMenu->addAction(LanguageMenuText(language));
        entry->setCheckable(true);
        entry->setActionGroup(group);
        const std::int32_t lcid = language.LCID;
        // The entry for the saved language is ticked and its text shown on the label.
        if (lcid == ApplicationSettings().LCID) {
            entry->setChecked(true);
            m_languageLabel->setText(entry->text());
        }
        // The chosen language is written to the settings before the catalogue is switched, so the
        // setting is already the new one when the translations are redone.
        connect(entry, &QAction::triggered, this, [this, entry, lcid] {
            ApplicationSettings().LCID = lcid;
            Locales().SetLanguage(lcid);
            m_languageLabel->setText(entry->text());
            entry->setChecked(true);
        });
    }
}

void TLoginForm::setDataModule(TDM* module, UsersModule* users)
{
    m_dm = module;
    m_users = users;
    // A null module leaves the form without status updates from the module; Login and the pickers
    // then do nothing.
    if (module) {
        connect(module, &TDM::connected, this, &TLoginForm::connectionOpened);
        connect(module, &TDM::disconnected, this, &TLoginForm::connectionClosed);
        connect(module, &TDM::reconnected, this, &TLoginForm::showStatusText);
    }
}

void TLoginForm::showLoginSettings(const TLoginSettings& settings)
{
    m_login->setText(settings.Login);
    chooseIdleTime(settings.LogoutTimeIndex);
    // setChecked emits toggled only on a change, so autoLogoutToggled is called directly to set
    // the idle timer and the visibility for an unchanged state too.
    m_autoLogout->setChecked(settings.Logout);
    autoLogoutToggled(settings.Logout);
    m_server->setText(settings.Host);
    m_port->setText(settings.Port);
    m_database->setText(settings.Database);
    m_account->setText(settings.User);
    m_accountPassword->setText(settings.Password);
    // The certificate authority has no box; it is kept as it was loaded so loginSettings returns
    // it unchanged.
    m_tlsCaFile = settings.TlsCaFile;
}

TLoginSettings TLoginForm::loginSettings() const
{
    TLoginSettings settings;
    settings.Login = m_login->text();
    settings.Logout = m_autoLogout->isChecked();
    settings.LogoutTimeIndex = m_idle.chosenIndex();
    settings.Host = m_server->text();
    settings.Port = m_port->text();
    settings.Database = m_database->text();
    settings.User = m_account->text();
    settings.Password = m_accountPassword->text();
    settings.TlsCaFile = m_tlsCaFile;
    return settings;
}

void TLoginForm::centreIn(const QRect& workArea)
{
    move(CentredPosition(workArea, size()));
}

void TLoginForm::StartConnect()
{
    // Clearing the window's error makes the status label stop offering the error dialog while the
    // new attempt runs.
    m_lastError.clear();
    m_attempt.start({m_server->text(), m_port->text(), m_account->text(), m_accountPassword->text(),
                     m_database->text(), m_tlsCaFile});
}

void TLoginForm::Disconnect()
{
    // A running attempt is asked to stop first; an already open connection is then closed through
    // the module, which emits disconnected.
    m_attempt.requestStop();
    if (m_dm && m_dm->connection().isOpen()) {
        try {
            m_dm->Disconnect();
        } catch (const DatabaseError& error) {
            // Pending edits could not be posted; the connection stays as it was.
            showError(error.message());
        }
    }
}

void TLoginForm::showPreparation(const QString& step)
{
    m_preparationStep = step;
    const QString shown = Locales().TranslateMessage(step);
    // The label ends 6 pixels before the busy bar: with the label at 30 and the bar at 250 it is
    // 214 wide.
    m_statusLabel->resize(m_progress->x() - m_statusLabel->x() - 6, m_statusLabel->height());
    m_progress->setAccessibleName(shown);
    m_progress->show();
    showStatusText(shown);
}

void TLoginForm::endPreparation(const QString& reason)
{
    m_preparationStep.clear();
    m_progress->hide();
    // Restores the label to the bar's right edge: 250 + 120 - 30 = 340.
    m_statusLabel->resize(m_progress->x() + m_progress->width() - m_statusLabel->x(),
                          m_statusLabel->height());
    // A non-empty reason is a failed preparation: it cancels a login waiting for the connection,
    // becomes the status label's error and is shown in a dialog as well.
    if (!reason.isEmpty()) {
        m_loginWhenConnected = false;
        connectionFailed(reason);
        m_errorDialog->ask(reason, MessageKind::Error, OkButton);
    }
}

void TLoginForm::SetStatus(int code, const QString& argument)
{
    // Code and argument are kept so that languageChanged can show the same status in the new
    // language.
    m_statusCode = code;
    m_statusArgument = argument;
    showStatusText(ConnectionStatusText(Locales(), code, argument));
}

void TLoginForm::showStatusText(const QString& text)
{
    m_statusLabel->setText(text);
    m_statusLabel->setToolTip(text);
    // repaint draws at once rather than on the next pass of the event loop, so the text shows
    // while the interface thread is still busy.
    m_statusLabel->repaint();
}

void TLoginForm::showConnectionProblem(const QString& message)
{
    connectionFailed(message);
}

void TLoginForm::connectionFailed(const QString& message)
{
    // Any failure cancels a login that was waiting for the connection.
    m_loginWhenConnected = false;
    m_lastError = message;
    showStatusText(message);
}

void TLoginForm::connectionAttemptOpened(const std::shared_ptr<Connection>& connection)
{
    // Without a module there is nobody to take the connection, so it is closed here.
    if (!m_dm) {
        connection->close();
        return;
    }
    try {
        m_dm->AdoptConnection(*connection);
    } catch (const DatabaseError& error) {
        // The database is not usable by this program (no tables, no rights): report it as a
        // connection error and leave nothing half open.
        try {
            m_dm->Disconnect();
        } catch (const DatabaseError&) {
        }
        connectionFailed(error.message());
    }
}

void TLoginForm::connectionOpened()
{
    m_connectedIcon->show();
    m_disconnectedIcon->hide();
    // The status argument is host and database joined by a backslash.
    SetStatus(StatusConnected, ConnectedStatusArgument(m_dm->connection().params()));
    // The main window receives the translated status text as shown, not the bare host.
    if (m_mainWindow.setHost)
        m_mainWindow.setHost(m_statusLabel->text());
    // std::exchange reads and clears the flag in one step; the queued call runs Login after this
    // signal handler has returned.
    if (std::exchange(m_loginWhenConnected, false))
        QTimer::singleShot(0, this, &TLoginForm::Login);
}

void TLoginForm::connectionClosed()
{
    m_disconnectedIcon->show();
    m_connectedIcon->hide();
    SetStatus(StatusNotConnected);
}

TLoginSession TLoginForm::session()
{
    TLoginSessionHooks hooks;
    hooks.showError = [this](const QString& text) { showError(text); };
    hooks.setStatus = [this](int code, const QString& argument) { SetStatus(code, argument); };
    hooks.afterLoginCheck = [this](Connection& connection, const TDBUser& user) {
        // Without a provider of the initial administrator password, an empty text is passed.
        const QString initial = m_users->initialAdministratorPassword
                                    ? m_users->initialAdministratorPassword()
                                    : QString();
        OfferAdministratorPassword(
            connection, user, initial, *m_loginErrors,
            [this](const QString& prompt) -> std::optional<QString> {
                bool ok = false;
                QString text = QInputDialog::getText(this, windowTitle(), prompt,
                                                     QLineEdit::Password, QString(), &ok);
                // A cancelled dialog gives no value, telling the offer that the user declined.
                return ok ? std::optional(text) : std::nullopt;
            },
            Locales());
    };
    hooks.openWorkersAt = [this](const QString& userId) {
        Dataset& users = *m_users->workers();
        // Read again: the login may have just changed the user's row.
        if (users.isOpen())
            users.refresh();
        else
            users.open();
        users.locate(QStringLiteral("id"), userId);
    };
    // The module's working datasets open only after the login has been checked.
    hooks.openWorkingDatasets = [this] { m_dm->OpenAfterLogin(); };
    hooks.applyRoles = [this] {
        if (m_mainWindow.applyRoles)
            m_mainWindow.applyRoles();
    };
    hooks.showMainWindow = [this] {
        const Dataset& users = *m_users->workers();
        // The name comes from the workers row that openWorkersAt located; a closed dataset gives
        // an empty name.
        const QString name = users.isOpen() ? users.text(QStringLiteral("name")) : QString();
        m_password->clear();
        hide();
        if (m_mainWindow.show)
            m_mainWindow.show(name, m_dm->connection().params().host);
    };
    hooks.clearPassword = [this] { m_password->clear(); };
    hooks.closeWindows = [this] {
        if (m_mainWindow.closeWindows)
            m_mainWindow.closeWindows();
    };
    hooks.closeDatasets = [this] {
        if (m_dm)
            m_dm->CloseAll();
    };
    hooks.showLoginWindow = [this] {
        show();
        raise();
        activateWindow();
        ActivateTab(m_tabs->tab(101));
        m_password->setFocus();
    };
    // The session is built anew on each call and shares m_idle, so arming and disarming act on
    // this window's idle timer.
    return TLoginSession(m_idle, Locales(), std::move(hooks));
}

void TLoginForm::Login()
{
    // While a connection or the server preparation is on its way, the login is deferred; with no
    // module the flag is cleared instead.
    if (!m_dm || m_attempt.isRunning() || isPreparing()) {
        // The server or the connection is on its way: the login follows when it opens.
        m_loginWhenConnected = m_dm && (isPreparing() || m_attempt.isRunning());
        return;
    }
    // A session that the server dropped meanwhile (a restart) is opened again first.
    try {
        m_dm->EnsureConnected();
    } catch (const DatabaseError& error) {
        showError(error.message());
        return;
    }
    // EnsureConnected may leave the connection closed without throwing; then nothing more happens.
    if (!m_dm->connection().isOpen()) {
        m_loginWhenConnected = false;
        return;
    }
    // A refused password is not left in its box for the next try.
    bool loggedIn = false;
    try {
        loggedIn = session().Login(m_dm->connection(), m_login->text(), m_password->text());
    } catch (const DatabaseError& error) {
        showError(error.message());
    }
    // This also runs after a database error, since loggedIn stays false.
    if (!loggedIn) {
        m_password->clear();
        m_password->setFocus();
    }
}

void TLoginForm::Logout()
{
    try {
        // If the session's own logout throws, the session is logged out directly and the login
        // window shown with the error.
        session().Logout();
    } catch (const DatabaseError& error) {
        // Pending edits that the server refused: the user is logged out all the same.
        CurrentSession().logOut();
        show();
        showError(error.message());
    }
}

void TLoginForm::showError(const QString& text)
{
    m_loginErrors->ask(text, MessageKind::Error, OkButton);
}

void TLoginForm::chooseIdleTime(int index)
{
    m_idle.chooseIndex(index);
    const QList<QAction*> entries = m_idleTimeMenu->actions();
    // The label uses the index as chooseIndex normalised it, so 7 shows the first entry; '&' is
    // removed as it only marks a menu shortcut.
    m_idleTimeLabel->setText(entries.at(m_idle.chosenIndex())->text().remove(u'&'));
}

void TLoginForm::autoLogoutToggled(bool on)
{
    m_idle.setEnabled(on);
    // The idle-time label and its button are visible only while auto-logout is on.
    m_idleTimeLabel->setVisible(on);
    m_idleTimeButton->setVisible(on);
    setTextColor(m_autoLogout, on ? AutoLogoutOn : AutoLogoutOff);
}

void TLoginForm::placeAutoLogoutBox()
{
    // The box is widened to its text plus 24 and set to end 2 pixels left of the idle-time label:
    // with the label at 230 and text 76 wide, it is 100 wide at 128, so a longer translation grows
    // leftwards.
    const int width =
        QFontMetrics(m_autoLogout->font()).horizontalAdvance(m_autoLogout->text()) + 24;
    m_autoLogout->setGeometry(m_idleTimeLabel->x() - 2 - width, m_autoLogout->y(), width,
                              m_autoLogout->height());
}

void TLoginForm::languageChanged()
{
    // The window's title is translated for the desktop; the strip keeps the program's name.
    m_chrome->titleStrip()->setTitle(QStringLiteral("Mendora"));
    // The order decides what wins: a stored error, then a running preparation, then the initial
    // no-connection text, then the last status code.
    if (!m_lastError.isEmpty())
        showStatusText(m_lastError);
    else if (isPreparing())
        showPreparation(m_preparationStep);
    else if (m_statusCode == StatusNone)
        showStatusText(Locales().TranslateMessage(NoConnectionYet));
    else
        SetStatus(m_statusCode, m_statusArgument);
    // The version label and the idle caption are rebuilt from their base texts in the new
    // language.
    m_versionLabel->setText(Locales().TranslateMessage(login_messages::ClientVersion) +
                            QStringLiteral(": ") + FormatVersion(ProgramVersion()));
    m_idleTimeLabel->setText(
        m_idleTimeMenu->actions().at(m_idle.chosenIndex())->text().remove(u'&'));
    placeAutoLogoutBox();
}

void TLoginForm::showActiveUsers()
{
    if (!m_dm || !m_dm->connection().isOpen())
        return;
    // The active users are read again on each opening, so the list reflects the server as it is
    // now.
    Dataset& active = *m_users->activeWorkers();
    try {
        if (active.isOpen())
            active.refresh();
        else
            active.open();
    } catch (const DatabaseError& error) {
        showError(error.message());
        return;
    }
    // The list is as wide as the box and its picker, and opens under the box.
    const int width = DropDownWidth(m_login, m_usersPicker);
    m_dropDown->ShowDatasetList(
        TListBoxForm::PointUnder(m_login, width), this,
        [this](Dataset* users) {
            m_login->setText(users->text(QStringLiteral("login")));
            // The password is what is typed next.
            m_password->setFocus();
        },
        {QStringLiteral("login")}, &active, width);
}

void TLoginForm::showDatabases()
{
    // Connected: the server's own servicecenter databases; otherwise those found in the data
    // folders of the servers on this computer. A failure shows an empty list.
    QStringList names;
    // Any database error while listing the schemata leaves the list empty instead of showing part
    // of it.
    if (m_dm && m_dm->connection().isOpen()) {
        try {
            Connection& connection = m_dm->connection();
            for (const QList<QByteArray>& row :
                 connection.queryRows("SELECT schema_name FROM information_schema.schemata"
                                      " WHERE schema_name LIKE 'servicecenter%'"
                                      " ORDER BY schema_name"))
                names << connection.decode(row.value(0));
        } catch (const DatabaseError&) {
            names.clear();
        }
    } else if (m_localDatabases) {
        names = m_localDatabases();
    }
    const int width = DropDownWidth(m_database, m_databasePicker);
    m_dropDown->ShowTextList(
        TListBoxForm::PointUnder(m_database, width), m_database->text(), this,
        [this](QListWidget* list) {
            if (list->currentItem())
                m_database->setText(list->currentItem()->text());
        },
        names, width);
}

bool TLoginForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_languageLabel) {
        // The language label underlines on hover and opens the language menu on release, only if
        // the menu has entries.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
            setUnderline(m_languageLabel, event->type() == QEvent::Enter);
        else if (event->type() == QEvent::MouseButtonRelease && !m_languageMenu->isEmpty())
            m_languageMenu->popup(
                m_languageLabel->mapToGlobal(QPoint(0, m_languageLabel->height())));
    } else if (watched == m_statusLabel) {
        switch (event->type()) {
        case QEvent::Enter:
            // The status label looks clickable only while it holds an error.
            setUnderline(m_statusLabel, !m_lastError.isEmpty());
            m_statusLabel->setCursor(m_lastError.isEmpty() ? Qt::ArrowCursor
                                                           : Qt::PointingHandCursor);
            break;
        case QEvent::Leave:
            setUnderline(m_statusLabel, false);
            break;
        case QEvent::MouseButtonRelease:
            if (!m_lastError.isEmpty())
                m_errorDialog->ask(m_lastError, MessageKind::Error, OkButton);
            break;
        case QEvent::MouseButtonDblClick:
            // Text that the user can paste into a message to whoever runs the server.
            QGuiApplication::clipboard()->setText(m_statusLabel->text());
            break;
        default:
            break;
        }
    }
    // The base call's result is returned, so no event is consumed and the labels still get their
    // own handling.
    return QWidget::eventFilter(watched, event);
}

void TLoginForm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // closed is emitted only when the close was accepted, not when it was ignored.
    if (event->isAccepted())
        Q_EMIT closed();
}

} // namespace mendora
