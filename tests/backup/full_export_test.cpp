/*
 * Writes a database out as one workbook (ExportWorkbook) and as a folder of CSV files
 * (ExportCsvFolder), then reads both back through Python's openpyxl and csv modules and compares
 * them with the tables. expectExportsEqualTables does the comparison: one sheet and one file per
 * table, a header row of column names, then every row cell by cell, with numbers kept numeric,
 * NULL as empty, and texts passed through the connection's decode. The later tests add old latin1
 * texts, formula-like texts, password hashes that must stay out, owner-only file modes, and a
 * cancelled export that leaves earlier files untouched. The last test checks CsvField on its own.
 */
#include "backup/full_export.h"
#include "data/connection.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace mendora;

namespace {

// Reads the workbook with openpyxl and the CSV files with Python's csv module, as another
// program would, and gives both back as JSON: {"xlsx": {sheet: rows}, "csv": {table: rows}}.
const char* const ReadBack = R"(
import csv, json, os, sys
import openpyxl
book = openpyxl.load_workbook(sys.argv[1], read_only=True)
xlsx = {s.title: [list(r) for r in s.iter_rows(values_only=True)] for s in book.worksheets}
out = {}
for name in sorted(os.listdir(sys.argv[2])):
    with open(os.path.join(sys.argv[2], name), newline='', encoding='utf-8') as f:
        out[name[:-4]] = [row for row in csv.reader(f, strict=True)]
print(json.dumps({"xlsx": xlsx, "csv": out}))
)";

// Needs python3 with openpyxl at /usr/bin; on failure the error is reported and an empty object is
// returned.
QJsonObject readBack(const QString& workbook, const QString& folder)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-c", ReadBack, workbook, folder});
    python.waitForFinished(120000);
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The script prints one JSON object, and its CSV keys are the file names without their
    // four-character .csv ending.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Compares both exports with every table of the database, cell by cell.
void expectExportsEqualTables(Connection& c, const QJsonObject& exported)
{
    const QJsonObject xlsx = exported["xlsx"].toObject();
    const QJsonObject csv = exported["csv"].toObject();
    const auto tables = c.queryRows(
        QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = :db"),
        {{"db", c.params().database}});
    // One sheet and one CSV file per table, and no more.
    EXPECT_EQ(xlsx.size(), tables.size());
    EXPECT_EQ(csv.size(), tables.size());
    for (const auto& t : tables) {
        const QString table = QString::fromUtf8(t[0]);
        SCOPED_TRACE(table.toStdString());
        // The password hashes stay out of the exports.
        const auto columns = c.queryRows(
            QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE IN ('int', 'tinyint', 'decimal') FROM"
                           " information_schema.COLUMNS WHERE TABLE_SCHEMA = :db AND"
                           " TABLE_NAME = :t AND NOT (TABLE_NAME = 'workers' AND COLUMN_NAME IN"
                           " ('hashpassword', 'strongpasswordhash')) ORDER BY ORDINAL_POSITION"),
            {{"db", c.params().database}, {"t", table}});
        QByteArray list;
        // Builds the backquoted column list, for example `id`, `name`.
        for (const auto& column : columns)
            list += (list.isEmpty() ? "`" : ", `") + column[0] + '`';
        const auto rows = c.queryRows("SELECT " + list + " FROM `" + t[0] + '`');
        const QJsonArray sheet = xlsx[table].toArray();
        const QJsonArray lines = csv[table].toArray();
        // Plus one for the header row of column names.
        ASSERT_EQ(sheet.size(), rows.size() + 1);
        EXPECT_EQ(sheet[0].toArray().size(), columns.size());
        ASSERT_EQ(lines.size(), rows.size() + 1);
        for (qsizetype col = 0; col < columns.size(); ++col) {
            EXPECT_EQ(sheet[0].toArray()[col].toString(), QString::fromUtf8(columns[col][0]));
            EXPECT_EQ(lines[0].toArray()[col].toString(), QString::fromUtf8(columns[col][0]));
        }
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QJsonArray sheetRow = sheet[r + 1].toArray();
            const QJsonArray csvRow = lines[r + 1].toArray();
            ASSERT_EQ(csvRow.size(), columns.size());
            for (qsizetype col = 0; col < columns.size(); ++col) {
                SCOPED_TRACE(columns[col][0].toStdString());
                const QByteArray& cell = rows[r][col];
                // A sheet row shorter than the column count reads as null in its missing cells.
                const QJsonValue inSheet = col < sheetRow.size() ? sheetRow[col] : QJsonValue();
                // NULL is an empty cell in the workbook and an empty field in CSV.
                if (cell.isNull()) {
                    EXPECT_TRUE(inSheet.isNull());
                    EXPECT_EQ(csvRow[col].toString(), "");
                } else if (columns[col][1] == "1") {
                    EXPECT_TRUE(inSheet.isDouble()) << "a number stays a number";
                    // Compared as doubles, since both the workbook and the CSV text hold the
                    // number in that form.
                    EXPECT_DOUBLE_EQ(inSheet.toDouble(), cell.toDouble());
                    EXPECT_DOUBLE_EQ(csvRow[col].toString().toDouble(), cell.toDouble());
                } else {
                    // The workbook holds the plain text, and the CSV field is expected to have
                    // gone through SpreadsheetSafeText first.
                    EXPECT_EQ(inSheet.toString(), c.decode(cell));
                    EXPECT_EQ(csvRow[col].toString(), SpreadsheetSafeText(c.decode(cell)));
                }
            }
        }
    }
}

} // namespace

TEST(FullExport, WorkbookAndCsvFilesReadBackEqualToTheTables)
{
    test::ScratchDatabase db;
    Connection& c = db.connection();
    // Commas, quotes, a newline, a semicolon, leading spaces, and a value made of two quotes alone
    // all test the CSV quoting.
    c.execute(QStringLiteral("INSERT INTO clientsnames (name, fullname, contacts) VALUES"
                             " (:a, :b, :c), (:d, NULL, '')"),
              {{"a", QStringLiteral("Петренко, Петро")},
               {"b", QStringLiteral("ТОВ \"Ромашка\"\nдругий рядок")},
               {"c", QStringLiteral("  пробіли , кома; ґ Ї №")},
               {"d", QStringLiteral("\"\"")}});
    // Tabs in the text, and costs with a fraction such as 2.5 × 3 = 7.5.
    for (int i = 1; i <= 30; ++i)
        c.execute(
            QStringLiteral("INSERT INTO maindatabase (docnum, client, cost1, daterec, guaranty)"
                           " VALUES (:n, :client, :cost, '2026-01-02', 1)"),
            {{"n", i}, {"client", QStringLiteral("Клієнт %1\tтаб").arg(i)}, {"cost", i * 2.5}});
    QTemporaryDir dir;
    ExportWorkbook(c, dir.filePath("shop.xlsx"));
    ExportCsvFolder(c, dir.filePath("csv"));
    expectExportsEqualTables(c, readBack(dir.filePath("shop.xlsx"), dir.filePath("csv")));
}

TEST(FullExport, OldDeskTextsComeOutAsTheirLetters)
{
    test::ScratchDatabase db(false);
    // latin1 columns hold the old desks' single-byte text.
    db.connection().execute("ALTER TABLE workers CONVERT TO CHARACTER SET latin1");
    db.connection().execute("ALTER TABLE maindatabase CONVERT TO CHARACTER SET latin1");
    // Windows-1251 "Їжак ґанок", as the old desks stored it.
    db.connection().execute("INSERT INTO workers (name, login) VALUES"
                            " (UNHEX('AFE6E0EA20B4E0EDEEEA'), 'old')");
    Connection c;
    c.open(db.params());
    QTemporaryDir dir;
    ExportWorkbook(c, dir.filePath("old.xlsx"));
    ExportCsvFolder(c, dir.filePath("csv"));
    const QJsonObject exported = readBack(dir.filePath("old.xlsx"), dir.filePath("csv"));
    // Row 1 is the first data row after the header and column 1 is the second column of workers;
    // both exports must show the letters, not the raw bytes.
    EXPECT_EQ(exported["csv"]["workers"][1][1].toString(), QStringLiteral("Їжак ґанок"));
    EXPECT_EQ(exported["xlsx"]["workers"][1][1].toString(), QStringLiteral("Їжак ґанок"));
    expectExportsEqualTables(c, exported);
}

// Texts that a spreadsheet would run as formulas stay texts: text cells in the workbook, a quote
// before them in CSV. The files are the owner's only, whatever the umask, and a cancelled
// export leaves an older one of the same name as it was.
TEST(FullExport, FormulaTextsStayTextsAndFilesAreTheOwnersOnly)
{
    test::ScratchDatabase db;
    Connection& c = db.connection();
    // Each text starts with a character a spreadsheet may take as the start of a formula: =, +, -,
    // @ or a tab.
    const QStringList formulas{"=HYPERLINK(\"http://example.com\",\"x\")", "+380501234567", "-2+3",
                               "@SUM(A1)", "\tтаб"};
    for (const QString& text : formulas)
        c.execute(QStringLiteral("INSERT INTO clientsnames (name) VALUES (:name)"),
                  {{"name", text}});
    // Hashes are set so that any leak would show in the checks below.
    c.execute("UPDATE workers SET hashpassword = 'oldhash', strongpasswordhash = '$argon2id$x'");
    QTemporaryDir dir;
    // With a umask of 0 the process masks nothing, so owner-only modes must come from the export
    // code itself; the old umask is restored right after.
    const mode_t umaskBefore = umask(0);
    ExportWorkbook(c, dir.filePath("shop.xlsx"));
    ExportCsvFolder(c, dir.filePath("csv"));
    umask(umaskBefore);
    const auto othersMask = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& path :
         {dir.filePath("shop.xlsx"), dir.filePath("csv"), dir.filePath("csv/workers.csv")}) {
        SCOPED_TRACE(path.toStdString());
        // No group or other permission bit may be set on the workbook, the CSV folder or a file
        // inside it.
        EXPECT_FALSE(QFileInfo(path).permissions() & othersMask);
    }
    // No temporary or hidden file is left next to the exports.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"csv", "shop.xlsx"}));

    // openpyxl tells a text cell ("s") from a formula ("f").
    QProcess python;
    python.start(
        "/usr/bin/python3",
        {"-c",
         "import json, sys, openpyxl\n"
         "book = openpyxl.load_workbook(sys.argv[1])\n"
         "print(json.dumps([[c.value, c.data_type] for row in book['clientsnames'].iter_rows()"
         " for c in row if isinstance(c.value, str)]))",
         dir.filePath("shop.xlsx")});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    QStringList cells;
    for (const QJsonValue& cell : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        // Every string cell must be typed "s"; a formula would be "f".
        EXPECT_EQ(cell[1].toString(), "s") << cell[0].toString().toStdString();
        cells << cell[0].toString();
    }
    for (const QString& text : formulas)
        EXPECT_TRUE(cells.contains(text)) << text.toStdString();
    const QJsonObject exported = readBack(dir.filePath("shop.xlsx"), dir.filePath("csv"));
    QStringList fields;
    for (const QJsonValue& row : exported["csv"]["clientsnames"].toArray())
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
    for (const QString& text : formulas)
        EXPECT_TRUE(fields.contains(u'\'' + text)) << text.toStdString();
    const QByteArray workers = QJsonDocument(exported["xlsx"]["workers"].toArray()).toJson() +
                               QJsonDocument(exported["csv"]["workers"].toArray()).toJson();
    // Neither a hash value nor a column name containing hash appears in either export of workers.
    EXPECT_FALSE(workers.contains("hash")) << workers.constData();
    EXPECT_FALSE(workers.contains("argon2")) << workers.constData();

    // A cancel leaves the earlier exports as they were, and nothing beside them.
    // Cancelled at the second progress point: after the first table was written.
    int calls = 0;
    // calls++ % 2 == 0 gives true, false, true, false, so each of the two exports below passes its
    // first progress point and is cancelled at its second.
    const auto cancel = [&calls](qint64, qint64, const QString&) { return calls++ % 2 == 0; };
    QFile before(dir.filePath("shop.xlsx"));
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray workbook = before.readAll();
    EXPECT_THROW(ExportWorkbook(c, dir.filePath("shop.xlsx"), cancel), BackupCancelled);
    EXPECT_THROW(ExportCsvFolder(c, dir.filePath("csv"), cancel), BackupCancelled);
    QFile after(dir.filePath("shop.xlsx"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The older workbook keeps its exact bytes.
    EXPECT_EQ(after.readAll(), workbook);
    // The older CSV folder is still there.
    EXPECT_TRUE(QFile::exists(dir.filePath("csv/workers.csv")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"csv", "shop.xlsx"}));
}

// A field is quoted when it holds a comma, a quote, a line feed or a carriage return, and any
// quote inside is doubled; other text, whether empty or non-ASCII, is written as it is, in UTF-8.
TEST(FullExport, CsvFieldsAsRfc4180WritesThem)
{
    const struct
    {
        const char* value;
        const char* field;
    } cases[] = {{"plain", "plain"},
                 {"", ""},
                 {"a,b", "\"a,b\""},
                 {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {"two\nlines", "\"two\nlines\""},
                 {"cr\r", "\"cr\r\""},
                 {"Ї ґ", "Ї ґ"}};
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(c.value)), QByteArray(c.field)) << c.value;
}
