#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace mendora {

struct DocumentWork;

// The repeating rows of a filled document: every table with the id "mobileworks" gets one row
// per work (the work in its first cell, its guarantee in days in the second), every table
// "mobileparts" one row per fitted part (the part's name in its first cell). A table's last
// row is the template of the rows added below it: they copy its cells' style, width, height
// and class and their inner HTML. Without works (or parts) the rows stay and only the first
// cells are emptied. The text comes back as the parsed document written out again, in UTF-8.
QString FillDocumentTables(const QString& html, const QList<DocumentWork>& works,
                           const QStringList& parts, const QString& daysWord);

} // namespace mendora
