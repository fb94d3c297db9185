#pragma once

#include <QString>
#include <QStringList>

namespace mendora {

// A filter built term by term, in two forms: `expression` for a dataset's local filter
// (field names in brackets, terms joined by " And "), and `sqlCondition` for an SQL where
// clause (brackets removed, each term wrapped as "( term )"). The terms are built by the
// program from its own field names and escaped values.
struct TTableFilter
{
    QString expression;
    QString sqlCondition;

    void Clear();
    void Add(const QString& term);
    // Adds prefix + value when enabled and the value is neither empty nor ''.
    void AddCondition(bool enabled, const QString& prefix, const QString& value);
};

// Joins the non-empty texts with " and ".
QString JoinAnd(const QStringList& texts);

} // namespace mendora
