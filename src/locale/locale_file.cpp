// Reading of the locale file Locale/settings.xml into the catalogue.
#include "locale/locales.h"

#include <algorithm>
#include <optional>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace mendora {

namespace {

// The file is parsed completely before anything is taken from it, so that a file that is
// not well-formed XML changes nothing.
struct XmlElement
{
    QString name;
    QHash<QString, QString> attributes;
    QList<XmlElement> children;

    // Returns the first child with that name, so a second locales or localenames block is never
    // read.
    const XmlElement* child(QStringView childName) const
    {
        for (const XmlElement& c : children) {
            if (c.name == childName)
                return &c;
        }
        return nullptr;
    }
};

// Builds the tree with a stack of open elements. A start element is pushed. An end element is
// popped into its parent's children, or into the top-level list once the stack is empty. Text,
// comments and other tokens are skipped.
std::optional<QList<XmlElement>> parseDocument(QIODevice& device)
{
    QXmlStreamReader reader(&device);
    QList<XmlElement> topLevel;
    QList<XmlElement> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            XmlElement element{reader.name().toString(), {}, {}};
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.attributes.insert(attribute.name().toString(),
                                          attribute.value().toString());
            open.append(std::move(element));
        } else if (reader.isEndElement()) {
            XmlElement done = open.takeLast();
            (open.isEmpty() ? topLevel : open.last().children).append(std::move(done));
        }
    }
    // On any parse error the partial tree is thrown away, so the caller gets either the whole
    // document or nothing.
    if (reader.hasError())
        return std::nullopt;
    return topLevel;
}

// A missing attribute reads as 0; one that is present must be a decimal number.
std::optional<std::int32_t> decimalAttribute(const XmlElement& element, const QString& name)
{
    if (!element.attributes.contains(name))
        return 0;
    bool ok = false;
    // Surrounding whitespace is allowed and a sign is accepted, but trailing letters fail: " 1049
    // " reads as 1049, while "1049a" makes the whole load fail.
    const int value = element.attributes.value(name).trimmed().toInt(&ok, 10);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

// A text hash written as one to eight hexadecimal digits without prefix.
std::optional<std::uint32_t> hashAttribute(const XmlElement& element)
{
    const QString text = element.attributes.value(QStringLiteral("hash")).trimmed();
    // More than eight digits cannot fit in 32 bits, so they are rejected before conversion.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    bool ok = false;
    const std::uint32_t value = text.toUInt(&ok, 16);
    // toUInt would also take a "0x" prefix or a sign, which the file never carries.
    const bool digitsOnly = std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
    });
    if (!ok || !digitsOnly)
        return std::nullopt;
    return value;
}

} // namespace

// Works in three steps: parse the file, find the root, then merge the languages and texts into the
// tables already held. Nothing is cleared first. set replaces the text of a language that is
// already present, and a text whose hash is already known gains translations instead of becoming a
// duplicate.
bool TLocales::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QList<XmlElement>> document = parseDocument(file);
    if (!document)
        return false;

    const XmlElement* root = nullptr;
    for (const XmlElement& element : *document) {
        // The root element must be named LocalesSettings; otherwise the load fails and nothing is
        // merged.
        if (element.name == u"LocalesSettings")
            root = &element;
    }
    if (!root)
        return false;

    if (const XmlElement* locales = root->child(u"locales")) {
        for (const XmlElement& language : locales->children) {
            const std::optional<std::int32_t> id = decimalAttribute(language, QStringLiteral("id"));
            if (!id)
                return false;
            // An id of 0, which includes a missing id attribute, is skipped rather than stored.
            if (*id != 0)
                m_languages.set(*id, language.attributes.value(QStringLiteral("name")));
        }
    }

    if (const XmlElement* names = root->child(u"localenames")) {
        for (const XmlElement& text : names->children) {
            const std::optional<std::uint32_t> hash = hashAttribute(text);
            if (!hash)
                return false;
            // An item that already has this text hash is reused, so translations merge into it.
            // Otherwise a new item is appended with no key hash.
            TLocaleNamesListItem* item = m_catalogue.findByTextHash(*hash);
            if (!item) {
                TLocaleNamesListItem added;
                added.TextHash = *hash;
                item = &m_catalogue.append(std::move(added));
            }
            for (const XmlElement& translation : text.children) {
                const std::optional<std::int32_t> id =
                    decimalAttribute(translation, QStringLiteral("id"));
                if (!id)
                    return false;
                if (*id != 0)
                    item->Names.set(*id, translation.attributes.value(QStringLiteral("name")));
            }
        }
    }
    return true;
}

} // namespace mendora
