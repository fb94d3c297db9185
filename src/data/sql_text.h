#pragma once

#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mendora {

class Connection;

// A value as an SQL literal for the connection's session: NULL, a number, a quoted date or
// time, or a text escaped by the client library (never pasted as typed).
QByteArray sqlLiteral(const Connection& connection, const QVariant& value);

// The names of the `:name` parameters of a statement, each once, in order of appearance.
// Quoted texts, quoted names and comments are skipped.
QStringList sqlParameterNames(const QString& sql);

// The statement in the session's bytes with every `:name` replaced by the literal of
// value(name). Substituting escaped literals on the client keeps the text protocol, whose
// stored results are the compact rows the datasets keep, and allows a parameter anywhere an
// expression may stand (`if( not ( :id is null), :id, 0 )`).
QByteArray bindSqlParameters(const Connection& connection, const QString& sql,
                             const std::function<QVariant(const QString&)>& value);

} // namespace mendora
