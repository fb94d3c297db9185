#pragma once

#include <QtGlobal>

// The states of an order and of its repair cycles (`statemain`), the flag bits of
// `stateextended` (the same bits on the order and on its cycles) with the parts status above
// them, and the accessory bits of `mobilekit`. Everything that reads or writes these columns
// names them from here.
namespace mendora::order {

enum State : int
{
    Accepted = 1, // waiting for repair
    InRepair = 2,
    Completed = 4, // ready to issue
    Issued = 5,
    OnCredit = 7, // issued, not paid
};

namespace flag {
inline constexpr qint64 Guarantee = 1;      // came back under guarantee
inline constexpr qint64 NewCost = 2;        // a new cost waits for the client's agreement
inline constexpr qint64 NotDone = 4;        // repair not done
inline constexpr qint64 Refused = 8;        // the client refused the repair
inline constexpr qint64 ServiceCharge = 16; // the service charge applies
inline constexpr qint64 Parts = 32;         // spare parts must be replaced
inline constexpr qint64 Deadline = 64;      // a deadline is set
inline constexpr qint64 Overpaid = 128;     // more was paid than the repair cost
// The bits of the flags; the parts status stands above them.
inline constexpr qint64 Mask = 0xFF;
inline constexpr int PartsStatusShift = 8;
} // namespace flag

// The parts status (`stateextended >> 8`), meaningful while flag::Parts is set.
enum PartsStatus : int
{
    PartsMissing = 0,
    PartsOrdered = 1,
    PartsInStock = 2,
};

namespace accessory {
inline constexpr qint64 Device = 1;
inline constexpr qint64 Battery = 2;
inline constexpr qint64 BackCover = 4;
inline constexpr qint64 MemoryCard = 8;
inline constexpr qint64 Charger = 16;
inline constexpr qint64 UserData = 32;
} // namespace accessory

} // namespace mendora::order
