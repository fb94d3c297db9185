#pragma once

#include "settings/program_version.h"

#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

namespace mendora {

class Connection;

// Older databases lack some columns or carry older names for them. The version recorded in
// `administration.majorversion` tells how far a database has come; a newer program brings it
// up to date with a fixed list of column steps, each of which looks before it acts.

// True when `table` has `column` in the connection's database (names compared case-blind).
bool ColumnExists(Connection& connection, const QString& table, const QString& column);
// True when `table` has an index named `index` (names compared case-blind).
bool IndexExists(Connection& connection, const QString& table, const QString& index);
void AddColumn(Connection& connection, const QString& table, const QString& column,
               const QString& definition);
void RenameColumn(Connection& connection, const QString& table, const QString& oldName,
                  const QString& newName, const QString& definition);

// Tells of one step done, as it is done.
using TMigrationProgress = std::function<void(const QString& step)>;

// Runs every step that the database still needs and returns what was done, one line a step;
// empty when the schema was already complete. The first failing statement stops the run and
// its DatabaseError reaches the caller; `progress` has heard of the steps done before it.
QStringList RunMigrations(Connection& connection, const TMigrationProgress& progress = {});

// What the version gate found and did.
struct TSchemaUpgrade
{
    // False when the database was recorded by a newer program: it is left unchanged.
    bool Allowed = true;
    // The version recorded before the gate ran; empty when `administration` had no row.
    std::optional<TProgramVersion> Recorded;
    // True when the program's version was written as the database's version.
    bool VersionRecorded = false;
    // The steps that ran (see RunMigrations).
    QStringList Steps;
};

// The schema version gate. An older or missing recorded version runs the migrations and
// then records the program's version, only once every step has succeeded, so that a step
// that failed is tried again at the next connection. An equal version does nothing. With
// `alwaysRunSteps` the steps also run for an equal version (an administrator's explicit
// upgrade, which mends a database that an older desk left half done).
TSchemaUpgrade UpgradeSchema(Connection& connection, const TProgramVersion& program,
                             bool alwaysRunSteps = false, const TMigrationProgress& progress = {});

// The gate as the connection and the login use it: false when the database is newer
// than the program.
bool CheckSchemaVersion(Connection& connection, const TProgramVersion& program = ProgramVersion());

// The role mask that the older rights bits 1, 2, 4, 8 and 16 stand for.
qint64 RolesOfRights(qint64 rights);

} // namespace mendora
