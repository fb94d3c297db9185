/*
 * Turns the gap between a deadline and now into a count of one translated unit, and tells whether
 * the deadline has passed.
 */
#include "orders/time_left.h"

#include "locale/locales.h"

#include <cstdlib>

namespace mendora {

namespace {

QString withUnit(qint64 count, QStringView unit)
{
    return QString::number(count) + u' ' + Locales().TranslateMessage(unit);
}

} // namespace

QString TimeLeftText(const QDateTime& moment, const QDateTime& now)
{
    // Takes the absolute gap in seconds and tries each unit largest first: 90000 seconds gives 1
    // day, 3599 gives 59 minutes, and 59 gives the finished text.
    const qint64 seconds = std::llabs(now.secsTo(moment));
    if (const qint64 days = seconds / 86400; days >= 1)
        return withUnit(days, time_left::Days);
    if (const qint64 hours = seconds / 3600; hours > 0)
        return withUnit(hours, time_left::Hours);
    if (const qint64 minutes = seconds / 60; minutes > 0)
        return withUnit(minutes, time_left::Minutes);
    return Locales().TranslateMessage(time_left::Finished);
}

bool IsOverdue(const QDateTime& moment, const QDateTime& now)
{
    // The test is strict: a moment equal to now is not yet overdue.
    return moment < now;
}

const QList<QStringView>& TimeLeftTexts()
{
    static const QList<QStringView> texts{time_left::Days, time_left::Hours, time_left::Minutes,
                                          time_left::Finished};
    return texts;
}

void RegisterTimeLeftTexts(TLocales& locales)
{
    for (const QStringView text : TimeLeftTexts())
        locales.RegisterMessage(text);
}

} // namespace mendora
