#include "full_export.h"

#include "backup/dump_tools.h"
#include "data/connection.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <xlsxwriter.h>

namespace mendora {

namespace {

struct TExportColumn
{
    QString Name;
    bool Numeric = false;
};

struct TExportTable
{
    QString Name;
    QList<TExportColumn> Columns;
    qint64 Rows = 0;
};

QList<TExportTable> exportTables(Connection& connection)
{
    QList<TExportTable> tables;
    const QString database = connection.params().database;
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
        static const QList<QByteArray> numeric{"tinyint", "smallint", "mediumint", "int",
                                               "bigint",  "decimal",  "float",     "double"};
        for (const auto& column : columns)
            table.Columns.append(
                {QString::fromUtf8(column.value(0)), numeric.contains(column.value(1).toLower())});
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

// Closes the workbook on every path; a cancelled or failed one leaves no file.
struct Workbook
{
    lxw_workbook* handle;
    QString file;
    bool finished = false;
    ~Workbook()
    {
        if (!finished) {
            workbook_close(handle);
            QFile::remove(file);
        }
    }
};

void check(lxw_error error, const QString& what)
{
    if (error != LXW_NO_ERROR)
        throw BackupError(
            QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace

QByteArray CsvField(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') ||
        bytes.contains('\r')) {
        bytes.replace('"', "\"\"");
        return '"' + bytes + '"';
    }
    return bytes;
}

void ExportWorkbook(Connection& connection, const QString& file, const TBackupProgress& progress)
{
    const QList<TExportTable> tables = exportTables(connection);
    const qint64 total = totalRows(tables);
    const QString stage = QStringLiteral("Вивантаження таблиць");
    report(progress, 0, total, stage);

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    const QByteArray path = QFile::encodeName(file);
    Workbook workbook{workbook_new_opt(path.constData(), &options), file};
    if (!workbook.handle)
        throw BackupError(QStringLiteral("Не вдалося створити файл %1").arg(file));
    lxw_format* bold = workbook_add_format(workbook.handle);
    format_set_bold(bold);

    qint64 done = 0;
    for (const TExportTable& table : tables) {
        lxw_worksheet* sheet =
            workbook_add_worksheet(workbook.handle, table.Name.left(31).toUtf8().constData());
        if (!sheet)
            throw BackupError(QStringLiteral("Не вдалося додати аркуш %1").arg(table.Name));
        for (qsizetype c = 0; c < table.Columns.size(); ++c)
            check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                                         table.Columns[c].Name.toUtf8().constData(), bold),
                  table.Name);
        const auto rows = connection.queryRows(selectAll(table));
        if (rows.size() >= LXW_ROW_MAX)
            throw BackupError(
                QStringLiteral("Таблиця %1 має більше рядків, ніж уміщує аркуш").arg(table.Name));
        lxw_row_t r = 1;
        for (const auto& row : rows) {
            for (qsizetype c = 0; c < row.size(); ++c) {
                const QByteArray& cell = row[c];
                if (cell.isNull())
                    continue;
                const auto col = static_cast<lxw_col_t>(c);
                bool isNumber = false;
                const double number = table.Columns[c].Numeric ? cell.toDouble(&isNumber) : 0;
                if (isNumber)
                    check(worksheet_write_number(sheet, r, col, number, nullptr), table.Name);
                else
                    check(worksheet_write_string(
                              sheet, r, col, connection.decode(cell).toUtf8().constData(), nullptr),
                          table.Name);
            }
            ++r;
            if (++done % 1000 == 0)
                report(progress, done, total, stage);
        }
        report(progress, done, total, stage);
    }
    workbook.finished = true;
    check(workbook_close(workbook.handle), file);
}

void ExportCsvFolder(Connection& connection, const QString& folder, const TBackupProgress& progress)
{
    if (!QDir().mkpath(folder))
        throw BackupError(QStringLiteral("Не вдалося створити теку %1").arg(folder));
    const QList<TExportTable> tables = exportTables(connection);
    const qint64 total = totalRows(tables);
    const QString stage = QStringLiteral("Вивантаження таблиць");
    report(progress, 0, total, stage);
    qint64 done = 0;
    for (const TExportTable& table : tables) {
        QSaveFile out(QDir(folder).filePath(table.Name + QStringLiteral(".csv")));
        if (!out.open(QIODevice::WriteOnly))
            throw BackupError(QStringLiteral("Не вдалося створити файл %1: %2")
                                  .arg(out.fileName(), out.errorString()));
        QByteArray line;
        for (qsizetype c = 0; c < table.Columns.size(); ++c)
            line += (c ? "," : "") + CsvField(table.Columns[c].Name);
        out.write(line + "\r\n");
        for (const auto& row : connection.queryRows(selectAll(table))) {
            line.clear();
            for (qsizetype c = 0; c < row.size(); ++c) {
                if (c)
                    line += ',';
                if (!row[c].isNull())
                    line += CsvField(connection.decode(row[c]));
            }
            out.write(line + "\r\n");
            if (++done % 1000 == 0)
                report(progress, done, total, stage);
        }
        report(progress, done, total, stage);
        if (!out.commit())
            throw BackupError(QStringLiteral("Не вдалося записати файл %1: %2")
                                  .arg(out.fileName(), out.errorString()));
    }
}

} // namespace mendora
