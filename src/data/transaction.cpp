/*
 * Nests transactions on a connection by a depth count, and runs commands as retried transactions
 * that can tell afterwards whether a cut-off commit took effect. Transaction objects move the
 * connection's depth and its rollback-only mark. When the commandtokens table exists,
 * RunTransaction adds a token row inside the work's transaction, and after a lost COMMIT it
 * reconnects and looks the token up. A token that cannot be looked up stays on the connection
 * until SettleCutCommand reads it.
 */
#include "data/transaction.h"

#include "data/connection.h"
#include "data/data_messages.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "locale/program_messages.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

namespace mendora {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    // Only the outermost transaction talks to the server, and it clears any rollback-only mark
    // left by an earlier command.
    if (m_connection.m_transactionDepth == 0) {
        m_connection.execute("START TRANSACTION");
        m_connection.m_rollbackOnly = false;
    }
    ++m_connection.m_transactionDepth;
}

Transaction::~Transaction()
{
    if (m_finished)
        return;
    // An inner transaction left unfinished cannot roll back on its own, so it marks the whole
    // transaction for rollback.
    if (--m_connection.m_transactionDepth > 0) {
        m_connection.m_rollbackOnly = true;
        return;
    }
    try {
        m_connection.execute("ROLLBACK");
    } catch (const DatabaseError&) {
        // A lost connection rolls back by itself on the server.
    }
}

void Transaction::commit()
{
    if (m_finished)
        return;
    // Marked finished before anything can throw, so the destructor never lowers the depth a second
    // time.
    m_finished = true;
    if (--m_connection.m_transactionDepth > 0)
        return;
    // An inner part was left unfinished, so none of the outer work is kept.
    if (m_connection.m_rollbackOnly) {
        m_connection.execute("ROLLBACK");
        throw DatabaseError(DataText(datamessages::PartNotDone));
    }
    try {
        m_connection.execute("COMMIT");
    } catch (const DatabaseError& error) {
        if (error.isConnectionLost())
            throw CommitOutcomeUnknown(error.message(), error.code());
        throw;
    }
}

namespace {

constexpr int Attempts = 5;

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// Called outside a transaction: the first time in a session it also forgets the tokens of
// commands settled long ago.
bool hasTokenTable(Connection& connection)
{
    if (!connection.commandTokens) {
        connection.commandTokens =
            !connection
                 .queryValue("SELECT 1 FROM information_schema.tables WHERE table_schema ="
                             " DATABASE() AND table_name = 'commandtokens'")
                 .isNull();
        // The cleanup of old tokens runs only when the answer is first looked up, since the answer
        // is then cached on the connection.
        if (*connection.commandTokens)
            connection.execute("DELETE FROM commandtokens WHERE datedone < NOW() - INTERVAL 2 DAY");
    }
    return *connection.commandTokens;
}

bool tokenCommitted(Connection& connection, const QByteArray& token)
{
    return !connection
                .queryValue(QStringLiteral("SELECT 1 FROM commandtokens WHERE token = :token"),
                            {{QStringLiteral("token"), QString::fromLatin1(token)}})
                .isNull();
}

// Opens a new session, trying again while the server restarts; false when none opened.
bool reconnectWithin(Connection& connection, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            connection.reconnect();
            return true;
        } catch (const DatabaseError&) {
            // At least one try is made; after a failure, tries repeat every 200 ms until the wait
            // has passed.
            if (waited.elapsed() >= milliseconds)
                return false;
            QThread::msleep(200);
        }
    }
}

} // namespace

void RunTransaction(Connection& connection, const std::function<void()>& work,
                    const std::function<void()>& beforeRetry)
{
    // When nested, the outer RunTransaction owns the retries and the token.
    if (connection.transactionDepth() > 0) {
        work();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        QByteArray token;
        try {
            // Looked up before the transaction begins, because the first lookup may delete old
            // tokens.
            const bool tokens = hasTokenTable(connection);
            Transaction transaction(connection);
            work();
            if (tokens) {
                // The token row commits with the work or not at all, so finding it later proves
                // the work was committed.
                token = QUuid::createUuid().toByteArray(QUuid::Id128);
                connection.execute(
                    QStringLiteral("INSERT INTO commandtokens (token, datedone) VALUES (:token, "
                                   "NOW())"),
                    {{QStringLiteral("token"), QString::fromLatin1(token)}});
            }
            transaction.commit();
            return;
        } catch (const CommitOutcomeUnknown&) {
            // No token was written, so nothing can tell the outcome.
            if (token.isEmpty())
                throw;
            if (!reconnectWithin(connection, ReconnectWaitAfterCutCommit)) {
                // Kept so that SettleCutCommand can check it after a later reconnect.
                connection.unsettledToken = token;
                throw CommitOutcomeUnknown(translated(messages::ConnectionLostUnknown), 2013);
            }
            if (tokenCommitted(connection, token))
                return;
            throw DatabaseError(translated(messages::ConnectionLostNotDone), 2013);
        } catch (const DatabaseError& error) {
            // Cut off before the commit: the server rolled the work back.
            if (error.isConnectionLost())
                throw DatabaseError(translated(messages::ConnectionLostNotDone), error.code());
            // The work runs at most Attempts times; each failed attempt was already rolled back
            // when its transaction went out of scope.
            if (!error.isLockConflict() || attempt >= Attempts)
                throw;
        }
        // The pause is 10·attempt ms plus up to 20·attempt ms more: 10 to 29 ms after the first
        // try, 40 to 119 ms after the fourth.
        if (beforeRetry)
            beforeRetry();
        // Apart in time, so that the two desks do not meet again at once.
        QThread::msleep(10 * attempt + QRandomGenerator::global()->bounded(20 * attempt));
    }
}

void ReadAgainAfterCommit(const std::function<void()>& reads)
{
    try {
        reads();
    } catch (const DatabaseError& error) {
        // Only a lost connection is swallowed; other errors still reach the caller.
        if (!error.isConnectionLost())
            throw;
    }
}

std::optional<bool> SettleCutCommand(Connection& connection)
{
    // Without the table the token is kept for a later call.
    if (connection.unsettledToken.isEmpty() || !hasTokenTable(connection))
        return std::nullopt;
    const bool committed = tokenCommitted(connection, connection.unsettledToken);
    // Cleared after one answer, so a second call returns nothing.
    connection.unsettledToken.clear();
    return committed;
}

} // namespace mendora
