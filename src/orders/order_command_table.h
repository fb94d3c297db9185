#pragma once

#include <QList>
#include <QStringView>

namespace mendora {

// Action codes of the order command.
namespace OrderAction {
constexpr int Accept = 1;
constexpr int Start = 2;
constexpr int Complete = 4;
constexpr int Issue = 5;
constexpr int Return = 6;
constexpr int Credit = 7;
} // namespace OrderAction

// The mode that runs the agreement of a new cost instead of the action.
constexpr int AgreementMode = 2;

// The action of a button of the order list's button row by its tag (1 to 6); 0 for any
// other tag.
int OrderButtonAction(int tag);

// The commands of the drop-down menus of the button row.
enum class OrderMenuCommand
{
    AcceptFromSameClient,
    AgreeNewCost,
    AssignTechnician,
    PartsMissing,
    PartsOrdered,
    PartsInStock,
    PartsNeeded,
    NewCost,
    RepairNotDone,
    ClientRefused,
    ClientNotified,
    ClientDidNotAnswer,
    ClientNotNotified
};

// One item of those menus: the button whose arrow opens it (by action), its submenu
// caption (empty for a top-level item), its own caption and its command, in menu order.
struct OrderMenuItem
{
    int buttonAction;
    QStringView submenu;
    QStringView caption;
    OrderMenuCommand command;
};

const QList<OrderMenuItem>& OrderMenuItems();

} // namespace mendora
