/*
 * Reads the server's works and parts totals for the current cycle and writes them into the cycle
 * row, and clears a deadline on the order and on its latest cycle. Each totals dataset is opened
 * just for one read and closed again by the scope guard on every return path.
 */
#include "app/order_costs.h"

#include "app/orders_module.h"
#include "data/dataset.h"

#include <QScopeGuard>

namespace mendora {

namespace {

double sumOf(Dataset& totals, const QString& column)
{
    totals.open();
    auto closeAfter = qScopeGuard([&totals] { totals.close(); });
    // An empty result and a null sum both give 0.
    if (totals.isEmpty() || totals.isNull(column))
        return 0;
    return totals.value(column).toDouble();
}

} // namespace

CycleCosts ReadCycleCosts(OrdersModule& orders)
{
    // A braced list is evaluated left to right, so the works total is read before the parts total.
    return {sumOf(*orders.worksTotal(), QStringLiteral("costworkssum")),
            sumOf(*orders.partsTotal(), QStringLiteral("costtotalsum"))};
}

void RollUpCycleCosts(OrdersModule& orders, const CycleCosts& costs)
{
    Dataset& cycle = *orders.cycles();
    cycle.setValue(QStringLiteral("costworks"), costs.works);
    cycle.setValue(QStringLiteral("costspareparts"), costs.parts);
}

void RollUpCycleCosts(OrdersModule& orders)
{
    // Both totals are read before the cycle row is written, so the second reading still
    // sees the same cycle.
    RollUpCycleCosts(orders, ReadCycleCosts(orders));
}

void ClearDeadline(OrdersModule& orders)
{
    Dataset& order = *orders.list();
    Dataset& cycles = *orders.cycles();
    order.setValue(QStringLiteral("dateterm"), QVariant());
    order.setValue(QStringLiteral("timeterm"), QVariant());
    order.post();
    const bool wasOpen = cycles.isOpen();
    cycles.open();
    auto closeAgain = qScopeGuard([&] {
        if (!wasOpen)
            cycles.close();
    });
    // Only the last cycle row gets its deadline cleared.
    cycles.last();
    cycles.setValue(QStringLiteral("dateterm"), QVariant());
    cycles.setValue(QStringLiteral("timeterm"), QVariant());
    cycles.post();
}

} // namespace mendora
