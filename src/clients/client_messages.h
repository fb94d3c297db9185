#pragma once

#include <QList>
#include <QStringView>

namespace mendora {

// The questions and refusals of the client catalogue, in the base language; each passes
// through the catalogue before it is shown.
namespace clientmessages {

inline constexpr QStringView EmptyClientName = u"Ім'я або назва клієнта не може бути порожньою";
inline constexpr QStringView DuplicateClientName =
    u"Клієнт з таким ім'ям або назвою вже існує.\r\n Продовжити додавання нового клієнта до "
    u"вибраної групи?";
inline constexpr QStringView AddGroupQuestion = u"Додати нову групу клієнтів?";
inline constexpr QStringView NewGroupCaption = u"Нова група клієнтів";
inline constexpr QStringView NewGroupPrompt = u"Назва групи";
inline constexpr QStringView ChangeColourQuestion = u"Змінити колір групи клієнтів?";
inline constexpr QStringView AddClientQuestion = u"Додати нового клієнта?";
inline constexpr QStringView DeleteClientQuestion = u"Видалити клієнта?";
inline constexpr QStringView OrderGone =
    u"Замовлення не знайдено: можливо, його видалив інший користувач";
// The order's client was saved with a card already (at this desk or another).
inline constexpr QStringView OrderHasCard =
    u"Клієнта цього замовлення вже записано до довідника з карткою № %s";
// The client's name, then the new card number.
inline constexpr QStringView ClientSavedWithCard =
    u"Клієнта \"%s\" збережено в каталозі клієнтів з карткою № %s";
inline constexpr QStringView CardNumberBusy =
    u"Не вдалося отримати номер картки: інше робоче місце довго його займає. "
    u"Спробуйте ще раз.";
// The group of a client who belongs to none.
inline constexpr QStringView DefaultClientGroup = u"Клієнт";
// The states of an order in the client's order list.
inline constexpr QStringView StateAccepted = u"Прийнятий";
inline constexpr QStringView StateInRepair = u"В ремонті";
inline constexpr QStringView StateCompleted = u"Завершений";
inline constexpr QStringView StateIssued = u"Виданий";
inline constexpr QStringView StateOnCredit = u"Виданий в борг";

} // namespace clientmessages

const QList<QStringView>& ClientMessages();
// Registers the texts above with the translation catalogue.
void RegisterClientMessages();

} // namespace mendora
