#pragma once

#include "clients/client_messages.h"

#include <QList>
#include <QStringView>

namespace mendora {

class TLocales;

// Questions, refusals and notes of the order commands, in the base language; each passes
// through the catalogue before it is shown or written.
namespace messages {

inline constexpr QStringView AcceptQuestion = u"Прийняти новий телефон?";
inline constexpr QStringView ContinueUnfinished = u"Продовжити заповнення незавершеного документа?";
inline constexpr QStringView SkipUnfinishedCheck = u"Пропускати перевірку незавершених документів";
inline constexpr QStringView StartQuestion = u"Почати ремонт?";
// %s: the technician's name.
inline constexpr QStringView StartByTechnician = u"Почати ремонт майстром «%s»?";
inline constexpr QStringView RepairAlreadyCompleted = u"Ремонт вже завершений. Продовжити ремонт?";
inline constexpr QStringView CannotRepairIssued = u"Неможливо ремонтувати: телефон виданий";
inline constexpr QStringView AgreeNewCostQuestion =
    u"Встановити нову вартість ремонту %s узгодженою?";
inline constexpr QStringView ContinueStartedRepair = u"Продовжити вже початий ремонт?";
inline constexpr QStringView CompleteQuestion = u"Завершити ремонт?";
inline constexpr QStringView CannotComplete = u"Неможливо завершити ремонт";
// The repair cost, then the estimate.
inline constexpr QStringView EstimateExceeded =
    u"Вартість ремонту %s перевищує орієнтовну вартість %s.";
inline constexpr QStringView ContinueCompleting = u"Продовжити завершення ремонту?";
inline constexpr QStringView IssueQuestion = u"Видати телефон?";
inline constexpr QStringView CannotIssue = u"Неможливо видати телефон";
inline constexpr QStringView CreditQuestion = u"Видати телефон в борг?";
// The order's state.
inline constexpr QStringView CannotIssueOnCredit =
    u"Неможливо видати телефон в борг: в борг видається лише телефон із завершеним ремонтом, "
    u"а це замовлення у стані \"%s\"";
inline constexpr QStringView ReturnQuestion = u"Повернути телефон за гарантією?";
inline constexpr QStringView CannotReturn = u"Неможливо повернути телефон";
inline constexpr QStringView NewCostAgreedNote = u"- вартість ремонту %s узгоджена";
inline constexpr QStringView NewCostCaption = u"Нова вартість ремонту";
inline constexpr QStringView NewCostPrompt =
    u"Введіть нову вартість ремонту для погодження з клієнтом";
inline constexpr QStringView NotAWholeNumber = u"'%s' не є цілим числом";
inline constexpr QStringView NotAnAmount = u"'%s' не є сумою грошей";
inline constexpr QStringView DeadlineInPast =
    u"Неможливо вибрати дату та час, менші за даний момент";
inline constexpr QStringView DefaultClientGroup = clientmessages::DefaultClientGroup;
// Followed by the client in single quotes and "?".
inline constexpr QStringView AcceptFromClient = u"Прийняти новий телефон від ";
inline constexpr QStringView NotificationCaption = u"Повідомлення для клієнта";
inline constexpr QStringView ClientNotifiedQuestion =
    u"Клієнт повідомлений про завершення ремонту?";
inline constexpr QStringView ClientNoAnswerQuestion =
    u"Клієнт не відповів на повідомлення про завершення ремонту?";
inline constexpr QStringView ClientNotNotifiedQuestion =
    u"Клієнт не повідомлений про завершення ремонту?";
inline constexpr QStringView ClientNotifiedNote = u"- клієнта повідомлено про завершення ремонту";
inline constexpr QStringView ClientNoAnswerNote =
    u"- клієнт не відповів на повідомлення про завершення ремонту";
inline constexpr QStringView CommandRolledBack = u"Команду не виконано, зміни скасовано: %s";
// Another desk moved the order first; the place takes the state found.
inline constexpr QStringView ChangedElsewhere =
    u"Замовлення вже змінено на іншому робочому місці: %s";
// The document number, then the client and the model.
inline constexpr QStringView DeleteOrderQuestion =
    u"Видалити замовлення № %s (%s) разом з усіма його циклами ремонту та роботами?";
// The document number, then how many parts.
inline constexpr QStringView CannotDeleteWithParts =
    u"Неможливо видалити замовлення № %s: у ньому встановлено запчастини зі складу (%s шт.). "
    u"Спочатку поверніть їх на склад.";
// The cycle's date of acceptance and the document number.
inline constexpr QStringView DeleteCycleQuestion =
    u"Видалити цикл ремонту від %s замовлення № %s разом з його роботами?";
// The cycle's date of acceptance, the document number, then how many parts.
inline constexpr QStringView CannotDeleteCycleWithParts =
    u"Неможливо видалити цикл ремонту від %s замовлення № %s: у ньому встановлено запчастини "
    u"зі складу (%s шт.). Спочатку поверніть їх на склад.";
// The document number.
inline constexpr QStringView CannotDeleteLatestCycle =
    u"Неможливо видалити останній цикл ремонту замовлення № %s: за ним ведеться стан "
    u"замовлення";
inline constexpr QStringView DocumentNumberBusy =
    u"Не вдалося отримати номер документа: інше робоче місце довго його займає. "
    u"Спробуйте ще раз.";

} // namespace messages

// Every message above and the default device type of a new order, in the order they are
// registered (with them the units of the time left, app/time_left.h).
const QList<QStringView>& OrderCommandMessages();

// Registers every message above with the catalogue.
void RegisterOrderCommandMessages(TLocales& locales);

} // namespace mendora
