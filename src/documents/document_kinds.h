#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace mendora {

// What a document makes ready in the order's lists before it is filled.
enum class DocumentLists
{
    AsTheyAre,        // whatever row and open state the lists have
    LastCycle,        // the repair cycles opened, on their last row
    LastCycleDetails, // the same, with the works and fitted parts of that cycle opened
};

// One of the four documents of an order, by its number (1 to 4).
struct DocumentKind
{
    int number;
    QStringView file; // in the templates folder
    QStringView caption;
    bool checksFields; // the receipt asks about empty required fields
    DocumentLists lists;
};

const QList<DocumentKind>& DocumentKinds();
// The kind of a number; null when there is none.
const DocumentKind* FindDocumentKind(int number);

// The templates folder of a program folder, and a document's template in it.
QString TemplatesFolder(const QString& programFolder);
QString TemplatePath(const QString& programFolder, const DocumentKind& kind);

} // namespace mendora
