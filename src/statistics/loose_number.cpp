/*
 * Collects whole and fraction digits in one pass, then builds kopecks and rounds past the second
 * decimal.
 */
#include "statistics/loose_number.h"

namespace mendora {

Money ParseLooseNumber(QStringView text)
{
    QString whole;
    QString fraction;
    bool negative = false;
    bool separated = false;
    for (const QChar c : text) {
        // Only ASCII digits count; any other character before the first digit is skipped.
        if (c.isDigit() && c.unicode() < 0x80) {
            (separated ? fraction : whole) += c;
        } else if (whole.isEmpty() && fraction.isEmpty()) {
            // Before the first digit only a minus means anything.
            negative = negative || c == u'-';
        } else if (!separated) {
            separated = true;
        }
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return Money();
    // Keeping the last 16 whole digits keeps the kopecks within qint64; a short fraction is
    // padded, so "3.5" gives 350.
    qint64 kopecks =
        whole.right(16).toLongLong() * 100 + fraction.left(2).leftJustified(2, u'0').toLongLong();
    if (fraction.size() > 2) {
        // Ties to even on the digits past the kopeck.
        const int first = fraction.at(2).digitValue();
        bool more = false;
        for (const QChar c : QStringView(fraction).mid(3))
            more = more || c != u'0';
        // 2.345 stays 234 kopecks because 234 is even; 2.355 becomes 236.
        if (first > 5 || (first == 5 && (more || kopecks % 2 != 0)))
            ++kopecks;
    }
    return Money::fromKopecks(negative ? -kopecks : kopecks);
}

} // namespace mendora
