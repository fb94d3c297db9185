/*
 * Copies every base table of the connection's database into either one xlsx workbook or a folder
 * of CSV files. exportTables reads the table list and each table's columns from information_schema
 * and drops the password-hash columns of workers. selectAll then asks for exactly the kept
 * columns, so a row's cells line up with table.Columns by index. Both exports write into a
 * temporary file or folder beside the target and move it into place with moveInto only after every
 * table is written. report calls the progress callback at the start, every 1000 rows and after
 * each table, and a false answer throws BackupCancelled.
 */
#include "full_export.h"

#include "backup/backup_messages.h"
#include "backup/dump_tools.h"
#include "data/connection.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace mendora {

namespace {

// One kept column; Numeric chooses a number cell in the workbook and skips the formula guard in
// CSV.
struct TExportColumn
{
    QString Name;
    bool Numeric = false;
};

struct TExportTable
{
    QString Name;
    QList<TExportColumn> Columns;
    // The server's count from information_schema, used only as the progress total, so the rows
    // actually read may differ from it.
    qint64 Rows = 0;
};

// Columns that stay in the database: the users' password hashes.
bool isSecretColumn(const QString& table, const QString& column)
{
    // Matched without regard to case, so WORKERS.HashPassword stays out as well.
    return table.compare(QLatin1String("workers"), Qt::CaseInsensitive) == 0 &&
           (column.compare(QLatin1String("hashpassword"), Qt::CaseInsensitive) == 0 ||
            column.compare(QLatin1String("strongpasswordhash"), Qt::CaseInsensitive) == 0);
}

QList<TExportTable> exportTables(Connection& connection)
{
    QList<TExportTable> tables;
    const QString database = connection.params().database;
    // The BASE TABLE filter leaves views out; COALESCE turns a missing row count into 0.
    const auto names = connection.queryRows(
        QStringLiteral("SELECT TABLE_NAME, COALESCE(TABLE_ROWS, 0) FROM information_schema.TABLES"
                       " WHERE TABLE_SCHEMA = :db AND TABLE_TYPE = 'BASE TABLE'"
                       " ORDER BY TABLE_NAME"),
        {{QStringLiteral("db"), database}});
    for (const auto& row : names) {
        TExportTable table;
        table.Name = QString::fromUtf8(row.value(0));
        table.Rows = row.value(1).toLongLong();
        const auto columns = connection.queryRows(
            QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM information_schema.COLUMNS"
                           " WHERE TABLE_SCHEMA = :db AND TABLE_NAME = :table"
                           " ORDER BY ORDINAL_POSITION"),
            {{QStringLiteral("db"), database}, {QStringLiteral("table"), table.Name}});
        // DATA_TYPE gives the bare type name without its size, so decimal(10,2) arrives as
        // decimal; dates, times and texts are not in the list and are written as text.
        static const QList<QByteArray> numeric{"tinyint", "smallint", "mediumint", "int",
                                               "bigint",  "decimal",  "float",     "double"};
        for (const auto& column : columns)
            if (!isSecretColumn(table.Name, QString::fromUtf8(column.value(0))))
                table.Columns.append({QString::fromUtf8(column.value(0)),
                                      numeric.contains(column.value(1).toLower())});
        tables.append(table);
    }
    return tables;
}

QByteArray selectAll(const TExportTable& table)
{
    QByteArray sql = "SELECT ";
    for (qsizetype i = 0; i < table.Columns.size(); ++i)
        sql += (i ? ", " : "") + QuoteIdentifier(table.Columns[i].Name);
    return sql + " FROM " + QuoteIdentifier(table.Name);
}

void report(const TBackupProgress& progress, qint64 done, qint64 total, const QString& stage)
{
    // An empty callback never cancels.
    if (progress && !progress(done, total, stage))
        throw BackupCancelled();
}

qint64 totalRows(const QList<TExportTable>& tables)
{
    qint64 total = 0;
    for (const TExportTable& table : tables)
        total += table.Rows;
    return total;
}

// Puts a finished export in its place in one step (replacing an older one of the same name).
void moveInto(const QString& from, const QString& to)
{
    // Both exports create their temporary file or folder in the target's own folder, so this
    // rename stays within one directory.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        throw BackupError(BackupText(backup_messages::FileNotWritten)
                              .arg(to, QString::fromLocal8Bit(std::strerror(errno))));
}

// Closes the workbook on every path; a cancelled or failed one leaves only its temporary file,
// which goes with it.
struct Workbook
{
    lxw_workbook* handle = nullptr;
    // Set just before workbook_close is called, so the destructor never closes the handle a second
    // time, even when that close reports an error.
    bool closed = false;
    ~Workbook()
    {
        if (handle && !closed)
            workbook_close(handle);
    }
};

void check(lxw_error error, const QString& what)
{
    // `what` names the table or file, followed by the library's own text for the error.
    if (error != LXW_NO_ERROR)
        throw BackupError(
            QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

QString SpreadsheetSafeText(const QString& value)
{
    // A spreadsheet runs a cell that starts with one of these as a formula.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only the first character counts: "=SUM(A1)" becomes "'=SUM(A1)", while "a=b" and an empty
    // text stay as they are.
    if (!value.isEmpty() && formulaStarts.contains(value.front()))
        return u'\'' + value;
    return value;
}

QByteArray CsvField(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    // Example: a,"b" comes back as "a,""b""" with quotes round it; a text without these characters
    // stays bare, even one with leading spaces.
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        bytes.replace('"', "\"\"");
        return '"' + bytes + '"';
    }
    return bytes;
}

void ExportWorkbook(Connection& connection, const QString& file, const TBackupProgress& progress)
{
    // The tables are read before any temporary file exists, so a failing database query leaves
    // nothing on disk.
    const QList<TExportTable> tables = exportTables(connection);
    const qint64 total = totalRows(tables);
    const QString stage = backup_messages::ExportingStage.toString();
    report(progress, 0, total, stage);

    // Written beside the target, readable by the owner only, and renamed over it when whole:
    // a failure or a cancel leaves an older file of the name as it was.
    const QFileInfo target(file);
    // The leading dot and the XXXXXX pattern give a hidden, unique name beside the target, e.g.
    // .data.xlsx followed by six random characters.
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                             QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw BackupError(
            BackupText(backup_messages::FileNotCreated).arg(file, temporary.errorString()));
    // Closed at once: the object only reserves the name and removes the file on a throw, while
    // libxlsxwriter opens the path itself.
    temporary.close();

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    const QByteArray path = QFile::encodeName(temporary.fileName());
    Workbook workbook{workbook_new_opt(path.constData(), &options)};
    if (!workbook.handle)
        throw BackupError(BackupText(backup_messages::FileNotCreatedNoReason).arg(file));
    lxw_format* bold = workbook_add_format(workbook.handle);
    format_set_bold(bold);

    qint64 done = 0;
    for (const TExportTable& table : tables) {
        lxw_worksheet* sheet =
            workbook_add_worksheet(workbook.handle, table.Name.left(31).toUtf8().constData());
        if (!sheet)
            throw BackupError(BackupText(backup_messages::SheetNotAdded).arg(table.Name));
        for (qsizetype c = 0; c < table.Columns.size(); ++c)
            check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                                         table.Columns[c].Name.toUtf8().constData(), bold),
                  table.Name);
        // All rows of the table are loaded before any is written; a table with more rows than fit
        // below the header row is refused as a whole.
        const auto rows = connection.queryRows(selectAll(table));
        if (rows.size() >= LXW_ROW_MAX)
            throw BackupError(BackupText(backup_messages::TooManyRows).arg(table.Name));
        // Row 0 holds the column names, so data starts at row 1.
        lxw_row_t r = 1;
        for (const auto& row : rows) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                const QByteArray& cell = row[c];
                // A null leaves the cell unwritten, hence empty; an empty string still becomes an
                // empty text cell.
                if (cell.isNull())
                    continue;
                const auto col = static_cast<lxw_col_t>(c);
                bool isNumber = false;
                // A numeric column whose value does not parse as a double falls back to a text
                // cell, so the value is still written.
                const double number = table.Columns[c].Numeric ? cell.toDouble(&isNumber) : 0;
                // Texts are written as text cells: never as formulas, whatever they start with.
                if (isNumber)
                    check(worksheet_write_number(sheet, r, col, number, nullptr), table.Name);
                else
                    check(worksheet_write_string(
                              sheet, r, col, connection.decode(cell).toUtf8().constData(), nullptr),
                          table.Name);
            }
            ++r;
            // done counts rows over all tables, so the callback runs after every 1000th row
            // overall, plus once after each table.
            if (++done % 1000 == 0)
                report(progress, done, total, stage);
        }
        report(progress, done, total, stage);
    }
    workbook.closed = true;
    check(workbook_close(workbook.handle), file);
    moveInto(temporary.fileName(), file);
    // The file now lives under the target name, so the temporary object must not try to remove it.
    temporary.setAutoRemove(false);
}

void ExportCsvFolder(Connection& connection, const QString& folder, const TBackupProgress& progress)
{
    // Every file is written into a folder of the owner's only beside the target, and moved
    // into place when all are whole: a failure or a cancel leaves the target as it was.
    const QFileInfo target(folder);
    // The parent folder is made first; a target that exists as a plain file is refused rather than
    // replaced.
    if (!QDir().mkpath(target.absolutePath()))
        throw BackupError(BackupText(backup_messages::FolderNotCreated).arg(target.absolutePath()));
    if (target.exists() && !target.isDir())
        throw BackupError(BackupText(backup_messages::FolderNotCreated).arg(folder));
    QTemporaryDir temporary(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                            QStringLiteral(".XXXXXX"));
    if (!temporary.isValid())
        throw BackupError(BackupText(backup_messages::FolderNotCreated).arg(folder));
    const QList<TExportTable> tables = exportTables(connection);
    const qint64 total = totalRows(tables);
    const QString stage = backup_messages::ExportingStage.toString();
    report(progress, 0, total, stage);
    qint64 done = 0;
    QStringList names;
    for (const TExportTable& table : tables) {
        names << table.Name + QStringLiteral(".csv");
        QFile out(temporary.filePath(names.last()));
        // NewOnly refuses a file that is already there, and the permissions give it to its owner
        // only.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            throw BackupError(
                BackupText(backup_messages::FileNotCreated).arg(out.fileName(), out.errorString()));
        QByteArray line;
        for (qsizetype c = 0; c < table.Columns.size(); ++c)
            line += (c ? "," : "") + CsvField(table.Columns[c].Name);
        out.write(line + "\r\n");
        for (const auto& row : connection.queryRows(selectAll(table))) {
            line.clear();
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (c)
                    line += ',';
                if (row[c].isNull())
                    continue;
                const QString text = connection.decode(row[c]);
                // Numeric columns skip the guard, so -3.5 stays a number rather than becoming
                // '-3.5; every other text goes through SpreadsheetSafeText before CSV quoting.
                line += CsvField(table.Columns[c].Numeric ? text : SpreadsheetSafeText(text));
            }
            out.write(line + "\r\n");
            if (++done % 1000 == 0)
                report(progress, done, total, stage);
        }
        report(progress, done, total, stage);
        // Write failures are caught here, once per file, through the device's error state.
        if (!out.flush() || out.error() != QFileDevice::NoError)
            throw BackupError(
                BackupText(backup_messages::FileNotWritten).arg(out.fileName(), out.errorString()));
    }
    // A missing target is made by renaming the whole temporary folder into its place.
    if (!target.exists()) {
        moveInto(temporary.path(), folder);
        temporary.setAutoRemove(false);
        return;
    }
    // An existing folder keeps its other files; each <table>.csv is renamed into it, replacing a
    // file of the same name, and the emptied temporary folder goes with its object.
    for (const QString& name : names)
        moveInto(temporary.filePath(name), QDir(folder).filePath(name));
}

} // namespace mendora
