/*
 * Checks the SQL text of a backup file as it streams in, before a client runs it: only the
 * statements that a dump of one database's own tables needs may pass. feed appends bytes and lexes
 * all but a short tail, so no comment opener, escape or doubled quote is cut between chunks;
 * finish lexes that tail and must follow the last feed. addToken judges each token of the current
 * statement as it arrives, and checkStatement and checkSet judge the whole statement at each
 * semicolon. Any refusal throws BackupError naming the statement's first line; user variables
 * saved by SET live on across statements.
 */
#include "backup_statements.h"

#include "backup/backup_file.h"
#include "backup/backup_messages.h"

#include <QRegularExpression>

namespace mendora {

namespace {

// Enough to decide every construct that spans several bytes.
constexpr qsizetype Lookahead = 48;
// At most this many tokens of a statement are kept; later ones are still counted and checked one
// by one, but checkStatement then treats the statement as not whole.
constexpr qsizetype KeptTokens = 512;
// At most about this many bytes of a quoted text are kept; longer texts are cut, which only
// shortens what the token checks and messages see.
constexpr qsizetype KeptQuoted = 256;

// The dump program's first line: a comment that the server never runs (its version is above
// every server's) and that switches the loading client into its sandbox.
constexpr QByteArrayView SandboxLine = "/*M!999999\\- enable the sandbox mode */";

// Bytes from 0x80 up count as word bytes, so an unquoted UTF-8 name stays one word instead of
// splitting into punctuation.
bool isWordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || u >= 0x80;
}

// Empty text, such as the name ``, is not digits.
bool isDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The part of a number after its decimal point: digits, perhaps an exponent.
bool isFraction(const QByteArray& text)
{
    // Words arrive upper-cased from flushWord, so only E is needed: 1.5e-3 lexes as 1, ., 5E, -,
    // 3, and 5E matches with its exponent digits empty.
    static const QRegularExpression fraction(QStringLiteral("^[0-9]+(E[0-9]*)?$"));
    return fraction.match(QString::fromLatin1(text)).hasMatch();
}

// Character sets in which a backslash or a quote byte is never part of another character, so
// that the server reads texts as this check does.
bool isPlainCharset(const QByteArray& name)
{
    static const QList<QByteArray> plain{"BINARY", "UTF8",   "UTF8MB3", "UTF8MB4",
                                         "LATIN1", "CP1251", "ASCII"};
    // Compared upper-cased, so utf8mb4 and UTF8MB4 name the same set.
    return plain.contains(name.toUpper());
}

bool isPlainCollation(const QByteArray& name)
{
    const QByteArray upper = name.toUpper();
    const qsizetype cut = upper.indexOf('_');
    // The set is the part before the first underscore: utf8mb4_unicode_ci gives UTF8MB4 and
    // passes, while a name starting with an underscore has no set and fails.
    return upper == "BINARY" || (cut > 0 && isPlainCharset(upper.left(cut)));
}

// Session modes that leave alone how quotes and backslashes are read.
bool isPlainSqlMode(const QByteArray& value)
{
    static const QList<QByteArray> allowed{"NO_AUTO_VALUE_ON_ZERO",
                                           "STRICT_TRANS_TABLES",
                                           "STRICT_ALL_TABLES",
                                           "ERROR_FOR_DIVISION_BY_ZERO",
                                           "NO_ENGINE_SUBSTITUTION",
                                           "NO_ZERO_DATE",
                                           "NO_ZERO_IN_DATE",
                                           "NO_AUTO_CREATE_USER",
                                           "ONLY_FULL_GROUP_BY",
                                           "NO_DIR_IN_CREATE",
                                           "TRADITIONAL"};
    // The value is a comma-separated list; empty items are skipped, so '' and
    // 'STRICT_TRANS_TABLES,' pass, and one flag outside the list refuses the whole mode.
    for (const QByteArray& flag : value.toUpper().split(','))
        if (!flag.trimmed().isEmpty() && !allowed.contains(flag.trimmed()))
            return false;
    return true;
}

// Words that a dump of one database's tables never holds: queries, files, other definers and
// other servers.
bool isForbiddenWord(const QByteArray& word)
{
    static const QList<QByteArray> words{"SELECT",    "OUTFILE",   "DUMPFILE",
                                         "LOAD_FILE", "DEFINER",   "DIRECTORY",
                                         "SLEEP",     "BENCHMARK", "CONNECTION"};
    // Only Word tokens are looked up, and they are upper-cased; a backquoted name such as `select`
    // is an Identifier and is not refused for this.
    return words.contains(word);
}

// What a literal value of the data may be made of besides numbers and texts.
bool isLiteralWord(const QByteArray& word)
{
    static const QList<QByteArray> words{"NULL", "TRUE", "FALSE", "X", "B"};
    // X and B stand before hex and bit texts (X'0F' lexes as the word X, then a string); an
    // underscore plus a plain set is an introducer such as _utf8mb4'text'.
    return words.contains(word) || (word.startsWith('_') && isPlainCharset(word.mid(1)));
}

bool isEngine(const QByteArray& word)
{
    static const QList<QByteArray> engines{"INNODB", "MYISAM", "ARIA", "MEMORY", "HEAP"};
    return engines.contains(word);
}

bool isNameLike(const TSqlToken& token)
{
    // The kinds that may stand on either side of the dot of a qualified name.
    return token.kind == TSqlToken::Word || token.kind == TSqlToken::Identifier ||
           token.kind == TSqlToken::Number;
}

} // namespace

// Lexing stops Lookahead bytes short of the end, so the held tail is joined to the next chunk
// before it is judged.
void BackupStatementCheck::feed(QByteArrayView bytes)
{
    m_pending.append(bytes);
    lex(false);
}

void BackupStatementCheck::finish()
{
    // Reads the held tail to its very end; a word cut off by the end of the file is then flushed
    // as the last token.
    lex(true);
    flushWord();
    if ((m_state != State::Code && m_state != State::LineComment) || m_versioned ||
        m_tokenCount > 0) {
        // With no token there is no statement line, so the message names the line where the file
        // ended.
        if (m_tokenCount == 0)
            m_statementLine = m_line;
        refuse(shownStatement() + " …");
    }
}

void BackupStatementCheck::lex(bool final)
{
    const char* s = m_pending.constData();
    const qsizetype n = m_pending.size();
    // Reads past the end as '\0'; outside final mode the Lookahead margin keeps every look inside
    // the buffer.
    const auto at = [&](qsizetype k) { return k < n ? s[k] : '\0'; };
    qsizetype i = 0;
    // Each state case below advances i itself and continues; only Code falls through to the rules
    // after the switch.
    while (i < n && (final || n - i >= Lookahead)) {
        const char c = s[i];
        // Each newline byte is counted once, in every state; one skipped as the second byte of an
        // escape is counted by the escape branch instead.
        if (c == '\n')
            ++m_line;
        switch (m_state) {
        case State::LineComment:
            if (c == '\n')
                m_state = State::Code;
            ++i;
            continue;
        case State::BlockComment:
            if (c == '*' && at(i + 1) == '/') {
                m_state = State::Code;
                i += 2;
            } else {
                ++i;
            }
            continue;
        case State::SingleQuoted:
        case State::DoubleQuoted:
        case State::Backquoted: {
            const char quote = m_state == State::SingleQuoted   ? '\''
                               : m_state == State::DoubleQuoted ? '"'
                                                                : '`';
            // Inside '...' and "..." a backslash escapes the next byte, which is kept raw with the
            // backslash, so \' does not end the text; backquoted names have no escapes.
            if (c == '\\' && quote != '`') {
                // The next byte belongs to the text, whatever it is.
                if (at(i + 1) == '\n')
                    ++m_line;
                if (m_quoted.size() < KeptQuoted)
                    m_quoted += QByteArray(s + i, qMin<qsizetype>(2, n - i));
                i += 2;
                continue;
            }
            // A doubled quote is one quote byte of the text: 'it''s' keeps it's.
            if (c == quote && at(i + 1) == quote) {
                if (m_quoted.size() < KeptQuoted)
                    m_quoted += c;
                i += 2;
                continue;
            }
            if (c == quote) {
                m_state = State::Code;
                // Backquoted text becomes an Identifier; single- and double-quoted text both
                // become String tokens.
                addToken(quote == '`' ? TSqlToken::Identifier : TSqlToken::String, m_quoted);
                m_quoted.clear();
            } else if (m_quoted.size() < KeptQuoted) {
                m_quoted += c;
            }
            ++i;
            continue;
        }
        case State::Code:
            break;
        }

        if (isWordByte(c)) {
            m_word += c;
            ++i;
            continue;
        }
        // Any other byte ends the current word first, so X'0F' yields the word X before its
        // string.
        flushWord();
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '#') {
            m_state = State::LineComment;
            ++i;
        } else if (c == '-' && at(i + 1) == '-' && static_cast<unsigned char>(at(i + 2)) <= ' ') {
            m_state = State::LineComment;
            i += 2;
        } else if (c == '/' && at(i + 1) == '*') {
            // The dump's sandbox line is skipped whole instead of being read as a versioned
            // section; inside a section it counts as a nested opener.
            if (!m_versioned && QByteArrayView(s + i, n - i).startsWith(SandboxLine)) {
                i += SandboxLine.size();
                continue;
            }
            qsizetype j = i + 2;
            if (at(j) == 'M' && at(j + 1) == '!')
                ++j;
            if (at(j) != '!') {
                m_state = State::BlockComment;
                i += 2;
                continue;
            }
            // The server runs what stands in /*! ... */ (and /*M! ... */).
            if (m_versioned)
                refuse("/*!");
            ++j;
            while (j - i < 16 && at(j) >= '0' && at(j) <= '9')
                ++j;
            m_versioned = true;
            i = j;
        } else if (c == '*' && at(i + 1) == '/' && m_versioned) {
            m_versioned = false;
            i += 2;
        } else if (c == '\'' || c == '"' || c == '`') {
            // The opening quote is not kept; the text gathers in m_quoted until the matching
            // quote.
            m_state = c == '\''  ? State::SingleQuoted
                      : c == '"' ? State::DoubleQuoted
                                 : State::Backquoted;
            ++i;
        } else if (c == '\\') {
            // A command of the loading client (\! runs a shell, \. reads another file).
            if (m_tokenCount == 0)
                m_statementLine = m_line;
            refuse(QByteArray(s + i, qMin<qsizetype>(2, n - i)));
        } else if (c == ';') {
            if (m_versioned)
                refuse(shownStatement() + " ;");
            endStatement();
            ++i;
        } else if (c == '@' && at(i + 1) == '@') {
            // @@ marks a server setting; a single @ stays its own Punct token before a user
            // variable's name.
            addToken(TSqlToken::Punct, "@@");
            i += 2;
        } else {
            addToken(TSqlToken::Punct, QByteArray(1, c));
            ++i;
        }
    }
    // Consumed bytes are dropped; the unread tail waits in m_pending for the next feed or finish.
    m_pending.remove(0, i);
}

void BackupStatementCheck::flushWord()
{
    if (m_word.isEmpty())
        return;
    // A word starting with a digit is a Number, so 0x1F and 123abc both count as numbers;
    // upper-casing makes later comparisons case-blind and messages show upper case.
    const bool number = m_word.front() >= '0' && m_word.front() <= '9';
    addToken(number ? TSqlToken::Number : TSqlToken::Word, m_word.toUpper());
    m_word.clear();
}

void BackupStatementCheck::addToken(TSqlToken::Kind kind, const QByteArray& text)
{
    // The first token fixes the line that a refusal reports, so leading comments and blank lines
    // do not shift it.
    if (m_tokenCount == 0)
        m_statementLine = m_line;
    const TSqlToken token{kind, text};
    if (m_tokens.size() < KeptTokens)
        m_tokens.append(token);
    ++m_tokenCount;

    // A qualified name (`other`.`table`, mysql.user) reaches outside the file's own tables;
    // 1.5 is a number and @@session.x a setting of this session.
    if (m_last[2].kind == TSqlToken::Punct && m_last[2].text == "." && isNameLike(m_last[1]) &&
        isNameLike(token)) {
        const bool number =
            isDigits(m_last[1].text) && token.kind == TSqlToken::Number && isFraction(token.text);
        const bool setting = m_last[0].kind == TSqlToken::Punct && m_last[0].text == "@@";
        if (!number && !setting)
            refuse(m_last[1].text + '.' + token.text);
    }
    m_last[0] = m_last[1];
    m_last[1] = m_last[2];
    m_last[2] = token;

    // Such words are refused wherever they stand, in any statement.
    if (kind == TSqlToken::Word && isForbiddenWord(text))
        refuse(text);
    // m_tokens always holds the statement's first token, since the cap is never reached at the
    // first one.
    const QByteArray& first = m_tokens.first().text;
    if (first == "INSERT" || first == "REPLACE") {
        // After VALUES or VALUE every word must be a literal and no backquoted name may appear:
        // (1,'a',NULL) passes, while NOW() is refused at NOW.
        if (!m_inValues) {
            m_inValues = kind == TSqlToken::Word && (text == "VALUES" || text == "VALUE");
        } else if ((kind == TSqlToken::Word && !isLiteralWord(text)) ||
                   kind == TSqlToken::Identifier) {
            // Only literal values: no functions, no column references.
            refuse(text);
        }
    } else if (first == "CREATE") {
        // After ENGINE an optional = is passed over, and the next token must be a listed engine
        // word: ENGINE=InnoDB passes, ENGINE=CSV is refused.
        if (m_engineNext && !(kind == TSqlToken::Punct && text == "=")) {
            if (kind != TSqlToken::Word || !isEngine(text))
                refuse("ENGINE=" + text);
            m_engineNext = false;
        } else if (kind == TSqlToken::Word && text == "ENGINE") {
            m_engineNext = true;
        }
    }
}

void BackupStatementCheck::endStatement()
{
    // A word just before the semicolon is flushed first, so it belongs to the statement being
    // checked.
    flushWord();
    checkStatement();
    m_tokens.clear();
    m_tokenCount = 0;
    // Per-statement state is cleared so that no qualified-name or VALUES check spans two
    // statements; m_saved is kept.
    for (TSqlToken& token : m_last)
        token = TSqlToken();
    m_inValues = false;
    m_engineNext = false;
}

void BackupStatementCheck::checkStatement()
{
    // An empty statement, as in ;;, passes.
    if (m_tokenCount == 0)
        return;
    const qsizetype count = m_tokens.size();
    // whole is false once more than KeptTokens tokens were seen; SET, LOCK and DROP then fail,
    // while CREATE TABLE and INSERT are judged by their heads and rely on addToken for the rest.
    const bool whole = m_tokenCount == count;
    const auto word = [&](qsizetype k) {
        return k < count && m_tokens[k].kind == TSqlToken::Word ? m_tokens[k].text : QByteArray();
    };
    const auto punct = [&](qsizetype k) {
        return k < count && m_tokens[k].kind == TSqlToken::Punct ? m_tokens[k].text : QByteArray();
    };
    // Unquoted or backquoted; a quoted String is never a table name.
    const auto isTable = [&](qsizetype k) {
        return k < count &&
               (m_tokens[k].kind == TSqlToken::Identifier || m_tokens[k].kind == TSqlToken::Word);
    };
    // Table names separated by commas, each perhaps followed by one of `suffixes`, to the end.
    const auto tableList = [&](qsizetype k, bool lockKinds) {
        // With lockKinds, `a` WRITE, `b` READ LOCAL passes; a trailing comma fails because no name
        // follows it.
        for (;;) {
            if (!isTable(k))
                return false;
            ++k;
            if (lockKinds) {
                if (word(k) == "WRITE") {
                    ++k;
                } else if (word(k) == "READ") {
                    ++k;
                    if (word(k) == "LOCAL")
                        ++k;
                } else {
                    return false;
                }
            }
            if (k == count)
                return true;
            if (punct(k) != ",")
                return false;
            ++k;
        }
    };

    const QByteArray first = word(0);
    if (first == "SET" && whole) {
        checkSet();
        return;
    }
    // Only a bare COMMIT and UNLOCK TABLES, with nothing after them.
    if ((first == "COMMIT" && count == 1) ||
        (first == "UNLOCK" && word(1) == "TABLES" && count == 2))
        return;
    if (first == "LOCK" && (word(1) == "TABLES" || word(1) == "TABLE") && whole &&
        tableList(2, true))
        return;
    // Exactly ALTER TABLE name DISABLE or ENABLE KEYS, five tokens.
    if (first == "ALTER" && word(1) == "TABLE" && isTable(2) &&
        (word(3) == "DISABLE" || word(3) == "ENABLE") && word(4) == "KEYS" && count == 5)
        return;
    if (first == "DROP" && word(1) == "TABLE" && whole &&
        tableList(word(2) == "IF" && word(3) == "EXISTS" ? 4 : 2, false))
        return;
    if (first == "CREATE") {
        // Only the head is checked here, [OR REPLACE] TABLE [IF NOT EXISTS] name (; CREATE VIEW or
        // any other object falls through to refusal.
        qsizetype k = word(1) == "OR" && word(2) == "REPLACE" ? 3 : 1;
        if (word(k) == "TABLE") {
            ++k;
            if (word(k) == "IF" && word(k + 1) == "NOT" && word(k + 2) == "EXISTS")
                k += 3;
            if (isTable(k) && punct(k + 1) == "(")
                return;
        }
    }
    // m_inValues shows that a VALUES word was seen, so INSERT ... SET is refused; the head must be
    // modifiers, an optional INTO, the table, an optional column list and VALUES right after.
    if ((first == "INSERT" || first == "REPLACE") && m_inValues) {
        qsizetype k = 1;
        while (word(k) == "IGNORE" || word(k) == "LOW_PRIORITY" || word(k) == "HIGH_PRIORITY" ||
               word(k) == "DELAYED")
            ++k;
        if (word(k) == "INTO")
            ++k;
        if (isTable(k)) {
            ++k;
            if (punct(k) == "(") {
                ++k;
                // Names and commas are taken in any order inside the column list.
                while (isTable(k) || punct(k) == ",")
                    ++k;
                if (punct(k) == ")")
                    ++k;
            }
            if (word(k) == "VALUES" || word(k) == "VALUE")
                return;
        }
    }
    // Any other shape is refused, showing the start of the statement.
    refuse(shownStatement());
}

void BackupStatementCheck::checkSet()
{
    // Only these session settings may be assigned; names arrive upper-cased.
    static const QList<QByteArray> settings{"CHARACTER_SET_CLIENT",
                                            "CHARACTER_SET_RESULTS",
                                            "CHARACTER_SET_CONNECTION",
                                            "COLLATION_CONNECTION",
                                            "TIME_ZONE",
                                            "UNIQUE_CHECKS",
                                            "FOREIGN_KEY_CHECKS",
                                            "SQL_NOTES",
                                            "SQL_MODE",
                                            "AUTOCOMMIT"};
    const qsizetype count = m_tokens.size();
    const auto is = [&](qsizetype k, TSqlToken::Kind kind, const char* text = nullptr) {
        return k < count && m_tokens[k].kind == kind && (!text || m_tokens[k].text == text);
    };
    const auto text = [&](qsizetype k) { return k < count ? m_tokens[k].text : QByteArray(); };
    // A plain set as a word or a string, such as utf8mb4 or 'utf8mb4', or the word DEFAULT.
    const auto charsetValue = [&](qsizetype k) {
        return (is(k, TSqlToken::Word) || is(k, TSqlToken::String)) &&
               (isPlainCharset(text(k)) || is(k, TSqlToken::Word, "DEFAULT"));
    };
    // "=" or ":=".
    const auto assignment = [&](qsizetype& k) {
        // := lexes as two Punct tokens, : and =.
        if (is(k, TSqlToken::Punct, ":"))
            ++k;
        if (!is(k, TSqlToken::Punct, "="))
            refuse(shownStatement());
        ++k;
    };
    // @@x, @@session.x or @@local.x: the name of a setting of this session.
    const auto sessionSetting = [&](qsizetype& k) {
        // Starts on the @@ token; @@global.x returns GLOBAL and leaves k on the dot, which is then
        // refused.
        ++k;
        if ((is(k, TSqlToken::Word, "SESSION") || is(k, TSqlToken::Word, "LOCAL")) &&
            is(k + 1, TSqlToken::Punct, "."))
            k += 2;
        if (!is(k, TSqlToken::Word))
            refuse(shownStatement());
        return text(k++);
    };

    qsizetype k = 1;
    for (;;) {
        // SET NAMES x [COLLATE y], SET CHARSET x and SET CHARACTER SET x: the set must be plain,
        // and any collation must belong to a plain set.
        if (is(k, TSqlToken::Word, "NAMES") || is(k, TSqlToken::Word, "CHARSET") ||
            (is(k, TSqlToken::Word, "CHARACTER") && is(k + 1, TSqlToken::Word, "SET"))) {
            k += is(k, TSqlToken::Word, "CHARACTER") ? 2 : 1;
            if (!charsetValue(k))
                refuse(shownStatement());
            ++k;
            if (is(k, TSqlToken::Word, "COLLATE")) {
                if (!isPlainCollation(text(k + 1)))
                    refuse(shownStatement());
                k += 2;
            }
        } else if (is(k, TSqlToken::Punct, "@")) {
            // A user variable may only keep a setting's value, to put it back later.
            ++k;
            if (!is(k, TSqlToken::Word))
                refuse(shownStatement());
            // Stores the variable under the setting it copies: SET @OLD_TZ=@@TIME_ZONE maps OLD_TZ
            // to TIME_ZONE, and a later copy into the same variable overwrites the mapping.
            const QByteArray variable = text(k++);
            assignment(k);
            if (!is(k, TSqlToken::Punct, "@@"))
                refuse(shownStatement());
            m_saved.insert(variable, sessionSetting(k));
        } else {
            QByteArray name;
            if (is(k, TSqlToken::Punct, "@@")) {
                name = sessionSetting(k);
            } else {
                if (is(k, TSqlToken::Word, "SESSION") || is(k, TSqlToken::Word, "LOCAL"))
                    ++k;
                // An unprefixed name may be any token; it must still be one of the listed
                // settings.
                name = text(k++);
            }
            if (!settings.contains(name))
                refuse(shownStatement());
            assignment(k);
            if (is(k, TSqlToken::Punct, "@")) {
                // Puts back what the file kept from the same setting.
                if (m_saved.value(text(k + 1)) != name)
                    refuse(shownStatement());
                // A variable never saved, or saved from another setting, has already been refused;
                // k skips the @ and the name.
                k += 2;
            } else {
                const bool word = is(k, TSqlToken::Word);
                const bool string = is(k, TSqlToken::String);
                const QByteArray value = text(k);
                bool plain = false;
                // Each setting has its own value rule: CHARACTER_SET_RESULTS may also be NULL,
                // SQL_MODE must be a string of allowed flags, TIME_ZONE any string such as
                // '+00:00' or SYSTEM or DEFAULT, and the switches 0, 1, ON, OFF or DEFAULT.
                if (name.startsWith("CHARACTER_SET_"))
                    plain = charsetValue(k) || (name == "CHARACTER_SET_RESULTS" && value == "NULL");
                else if (name == "COLLATION_CONNECTION")
                    plain = (word || string) && isPlainCollation(value);
                else if (name == "SQL_MODE")
                    plain = string && isPlainSqlMode(value);
                else if (name == "TIME_ZONE")
                    plain = string || (word && (value == "SYSTEM" || value == "DEFAULT"));
                else
                    plain = (is(k, TSqlToken::Number) && (value == "0" || value == "1")) ||
                            (word && (value == "ON" || value == "OFF" || value == "DEFAULT"));
                if (!plain)
                    refuse(shownStatement());
                ++k;
            }
        }
        // Each assignment ends at the statement's end or at a comma: SET A=1, B=0 goes round
        // twice.
        if (k == count)
            return;
        if (!is(k, TSqlToken::Punct, ","))
            refuse(shownStatement());
        ++k;
    }
}

QByteArray BackupStatementCheck::shownStatement() const
{
    QByteArray shown;
    for (const TSqlToken& token : m_tokens) {
        // Stops once past 60 bytes, with each token cut to 40, so that messages stay short.
        if (shown.size() > 60)
            return shown + " …";
        QByteArray part = token.text.left(40);
        if (token.kind == TSqlToken::String)
            part = '\'' + part + '\'';
        else if (token.kind == TSqlToken::Identifier)
            part = '`' + part + '`';
        // No space goes before punctuation, after a dot or @, or at the start: SET @A=@@TIME_ZONE
        // is shown just so.
        const bool joined = token.kind == TSqlToken::Punct || shown.endsWith('.') ||
                            shown.endsWith('@') || shown.isEmpty();
        shown += (joined ? "" : " ") + part;
    }
    return shown;
}

void BackupStatementCheck::refuse(const QByteArray& what) const
{
    // Throws, so nothing after a refuse call runs; the line is that of the statement's first
    // token, and the shown bytes are read as UTF-8.
    throw BackupError(BackupText(backup_messages::NotOneDatabase)
                          .arg(m_statementLine)
                          .arg(QString::fromUtf8(what)));
}

} // namespace mendora
