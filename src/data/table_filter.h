#pragma once

#include <QString>
#include <QStringList>

namespace mendora {

class Connection;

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
    // Adds prefix + a typed text as a quoted value when enabled and not empty: with doubled
    // quotes in the local form, escaped by the client library in the SQL form, so that a
    // typed ' or \ stays text in both.
    void AddText(bool enabled, const QString& prefix, const QString& value,
                 const Connection& connection);
};

// A text as a quoted value of a local filter.
QString FilterQuoted(const QString& value);

// Joins the non-empty texts with " and ".
QString JoinAnd(const QStringList& texts);

} // namespace mendora
