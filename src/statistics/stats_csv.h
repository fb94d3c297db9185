#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mendora {

// Writes rows of cells as a CSV file (UTF-8, RFC 4180, as the full export writes its tables):
// the file is replaced only once every row is written. Returns the reason on failure, empty
// on success.
QString SaveCsvRows(const QString& path, const QList<QStringList>& rows);

} // namespace mendora
