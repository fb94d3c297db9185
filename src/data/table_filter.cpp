/*
 * Adds terms to a filter's local and SQL forms side by side, with ' And ' between terms in both.
 */
#include "data/table_filter.h"

#include "data/connection.h"

namespace mendora {

void TTableFilter::Clear()
{
    expression.clear();
    sqlCondition.clear();
}

void TTableFilter::Add(const QString& term)
{
    if (!expression.isEmpty())
        expression += QStringLiteral(" And ");
    expression += term;
    QString plain = term;
    // Brackets are removed anywhere in the term, including inside its values.
    plain.remove(u'[').remove(u']');
    if (!sqlCondition.isEmpty())
        sqlCondition += QStringLiteral(" And ");
    sqlCondition += QStringLiteral("( ") + plain + QStringLiteral(" )");
}

void TTableFilter::AddCondition(bool enabled, const QString& prefix, const QString& value)
{
    // "''" is an empty quoted text and adds no term.
    if (enabled && !value.isEmpty() && value != QStringLiteral("''"))
        Add(prefix + value);
}

void TTableFilter::AddText(bool enabled, const QString& prefix, const QString& value,
                           const Connection& connection)
{
    if (!enabled || value.isEmpty())
        return;
    if (!expression.isEmpty())
        expression += QStringLiteral(" And ");
    expression += prefix + FilterQuoted(value);
    QString plain = prefix;
    // Only the prefix loses its brackets; the typed value keeps them.
    plain.remove(u'[').remove(u']');
    if (!sqlCondition.isEmpty())
        sqlCondition += QStringLiteral(" And ");
    // The quoted bytes are decoded back so that the SQL form stays a QString.
    sqlCondition += QStringLiteral("( ") + plain + connection.decode(connection.quote(value)) +
                    QStringLiteral(" )");
}

QString FilterQuoted(const QString& value)
{
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString JoinAnd(const QStringList& texts)
{
    QStringList parts;
    for (const QString& text : texts) {
        if (!text.isEmpty())
            parts.append(text);
    }
    // Joins with a lower-case 'and', unlike the ' And ' that TTableFilter uses.
    return parts.join(QStringLiteral(" and "));
}

} // namespace mendora
