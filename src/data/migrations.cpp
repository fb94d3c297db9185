/*
 * Brings an existing database's schema up to what the program expects and records the program's
 * version in the administration table. UpgradeSchema reads the recorded version, decides whether
 * the steps may and must run, takes a named lock on the server, checks again, runs RunMigrations
 * and then writes the version. RunMigrations is a fixed series of check-then-change steps, each
 * testing information_schema before an ALTER or CREATE, so a rerun after an interruption repeats
 * only what is still missing. Each change is reported through StepLog to the log, to the caller's
 * progress callback and into the returned list.
 */
#include "data/migrations.h"

#include "data/connection.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "locale/message_format.h"
#include "settings/program_log.h"

namespace mendora {

namespace {

// A quoted identifier; a backtick inside the name is doubled as the server expects.
QByteArray identifier(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    // Example: the name a`b becomes `a``b`.
    bytes.replace('`', "``");
    return '`' + bytes + '`';
}

// One desk at a time runs the steps: two desks upgrading at once would both find a column
// missing and the second ALTER would fail on the duplicate.
class SchemaUpgradeLock
{
public:
    // GET_LOCK waits up to 60 seconds and yields 1 only when the lock was taken. A timeout or an
    // error both throw MigrationBusy, and since construction failed, the destructor then never
    // runs.
    explicit SchemaUpgradeLock(Connection& connection) : m_connection(connection)
    {
        if (m_connection.queryValue("SELECT GET_LOCK('mendora.schema_upgrade', 60)") != "1")
            throw DatabaseError(DataText(datamessages::MigrationBusy));
    }
    // Releases the lock on every exit from UpgradeSchema, including when a step throws. An
    // exception escaping a destructor would end the program, so a failed release is swallowed.
    ~SchemaUpgradeLock()
    {
        try {
            m_connection.queryValue("SELECT RELEASE_LOCK('mendora.schema_upgrade')");
        } catch (const DatabaseError&) {
            // The server drops the lock with the session in any case.
        }
    }
    SchemaUpgradeLock(const SchemaUpgradeLock&) = delete;
    SchemaUpgradeLock& operator=(const SchemaUpgradeLock&) = delete;

private:
    Connection& m_connection;
};

std::optional<TProgramVersion> recordedVersion(Connection& connection)
{
    // Reads only the first row. A table with no row gives no version, which UpgradeSchema treats
    // as a database that needs every step and an INSERT of the version.
    const auto rows = connection.queryRows("SELECT majorversion FROM administration LIMIT 1");
    if (rows.isEmpty())
        return std::nullopt;
    return ParseVersion(QString::fromUtf8(rows.first().value(0)));
}

// Older desks may have left the column NULL; that counts as no role, like 0.
int convertRightsToRoles(Connection& connection)
{
    // Only workers with no role and some rights get a role. The WHERE guard leaves alone a row
    // whose role was set after it was read. The count is of updates issued.
    const auto rows = connection.queryRows("SELECT id, rights, userrole FROM workers");
    int converted = 0;
    for (const auto& row : rows) {
        const qint64 rights = row.value(1).toInt();
        const qint64 role = row.value(2).toInt();
        if (role != 0 || rights == 0)
            continue;
        connection.execute("UPDATE workers SET userrole = :role"
                           " WHERE id = :id AND (userrole IS NULL OR userrole = 0)",
                           {{"role", RolesOfRights(rights)}, {"id", row.value(0).toLongLong()}});
        ++converted;
    }
    return converted;
}

// The steps done so far, told on as they are done.
struct StepLog
{
    QStringList done;
    // progress is held by reference, so a StepLog must not outlive the caller's callback; an empty
    // callback is skipped.
    const TMigrationProgress& progress;

    StepLog& operator<<(const QString& step)
    {
        done << step;
        qCInfo(logMigration).noquote() << step;
        if (progress)
            progress(step);
        return *this;
    }
};

// Adds the column when missing; returns the line that tells what was done, if anything.
void addWhenMissing(Connection& connection, StepLog& steps, const QString& table,
                    const QString& column, const QString& definition)
{
    // Checked first so that a rerun leaves an existing column untouched instead of failing on a
    // duplicate.
    if (ColumnExists(connection, table, column))
        return;
    AddColumn(connection, table, column, definition);
    steps << DataText(datamessages::ColumnAdded).arg(table, column);
}

// A column that older databases spell differently: renamed when the old name is there,
// added when neither name is.
void renameOrAdd(Connection& connection, StepLog& steps, const QString& table,
                 const QString& oldName, const QString& newName, const QString& definition)
{
    // When the old name exists, the column is renamed in place and keeps its data; definition is
    // given again because CHANGE COLUMN restates the whole column.
    if (ColumnExists(connection, table, oldName)) {
        RenameColumn(connection, table, oldName, newName, definition);
        steps << DataText(datamessages::ColumnRenamed).arg(table, oldName, newName);
        return;
    }
    addWhenMissing(connection, steps, table, newName, definition);
}

void addIndexWhenMissing(Connection& connection, StepLog& steps, const QString& table,
                         const QString& index, const QString& columns)
{
    if (IndexExists(connection, table, index))
        return;
    // columns goes in unquoted, so it can list several columns such as "idjobber, dateinstall".
    connection.execute("ALTER TABLE " + identifier(table) + " ADD INDEX " + identifier(index) +
                       " (" + columns.toUtf8() + ')');
    steps << DataText(datamessages::IndexAdded).arg(table + u'.' + index);
}

bool tableExists(Connection& connection, const QString& table)
{
    // An empty configured database name becomes NULL, and IFNULL then falls back to the session's
    // current database. Names are compared upper-cased, so the check ignores case.
    const QString database = connection.params().database;
    return !connection
                .queryRows(QStringLiteral("SELECT 1 FROM information_schema.tables d1"
                                          " WHERE (d1.table_schema = IFNULL(:database, DATABASE()))"
                                          " AND (UPPER(d1.table_name) = :table) LIMIT 1"),
                           {{QStringLiteral("database"),
                             database.isEmpty() ? QVariant() : QVariant(database)},
                            {QStringLiteral("table"), table.toUpper()}})
                .isEmpty();
}

// The stock movement journal; older desks never read or write it.
void createStockMovementsWhenMissing(Connection& connection, StepLog& steps)
{
    const QString table = QStringLiteral("stockmovements");
    if (tableExists(connection, table))
        return;
    // IF NOT EXISTS keeps the create harmless if another session made the table between the check
    // and this statement.
    connection.execute("CREATE TABLE IF NOT EXISTS stockmovements (\n"
                       "    id                INT NOT NULL AUTO_INCREMENT,\n"
                       "    datemove          DATETIME NULL,\n"
                       "    kind              INT NULL,\n"
                       "    idjobber          INT NULL,\n"
                       "    idstorespareparts INT NULL,\n"
                       "    idsparepartname   INT NULL,\n"
                       "    count             INT NULL,\n"
                       "    cost              DECIMAL(12, 2) NULL,\n"
                       "    idmobilefaults    INT NULL,\n"
                       "    idmobilerepair    INT NULL,\n"
                       "    PRIMARY KEY (id),\n"
                       "    KEY idsparepartname (idsparepartname, datemove),\n"
                       "    KEY idmobilerepair (idmobilerepair)\n"
                       ") ENGINE = InnoDB");
    steps << DataText(datamessages::TableCreated).arg(table);
}

void createSmsLogWhenMissing(Connection& connection, StepLog& steps)
{
    const QString table = QStringLiteral("smslog");
    if (tableExists(connection, table))
        return;
    connection.execute("CREATE TABLE IF NOT EXISTS smslog (\n"
                       "    id             INT NOT NULL AUTO_INCREMENT,\n"
                       "    idmaindatabase INT NULL,\n"
                       "    datesent       DATETIME NULL,\n"
                       "    phone          VARCHAR(255) NULL,\n"
                       "    message        TEXT NULL,\n"
                       "    result         INT NULL,\n"
                       "    failure        VARCHAR(255) NULL,\n"
                       "    balanceafter   DECIMAL(12, 2) NULL,\n"
                       "    idjobber       INT NULL,\n"
                       "    PRIMARY KEY (id),\n"
                       "    KEY idmaindatabase (idmaindatabase, datesent)\n"
                       ") ENGINE = InnoDB DEFAULT CHARSET = utf8mb4");
    steps << DataText(datamessages::TableCreated).arg(table);
}

// The tokens of committed commands, which settle a commit cut off by a lost connection.
void createCommandTokensWhenMissing(Connection& connection, StepLog& steps)
{
    const QString table = QStringLiteral("commandtokens");
    if (tableExists(connection, table))
        return;
    // The token is the primary key, so each token can be recorded only once.
    connection.execute("CREATE TABLE IF NOT EXISTS commandtokens (\n"
                       "    token    CHAR(32) NOT NULL,\n"
                       "    datedone DATETIME NULL,\n"
                       "    PRIMARY KEY (token)\n"
                       ") ENGINE = InnoDB DEFAULT CHARSET = ascii");
    steps << DataText(datamessages::TableCreated).arg(table);
}

} // namespace

// The same lookup as tableExists, narrowed to one column; it is true when any row matches.
bool ColumnExists(Connection& connection, const QString& table, const QString& column)
{
    const QString database = connection.params().database;
    return !connection
                .queryRows(QStringLiteral("SELECT 1 FROM information_schema.columns d1"
                                          " WHERE (d1.table_schema = IFNULL(:database, DATABASE()))"
                                          " AND (UPPER(d1.table_name) = :table)"
                                          " AND (UPPER(d1.column_name) = :column) LIMIT 1"),
                           {{QStringLiteral("database"),
                             database.isEmpty() ? QVariant() : QVariant(database)},
                            {QStringLiteral("table"), table.toUpper()},
                            {QStringLiteral("column"), column.toUpper()}})
                .isEmpty();
}

// The same lookup against information_schema.statistics, where each column of an index has its own
// row; LIMIT 1 stops at the first.
bool IndexExists(Connection& connection, const QString& table, const QString& index)
{
    const QString database = connection.params().database;
    return !connection
                .queryRows(QStringLiteral("SELECT 1 FROM information_schema.statistics d1"
                                          " WHERE (d1.table_schema = IFNULL(:database, DATABASE()))"
                                          " AND (UPPER(d1.table_name) = :table)"
                                          " AND (UPPER(d1.index_name) = :index) LIMIT 1"),
                           {{QStringLiteral("database"),
                             database.isEmpty() ? QVariant() : QVariant(database)},
                            {QStringLiteral("table"), table.toUpper()},
                            {QStringLiteral("index"), index.toUpper()}})
                .isEmpty();
}

void AddColumn(Connection& connection, const QString& table, const QString& column,
               const QString& definition)
{
    // definition is appended as raw SQL after the quoted names, for example "date NULL" or
    // "int(11) NULL AFTER `parentid`".
    connection.execute("ALTER TABLE " + identifier(table) + "\nADD COLUMN " + identifier(column) +
                       ' ' + definition.toUtf8());
}

void RenameColumn(Connection& connection, const QString& table, const QString& oldName,
                  const QString& newName, const QString& definition)
{
    connection.execute("ALTER TABLE " + identifier(table) + "\nCHANGE COLUMN " +
                       identifier(oldName) + ' ' + identifier(newName) + ' ' + definition.toUtf8());
}

// Each rights bit that is set adds its whole role mask by OR, so masks that share bits merge.
// Rights 3 gives 0x4F000 | 0x20002 = 0x6F002, and rights 0 gives 0. Bits not in the table are
// ignored.
qint64 RolesOfRights(qint64 rights)
{
    struct Grant
    {
        qint64 bit;
        qint64 roles;
    };
    // The role masks as they stood when the role column came; written out here so that the
    // conversion of old databases never changes with later masks.
    static constexpr Grant grants[] = {{1, 0x4F000},   // administrator
                                       {2, 0x20002},   // sees all repaired
                                       {4, 0x20001},   // sees all accepted
                                       {8, 0x10001},   // personal front desk
                                       {16, 0x40002}}; // senior technician
    qint64 roles = 0;
    for (const Grant& grant : grants) {
        if (rights & grant.bit)
            roles |= grant.roles;
    }
    return roles;
}

QStringList RunMigrations(Connection& connection, const TMigrationProgress& progress)
{
    StepLog steps{{}, progress};
    const QString main = QStringLiteral("maindatabase");
    const QString cycles = QStringLiteral("mobilefaults");
    const QString workers = QStringLiteral("workers");
    addWhenMissing(connection, steps, main, QStringLiteral("datelastsms"),
                   QStringLiteral("date NULL"));
    addWhenMissing(connection, steps, main, QStringLiteral("cardnumber"),
                   QStringLiteral("int(11) NULL"));
    addWhenMissing(connection, steps, QStringLiteral("clientsnames"), QStringLiteral("cardnumber"),
                   QStringLiteral("int(11) NULL AFTER `parentid`"));
    // The role column is checked here rather than through addWhenMissing, so the conversion from
    // rights runs only in the pass that adds the column and never on later runs.
    if (!ColumnExists(connection, workers, QStringLiteral("userrole"))) {
        AddColumn(connection, workers, QStringLiteral("userrole"), QStringLiteral("int(11) NULL"));
        steps << DataText(datamessages::ColumnAdded)
                     .arg(QStringLiteral("workers"), QStringLiteral("userrole"));
        // A database without the old rights column has nothing to convert.
        if (ColumnExists(connection, workers, QStringLiteral("rights"))) {
            const int converted = convertRightsToRoles(connection);
            steps << DataText(datamessages::RightsToRoles).arg(converted);
        }
    }
    // Both tables get the same two renames, each resolved on its own.
    for (const QString& table : {main, cycles}) {
        renameOrAdd(connection, steps, table, QStringLiteral("datetherm"),
                    QStringLiteral("dateterm"), QStringLiteral("date NULL"));
        renameOrAdd(connection, steps, table, QStringLiteral("timetherm"),
                    QStringLiteral("timeterm"), QStringLiteral("time NULL"));
    }
    // The strong password hash; each user's old hash is replaced at his next login.
    addWhenMissing(connection, steps, workers, QStringLiteral("strongpasswordhash"),
                   QStringLiteral("varchar(128) NULL"));
    // The device catalogue finds its entries by name alone (an index that older desks ignore).
    addIndexWhenMissing(connection, steps, QStringLiteral("devicename"), QStringLiteral("name"),
                        QStringLiteral("name"));
    createStockMovementsWhenMissing(connection, steps);
    // Indexes of newer features; the technician statistics find a technician's works, parts and
    // issued cycles by index.
    const struct
    {
        const char* table;
        const char* index;
        const char* columns;
    } laterIndexes[] = {
        {"maindatabase", "idfaults", "idfaults"},
        // The card number search of the clients window (new databases have it already).
        {"clientsnames", "cardnumber", "cardnumber"},
        {"mobilefaults", "dateissue", "dateissue"},
        {"mobileworks", "jobberfaults", "idjobber, idmobilefaults, costworks"},
        {"mobilespareparts", "jobberinstall", "idjobber, dateinstall"},
    };
    // Each index is added only when it is missing, so databases that already have it are left
    // alone.
    for (const auto& index : laterIndexes)
        addIndexWhenMissing(connection, steps, QString::fromLatin1(index.table),
                            QString::fromLatin1(index.index), QString::fromLatin1(index.columns));
    // The log of the SMS sent for each order.
    createSmsLogWhenMissing(connection, steps);
    createCommandTokensWhenMissing(connection, steps);
    // Holds only the changes made in this run; an up-to-date schema gives an empty list.
    return steps.done;
}

TSchemaUpgrade UpgradeSchema(Connection& connection, const TProgramVersion& program,
                             bool alwaysRunSteps, const TMigrationProgress& progress)
{
    TSchemaUpgrade upgrade;
    // As a side effect, the lambda stores the recorded version and whether this program may use
    // the database, then answers whether the steps must run. A missing version counts as order 1.
    // A positive order runs the steps, 0 runs them only with alwaysRunSteps, and a negative order
    // is not allowed and runs nothing.
    const auto needsSteps = [&](const std::optional<TProgramVersion>& recorded) {
        upgrade.Recorded = recorded;
        const int order = recorded ? CompareVersions(program, *recorded) : 1;
        upgrade.Allowed = order >= 0;
        return order > 0 || (order == 0 && alwaysRunSteps);
    };
    // The first check runs without the lock, so a desk whose database is already current never
    // waits on it.
    if (!needsSteps(recordedVersion(connection))) {
        if (!upgrade.Allowed)
            qCWarning(logMigration).noquote() << FormatMessage(
                DataText(datamessages::NewerProgramRecorded), {FormatVersion(*upgrade.Recorded)});
        return upgrade;
    }
    // Held until the function returns, so it covers both the steps and the version write.
    const SchemaUpgradeLock lock(connection);
    // Another desk may have finished the upgrade while this one waited for the lock.
    if (!needsSteps(recordedVersion(connection)))
        return upgrade;
    // A failure is logged and rethrown, so the version is not written and the next start runs the
    // missing steps again.
    try {
        upgrade.Steps = RunMigrations(connection, progress);
    } catch (const DatabaseError& error) {
        qCWarning(logMigration).noquote()
            << FormatMessage(DataText(datamessages::UpgradeInterrupted), {error.message()});
        throw;
    }
    const SqlParams version{{QStringLiteral("version"), FormatVersion(program)}};
    // With no administration row, one is inserted. With equal versions, reached only through
    // alwaysRunSteps, nothing is written and VersionRecorded stays false.
    if (!upgrade.Recorded) {
        connection.execute(QStringLiteral("INSERT INTO administration (majorversion) VALUES "
                                          "(:version)"),
                           version);
        upgrade.VersionRecorded = true;
    } else if (CompareVersions(program, *upgrade.Recorded) > 0) {
        connection.execute(QStringLiteral("UPDATE administration SET majorversion = :version"),
                           version);
        upgrade.VersionRecorded = true;
    }
    if (upgrade.VersionRecorded)
        qCInfo(logMigration).noquote() << FormatMessage(
            DataText(datamessages::DatabaseVersionWritten), {FormatVersion(program)});
    return upgrade;
}

// Goes through the whole UpgradeSchema with its default arguments, so it can run the steps and
// write the version; it returns only whether this program may use the database.
bool CheckSchemaVersion(Connection& connection, const TProgramVersion& program)
{
    return UpgradeSchema(connection, program).Allowed;
}

} // namespace mendora
