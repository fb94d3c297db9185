#pragma once

#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace mendora {

class Connection;
class Dataset;
class QuestionService;
struct DocumentKind;

// One row a document reads: its columns by lower-case name. An absent row (the list is closed
// or empty) removes the placeholders that name its columns.
struct DocumentRecord
{
    struct Cell
    {
        QVariant value;  // null, qlonglong, Money, double, QDate, QTime, QDateTime, QString
        bool isNumber{}; // a floating-point or money column (an empty one reads "0")
    };
    bool present = false;
    QHash<QString, Cell> cells;

    const Cell* cell(const QString& column) const;
    void set(const QString& column, const QVariant& value, bool isNumber = false);
};

struct DocumentWork
{
    QString text;           // what was done
    QVariant guaranteeDays; // the guarantee term in days, may be null
};

// Everything a document is filled from: the order, its repair cycle, that cycle's works and
// fitted parts, and the name of the order's client group.
struct DocumentData
{
    DocumentRecord order;
    DocumentRecord cycle;
    QList<DocumentWork> works;
    QStringList parts;
    QString clientGroup;
};

// The lists a document reads: the orders (current row: the order), its repair cycles, the
// works of the current cycle and its fitted parts (with the column `sparepartname`).
struct DocumentDatasets
{
    Dataset* orders = nullptr;
    Dataset* cycles = nullptr;
    Dataset* works = nullptr;
    Dataset* parts = nullptr;
};

// Makes the lists ready as the document needs them: the cycles opened when closed and moved to
// their last row, and for the guarantee and the act the works and parts of that cycle opened.
void PrepareDocumentLists(const DocumentKind& kind, const DocumentDatasets& lists);

// The receipt's required-field check: the missing fields, translated, in the order asked.
// It opens the cycles when they are closed and moves to their last row.
QStringList MissingReceiptFields(const DocumentDatasets& lists);
// Whether to go on with the document: yes at once for a document without the check or when
// nothing is missing; otherwise the user's answer to the warning.
bool CheckDocumentFields(const DocumentKind& kind, const DocumentDatasets& lists,
                         QuestionService& questions);

// The current rows of the lists, walking the works and parts without moving them. The client
// group's name is read from `clientscategorys`.
DocumentData CollectDocumentData(const DocumentDatasets& lists, Connection& connection);

// The order with the document number, read from the database: its last repair cycle with that
// cycle's works and parts. nullopt when there is no such order.
std::optional<DocumentData> ReadOrderDocument(Connection& connection, qint64 documentNumber);

// An order made up for showing a template without a database.
DocumentData ExampleDocumentData();

} // namespace mendora
