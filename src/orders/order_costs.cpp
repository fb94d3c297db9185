/*
 * Reads the server's totals of the current cycle's works and fitted parts, writes them into the
 * cycle row, and sets a works row's guarantee days. Each total comes from its own totals dataset,
 * which is opened for one reading and closed again. An empty totals dataset or a null column gives
 * an empty Money.
 */
#include "orders/order_costs.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "orders/orders_module.h"

#include <QScopeGuard>
#include <QVariant>

namespace mendora {

namespace {

Money sumOf(Dataset& totals, const QString& column)
{
    totals.open();
    // The guard closes the totals even when reading the value throws, so the next call opens them
    // again.
    auto closeAfter = qScopeGuard([&totals] { totals.close(); });
    if (totals.isEmpty() || totals.isNull(column))
        return {};
    return moneyOf(totals.value(column));
}

} // namespace

CycleCosts ReadCycleCosts(OrdersModule& orders)
{
    return {sumOf(*orders.worksTotal(), QStringLiteral("costworkssum")),
            sumOf(*orders.partsTotal(), QStringLiteral("costtotalsum"))};
}

void RollUpCycleCosts(OrdersModule& orders, const CycleCosts& costs)
{
    Dataset& cycle = *orders.cycles();
    cycle.setValue(QStringLiteral("costworks"), QVariant::fromValue(costs.works));
    cycle.setValue(QStringLiteral("costspareparts"), QVariant::fromValue(costs.parts));
}

void RollUpCycleCosts(OrdersModule& orders)
{
    // Both totals are read before the cycle row is written, so the second reading still
    // sees the same cycle.
    RollUpCycleCosts(orders, ReadCycleCosts(orders));
}

bool SetGuaranteeDays(OrdersModule& orders, int days)
{
    Dataset& works = *orders.works();
    // A row still being inserted, or one without an id, is not saved yet, so it gets no guarantee.
    if (!works.isOpen() || works.state() == DatasetState::Insert || works.isEmpty() ||
        works.isNull(QStringLiteral("id")))
        return false;
    works.setValue(QStringLiteral("guarantytherm"), days);
    works.post();
    return true;
}

} // namespace mendora
