#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

namespace mendora {

// One token of a statement as the check sees it.
struct TSqlToken
{
    enum Kind
    {
        Word,       // a keyword or an unquoted name, upper-cased
        Identifier, // a `quoted` name
        Number,
        String, // its first bytes only
        Punct
    };
    Kind kind = Punct;
    QByteArray text;
};

// Reads the SQL of a backup the way the loading client splits it into statements, and refuses
// every statement that a dump of one database does not hold, before it reaches the server.
// Allowed: creating, dropping, locking and filling the file's own tables (literal values only)
// and setting the session's character set, time zone, checks and mode. Refused, with the line
// the statement starts on: any qualified name (another database, mysql.*), USE, GRANT, users,
// routines, triggers, views, queries and functions in the data, a session mode or character set
// that would change how texts are read, and the client's own commands (a backslash outside a
// text, DELIMITER).
class BackupStatementCheck
{
public:
    // Reads the next bytes; throws BackupError at the first statement refused.
    void feed(QByteArrayView bytes);
    // The end of the text: throws when a statement is left unfinished.
    void finish();

private:
    enum class State
    {
        Code,
        SingleQuoted,
        DoubleQuoted,
        Backquoted,
        LineComment,
        BlockComment
    };
    // Lexes m_pending from its start; keeps what needs more bytes to decide unless `final`.
    void lex(bool final);
    void flushWord();
    void addToken(TSqlToken::Kind kind, const QByteArray& text);
    void endStatement();
    void checkStatement();
    void checkSet();
    [[noreturn]] void refuse(const QByteArray& what) const;
    QByteArray shownStatement() const;

    QByteArray m_pending;
    State m_state = State::Code;
    // Inside /*! ... */, whose text the server runs.
    bool m_versioned = false;
    QByteArray m_word;
    QByteArray m_quoted;
    qint64 m_line = 1;
    qint64 m_statementLine = 0;
    // The statement's first tokens (all of a short one) and the three last ones.
    QList<TSqlToken> m_tokens;
    qsizetype m_tokenCount = 0;
    TSqlToken m_last[3];
    // INSERT after VALUES: only literals may follow.
    bool m_inValues = false;
    // CREATE TABLE after ENGINE: the engine's name comes next.
    bool m_engineNext = false;
    // The user variables the file saved a session value in, and from which setting.
    QHash<QByteArray, QByteArray> m_saved;
};

} // namespace mendora
