#pragma once

#include <QByteArray>
#include <QString>

namespace mendora {

class Connection;

// The schema and the initial data of a new service centre, built into the program.
namespace InitialDatabase {

QByteArray schemaScript();
QByteArray dataScript();

// True for a database name that is safe to write as a quoted identifier.
bool isValidDatabaseName(const QString& name);

// Creates the database `name` on the server of `connection` (which needs the rights to do so),
// loads the schema and the initial data into it and records `version` as its schema version.
// Nothing is left behind when loading fails: the half-made database is dropped.
void create(Connection& connection, const QString& name, const QString& version);
// The same with the bare schema: no catalogue rows, no recorded version.
void createEmpty(Connection& connection, const QString& name);

} // namespace InitialDatabase
} // namespace mendora
