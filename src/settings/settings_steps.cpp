/*
 * Moves the program's settings between the store and the running program at start and at exit.
 * LoadLanguageSetting and LoadSettings read the language, the user's options and the login
 * window's values, and pass them to the windows through optional hooks in a fixed order;
 * SaveSettings writes them back and syncs. Other helpers decide where the server comes from, build
 * translated problem messages, and work out window positions. Connection values are read through
 * the store's layers, so a value missing from the user's file falls back to the shared file.
 */
#include "settings/settings_steps.h"

#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/program_messages.h"
#include "settings/program_data.h"
#include "settings/settings_store.h"

namespace mendora {

namespace {

// Used as the LCID when the store holds none, or holds something that is not a decimal integer.
constexpr int defaultLanguage = 1058;

void readLanguage(const SettingsStore& store, TLocales& locales, TApplicationSettings& settings)
{
    // settings.LCID keeps the number exactly as read; no range check is made here before it is
    // handed to SetLanguage.
    settings.LCID = store.readInteger(settings_keys::User, QStringLiteral("LCID"), defaultLanguage);
    locales.SetLanguage(settings.LCID);
}

} // namespace

SettingsStore& OpenSettingsStore()
{
    // A function-local static: built on the first call, when its paths are worked out, and shared
    // by every caller after that.
    static SettingsStore store(SettingsStore::defaultFilePath(), SecretStore(),
                               SettingsStore::defaultSharedFilePath());
    return store;
}

void LoadLanguageSetting(const SettingsStore& store, TLocales& locales,
                         TApplicationSettings& settings, const QString& programFolder)
{
    // An empty path means there is no locale file. The language is read and made current either
    // way.
    const QString localeFile = ProgramData(programFolder).localeFile();
    if (!localeFile.isEmpty())
        locales.LoadFromFile(localeFile);
    readLanguage(store, locales, settings);
}

TLoginSettings ReadLoginSettings(const SettingsStore& store)
{
    using namespace settings_keys;
    // A default-constructed TLoginSettings supplies the fallback for each value that neither file
    // holds.
    const TLoginSettings defaults;
    TLoginSettings login;
    login.Login = store.readText(User, QStringLiteral("Login"), defaults.Login);
    login.LogoutTimeIndex = store.readInteger(User, QStringLiteral("LogoutTimeIndex"), 0);
    // Valid indexes run from 0 to LogoutTimeCount - 1, so a stored 7 or -1 reads as 0.
    if (login.LogoutTimeIndex < 0 || login.LogoutTimeIndex >= LogoutTimeCount)
        login.LogoutTimeIndex = 0;
    login.Logout = store.readBoolean(User, QStringLiteral("Logout"), defaults.Logout);
    login.Host = store.readText(Connection, QStringLiteral("Host"), defaults.Host);
    login.Port = store.readText(Connection, QStringLiteral("Port"), defaults.Port);
    login.Database = store.readText(Connection, QStringLiteral("Database"), defaults.Database);
    login.User = store.readText(Connection, QStringLiteral("User"), defaults.User);
    // The default also goes through the store's unprotect step, and a value that cannot be
    // unprotected reads as empty, not as the default.
    login.Password = store.readSecret(Connection, QStringLiteral("Password"), defaults.Password);
    login.TlsCaFile = store.readText(Connection, QStringLiteral("TlsCaFile"), QString());
    return login;
}

void LoadSettings(const SettingsStore& store, TLocales& locales, TApplicationSettings& settings,
                  const TSettingsWindowHooks& windows)
{
    // Without the hook this is a null QRect, which centreLoginWindow then receives.
    const QRect workArea = windows.workArea ? windows.workArea() : QRect();
    readLanguage(store, locales, settings);
    settings.CheckUncompletedDocuments =
        store.readBoolean(settings_keys::User, QStringLiteral("CheckUncompletedDocuments"), true);
    settings.TermTimeLeftViewMode =
        store.readBoolean(settings_keys::User, QStringLiteral("TermTimeLeftViewMode"), false);
    // The hooks run in this order and each is skipped when empty; the login settings are read from
    // the store again at this point.
    if (windows.restoreMainFormPosition)
        windows.restoreMainFormPosition(store);
    if (windows.showLoginSettings)
        windows.showLoginSettings(ReadLoginSettings(store));
    if (windows.centreLoginWindow)
        windows.centreLoginWindow(workArea);
    if (windows.startConnectionAttempt)
        windows.startConnectionAttempt();
}

bool SaveSettings(SettingsStore& store, const TApplicationSettings& settings,
                  const TLocales& locales, const TLoginSettings& login, bool saveConnection)
{
    using namespace settings_keys;
    store.writeBoolean(User, QStringLiteral("CheckUncompletedDocuments"),
                       settings.CheckUncompletedDocuments);
    store.writeBoolean(User, QStringLiteral("TermTimeLeftViewMode"), settings.TermTimeLeftViewMode);
    store.writeText(User, QStringLiteral("Login"), login.Login);
    store.writeBoolean(User, QStringLiteral("Logout"), login.Logout);
    store.writeInteger(User, QStringLiteral("LCID"), locales.CurrentLanguage());
    store.writeInteger(User, QStringLiteral("LogoutTimeIndex"), login.LogoutTimeIndex);
    // A connection shared by every user of the computer stays shared until the user changes it.
    const TLoginSettings stored = ReadLoginSettings(store);
    // The connection counts as shared when the user's own file has no Host but the shared file
    // does. Example: with Host db1 shared and the boxes left unchanged, nothing is written, so a
    // later change to the shared file still reaches this user.
    const bool shared = !store.hasOwnValue(Connection, QStringLiteral("Host")) &&
                        store.hasSharedValue(Connection, QStringLiteral("Host"));
    // Compared against the values as they read now, which for a shared connection are the shared
    // file's values.
    const bool unchanged = login.Host == stored.Host && login.Port == stored.Port &&
                           login.Database == stored.Database && login.User == stored.User &&
                           login.Password == stored.Password;
    // Even when the connection is skipped, the user settings written above are still synced.
    if (!saveConnection || (shared && unchanged))
        return store.sync();
    store.writeText(Connection, QStringLiteral("Host"), login.Host);
    store.writeText(Connection, QStringLiteral("Port"), login.Port);
    store.writeText(Connection, QStringLiteral("Database"), login.Database);
    store.writeText(Connection, QStringLiteral("User"), login.User);
    store.writeSecret(Connection, QStringLiteral("Password"), login.Password);
    return store.sync();
}

QString ReadInitialAdministratorPassword(SettingsStore& store)
{
    const QString key = QStringLiteral("InitialAdministratorPassword");
    const QString stored = store.readText(settings_keys::Positions, key, QString());
    const QString password = store.readSecret(settings_keys::Positions, key, QString());
    // Both reads use the layered lookup, so a plain value found only in the shared file is written
    // in protected form into the user's own file. When protection fails nothing is written and the
    // plain text stays where it was.
    if (!stored.isEmpty() && !SecretStore::isProtected(stored) &&
        store.writeSecret(settings_keys::Positions, key, password))
        store.sync();
    return password;
}

bool HasStoredConnection(const SettingsStore& store)
{
    // Any non-empty text value, from either file, is enough. The password is checked last and
    // counts only if it unprotects to something non-empty.
    for (const char* key : {"Host", "Port", "Database", "User"}) {
        if (!store.readText(settings_keys::Connection, QLatin1String(key), {}).isEmpty())
            return true;
    }
    return !store.readSecret(settings_keys::Connection, QStringLiteral("Password"), {}).isEmpty();
}

ServerSource ChooseServerSource(const SettingsStore& store)
{
    // A stored connection wins even when the shared file cannot be read. Otherwise a shared file
    // that exists but is unreadable gives Unavailable; when there is no shared file, or it can be
    // read, the private instance is used.
    if (HasStoredConnection(store))
        return ServerSource::Stored;
    return store.sharedFileUnreadable() ? ServerSource::Unavailable : ServerSource::PrivateInstance;
}

QString SharedConnectionProblem(const SettingsStore& store, const TLocales& locales)
{
    // Empty unless ChooseServerSource returns Unavailable; the shared file's path fills the
    // message's placeholder.
    if (ChooseServerSource(store) != ServerSource::Unavailable)
        return {};
    return FormatMessage(locales.TranslateMessage(messages::SharedConnectionUnreadable),
                         {store.sharedFilePath()});
}

bool SaveLanguageSetting(SettingsStore& store, const TLocales& locales)
{
    // The result reports only whether the user's file could be written.
    store.writeInteger(settings_keys::User, QStringLiteral("LCID"), locales.CurrentLanguage());
    return store.sync();
}

QString SettingsSaveFailure(const SettingsStore& store, const TLocales& locales)
{
    const QStringView problem = store.lastWriteProblem();
    // Empty while the store's status is NoError. Otherwise the problem text is itself translated
    // and placed after the file's path.
    if (problem.isEmpty())
        return {};
    return FormatMessage(locales.TranslateMessage(messages::SettingsNotSaved),
                         {store.filePath(), locales.TranslateMessage(problem)});
}

QPoint ReadFormPosition(const SettingsStore& store, const QString& formName, QPoint current)
{
    // Each coordinate falls back on its own, so a stored Left with no Top keeps the current y.
    return {store.readInteger(settings_keys::Positions, formName + QStringLiteral(".Left"),
                              current.x()),
            store.readInteger(settings_keys::Positions, formName + QStringLiteral(".Top"),
                              current.y())};
}

QPoint CentredPosition(const QRect& workArea, const QSize& window)
{
    // The work area's right and bottom edges, as the exclusive coordinates the desktop gives.
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    // Example: a work area at (100, 0) of size 1000×800 and a 400×300 window give right 1100 and
    // bottom 800, so the result is (350, 250).
    return {(right - window.width()) / 2, (bottom - window.height()) / 2};
}

} // namespace mendora
