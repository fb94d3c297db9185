/*
 * Substitutes values into a message in one left-to-right pass, using one value for each %s or %d.
 */
#include "locale/message_format.h"

namespace mendora {

QString FormatMessage(const QString& message, const QStringList& values)
{
    QString result;
    result.reserve(message.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const QChar c = message.at(i);
        const QChar following = i + 1 < message.size() ? message.at(i + 1) : QChar();
        // Example: "%d%% of %s" with {"5"} gives "5% of %s". %% is checked first, and the second
        // place is left as it is because no value remains.
        if (c == u'%' && following == u'%') {
            result += u'%';
            ++i;
        } else if (c == u'%' && (following == u's' || following == u'd') && next < values.size()) {
            result += values.at(next++);
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace mendora
