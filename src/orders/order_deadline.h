#pragma once

#include <functional>
#include <optional>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

namespace mendora {

class OrdersModule;

// The repair deadline of an order: `dateterm` and `timeterm` of the order and of its latest
// cycle, with order and cycle flag 64 telling that one is set.

// What the deadline picker proposes when it opens at `now`: today at the next whole hour,
// and at 23:xx today at 00:00, which has passed (the user then changes the date).
struct DeadlineProposal
{
    QDate date;
    int hour = 0;
    int minute = 0;
    QDateTime moment() const { return QDateTime(date, QTime(hour, minute)); }
};
DeadlineProposal ProposedDeadline(const QDateTime& now);
// A deadline is taken when it is not before now.
bool IsDeadlineAcceptable(const QDateTime& deadline, const QDateTime& now);

// The moment of a stored deadline; invalid when the date or the time is empty.
QDateTime DeadlineMoment(const QVariant& date, const QVariant& time);
// The deadline of the current order of the list.
QDateTime OrderDeadline(const OrdersModule& orders);

// Writes the deadline into the current order (posted), then into its latest cycle (posted);
// the cycles are opened for it when closed and closed again after.
void WriteDeadline(OrdersModule& orders, const QDate& date, const QTime& time);
// The same with both columns emptied.
void ClearDeadline(OrdersModule& orders);

// Asks the user for a deadline (the picker); nothing when cancelled.
using AskDeadline = std::function<std::optional<QDateTime>()>;

// The deadline box "термін виконання" after the user's click set or cleared flag 64 of the
// cycle (mirrored into the order): unchecked, the deadline is emptied; checked, the user is
// asked and a deadline not before now is written, while a cancelled or past one clears flag 64
// and the deadline again. Returns whether a deadline stands afterwards.
bool DeadlineBoxClicked(OrdersModule& orders, const AskDeadline& ask,
                        const std::function<QDateTime()>& now = &QDateTime::currentDateTime);
// The change button of the deadline panel: with no deadline set it checks the box (as a
// click does); with one set it asks again and writes an accepted deadline.
bool DeadlineChangeClicked(OrdersModule& orders, const AskDeadline& ask,
                           const std::function<QDateTime()>& now = &QDateTime::currentDateTime);

} // namespace mendora
