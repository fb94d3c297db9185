/*
 * Stores one efficiency chart line, then emits lineChanged with its index.
 */
#include "statistics/statistics_module.h"

namespace mendora {

void StatisticsModule::setLine(int index, const EfficiencySeries& series)
{
    m_lines.at(index) = series;
    Q_EMIT lineChanged(index);
}

} // namespace mendora
