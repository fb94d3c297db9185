#pragma once

#include "settings/application_settings.h"

#include <functional>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace mendora {

class SettingsStore;
class TLocales;

// Where each setting lives in the store.
namespace settings_keys {
inline const QString User = QStringLiteral("User");
inline const QString Connection = QStringLiteral("Connection");
inline const QString Positions = QStringLiteral("Settings");
} // namespace settings_keys

// The number of entries of the idle-time list (5, 15, 30, 45 minutes).
inline constexpr int LogoutTimeCount = 4;

// What LoadSettings hands to the windows. Each hook is optional: a window that does not
// exist yet simply leaves its hook empty.
struct TSettingsWindowHooks
{
    // Step 1: the desktop work area (the screen without task bars).
    std::function<QRect()> workArea;
    // Step 4: moves the main window to its preset position (see RestoreFormPositions).
    std::function<void(const SettingsStore&)> restoreMainFormPosition;
    // Steps 5-8: fills the login window's boxes; setting the auto-logout box runs its own
    // handler, which derives the idle interval from the index.
    std::function<void(const TLoginSettings&)> showLoginSettings;
    // Step 9: centres the login window in the work area (see CentredPosition).
    std::function<void(const QRect& workArea)> centreLoginWindow;
    // Step 10: starts the background connection attempt.
    std::function<void()> startConnectionAttempt;
};

// The program opens the store once (OpenSettingsStore) and then, in this order:
//   LoadLanguageSetting; Locales().SetLanguageQuiet(1058) so that the windows register their
//   texts in the base language; create the login window; LoadSettings, which shows it in the
//   user's language; SetLanguageQuiet(1058) again, create the other windows and the data
//   module, and apply the user's language to them all; run the event loop; SaveSettings;
//   SaveLanguageSetting.

// The store of the program, at its default place; opened on the first call, it stays open
// for the life of the process.
SettingsStore& OpenSettingsStore();

// Start-up step 1, before any window exists: loads the locale file from the program's data
// folders (see ProgramData) when it is there, then reads the language and makes it current.
void LoadLanguageSetting(const SettingsStore& store, TLocales& locales,
                         TApplicationSettings& settings, const QString& programFolder);

// Start-up step 2, after every window and the data module exist.
void LoadSettings(const SettingsStore& store, TLocales& locales, TApplicationSettings& settings,
                  const TSettingsWindowHooks& windows);

// The login window's settings as stored; an idle-time index outside the list reads as 0.
TLoginSettings ReadLoginSettings(const SettingsStore& store);

// After the event loop: the in-memory settings, the current language and the login
// window's boxes as they are now. The password is written in protected form only; when it
// cannot be protected the stored one is kept. Without `saveConnection` the Connection
// section is left as it is (the boxes showed a server the program chose for this run).
// Returns false when the store could not be written.
bool SaveSettings(SettingsStore& store, const TApplicationSettings& settings,
                  const TLocales& locales, const TLoginSettings& login, bool saveConnection = true);

// The password the built-in administrator starts with, set by whoever installs the program
// (Settings/InitialAdministratorPassword, empty unless they chose one). A value written there
// in plain text is replaced by its protected form on the first read.
QString ReadInitialAdministratorPassword(SettingsStore& store);

// Whether the user has configured a server: the Connection section holds a value (in the
// user's file or in the computer's shared one).
bool HasStoredConnection(const SettingsStore& store);

// Where the program's server comes from when the command line names none.
enum class ServerSource
{
    // The stored connection (the user's own or the computer's shared one).
    Stored,
    // The private instance of this user: no connection is stored anywhere.
    PrivateInstance,
    // A shared connection exists but cannot be read: the program says so and starts nothing.
    Unavailable
};
ServerSource ChooseServerSource(const SettingsStore& store);
// Why the stored connection cannot be used, translated; empty when it can.
QString SharedConnectionProblem(const SettingsStore& store, const TLocales& locales);

// Writes the catalogue's current language once more, right after SaveSettings.
bool SaveLanguageSetting(SettingsStore& store, const TLocales& locales);

// The preset position of a window (keys "<name>.Left" and "<name>.Top" of the Settings
// section), defaulting to its current position. These keys are read, never written.
// What to tell the user when the settings could not be written at exit: the file's path
// and the reason, translated; empty when they were written.
QString SettingsSaveFailure(const SettingsStore& store, const TLocales& locales);

QPoint ReadFormPosition(const SettingsStore& store, const QString& formName, QPoint current);

// The login window's place: half of the work area's right and bottom edges less the window's
// size, truncated toward zero; the work area's left and top edges are not counted.
QPoint CentredPosition(const QRect& workArea, const QSize& window);

} // namespace mendora
