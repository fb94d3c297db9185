/*
 * Maps the order list's button tags to order action codes and holds the menu items that the
 * buttons' drop-down arrows open. Both tables are function-local statics built on first use.
 * OrderMenuItems returns a reference to that one list, in the order the menus show it.
 */
#include "orders/order_command_table.h"

#include <array>

namespace mendora {

int OrderButtonAction(int tag)
{
    static constexpr std::array<int, 6> actions{OrderAction::Accept,   OrderAction::Start,
                                                OrderAction::Complete, OrderAction::Credit,
                                                OrderAction::Issue,    OrderAction::Return};
    // Tags outside 1..6 give 0. Tag 4, for example, reads actions[3] and gives Credit (7), so the
    // tag order is not the order of the action codes.
    if (tag < 1 || tag > static_cast<int>(actions.size()))
        return 0;
    return actions[static_cast<size_t>(tag - 1)];
}

const QList<OrderMenuItem>& OrderMenuItems()
{
    using C = OrderMenuCommand;
    // Items with the same button and submenu caption are kept next to each other, so a menu built
    // in list order shows each submenu's entries together.
    static const QList<OrderMenuItem> items{
        {OrderAction::Accept, {}, u"Прийняти новий телефон клієнта", C::AcceptFromSameClient},
        {OrderAction::Accept, {}, u"Узгодити вартість ремонту", C::AgreeNewCost},
        {OrderAction::Start, {}, u"Призначити майстра", C::AssignTechnician},
        {OrderAction::Start, u"Запчастини", u"Відсутні", C::PartsMissing},
        {OrderAction::Start, u"Запчастини", u"Замовлені", C::PartsOrdered},
        {OrderAction::Start, u"Запчастини", u"В наявності", C::PartsInStock},
        {OrderAction::Start, {}, u"Необхідна заміна запчастин", C::PartsNeeded},
        {OrderAction::Complete, {}, u"Нова вартість ремонту", C::NewCost},
        {OrderAction::Complete, {}, u"Ремонт не виконано", C::RepairNotDone},
        {OrderAction::Complete, {}, u"Відмова від ремонту", C::ClientRefused},
        {OrderAction::Complete, u"Повідомлення для клієнта", u"Повідомлений", C::ClientNotified},
        {OrderAction::Complete, u"Повідомлення для клієнта", u"Не відповів", C::ClientDidNotAnswer},
        {OrderAction::Complete, u"Повідомлення для клієнта", u"Не повідомлений",
         C::ClientNotNotified},
    };
    return items;
}

} // namespace mendora
