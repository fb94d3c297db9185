#include "app/order_costs.h"

#include "data/data_module.h"

#include <QScopeGuard>

namespace mendora {

namespace {

double sumOf(Dataset& totals, const QString& column)
{
    totals.open();
    auto closeAfter = qScopeGuard([&totals] { totals.close(); });
    if (totals.isEmpty() || totals.isNull(column))
        return 0;
    return totals.value(column).toDouble();
}

} // namespace

void RollUpCycleCosts(TDM& dm)
{
    Dataset& cycle = *dm.ZTable111;
    // Both totals are read before the cycle row is written, so the second reading still
    // sees the same cycle.
    const double works = sumOf(*dm.ZTable113, QStringLiteral("costworkssum"));
    const double parts = sumOf(*dm.ZTable114, QStringLiteral("costtotalsum"));
    cycle.setValue(QStringLiteral("costworks"), works);
    cycle.setValue(QStringLiteral("costspareparts"), parts);
}

void ClearDeadline(TDM& dm)
{
    Dataset& order = *dm.ZTable110;
    Dataset& cycles = *dm.ZTable111;
    order.setValue(QStringLiteral("dateterm"), QVariant());
    order.setValue(QStringLiteral("timeterm"), QVariant());
    order.post();
    const bool wasOpen = cycles.isOpen();
    cycles.open();
    auto closeAgain = qScopeGuard([&] {
        if (!wasOpen)
            cycles.close();
    });
    cycles.last();
    cycles.setValue(QStringLiteral("dateterm"), QVariant());
    cycles.setValue(QStringLiteral("timeterm"), QVariant());
    cycles.post();
}

} // namespace mendora
