#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace mendora {

class TLocales;

// The errors and progress texts of the data layer, in the base language; each passes through
// the catalogue before it is shown. "%1", "%2" are filled after translation.
namespace datamessages {

inline constexpr QStringView NoConnection = u"Немає з'єднання з сервером бази даних";
inline constexpr QStringView NoQuery = u"Набір даних не має запиту";
inline constexpr QStringView NoField = u"Поле \"%1\" не знайдено";
inline constexpr QStringView NotText = u"Поле \"%1\" не є текстом";
inline constexpr QStringView RecordGone = u"Запис не знайдено: його видалив інший користувач";
inline constexpr QStringView DatasetClosed = u"Операція неможлива: набір даних закрито";
inline constexpr QStringView ReadOnly = u"Набір даних доступний лише для читання";
inline constexpr QStringView NotATime = u"\"%1\" не є правильним часом";
inline constexpr QStringView NotAWholeNumber = u"\"%1\" не є цілим числом";
inline constexpr QStringView NotANumber = u"\"%1\" не є числом";
inline constexpr QStringView NotAnAmount = u"\"%1\" не є сумою грошей";
inline constexpr QStringView NotABoolean = u"\"%1\" не є логічним значенням";
inline constexpr QStringView BadFilter = u"Помилка у виразі фільтра: %1";
inline constexpr QStringView MigrationBusy =
    u"Базу даних оновлює інше робоче місце; спробуйте підключитися пізніше";
inline constexpr QStringView ColumnAdded = u"Додано стовпець %1.%2";
inline constexpr QStringView ColumnRenamed = u"Стовпець %1.%2 перейменовано на %3";
inline constexpr QStringView TableCreated = u"Створено таблицю %1";
inline constexpr QStringView RightsToRoles = u"Права перетворено на ролі: користувачів %1";
inline constexpr QStringView IndexAdded = u"Додано індекс %1";
inline constexpr QStringView PartNotDone = u"Зміни скасовано: частину команди не виконано";
// A value longer or larger than its column holds; "%1" is the column.
inline constexpr QStringView ValueDoesNotFit =
    u"Значення не вміщується в поле «%1»; нічого не записано";
// An amount typed beyond what a money column holds; "%1" is what was typed, "%2" the largest.
inline constexpr QStringView AmountTooLarge =
    u"Сума «%1» більша за найбільшу, яку можна записати (%2); нічого не записано";
inline constexpr QStringView AmountOutOfRange =
    u"Сума виходить за межі, які програма може обчислити; команду перервано";
inline constexpr QStringView PasswordHashFailed = u"Не вдалося захистити пароль; пароль не змінено";
// The program log of the schema upgrade and of the private server; "%s" is the version, the
// port or the reason.
inline constexpr QStringView NewerProgramRecorded =
    u"Базу даних записано новішою версією програми: %s";
inline constexpr QStringView UpgradeInterrupted = u"Оновлення бази даних перервано: %s";
inline constexpr QStringView DatabaseVersionWritten = u"Записано версію бази даних %s";
inline constexpr QStringView ServerReady = u"Сервер бази даних готовий, порт %s";
inline constexpr QStringView ServerNotStarted = u"Сервер бази даних не запущено: %s";
// Any other exception that ends a command; "%1" is what it says.
inline constexpr QStringView InternalError = u"Внутрішня помилка програми; команду перервано: %1";

} // namespace datamessages

// The texts above, translated into the current language.
QString DataText(QStringView text);

const QList<QStringView>& DataMessages();
void RegisterDataMessages(TLocales& locales);

} // namespace mendora
