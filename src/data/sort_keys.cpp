/*
 * Builds, once per process, a table giving each character of ASCII, the Cyrillic block and a few
 * signs a primary and a secondary rank taken from a case-insensitive Ukrainian QCollator, and
 * turns texts into byte keys from it. The characters are sorted by the collator, ranked, and then
 * checked against the collator on pairs of two-character texts. append and appendUtf8 refuse to
 * make a key when that check failed or when a text holds a character without a rank. FoldUtf8 is a
 * separate byte-level lower-casing of UTF-8 that needs no table.
 */
#include "data/sort_keys.h"

#include <algorithm>
#include <array>
#include <QCollator>
#include <QLocale>
#include <QString>
#include <string>

namespace mendora {

namespace {

// Rank 0 marks a character the table does not hold, and held characters get ranks 1 to 255. So the
// 0 between a key's two halves sorts before any rank, and a text that is a prefix of another sorts
// first: "ab" comes before "abc".
struct RankTable
{
    // By UTF-16 unit; 0 where the table does not hold the character.
    std::array<unsigned char, 0x500> primary{};
    std::array<unsigned char, 0x500> secondary{};
    // Stays false unless makeTable ranked every character and the pair check agreed with the
    // collator.
    bool usable = false;
};

QCollator collator()
{
    QCollator c{QLocale(QLocale::Ukrainian, QLocale::Ukraine)};
    c.setCaseSensitivity(Qt::CaseInsensitive);
    return c;
}

// Uses the same layout as the keys append makes, and serves only the self-check in makeTable;
// characters outside the table read as rank 0.
std::string keyOf(const RankTable& t, QStringView text)
{
    std::string key;
    for (const QChar c : text)
        key += char(t.primary[c.unicode()]);
    key += '\0';
    for (const QChar c : text)
        key += char(t.secondary[c.unicode()]);
    return key;
}

// Reduces a comparison result to -1, 0 or 1, since QCollator::compare and std::string::compare
// agree only in sign, not in size.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

RankTable makeTable()
{
    RankTable t;
    const QCollator c = collator();
    QList<QChar> chars;
    for (char16_t u = 0x20; u < 0x7F; ++u)
        chars << QChar(u);
    for (char16_t u = 0x400; u < 0x460; ++u)
        chars << QChar(u);
    for (const char16_t u : {u'\u0490', u'\u0491', u'\u00AB', u'\u00BB'})
        chars << QChar(u);
    // Characters the collator ignores have no place in a table of ranks.
    chars.removeIf([&](QChar ch) {
        return c.compare(QStringLiteral("a") + ch, QStringLiteral("a")) == 0 ||
               ch.unicode() >= 0x500;
    });
    // Stable, so characters the collator finds equal keep the order they were listed in.
    std::stable_sort(chars.begin(), chars.end(),
                     [&](QChar a, QChar b) { return c.compare(QString(a), QString(b)) < 0; });
    char16_t primary = 0, secondary = 0;
    QChar previous;
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QChar ch = chars[i];
        // A new secondary rank starts only where the collator tells this character from the
        // previous one, so 'A' and 'a' share both ranks; the first character gets primary 1 and
        // secondary 1.
        if (i == 0 || c.compare(QString(previous), QString(ch)) != 0) {
            ++secondary;
            // Characters that differ only by an accent share a primary rank: the next
            // character decides between them before the accent does.
            const bool samePrimary =
                i > 0 && c.compare(QString(previous) + u'b', QString(ch) + u'a') > 0;
            if (!samePrimary)
                ++primary;
        }
        // Ranks are single bytes, so a table needing more than 255 secondary ranks is given up.
        if (secondary > 255) {
            t.usable = false;
            return t;
        }
        t.primary[ch.unicode()] = static_cast<unsigned char>(primary);
        t.secondary[ch.unicode()] = static_cast<unsigned char>(secondary);
        previous = ch;
    }
    // The keys must order every pair of two-character texts as the collator does.
    t.usable = true;
    // Each ordered pair of characters is tried with different second characters ('m' and '-'), so
    // a wrong split between primary and secondary ranks shows up as an order that disagrees with
    // the collator; one disagreement makes the whole table unusable.
    for (const QChar a : chars) {
        for (const QChar b : chars) {
            const QString x = QString(a) + u'm';
            const QString y = QString(b) + u'-';
            if (sign(c.compare(x, y)) != sign(keyOf(t, x).compare(keyOf(t, y)))) {
                t.usable = false;
                return t;
            }
        }
    }
    return t;
}

const RankTable& table()
{
    // Built on the first call only; the language makes this initialisation run once even when
    // several threads call.
    static const RankTable t = makeTable();
    return t;
}

// The next code point of UTF-8 text at `i`, or -1 for a broken sequence.
int nextCodePoint(QByteArrayView text, qsizetype& i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(text[k]); };
    // Only one- to three-byte sequences are read, which covers every code point below 0x10000; a
    // four-byte lead, or a lead byte too near the end of the text, gives -1.
    const unsigned char b = byte(i);
    if (b < 0x80) {
        ++i;
        return b;
    }
    if ((b & 0xE0) == 0xC0 && i + 1 < text.size()) {
        const int u = ((b & 0x1F) << 6) | (byte(i + 1) & 0x3F);
        i += 2;
        return u;
    }
    if ((b & 0xF0) == 0xE0 && i + 2 < text.size()) {
        const int u = ((b & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
        i += 3;
        return u;
    }
    return -1;
}

} // namespace

bool CheapSortKeys::appendUtf8(QByteArrayView text, std::vector<char>& out)
{
    const RankTable& t = table();
    if (!t.usable)
        return false;
    const size_t start = out.size();
    // The secondary ranks follow the primary ones: made apart, then joined.
    thread_local std::vector<char> secondary;
    // The buffer belongs to the thread and is reused between calls, so it is emptied first.
    secondary.clear();
    qsizetype i = 0;
    while (i < text.size()) {
        const int u = nextCodePoint(text, i);
        if (u < 0 || u >= int(t.primary.size()) || t.primary[size_t(u)] == 0) {
            // A text that cannot be keyed leaves `out` as it was, with no partial key.
            out.resize(start);
            return false;
        }
        out.push_back(static_cast<char>(t.primary[size_t(u)]));
        secondary.push_back(static_cast<char>(t.secondary[size_t(u)]));
    }
    out.push_back('\0');
    out.insert(out.end(), secondary.begin(), secondary.end());
    return true;
}

void FoldUtf8(QByteArrayView text, QByteArray& out)
{
    // Every fold keeps the byte length (ASCII letters stay one byte, Cyrillic letters two), so the
    // output is sized once and written in place.
    out.resize(text.size());
    char* to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 'A' && b <= 'Z') {
            to[i] = char(b + 32);
        } else if ((b == 0xD0 || b == 0xD2) && i + 1 < text.size()) {
            // A D0 or D2 lead byte is handled together with the byte after it, and both are
            // written; for example 'Я' (D0 AF) becomes D1 8F, 'я'.
            unsigned char lead = b;
            unsigned char next = static_cast<unsigned char>(text[i + 1]);
            if (b == 0xD0 && next >= 0x80 && next <= 0x8F) { // Ѐ-Џ to ѐ-џ (U+0450-045F)
                lead = 0xD1;
                next = static_cast<unsigned char>(next + 0x10);
            } else if (b == 0xD0 && next >= 0x90 && next <= 0x9F) { // А-П to а-п
                next = static_cast<unsigned char>(next + 0x20);
            } else if (b == 0xD0 && next >= 0xA0 && next <= 0xAF) { // Р-Я to р-я
                lead = 0xD1;
                next = static_cast<unsigned char>(next - 0x20);
            } else if (b == 0xD2 && (next == 0x90)) { // Ґ to ґ
                next = 0x91;
            }
            // Pairs that match no case above are copied unchanged, and the second byte is skipped
            // by the ++i below.
            to[i] = char(lead);
            to[i + 1] = char(next);
            ++i;
        } else {
            to[i] = char(b);
        }
    }
}

bool CheapSortKeys::available()
{
    return table().usable;
}

bool CheapSortKeys::append(QStringView text, std::vector<char>& out)
{
    const RankTable& t = table();
    if (!t.usable)
        return false;
    const size_t start = out.size();
    // Makes room for n primary bytes, the 0 separator and n secondary bytes; for a 3-character
    // text `out` grows by 7, with the separator at start + 3 and the secondaries from start + 4.
    out.resize(start + 2 * size_t(text.size()) + 1);
    char* primary = out.data() + start;
    char* secondary = primary + text.size() + 1;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Also rejects code units of 0x500 and above, such as surrogate halves, before they could
        // index past the table.
        if (u >= t.primary.size() || t.primary[u] == 0) {
            out.resize(start);
            return false;
        }
        *primary++ = static_cast<char>(t.primary[u]);
        *secondary++ = static_cast<char>(t.secondary[u]);
    }
    *primary = 0;
    return true;
}

} // namespace mendora
