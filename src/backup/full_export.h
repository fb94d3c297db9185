#pragma once

#include "backup/database_backup.h"

#include <QString>

namespace mendora {

class Connection;

// Every table of the connection's database, so that a shop can take its data to another
// program; the users' password hashes stay out. Files are readable by their owner only and
// appear only when whole, replacing an older export of the same name in one step. Texts are decoded
// as the database stores them (also the Windows-1251 bytes of old desks' latin1 columns); a null
// cell is left empty; numbers stay numbers in the workbook; dates and times are written as text in
// the server's form (2026-03-01, 18:30:00).

// One .xlsx workbook, a sheet per table named after it, the column names in the first row.
// Throws BackupError (BackupCancelled on a cancel, leaving no file) or DatabaseError.
void ExportWorkbook(Connection& connection, const QString& file,
                    const TBackupProgress& progress = {});

// One CSV file per table, <table>.csv in `folder` (made when missing): UTF-8 without a byte
// order mark, RFC 4180 (comma, CRLF line ends, a field with a comma, quote or line break
// quoted, quotes doubled), the column names in the first row; a text that a spreadsheet would
// run as a formula is written as SpreadsheetSafeText. Throws as ExportWorkbook.
void ExportCsvFolder(Connection& connection, const QString& folder,
                     const TBackupProgress& progress = {});

// A text that starts like a formula (=, +, -, @, a tab or a carriage return) with a quote
// before it, as spreadsheets mark a text; other texts as they are.
QString SpreadsheetSafeText(const QString& value);

// A field of a CSV file as RFC 4180 writes it.
QByteArray CsvField(const QString& value);

} // namespace mendora
