#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace mendora {

class TLocales;

// What the console commands (--backup, --restore, --migrate, --import-imei-prefixes, --document)
// print, in the base language; each passes through the catalogue before it is printed. "%s"
// places are filled by FormatMessage, "%1" by QString::arg.
namespace console_messages {

// --backup and --restore: the file, the database's version.
inline constexpr QStringView BackupWritten = u"Резервну копію записано: %s (версія бази даних %s)";
// A database version that was never written (also for --migrate).
inline constexpr QStringView VersionNotRecorded = u"не записана";
// The backup's date, program version and database, then the database it went into.
inline constexpr QStringView Restored =
    u"Копію від %s (програма %s, база даних \"%s\") відновлено в базу даних \"%s\"";
inline constexpr QStringView RestoredReplacing =
    u"Копію від %s (програма %s, база даних \"%s\") відновлено в базу даних \"%s\" замість "
    u"попередньої";
// The program log: the file, then the database.
inline constexpr QStringView RestoreLogged = u"Резервну копію %s відновлено в базу даних %s";

// --migrate.
inline constexpr QStringView BadStoredPort = u"Неправильний порт у збережених налаштуваннях: %1";
// The server and database, the version recorded in it, this program's version.
inline constexpr QStringView NewerProgramUpgraded =
    u"%s: базу даних оновлено новішою версією програми (%s) ніж ця (%s); її не змінено";
inline constexpr QStringView VersionWritten = u"Записано версію %s (була %s)";
inline constexpr QStringView NothingToChange = u"Версія бази даних %s, змін не потрібно";

// --import-imei-prefixes: the counts added, then the count already known.
inline constexpr QStringView PrefixesImported =
    u"Виробників додано: %s, моделей: %s, префіксів: %s (вже були: %s)";

// --document run as root.
inline constexpr QStringView RootNeedsNoSandbox =
    u"Як root документ друкується лише з QTWEBENGINE_DISABLE_SANDBOX=1";

} // namespace console_messages

// A text above, translated into the current language.
QString ConsoleText(QStringView text);

const QList<QStringView>& ConsoleMessages();
void RegisterConsoleMessages(TLocales& locales);

} // namespace mendora
