#pragma once

#include <QList>
#include <QStringView>

namespace mendora {

class TLocales;

// The texts the stock operations and the stock dialog show, in the base language; they pass
// through the catalogue before they are shown.
namespace stock_messages {

inline constexpr QStringView Added = u"Додано на склад";
inline constexpr QStringView Returned = u"Повернуто на склад";
inline constexpr QStringView ReturnQuestion = u"Повернути на склад?";
inline constexpr QStringView NotEnough = u"Недостатня кількість товару на складі";
inline constexpr QStringView ChooseCount = u"Виберіть кількість товару";
inline constexpr QStringView WarrantyQuestion = u"Встановити запчастину як гарантійну?";
inline constexpr QStringView DeleteLineQuestion = u"Видалити запис?";
// Writing off everything a line holds: the count and the part's name.
inline constexpr QStringView WriteOffQuestion = u"Списати %s шт. «%s»?";
inline constexpr QStringView NoAccess = u"У вас відсутні права доступу";
// A price or quantity that is not a number; the place shows what was typed.
inline constexpr QStringView BadPrice =
    u"\"%s\" не є правильною вартістю. Введіть суму числом, наприклад %s";
inline constexpr QStringView BadCount =
    u"\"%s\" не є правильною кількістю. Введіть ціле число, наприклад 1";
inline constexpr QStringView NegativePrice = u"Вартість не може бути від'ємною";
inline constexpr QStringView EmptyName = u"Введіть назву деталі";
inline constexpr QStringView LineGone = u"Цього запису на складі вже немає";
inline constexpr QStringView PartGone = u"Цю запчастину вже повернуто на склад";
inline constexpr QStringView NoCycle = u"Замовлення не має поточного ремонту";
inline constexpr QStringView CycleClosed =
    u"Телефон цього ремонту вже видано: його запчастини не змінюються";
inline constexpr QStringView StockBusy = u"Склад зараз змінює інше робоче місце; спробуйте ще раз";

// The kinds of the movement journal.
inline constexpr QStringView MoveReceive = u"Надходження";
inline constexpr QStringView MoveFit = u"Встановлено";
inline constexpr QStringView MoveReturn = u"Повернення";
inline constexpr QStringView MoveWriteOff = u"Списання";
inline constexpr QStringView MoveLineDeleted = u"Запис видалено";

} // namespace stock_messages

// Every text above.
const QList<QStringView>& StockMessages();
void RegisterStockMessages(TLocales& locales);

} // namespace mendora
