/*
 * Turns the two typed period texts into optional dates, then renders them as an SQL condition, its
 * named parameters and a title. condition() and params() must be used together, since each emits a
 * bound only when that date is set.
 */
#include "statistics/stats_period.h"

#include "data/field_info.h"
#include "data/text_helpers.h"
#include "locale/date_locale.h"

#include <QStringList>

namespace mendora {

StatsPeriod StatsPeriod::FromTexts(const QString& fromText, const QString& toText)
{
    StatsPeriod period;
    period.fromText = fromText.trimmed();
    period.toText = toText.trimmed();
    // An empty text gives nullopt, which leaves that bound open; any other text goes to
    // parseDateText, whose failures propagate.
    const auto read = [](const QString& text) -> std::optional<QDate> {
        if (text.isEmpty())
            return std::nullopt;
        return parseDateText(text, DatesLocale());
    };
    period.from = read(period.fromText);
    period.to = read(period.toText);
    return period;
}

QString StatsPeriod::condition(QStringView column) const
{
    QStringList parts;
    if (from)
        parts << QStringLiteral("(%1 >= :periodfrom)").arg(column);
    if (to)
        parts << QStringLiteral("(%1 < :perioduntil)").arg(column);
    return parts.isEmpty() ? QStringLiteral("(1 = 1)") : parts.join(QStringLiteral(" AND "));
}

SqlParams StatsPeriod::params() const
{
    SqlParams params;
    if (from)
        params.append({QStringLiteral("periodfrom"), *from});
    if (to)
        params.append({QStringLiteral("perioduntil"), to->addDays(1)});
    return params;
}

QString StatsPeriod::title() const
{
    QStringList dates;
    for (const QString& text : {fromText, toText}) {
        if (!text.isEmpty())
            dates << text;
    }
    return dates.join(QStringLiteral(" - "));
}

} // namespace mendora
