/*
 * Measures text against a column's character and byte limits, and reads those limits for each
 * character column of a table from information_schema. sizeOf counts characters and bytes for the
 * column's encoding. fits compares a size with the limits, where a negative limit means none.
 * fittingLength combines both to find how much of a text still fits after what is already used.
 */
#include "data/column_limit.h"

#include "data/connection.h"

namespace mendora {

namespace {

// Any utf8 name, including utf8mb4, gives Utf8; ucs2 and any utf16 variant give Utf16; utf32 gives
// Utf32; anything else counts one byte per character.
ColumnLimit::Encoding encodingOf(const QByteArray& charset)
{
    const QByteArray name = charset.toLower();
    if (name.startsWith("utf8"))
        return ColumnLimit::Encoding::Utf8;
    if (name == "ucs2" || name.startsWith("utf16"))
        return ColumnLimit::Encoding::Utf16;
    if (name == "utf32")
        return ColumnLimit::Encoding::Utf32;
    return ColumnLimit::Encoding::SingleByte;
}

// An empty or non-numeric cell gives -1, which fits treats as no limit.
qint64 numberOrNone(const QByteArray& cell)
{
    bool ok = false;
    const qint64 value = cell.toLongLong(&ok);
    return ok ? value : -1;
}

} // namespace

ColumnLimit::Size ColumnLimit::sizeOf(QStringView text, bool breaksAsCrLf) const
{
    Size size;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A character beyond the basic plane is one character of two UTF-16 units.
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        if (pair)
            ++i;
        // With breaksAsCrLf a line feed counts twice, as a CR LF pair. For example, "a\nb" in
        // UTF-8 gives 4 characters and 4 bytes.
        const int count = breaksAsCrLf && c == u'\n' ? 2 : 1;
        size.characters += count;
        switch (encoding) {
        case Encoding::SingleByte:
            size.bytes += count;
            break;
        case Encoding::Utf8:
            // For example, U+00E9 takes 2 bytes, U+20AC takes 3, and a character from a surrogate
            // pair takes 4.
            size.bytes += count * (code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4);
            break;
        case Encoding::Utf16:
            size.bytes += count * (pair ? 4 : 2);
            break;
        case Encoding::Utf32:
            size.bytes += count * 4;
            break;
        }
    }
    return size;
}

bool ColumnLimit::fits(Size size) const
{
    return (characters < 0 || size.characters <= characters) && (bytes < 0 || size.bytes <= bytes);
}

qsizetype ColumnLimit::fittingLength(QStringView text, Size used, bool breaksAsCrLf) const
{
    if (!isLimited())
        return text.size();
    qsizetype length = 0;
    while (length < text.size()) {
        // Moves over a whole surrogate pair, so a character is never split.
        const qsizetype step = text.at(length).isHighSurrogate() && length + 1 < text.size() &&
                                       text.at(length + 1).isLowSurrogate()
                                   ? 2
                                   : 1;
        const Size next = used + sizeOf(text.sliced(length, step), breaksAsCrLf);
        // Stops at the first character that would overflow, so later, shorter characters are not
        // taken.
        if (!fits(next))
            break;
        used = next;
        length += step;
    }
    return length;
}

QHash<QByteArray, ColumnLimit> ReadColumnLimits(Connection& connection, const QByteArray& table)
{
    QHash<QByteArray, ColumnLimit> limits;
    const auto rows = connection.queryRows(
        QStringLiteral("SELECT column_name, character_maximum_length, character_octet_length,"
                       " character_set_name FROM information_schema.columns"
                       " WHERE table_schema = DATABASE() AND table_name = :table"
                       " AND character_set_name IS NOT NULL"),
        {{QStringLiteral("table"), QString::fromUtf8(table)}});
    for (const QList<QByteArray>& row : rows) {
        ColumnLimit limit;
        limit.characters = numberOrNone(row.value(1));
        limit.bytes = numberOrNone(row.value(2));
        limit.encoding = encodingOf(row.value(3));
        limits.insert(row.value(0).toLower(), limit);
    }
    return limits;
}

} // namespace mendora
