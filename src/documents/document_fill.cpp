/*
 * Builds a document's finished HTML from its template text. Each line loses a trailing carriage
 * return, has its image references pointed at the templates folder and has its placeholders filled
 * through a per-call cache. The lines are rejoined with CRLF and declared as UTF-8, and then the
 * works and parts tables are expanded from the data.
 */
#include "documents/document_fill.h"

#include "documents/document_data.h"
#include "documents/document_messages.h"
#include "documents/html_tables.h"
#include "documents/placeholders.h"
#include "documents/template_file.h"
#include "locale/locales.h"

#include <QHash>

namespace mendora {

QString FillDocument(const QString& templateText, const DocumentData& data,
                     const DocumentContext& context)
{
    // Each placeholder is worked out once: a repeated one gets the same value.
    QHash<QString, QString> values;
    const auto valueOf = [&](const QString& name) {
        auto found = values.constFind(name);
        if (found == values.constEnd())
            found = values.insert(name, PlaceholderValue(name, data, context));
        return found.value();
    };
    QStringList lines = templateText.split(u'\n');
    for (QString& line : lines) {
        // Splitting on LF leaves the CR of a CRLF line end; dropping it keeps it out of
        // placeholder matching and stops it doubling when the lines are rejoined with CRLF.
        if (line.endsWith(u'\r'))
            line.chop(1);
        RewriteImageReference(line, context.templatesFolder);
        FillPlaceholders(line, valueOf);
    }
    const QString html = DeclareUtf8(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return FillDocumentTables(html, data.works, data.parts,
                              Locales().TranslateMessage(document_messages::Days));
}

} // namespace mendora
