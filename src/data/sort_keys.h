#pragma once

#include <QByteArrayView>
#include <QStringView>
#include <vector>

namespace mendora {

// Sort keys of texts in the order of the Ukrainian collation without regard to case, made
// from a table of the characters desks type (ASCII, Cyrillic, a few signs) rather than by
// the collator for each text: a key is the primary ranks of its characters, a 0, then their
// secondary ranks, compared as a plain sequence. The table is made once from the collator
// itself and checked against it on every pair of its characters (ranks are single bytes, so
// keys compare as bytes); when the collator orders
// them otherwise (another collation library), no text has a cheap key.
class CheapSortKeys
{
public:
    // Appends the key of `text` to `out`; false (and `out` as it was) when the text has a
    // character the table does not hold.
    static bool append(QStringView text, std::vector<char>& out);
    // The same for a text held as UTF-8, without making a QString of it.
    static bool appendUtf8(QByteArrayView text, std::vector<char>& out);
    static bool available();
};

// UTF-8 text with the letters of ASCII and of the Cyrillic alphabets in lower case (other
// characters as they are), so that texts compare without regard to case as bytes.
void FoldUtf8(QByteArrayView text, QByteArray& out);

} // namespace mendora
