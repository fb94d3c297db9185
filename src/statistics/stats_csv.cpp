/*
 * Writes rows as CSV through QSaveFile: each cell passes through CsvField, cells are joined by
 * commas and each row ends with CRLF. The target file is replaced only when commit succeeds, and
 * any error comes back as text.
 */
#include "statistics/stats_csv.h"

#include "backup/full_export.h"

#include <QSaveFile>

namespace mendora {

QString SaveCsvRows(const QString& path, const QList<QStringList>& rows)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    for (const QStringList& row : rows) {
        QByteArray line;
        for (int i = 0; i < row.size(); ++i) {
            if (i > 0)
                line += ',';
            line += CsvField(row.at(i));
        }
        line += "\r\n";
        file.write(line);
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace mendora
