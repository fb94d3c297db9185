/*
 * Expands the works and parts tables of a filled document. The HTML is parsed with libxml2, and
 * each table whose id is mobileworks or mobileparts is wrapped in a TemplateTable. That table
 * keeps its last row's cells as the pattern for added rows, is resized to fit the data and has its
 * cells' text set. The tree is then written back as UTF-8 HTML. The helpers walk the tree depth
 * first and find the innermost element where a cell's text belongs.
 */
#include "documents/html_tables.h"

#include "documents/document_data.h"

#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/xmlsave.h>
#include <memory>
#include <QRegularExpression>
#include <vector>

namespace mendora {

namespace {

const xmlChar* chars(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

bool isElement(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, chars(name)) == 0;
}

// The elements of a kind below a node, in document order.
void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& found)
{
    // Depth first, parent before children, so the list is in document order and nested matches,
    // such as a table inside a table, are included.
    for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (isElement(child, name))
            found.push_back(child);
        collect(child, name, found);
    }
}

std::vector<xmlNode*> elements(xmlNode* node, const char* name)
{
    std::vector<xmlNode*> found;
    collect(node, name, found);
    return found;
}

QString attribute(xmlNode* node, const char* name)
{
    // xmlGetProp returns an allocated copy that must be freed; an absent attribute gives null and
    // so a null QString.
    xmlChar* value = xmlGetProp(node, chars(name));
    const QString text =
        value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
    xmlFree(value);
    return text;
}

bool isVoid(const xmlNode* node)
{
    for (const char* name : {"br", "img", "hr", "input", "meta", "link", "col", "wbr"})
        if (isElement(node, name))
            return true;
    return false;
}

// The last element inside a node in document order that can hold text.
xmlNode* lastElement(xmlNode* node)
{
    // Later children and deeper descendants overwrite earlier ones: in
    // <td><b><i>x</i></b><br></td> the result is <i>, the void <br> being skipped. The result is
    // null when there is no such element.
    xmlNode* last = nullptr;
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        if (!isVoid(child))
            last = child;
        if (xmlNode* inner = lastElement(child))
            last = inner;
    }
    return last;
}

void removeChildren(xmlNode* node)
{
    // Each child is unlinked before it is freed, so node->children moves on to the next one.
    while (xmlNode* child = node->children) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
}

// A value's text as the inner content of a node, each line break as <br>.
void setText(xmlNode* node, const QString& text)
{
    removeChildren(node);
    // Compiled once; CRLF is tried first so it counts as one break. "a\r\nb" becomes a, <br>, b,
    // and an empty line adds no text node, so "a\n\nb" gives two <br> in a row.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineBreak);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            xmlAddChild(node, xmlNewDocNode(node->doc, nullptr, chars("br"), nullptr));
        if (!lines[i].isEmpty()) {
            const QByteArray utf8 = lines[i].toUtf8();
            xmlAddChild(node,
                        xmlNewDocTextLen(node->doc, chars(utf8.constData()), int(utf8.size())));
        }
    }
}

struct NodeListDeleter
{
    void operator()(xmlNode* list) const { xmlFreeNodeList(list); }
};

// A table of the document whose last row is the template of the rows added below it.
class TemplateTable
{
public:
    // Columns are as many as both the first and last rows have cells. Their attributes and a copy
    // of their content come from the last row, taken before any text is set, so added rows repeat
    // the template's original formatting.
    explicit TemplateTable(xmlNode* table) : m_table(table)
    {
        m_rows = elements(table, "tr");
        if (m_rows.empty())
            return;
        const std::vector<xmlNode*> firstCells = elements(m_rows.front(), "td");
        const std::vector<xmlNode*> lastCells = elements(m_rows.back(), "td");
        for (size_t i = 0; i < firstCells.size() && i < lastCells.size(); ++i) {
            Column column;
            for (const char* name : {"style", "width", "height", "class"})
                if (xmlHasProp(lastCells[i], chars(name)))
                    column.attributes.push_back({name, attribute(lastCells[i], name)});
            column.content.reset(xmlDocCopyNodeList(table->doc, lastCells[i]->children));
            m_columns.push_back(std::move(column));
        }
    }

    int rowCount() const { return int(m_rows.size()); }

    void setRowCount(int count)
    {
        // A table without rows or pattern columns, or a negative count, is left unchanged.
        if (count == rowCount() || m_rows.empty() || m_columns.empty() || count < 0)
            return;
        while (rowCount() < count) {
            xmlNode* row = xmlNewDocNode(m_table->doc, nullptr, chars("tr"), nullptr);
            for (const Column& column : m_columns) {
                xmlNode* cell = xmlNewDocNode(m_table->doc, nullptr, chars("td"), nullptr);
                for (const auto& [name, value] : column.attributes)
                    xmlSetProp(cell, chars(name), chars(value.toUtf8().constData()));
                if (column.content)
                    xmlAddChildList(cell, xmlDocCopyNodeList(m_table->doc, column.content.get()));
                xmlAddChild(row, cell);
            }
            xmlAddNextSibling(m_rows.back(), row);
            m_rows.push_back(row);
        }
        while (rowCount() > count) {
            xmlUnlinkNode(m_rows.back());
            xmlFreeNode(m_rows.back());
            m_rows.pop_back();
        }
    }

    // The text of a cell; a cell with formatting keeps it around the text.
    void setCellText(int column, int row, const QString& text)
    {
        if (row < 0 || row >= rowCount())
            return;
        const std::vector<xmlNode*> cells = elements(m_rows[size_t(row)], "td");
        if (column < 0 || column >= int(cells.size()))
            return;
        xmlNode* cell = cells[size_t(column)];
        // Text goes into the innermost last element, so <td><b>…</b></td> keeps its bold; a cell
        // without such an element gets the text directly.
        xmlNode* inner = lastElement(cell);
        setText(inner ? inner : cell, text);
    }

private:
    struct Column
    {
        std::vector<std::pair<const char*, QString>> attributes;
        std::unique_ptr<xmlNode, NodeListDeleter> content;
    };
    xmlNode* m_table;
    std::vector<xmlNode*> m_rows;
    std::vector<Column> m_columns;
};

QString written(xmlDoc* document)
{
    xmlBuffer* buffer = xmlBufferCreate();
    xmlOutputBuffer* out = xmlOutputBufferCreateBuffer(buffer, nullptr);
    // Format 0 adds no indentation; closing the output buffer flushes it into buffer before the
    // buffer is read.
    htmlDocContentDumpFormatOutput(out, document, "UTF-8", 0);
    xmlOutputBufferClose(out);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                                           xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return text;
}

} // namespace

QString FillDocumentTables(const QString& html, const QList<DocumentWork>& works,
                           const QStringList& parts, const QString& daysWord)
{
    const QByteArray utf8 = html.toUtf8();
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                       HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                           HTML_PARSE_NODEFDTD),
        &xmlFreeDoc);
    // When libxml2 cannot build a tree, the HTML is returned unchanged, with its tables unfilled.
    if (!document)
        return html;
    for (xmlNode* element : elements(reinterpret_cast<xmlNode*>(document.get()), "table")) {
        const QString id = attribute(element, "id");
        if (id.compare(QStringLiteral("mobileworks"), Qt::CaseInsensitive) == 0) {
            TemplateTable table(element);
            const int found = table.rowCount();
            // Clears the first cell of rows 0 and 1, so with no works the template rows show no
            // sample text; setCellText ignores a row that does not exist.
            table.setCellText(0, 0, {});
            table.setCellText(0, 1, {});
            if (!works.isEmpty()) {
                // For a one-row table and three works this is 3 + 1 − 1 = 3 rows, filled at rows 0
                // to 2.
                table.setRowCount(int(works.size()) + found - 1);
                for (int k = 0; k < works.size(); ++k) {
                    table.setCellText(0, k, works[k].text);
                    // A term of 30 gives "30", a space and the days word; a null term gives just
                    // the space and the word.
                    table.setCellText(1, k, works[k].guaranteeDays.toString() + u' ' + daysWord);
                }
            }
        } else if (id.compare(QStringLiteral("mobileparts"), Qt::CaseInsensitive) == 0) {
            TemplateTable table(element);
            const int found = table.rowCount();
            table.setCellText(0, 0, {});
            if (!parts.isEmpty()) {
                table.setRowCount(int(parts.size()) + found - 1);
                for (int k = 0; k < parts.size(); ++k)
                    table.setCellText(0, k, parts[k]);
            }
        }
    }
    return written(document.get());
}

} // namespace mendora
