/*
 * Parses the text of a dataset's local filter into field, operator and value terms, binds those
 * terms to the columns of a result and tests rows held in a RowStore against them; it also
 * supplies the SQL like matcher those tests use. Tokenizer splits the text into bracketed names,
 * quoted texts, bare words and operator symbols. LocalFilter::parse walks these tokens into Terms
 * and skips parentheses and "and". bind resolves each Term's field through the caller's indexOf,
 * converts its comparand once to the column's kind and returns a TermsMatcher that requires every
 * term to hold. Unreadable text throws DatabaseError with the BadFilter message.
 */
#include "data/local_filter.h"

#include "data/conversion_error.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "data/row_store.h"

#include <charconv>

namespace mendora {

namespace {

// A lexical unit; End is also the default kind, and it is returned once the text is used up.
struct Token
{
    enum Kind
    {
        Word,
        Name,
        Text,
        Symbol,
        End
    } kind = End;
    QString text;
};

// Hands out tokens one at a time from a text it holds by reference, so the expression must outlive
// it; each call first skips whitespace.
class Tokenizer
{
public:
    explicit Tokenizer(const QString& text) : m_text(text) {}

    Token next()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        if (m_pos >= m_text.size())
            return {Token::End, {}};
        const QChar c = m_text[m_pos];
        // A bracketed name runs to the first ']' with no escaping, so [a b] gives the name "a b";
        // a missing ']' fails.
        if (c == u'[') {
            const qsizetype end = m_text.indexOf(u']', m_pos);
            if (end < 0)
                fail();
            Token t{Token::Name, m_text.mid(m_pos + 1, end - m_pos - 1)};
            m_pos = end + 1;
            return t;
        }
        // A quoted text in which a doubled quote stands for one quote: 'O''Brien' gives O'Brien.
        // An unclosed quote fails.
        if (c == u'\'') {
            QString value;
            ++m_pos;
            while (true) {
                if (m_pos >= m_text.size())
                    fail();
                if (m_text[m_pos] == u'\'') {
                    if (m_pos + 1 < m_text.size() && m_text[m_pos + 1] == u'\'') {
                        value += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                value += m_text[m_pos++];
            }
            return {Token::Text, value};
        }
        if (c == u'(' || c == u')' || c == u'=')
            return {Token::Symbol, QString(m_text[m_pos++])};
        // Two-character operators are joined here: "<=", "<>", ">=" and "!=", but also "!>" or
        // ">>", which parse then rejects as unknown.
        if (c == u'<' || c == u'>' || c == u'!') {
            QString op(c);
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == u'=' || m_text[m_pos] == u'>')) {
                op += m_text[m_pos++];
            }
            return {Token::Symbol, op};
        }
        // Bare words cover names, keywords and unquoted values. A '-' is taken only as the first
        // character, so "-12.5" is one word while "a-b" splits into "a" and "-b".
        if (c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.') {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() &&
                   (m_text[m_pos].isLetterOrNumber() || m_text[m_pos] == u'_' ||
                    m_text[m_pos] == u'.' || (m_pos == start && m_text[m_pos] == u'-')))
                ++m_pos;
            return {Token::Word, m_text.mid(start, m_pos - start)};
        }
        fail();
    }

    // The message shows the whole expression, not the position where reading stopped.
    [[noreturn]] void fail() const
    {
        throw DatabaseError(DataText(datamessages::BadFilter).arg(m_text));
    }

private:
    const QString& m_text;
    qsizetype m_pos = 0;
};

bool isWord(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Reads the leading number of a cell's text. from_chars leaves v untouched when it finds no
// number, so an empty or non-numeric cell reads as 0, and "12.5x" reads as 12.5.
double numberOf(QByteArrayView cell)
{
    double v = 0;
    std::from_chars(cell.data(), cell.data() + cell.size(), v);
    return v;
}

// Every operator is built from == and < alone, so this serves doubles, byte views and the int
// result of a text comparison alike; Like and the null tests fall through to false.
template <typename T> bool compareWith(LocalFilter::Operator op, const T& a, const T& b)
{
    using Op = LocalFilter::Operator;
    switch (op) {
    case Op::Equal:
        return a == b;
    case Op::NotEqual:
        return !(a == b);
    case Op::Less:
        return a < b;
    case Op::Greater:
        return b < a;
    case Op::LessOrEqual:
        return !(b < a);
    case Op::GreaterOrEqual:
        return !(a < b);
    default:
        return false;
    }
}

// One term bound to its column, with the comparand converted once to the column's form.
struct BoundTerm
{
    int column = -1;
    FieldKind kind = FieldKind::Text;
    LocalFilter::Operator op = LocalFilter::Operator::Equal;
    double number = 0;
    QByteArray bytes; // dates and times in their fixed-width text form
    QString text;     // case-folded
};

// Holds the bound terms, already sorted by bind, and its own copy of the codec for decoding text
// cells. A row matches only when every term does, and the loop stops at the first term that fails.
class TermsMatcher : public LocalFilter::Matcher
{
public:
    TermsMatcher(QList<BoundTerm> terms, const TextCodec& codec)
        : m_terms(std::move(terms)), m_codec(codec)
    {}

    bool matches(const RowStore& rows, int record) const override
    {
        for (const BoundTerm& t : m_terms) {
            if (!matches(t, rows, record))
                return false;
        }
        return true;
    }

private:
    bool matches(const BoundTerm& t, const RowStore& rows, int record) const
    {
        using Op = LocalFilter::Operator;
        // A null cell satisfies only IS NULL and IS NOT NULL; every comparison, even <>, is false
        // for it.
        const bool isNull = rows.isNull(record, t.column);
        if (t.op == Op::IsNull)
            return isNull;
        if (t.op == Op::IsNotNull)
            return !isNull;
        if (isNull)
            return false;
        const QByteArrayView cell = rows.cell(record, t.column);
        switch (t.kind) {
        case FieldKind::Integer:
        case FieldKind::Float:
        case FieldKind::Boolean:
            // Numbers and booleans are compared as doubles parsed from the cell's text.
            return compareWith(t.op, numberOf(cell), t.number);
        case FieldKind::Date:
        case FieldKind::Time:
        case FieldKind::DateTime:
            // Date and time cells are compared as raw bytes with a comparand made by the column's
            // own toCell, so both sides share one text layout.
            return compareWith(t.op, cell, QByteArrayView(t.bytes));
        case FieldKind::Text:
        case FieldKind::Bytes:
            break;
        }
        // Only text and byte columns reach this point, so only they pay for decoding.
        const QString value = m_codec.decode(cell);
        if (t.op == Op::Like)
            return likeMatches(value, t.text);
        if (t.op == Op::NotLike)
            return !likeMatches(value, t.text);
        // Text comparisons ignore case. order is negative, zero or positive, and comparing it with
        // 0 maps each operator onto it, so a cell "abc" satisfies = 'ABC'.
        const int order = value.compare(t.text, Qt::CaseInsensitive);
        return compareWith(t.op, order, 0);
    }

    QList<BoundTerm> m_terms;
    TextCodec m_codec;
};

// A wildcard walk that remembers only the last '%': on a mismatch it restarts just after that '%',
// one text character further on. Trace of "abc" against "a%c": 'a' matches, '%' is noted at text
// position 1, 'b' fails against 'c', the walk retries from text position 2 where 'c' matches, and
// the pattern is used up.
bool likeFrom(QStringView text, QStringView pattern)
{
    qsizetype ti = 0, pi = 0, starPi = -1, starTi = 0;
    while (ti < text.size()) {
        if (pi < pattern.size() && pattern[pi] == u'%') {
            starPi = pi++;
            starTi = ti;
            continue;
        }
        // "\" makes the next character of the pattern stand for itself.
        const bool escaped = pi + 1 < pattern.size() && pattern[pi] == u'\\';
        // A backslash that is the pattern's last character has nothing to escape, so it is
        // compared as itself.
        const qsizetype literal = escaped ? pi + 1 : pi;
        if (pi < pattern.size() && ((!escaped && pattern[pi] == u'_') ||
                                    pattern[literal].toCaseFolded() == text[ti].toCaseFolded())) {
            pi = literal + 1;
            ++ti;
        } else if (starPi >= 0) {
            pi = starPi + 1;
            ti = ++starTi;
        } else {
            return false;
        }
    }
    // Trailing '%' match an empty rest, so "ab" matches "ab%%".
    while (pi < pattern.size() && pattern[pi] == u'%')
        ++pi;
    return pi == pattern.size();
}

} // namespace

bool likeMatches(QStringView text, QStringView pattern)
{
    // The common '%word%' needs no wildcard walk.
    if (pattern.size() >= 2 && pattern.startsWith(u'%') && pattern.endsWith(u'%')) {
        const QStringView inner = pattern.mid(1, pattern.size() - 2);
        // The shortcut applies only when the inner part has no wildcard or escape; otherwise the
        // general walk decides. "%%" gives an empty inner part, which every text contains.
        if (!inner.contains(u'%') && !inner.contains(u'_') && !inner.contains(u'\\'))
            return text.contains(inner, Qt::CaseInsensitive);
    }
    return likeFrom(text, pattern);
}

// Example: 50% becomes 50\%, which matches the text "50%" but not "500".
QString LikeLiteral(QStringView text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    return pattern;
}

// Terms are gathered left to right. Parentheses are read and dropped, so they group nothing, and
// "and" between terms is skipped.
LocalFilter LocalFilter::parse(const QString& expression)
{
    LocalFilter filter;
    Tokenizer tokens(expression);
    Token t = tokens.next();
    while (t.kind != Token::End) {
        if (t.kind == Token::Symbol && (t.text == u"(" || t.text == u")")) {
            t = tokens.next();
            continue;
        }
        if (isWord(t, "and")) {
            t = tokens.next();
            continue;
        }
        if (t.kind != Token::Name && t.kind != Token::Word)
            tokens.fail();
        Term term;
        term.field = t.text;
        t = tokens.next();
        // "is null" and "is not null" take no value, so no comparand token is read for them.
        if (isWord(t, "is")) {
            t = tokens.next();
            term.op = Operator::IsNull;
            if (isWord(t, "not")) {
                term.op = Operator::IsNotNull;
                t = tokens.next();
            }
            if (!isWord(t, "null"))
                tokens.fail();
        } else {
            if (isWord(t, "not")) {
                t = tokens.next();
                if (!isWord(t, "like"))
                    tokens.fail();
                term.op = Operator::NotLike;
            } else if (isWord(t, "like")) {
                term.op = Operator::Like;
            } else if (t.kind == Token::Symbol) {
                static const QList<std::pair<QString, Operator>> operators = {
                    {QStringLiteral("="), Operator::Equal},
                    {QStringLiteral("<>"), Operator::NotEqual},
                    {QStringLiteral("!="), Operator::NotEqual},
                    {QStringLiteral("<"), Operator::Less},
                    {QStringLiteral(">"), Operator::Greater},
                    {QStringLiteral("<="), Operator::LessOrEqual},
                    {QStringLiteral(">="), Operator::GreaterOrEqual}};
                auto found = std::find_if(operators.begin(), operators.end(),
                                          [&](const auto& o) { return o.first == t.text; });
                if (found == operators.end())
                    tokens.fail();
                term.op = found->second;
            } else {
                tokens.fail();
            }
            // The comparand may be quoted or a bare word, so idparent = 0 and idparent = '0' parse
            // the same.
            t = tokens.next();
            if (t.kind != Token::Text && t.kind != Token::Word)
                tokens.fail();
            term.value = t.text;
        }
        filter.m_terms.append(term);
        t = tokens.next();
        if (t.kind == Token::Word && !isWord(t, "and"))
            tokens.fail(); // "or" and the like are not part of this filter language
    }
    return filter;
}

// Each term's field is resolved by the caller's indexOf, where a negative result means unknown,
// and its value is converted once here. Conversion errors therefore surface at bind time rather
// than for each row.
std::shared_ptr<const LocalFilter::Matcher>
LocalFilter::bind(const QList<FieldInfo>& fields, const TextCodec& codec,
                  const std::function<int(const QString&)>& indexOf) const
{
    QList<BoundTerm> bound;
    for (const Term& term : m_terms) {
        BoundTerm b;
        b.column = indexOf(term.field);
        if (b.column < 0)
            throw DatabaseError(DataText(datamessages::NoField).arg(term.field));
        const FieldInfo& field = fields[b.column];
        b.kind = field.kind;
        b.op = term.op;
        if (term.op != Operator::IsNull && term.op != Operator::IsNotNull) {
            switch (field.kind) {
            case FieldKind::Integer:
            case FieldKind::Float:
            case FieldKind::Boolean:
                if (term.op == Operator::Like || term.op == Operator::NotLike)
                    throw DatabaseError(DataText(datamessages::NotText).arg(term.field));
                {
                    // Compared as numbers; a boolean column reads 'True' as 1.
                    FieldInfo asNumber;
                    // A temporary FieldInfo of Float kind, or Boolean for a boolean column, makes
                    // toCell accept a decimal comma or 'True'/'False'; numberOf then reads back
                    // the cell text it produces.
                    asNumber.kind =
                        field.kind == FieldKind::Boolean ? FieldKind::Boolean : FieldKind::Float;
                    b.number = numberOf(asNumber.toCell(term.value, codec));
                }
                break;
            case FieldKind::Date:
            case FieldKind::Time:
            case FieldKind::DateTime:
                // The comparand is formatted exactly like the column's own cells, so the byte
                // comparison in matches lines up.
                b.bytes = field.toCell(term.value, codec);
                break;
            default:
                // Text and byte columns keep the typed value as it is; case is handled when
                // comparing.
                b.text = term.value;
                break;
            }
        }
        bound.append(b);
    }
    // Terms are all and-ed: the cheap byte and number tests go first, so that texts are
    // decoded only for rows that pass them.
    std::stable_sort(bound.begin(), bound.end(), [](const BoundTerm& a, const BoundTerm& b) {
        const auto isText = [](const BoundTerm& t) {
            return (t.kind == FieldKind::Text || t.kind == FieldKind::Bytes) &&
                   t.op != LocalFilter::Operator::IsNull &&
                   t.op != LocalFilter::Operator::IsNotNull;
        };
        // stable_sort keeps the written order within each group. A null test on a text column
        // needs no decoding, so it stays in the cheap group.
        return !isText(a) && isText(b);
    });
    return std::make_shared<TermsMatcher>(std::move(bound), codec);
}

} // namespace mendora
