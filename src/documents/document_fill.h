#pragma once

#include <QString>

namespace mendora {

struct DocumentContext;
struct DocumentData;

// A document from its template's text: the pictures taken from the templates folder, the
// placeholders replaced line by line with the order's values (escaped for HTML), the character
// set declared as UTF-8, then the works and parts tables given their rows.
QString FillDocument(const QString& templateText, const DocumentData& data,
                     const DocumentContext& context);

} // namespace mendora
