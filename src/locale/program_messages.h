#pragma once

#include <QList>
#include <QStringView>

namespace mendora {

class TLocales;

// Message texts that the data module and the shared dialogs show. They are written here
// once, in the base language, and pass through the catalogue before they are shown:
//     FormatMessage(Locales().TranslateMessage(messages::ConnectedTo), {host})
// Windows keep the texts that only they show with their own code.
namespace messages {

// Connection status texts of the login window, by index.
inline constexpr QStringView ConnectionAttempt = u"Спроба з'єднання з сервером на %s";
// Counts of minutes and days in menus and lists; "%1" is the number.
inline constexpr QStringView MinutesCount = u"%1 хв.";
inline constexpr QStringView DaysCount = u"%1 днів";
inline constexpr QStringView ImportLineBad =
    u"Рядок %1: очікується префікс із шести цифр, виробник і модель";
inline constexpr QStringView ImportBusy =
    u"Префікси IMEI зараз завантажує інше робоче місце; спробуйте пізніше";
// "%1" is the largest size in megabytes.
inline constexpr QStringView ImportTooLarge =
    u"Файл префіксів завеликий: найбільше %1 МБ; нічого не записано";
inline constexpr QStringView ConnectedTo = u"З'єднано з %s";
inline constexpr QStringView NotConnected = u"З'єднання відсутнє";
inline constexpr QStringView OpeningProfile = u"Відкриття профілю";
inline constexpr QStringView ProfileOpenFailed = u"Помилка відкриття профілю";
inline constexpr QStringView ClientLibraryMissing =
    u"Помилка підключення: libmySQL50.dll не знайдено";

// Grid deletion and rights.
inline constexpr QStringView DeleteRecordQuestion = u"Видалити запис?";
inline constexpr QStringView NoAccessRights =
    u"У вас немає прав доступу для виконання цієї операції";
inline constexpr QStringView NotEnoughRights =
    u"Недостатньо прав доступу для виконання цієї операції";

// Hint of the order grid's notification column.
inline constexpr QStringView DocumentNumber = u"Документ №";
inline constexpr QStringView LastNotificationDate = u"Дата останнього повідомлення - ";

// Titles and buttons of the message dialog. Their defaults are also known in the
// hexadecimal UTF-16LE form that survives any code page ("Так" is "220430043A04").
inline constexpr QStringView DialogInformation = u"Інформація";
inline constexpr QStringView DialogWarning = u"Попередження";
inline constexpr QStringView DialogError = u"Помилка";
inline constexpr QStringView DialogConfirmation = u"Підтвердження";
inline constexpr QStringView DialogYes = u"Так";
inline constexpr QStringView DialogNo = u"Ні";
inline constexpr QStringView DialogCancel = u"Скасувати";
inline constexpr QStringView DialogOk = u"Ок";

// The settings could not be written at exit: the file's path, then the reason.
inline constexpr QStringView SettingsNotSaved = u"Не вдалося зберегти налаштування у файл %s: %s";
inline constexpr QStringView SettingsFileNotWritable = u"файл недоступний для запису";
inline constexpr QStringView SettingsFileDamaged = u"файл пошкоджено";
// A typed text that is no date; the second place shows today in the expected form.
inline constexpr QStringView NotADate = u"\"%s\" не є правильною датою. Введіть дату так: %s";
// A lost connection to the server, and what became of the command it cut off.
inline constexpr QStringView ConnectionLostNotDone =
    u"Зв'язок із сервером бази даних втрачено. Команду не виконано, нічого не записано.";
inline constexpr QStringView ConnectionLostUnknown =
    u"Зв'язок із сервером бази даних втрачено під час запису, і відновити його поки не вдалося. "
    u"Після відновлення зв'язку програма перевірить, чи команду виконано, і повідомить про це.";
inline constexpr QStringView Reconnected = u"Зв'язок із сервером відновлено, дані перечитано";
inline constexpr QStringView CutCommandDone = u"Команду, перервану втратою зв'язку, виконано";
inline constexpr QStringView CutCommandNotDone = u"Команду, перервану втратою зв'язку, не виконано";
inline constexpr QStringView EditsLost =
    u"Зв'язок із сервером бази даних втрачено: незбережені зміни не записано";

// The private server and the shared connection of this computer.
inline constexpr QStringView NotAServerFolder =
    u"Тека %s не порожня і не є текою сервера Mendora; у ній нічого не змінено. Виберіть "
    u"порожню теку або теку сервера Mendora.";
inline constexpr QStringView ForeignServerSocket =
    u"На сокеті %s відповідає програма іншого користувача; з'єднання з нею не встановлено.";
inline constexpr QStringView SharedConnectionUnreadable =
    u"Підключення до сервера для всіх користувачів цього комп'ютера записане у файлі %s, але "
    u"ви не можете його прочитати. Попросіть адміністратора додати вас до групи mendora.";

} // namespace messages

// Every message above, in the order the program registers them.
const QList<QStringView>& ProgramMessages();

// Registers every message above with the catalogue.
void RegisterProgramMessages(TLocales& locales);

} // namespace mendora
