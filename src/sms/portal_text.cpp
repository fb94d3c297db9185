/*
 * Reads the portal's answers and writes its requests. It finds values in headers and HTML or
 * script bodies by fixed markers, prepares redirection targets, parses balances, and encodes
 * query, form, GWT-RPC and multipart values. It works on raw bytes with plain searches and no
 * parser, so a missing marker gives an empty result or leaves the target unchanged.
 */
#include "sms/portal_text.h"

#include <QRegularExpression>
#include <QUrl>

namespace mendora::portal {

// For text "a ec='xy' b", start "ec='" and stops "'", gives "xy". With no stop character after
// start, the rest of the text is returned.
QByteArray textAfter(const QByteArray& text, const QByteArray& start, const QByteArray& stops)
{
    const qsizetype at = text.indexOf(start);
    if (at < 0)
        return {};
    const qsizetype from = at + start.size();
    qsizetype end = from;
    while (end < text.size() && !stops.contains(text[end]))
        ++end;
    return text.mid(from, end - from);
}

// Lines are split on '\n' only; trimming removes the '\r' that ends each one. A later matching
// line overwrites an earlier one.
QByteArray lastHeader(const QByteArray& headers, const QByteArray& name)
{
    QByteArray found;
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or with the colon first, is skipped; names are compared trimmed
        // and lower-cased.
        if (colon <= 0 || line.left(colon).trimmed().toLower() != name.toLower())
            continue;
        found = line.mid(colon + 1).trimmed();
    }
    return found;
}

QByteArray setCookieValue(const QByteArray& headers, const QByteArray& name)
{
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "set-cookie")
            continue;
        const QByteArray value = line.mid(colon + 1).trimmed();
        // The cookie name must open the value, so "Set-Cookie: JSESSIONID=A1; Path=/" gives "A1"
        // for JSESSIONID, while a header for another cookie is passed over.
        if (value.startsWith(name + '='))
            return textAfter(value, name + '=', ";\r");
    }
    return {};
}

QByteArray followableLocation(const QByteArray& location, const QByteArray& current)
{
    QByteArray text = location;
    // Only a port: ":8043" or a ":80" inside a path or query is left alone.
    static const QRegularExpression port80(QStringLiteral("^([a-zA-Z]+://[^/?#]*):80(?=[/?#]|$)"));
    text = QString::fromLatin1(text).replace(port80, QStringLiteral("\\1")).toLatin1();
    QUrl url = QUrl::fromEncoded(current).resolved(QUrl::fromEncoded(text));
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
        url.setScheme(QStringLiteral("https"));
    return url.toEncoded();
}

void readBalances(const QByteArray& page, TSmsBalances& into, const QLocale& locale)
{
    // Each '.' is swapped for the locale's decimal point, so "12.50" parses as 12.5 in a comma
    // locale. A failed parse leaves the target as it was.
    const auto read = [&locale](const QByteArray& text, double& target) {
        QString value = QString::fromUtf8(text);
        value.replace(u'.', locale.decimalPoint());
        bool ok = false;
        const double number = locale.toDouble(value, &ok);
        if (ok)
            target = number;
    };
    read(textAfter(page, "<strong>", " "), into.balance);
    static const QByteArray legend = "</legend><p><h5>&nbsp;&nbsp;";
    // Available and reserved are looked for only from the first legend marker; without it both
    // keep their values.
    const qsizetype first = page.indexOf(legend);
    if (first < 0)
        return;
    read(textAfter(page.mid(first), legend, " "), into.available);
    // The second search starts after the first marker, so the two values never come from the same
    // occurrence.
    const qsizetype second = page.indexOf(legend, first + legend.size());
    if (second >= 0)
        read(textAfter(page.mid(second), legend, " "), into.reserved);
}

QByteArray percentEncodeKeepingAlnum(const QString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
            (byte >= 'A' && byte <= 'Z')) {
            out += c;
        } else {
            out += '%';
            // High half of the byte, then low: byte 0xD0 gives "%D0".
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

QByteArray urlEncoded(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

QByteArray gwtString(const QString& text)
{
    QByteArray out = text.toUtf8();
    // Backslashes are doubled before pipes become "\!", otherwise the new backslashes would be
    // doubled too: "a|b" gives "a\!b".
    out.replace('\\', "\\\\");
    out.replace('|', "\\!");
    return out;
}

QByteArray multipartContentType()
{
    return QByteArray("multipart/form-data; boundary=") + MultipartBoundary;
}

// Each part opens with "--" and the boundary, and the body closes with the boundary followed by
// "--".
QByteArray multipartBody(const QList<MultipartPart>& parts)
{
    QByteArray body;
    for (const MultipartPart& part : parts) {
        body += QByteArray("--") + MultipartBoundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + part.name + '"';
        // A file part declares an empty file name and a binary type; its value here is empty.
        if (part.isFile)
            body += "; filename=\"\"\r\nContent-Type: application/octet-stream";
        body += "\r\n\r\n" + part.value + "\r\n";
    }
    body += QByteArray("--") + MultipartBoundary + "--\r\n";
    return body;
}

bool mailingStarted(const QByteArray& page)
{
    // The marker is a self-closed div; the confirmation is the text after it up to the next
    // </div>.
    static const QByteArray start = "<div class=\"message\"/>";
    const qsizetype at = page.indexOf(start);
    if (at < 0)
        return false;
    const qsizetype from = at + start.size();
    const qsizetype end = page.indexOf("</div>", from);
    if (end < 0)
        return false;
    // Trimmed and compared without case; a missing marker or closing tag gives false.
    const QString text = QString::fromUtf8(page.mid(from, end - from)).trimmed();
    const QString started = QStringLiteral("Рассылка запущена"); // untranslated: the portal's reply
    return text.compare(started, Qt::CaseInsensitive) == 0;
}

} // namespace mendora::portal
