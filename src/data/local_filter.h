#pragma once

#include "data/field_info.h"

#include <memory>
#include <QList>
#include <QString>

namespace mendora {

class RowStore;

// A dataset's local filter: terms such as `[client] like '%Петр%'`, `Active = 'True'` or
// `( idparent = '0' )` joined by " And " (field names with or without brackets; operators
// =, <>, <, >, <=, >=, like, not like, is null, is not null). It is evaluated over the rows
// the dataset holds; the typed text never reaches the server.
class LocalFilter
{
public:
    enum class Operator
    {
        Equal,
        NotEqual,
        Less,
        Greater,
        LessOrEqual,
        GreaterOrEqual,
        Like,
        NotLike,
        IsNull,
        IsNotNull
    };
    struct Term
    {
        QString field;
        Operator op = Operator::Equal;
        QString value;
    };

    // Throws DatabaseError for a text it cannot read.
    static LocalFilter parse(const QString& expression);

    bool isEmpty() const { return m_terms.isEmpty(); }
    const QList<Term>& terms() const { return m_terms; }

    // The filter bound to the columns of a result; throws DatabaseError for an unknown
    // field and ConversionError for a value its column cannot hold.
    class Matcher;
    std::shared_ptr<const Matcher> bind(const QList<FieldInfo>& fields, const TextCodec& codec,
                                        const std::function<int(const QString&)>& indexOf) const;

private:
    QList<Term> m_terms;
};

class LocalFilter::Matcher
{
public:
    virtual ~Matcher() = default;
    virtual bool matches(const RowStore& rows, int record) const = 0;
};

// SQL like on Unicode texts: % any run, _ one character, \ before a character makes it stand
// for itself (as the server's default escape); without regard to case.
bool likeMatches(QStringView text, QStringView pattern);
// A typed text as a like pattern that matches exactly that text: %, _ and \ stand for
// themselves.
QString LikeLiteral(QStringView text);

} // namespace mendora
