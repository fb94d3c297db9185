#pragma once

#include "data/connection.h"

#include <optional>
#include <QDate>
#include <QString>

namespace mendora {

// The period of a statistics query as the user typed it: a from date, a to date, either
// possibly empty. Both days belong to the period.
struct StatsPeriod
{
    QString fromText;
    QString toText;
    std::optional<QDate> from;
    std::optional<QDate> to;

    // Reads the two texts in the user's short date format; an empty text leaves its bound
    // open. A text that is no date throws ConversionError.
    static StatsPeriod FromTexts(const QString& fromText, const QString& toText);

    // Both bounds open: a statistics query then does nothing.
    bool isEmpty() const { return !from && !to; }

    // The condition on a date or date-and-time column, with the values as the parameters
    // :periodfrom and :perioduntil ("1 = 1" when open on both sides).
    QString condition(QStringView column) const;
    // The parameters of condition(); the day after the to date, so that a time of that
    // day is still inside.
    SqlParams params() const;

    // The dates as typed, joined by " - " (an empty one left out).
    QString title() const;
};

} // namespace mendora
