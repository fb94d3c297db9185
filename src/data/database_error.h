#pragma once

#include <QString>
#include <stdexcept>

namespace mendora {

// An error of the database layer. It ends the current command and reaches the one place
// that shows its text to the user; it carries the server's own message and error number.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString& message, unsigned int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
    {}

    const QString& message() const { return m_message; }
    unsigned int code() const { return m_code; }

    // The session with the server is gone (server stopped, killed or unreachable, the
    // session killed): a transaction in progress was rolled back by the server.
    bool isConnectionLost() const
    {
        switch (m_code) {
        case 1053: // the server is shutting down
        case 1927: // the session was killed
        case 2002: // cannot reach the server's socket
        case 2003: // cannot reach the server's port
        case 2006: // the server has gone away
        case 2013: // lost connection during a statement
        case 2055: // lost connection while reading the answer
        case 4031: // disconnected by the server for inactivity
            return true;
        default:
            return false;
        }
    }
    // Another session's lock won: a deadlock (the transaction was rolled back) or a lock
    // wait that timed out. Running the transaction again normally succeeds.
    bool isLockConflict() const { return m_code == 1213 || m_code == 1205; }

private:
    QString m_message;
    unsigned int m_code;
};

// The connection broke while COMMIT was on its way: the server may or may not have
// committed. Whoever ran the transaction finds out after reconnecting (see RunTransaction).
class CommitOutcomeUnknown : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

} // namespace mendora
