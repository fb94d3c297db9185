#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace mendora {

class TLocales;

// The errors and progress texts of backups, restores and exports, in the base language; each
// passes through the catalogue before it is shown. "%1", "%2" are filled after translation
// (QString::arg), "%s" by FormatMessage.
namespace backup_messages {

// The stages a progress report names; they are passed on in the base language and translated
// where they are shown.
inline constexpr QStringView CopyingStage = u"Копіювання бази даних";
inline constexpr QStringView CheckingStage = u"Перевірка копії";
inline constexpr QStringView LoadingStage = u"Завантаження копії";
inline constexpr QStringView MovingStage = u"Перенесення таблиць";
inline constexpr QStringView ExportingStage = u"Вивантаження таблиць";

// The backup file.
inline constexpr QStringView NotABackup = u"Файл не є резервною копією Mendora";
inline constexpr QStringView HeaderDamaged = u"Заголовок резервної копії пошкоджено";
inline constexpr QStringView DamagedOrNotABackup =
    u"Файл пошкоджено або він не є резервною копією Mendora";
inline constexpr QStringView FileCut = u"Файл обрізано: його кінця немає";
inline constexpr QStringView NotOneDatabase =
    u"Файл не є резервною копією однієї бази даних: рядок %1 містить «%2»; нічого не змінено";
inline constexpr QStringView CompressionNotStarted = u"Не вдалося почати стискання";
inline constexpr QStringView DecompressionNotStarted = u"Не вдалося почати розпакування";

// Files and folders: the path, then the reason.
inline constexpr QStringView FileNotOpened = u"Не вдалося відкрити файл %1: %2";
inline constexpr QStringView FileNotCreated = u"Не вдалося створити файл %1: %2";
inline constexpr QStringView FileNotCreatedNoReason = u"Не вдалося створити файл %1";
inline constexpr QStringView FileNotWritten = u"Не вдалося записати файл %1: %2";
// Only the reason: the packed file has no name at hand.
inline constexpr QStringView PackedFileNotWritten = u"Не вдалося записати файл: %1";
inline constexpr QStringView FolderNotCreated = u"Не вдалося створити теку %1";
inline constexpr QStringView OptionFileNotCreated =
    u"Не вдалося створити тимчасовий файл параметрів: %1";
inline constexpr QStringView OptionFileNotWritten =
    u"Не вдалося записати тимчасовий файл параметрів: %1";

// The MariaDB client programs; "%1" is the program.
inline constexpr QStringView DumpProgramMissing =
    u"Програму mariadb-dump не знайдено; встановіть клієнт MariaDB (mariadb-client)";
inline constexpr QStringView ClientProgramMissing =
    u"Програму mariadb не знайдено; встановіть клієнт MariaDB (mariadb-client)";
inline constexpr QStringView ProgramNotStarted = u"Не вдалося запустити %1: %2";
// "%2" is empty or ": " and what the program said.
inline constexpr QStringView ProgramCrashed = u"%1 завершився аварійно%2";
inline constexpr QStringView ExitCode = u"код виходу %1";
inline constexpr QStringView DumpUnfinished = u"mariadb-dump не дописав копію до кінця";

// The restore.
inline constexpr QStringView BadDatabaseName = u"Неправильна назва бази даних: \"%1\"";
inline constexpr QStringView NewerDatabaseVersions =
    u"Копію зроблено з бази даних новішої версії (%1), ніж ця програма (%2)";
inline constexpr QStringView NewerDatabase =
    u"Копію зроблено з бази даних новішої версії, ніж ця програма";
inline constexpr QStringView DatabaseExists =
    u"База даних \"%1\" вже існує; копію відновлюють лише в нову базу даних";
inline constexpr QStringView HasViews =
    u"Копія містить представлення (VIEW), яких Mendora не переносить";

// The export into a workbook; "%1" is the table.
inline constexpr QStringView SheetNotAdded = u"Не вдалося додати аркуш %1";
inline constexpr QStringView TooManyRows = u"Таблиця %1 має більше рядків, ніж уміщує аркуш";

// The start-up log and the program log; "%s" is the file, the name or the reason.
inline constexpr QStringView BackupWritten = u"Резервну копію записано: %s";
inline constexpr QStringView AutomaticBackupWritten = u"Автоматичну резервну копію записано: %s";
inline constexpr QStringView AutomaticBackupFailed = u"Автоматичну резервну копію не зроблено: %s";
inline constexpr QStringView AbandonedRestoreDropped =
    u"Залишок перерваного відновлення видалено: %s";
inline constexpr QStringView AbandonedRestoresUnchecked =
    u"Залишки перерваних відновлень не перевірено: %s";
inline constexpr QStringView LastExitBackupFailed =
    u"Автоматичну резервну копію під час останнього виходу не зроблено: %s";

} // namespace backup_messages

// A text above, translated into the current language.
QString BackupText(QStringView text);

const QList<QStringView>& BackupMessages();
void RegisterBackupMessages(TLocales& locales);

} // namespace mendora
