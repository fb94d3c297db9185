#pragma once

#include "statistics/monthly_efficiency.h"

#include <array>
#include <QObject>

namespace mendora {

// The statistics of one desk: the two lines of the efficiency chart, which the statistics
// window and the efficiency window both draw (a refresh in one shows in the other).
class StatisticsModule : public QObject
{
    Q_OBJECT

public:
    static constexpr int LineCount = 2;

    using QObject::QObject;

    const EfficiencySeries& line(int index) const { return m_lines.at(index); }
    void setLine(int index, const EfficiencySeries& series);

Q_SIGNALS:
    void lineChanged(int index);

private:
    std::array<EfficiencySeries, LineCount> m_lines;
};

} // namespace mendora
