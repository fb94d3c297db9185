/*
 * Sets, clears and checks a repair order's deadline, kept in dateterm and timeterm of both the
 * order row and its latest repair cycle. Every write goes through putDeadline, which runs
 * putDeadlineRows in one transaction so that both rows change together. The two click handlers
 * start from the cycle's deadline flag: checking it asks for a moment, and a cancelled or past
 * answer unchecks the flag again and clears the deadline. ProposedDeadline and
 * IsDeadlineAcceptable only compute values and write nothing.
 */
#include "orders/order_deadline.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/order_states.h"
#include "data/transaction.h"
#include "orders/orders_module.h"

#include <QScopeGuard>

namespace mendora {

namespace {

const QString DateTerm = QStringLiteral("dateterm");
const QString TimeTerm = QStringLiteral("timeterm");

void putDeadlineRows(OrdersModule& orders, const QVariant& date, const QVariant& time)
{
    Dataset& order = *orders.list();
    Dataset& cycles = *orders.cycles();
    // The order's row is locked first, as every command locks it.
    order.connection().queryRows(
        QStringLiteral("SELECT id FROM maindatabase WHERE id = :id FOR UPDATE"),
        {{QStringLiteral("id"), order.value(QStringLiteral("id"))}});
    order.setValue(DateTerm, date);
    order.setValue(TimeTerm, time);
    order.post();
    // The cycles' open state and current row are kept so that the guard can put the view back:
    // closed again, or on the same row if that row still exists.
    const bool wasOpen = cycles.isOpen();
    const int row = wasOpen ? cycles.currentRow() : -1;
    cycles.open();
    auto closeAgain = qScopeGuard([&] {
        if (!wasOpen)
            cycles.close();
        else if (row >= 0 && row < cycles.recordCount())
            cycles.moveTo(row);
    });
    // An order without cycles gets the deadline on its own row only.
    if (cycles.isEmpty())
        return;
    cycles.last();
    cycles.setValue(DateTerm, date);
    cycles.setValue(TimeTerm, time);
    cycles.post();
}

// The order and its latest cycle get the deadline together or not at all.
void putDeadline(OrdersModule& orders, const QVariant& date, const QVariant& time)
{
    Connection& connection = orders.list()->connection();
    // Read before the transaction starts, because inside it the depth is at least one.
    const bool outermost = connection.transactionDepth() == 0;
    try {
        Transaction transaction(connection);
        putDeadlineRows(orders, date, time);
        transaction.commit();
    } catch (const DatabaseError&) {
        // What the datasets kept of the rolled back rows goes; a command that this write
        // is part of reads them again itself.
        if (outermost) {
            for (Dataset* rows : {orders.cycles(), orders.list()}) {
                // Pending edits are cancelled before the refresh, so that the rows show what the
                // server kept.
                if (rows->isEditing())
                    rows->cancel();
                if (rows->isOpen()) {
                    // A failed refresh is swallowed, so the error rethrown below is the original
                    // one.
                    try {
                        rows->refresh();
                    } catch (const DatabaseError&) {
                    }
                }
            }
        }
        throw;
    }
}

bool deadlineWanted(OrdersModule& orders, const AskDeadline& ask,
                    const std::function<QDateTime()>& now)
{
    const std::optional<QDateTime> deadline = ask();
    // A cancelled question, or an invalid or past moment, writes nothing and returns false.
    if (!deadline || !IsDeadlineAcceptable(*deadline, now()))
        return false;
    WriteDeadline(orders, deadline->date(), deadline->time());
    return true;
}

} // namespace

DeadlineProposal ProposedDeadline(const QDateTime& now)
{
    const int hour = now.time().hour();
    // Proposes the next whole hour of the same date: 14:20 gives {date, 15, 0}, while 23:40 wraps
    // the hour to 0 with the date left unchanged.
    return {now.date(), hour == 23 ? 0 : hour + 1, 0};
}

bool IsDeadlineAcceptable(const QDateTime& deadline, const QDateTime& now)
{
    // A moment equal to now is accepted; only earlier ones are refused.
    return deadline.isValid() && !(deadline < now);
}

QDateTime DeadlineMoment(const QVariant& date, const QVariant& time)
{
    // A null or unparseable date or time gives an invalid QDateTime.
    if (date.isNull() || time.isNull() || !date.toDate().isValid() || !time.toTime().isValid())
        return {};
    return QDateTime(date.toDate(), time.toTime());
}

QDateTime OrderDeadline(const OrdersModule& orders)
{
    const Dataset& list = *orders.list();
    // A row being edited in an empty list still yields its deadline; a closed list or an empty one
    // that is not being edited gives none.
    if (!list.isOpen() || (list.isEmpty() && !list.isEditing()))
        return {};
    return DeadlineMoment(list.value(DateTerm), list.value(TimeTerm));
}

void WriteDeadline(OrdersModule& orders, const QDate& date, const QTime& time)
{
    // The time is rebuilt from hours, minutes and seconds, dropping milliseconds: 10:15:30.250 is
    // stored as 10:15:30.
    putDeadline(orders, date, QTime(time.hour(), time.minute(), time.second()));
}

void ClearDeadline(OrdersModule& orders)
{
    putDeadline(orders, QVariant(), QVariant());
}

bool DeadlineBoxClicked(OrdersModule& orders, const AskDeadline& ask,
                        const std::function<QDateTime()>& now)
{
    TDBBitField& flags = *orders.cycleFlags();
    // With the flag unchecked, the deadline is cleared and nothing is asked.
    if (!flags.Test(order::flag::Deadline)) {
        ClearDeadline(orders);
        return false;
    }
    if (deadlineWanted(orders, ask, now))
        return true;
    // Unchecked again: the flag goes, and with it the deadline.
    flags.Set(false, order::flag::Deadline);
    ClearDeadline(orders);
    flags.Refresh();
    return false;
}

bool DeadlineChangeClicked(OrdersModule& orders, const AskDeadline& ask,
                           const std::function<QDateTime()>& now)
{
    TDBBitField& flags = *orders.cycleFlags();
    // On an unchecked box, Change first checks it and then takes the box-click path, so a
    // cancelled question unchecks it again.
    if (!flags.Test(order::flag::Deadline)) {
        flags.Set(true, order::flag::Deadline);
        flags.Refresh();
        return DeadlineBoxClicked(orders, ask, now);
    }
    // With the flag already set, a cancelled or past answer leaves the flag and the stored
    // deadline unchanged.
    return deadlineWanted(orders, ask, now);
}

} // namespace mendora
