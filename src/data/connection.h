#pragma once

#include "data/column_limit.h"
#include "data/connection_params.h"
#include "data/text_codec.h"

#include <memory>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

struct st_mysql;
struct st_mysql_res;

namespace mendora {

struct ResultDeleter
{
    void operator()(st_mysql_res* result) const;
};
// A stored result of the client library, freed with it.
using StoredResult = std::unique_ptr<st_mysql_res, ResultDeleter>;

// The values of a statement's `:name` parameters, matched without regard to case. Every
// parameter of the statement must be given one; a value's type decides its literal (see
// sqlLiteral): numbers bare, dates quoted, texts escaped by the client library.
using SqlParams = QList<std::pair<QString, QVariant>>;

// One session with a MariaDB/MySQL server through the client library.
//
// Statements run synchronously on the calling thread. A connection opened on one thread
// may be handed to another as long as only one thread uses it at a time.
// Every failure is thrown as DatabaseError with the server's text.
class Connection
{
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectionParams& params);
    // Takes over a session that another Connection opened (the login opens it on a worker
    // thread and hands it to the interface thread); `other` is left closed.
    void adopt(Connection& other);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    const ConnectionParams& params() const { return m_params; }
    // Whether the session's traffic is encrypted (TLS).
    bool isEncrypted() const;

    // Recovery from a lost session (connection_recovery.cpp). A statement that failed
    // because the session was gone marks the connection lost (close() forgets it: a
    // connection closed on purpose is not lost); reconnect() opens a new session with the
    // same parameters (and so the same account and database), as open() does, and leaves
    // the connection closed and lost when none opens. alive() asks the server (a round
    // trip) and marks the connection lost when it does not answer.
    bool isLost() const { return m_lost; }
    bool alive();
    void reconnect();
    // Whether the database has the table of command tokens (see RunTransaction); found
    // out at the first transaction of each session.
    std::optional<bool> commandTokens;
    // The token of a command whose commit was cut off and that could not be settled
    // because no new session opened; settled after the next reconnect (SettleCutCommand).
    QByteArray unsettledToken;

    // Character set of the session, e.g. "utf8mb4" or "latin1".
    void setCharacterSet(const QByteArray& name);

    // How the selected database stores its texts, found when the connection opens (from the
    // character set declared for the text columns of `maindatabase`). It also decides the
    // session character set; call it again after selecting another database.
    TextKind detectTextKind();
    const TextCodec& codec() const { return m_codec; }
    QByteArray encode(const QString& text) const { return m_codec.encode(text); }
    QString decode(QByteArrayView bytes) const { return m_codec.decode(bytes); }

    // Runs a statement and discards any result; returns the affected row count.
    quint64 execute(const QByteArray& sql);
    quint64 execute(const QString& sql) { return execute(m_codec.encode(sql)); }
    quint64 execute(const char* sql) { return execute(QByteArray(sql)); }
    // Runs several statements separated by semicolons (a schema or data file). Only here does
    // the session accept more than one statement per call.
    void executeScript(const QByteArray& sql);

    // Runs a query and returns all rows as raw bytes (null cells are null QByteArrays).
    QList<QList<QByteArray>> queryRows(const QByteArray& sql);
    QList<QList<QByteArray>> queryRows(const QString& sql)
    {
        return queryRows(m_codec.encode(sql));
    }
    QList<QList<QByteArray>> queryRows(const char* sql) { return queryRows(QByteArray(sql)); }
    // Runs a query and keeps its whole result as the client library stored it.
    StoredResult query(const QByteArray& sql);
    // The first cell of the first row, or a null QByteArray when there is no row.
    QByteArray queryValue(const QByteArray& sql);

    // The same with named parameters: `execute("UPDATE workers SET name = :name WHERE id = :id",
    // {{"name", name}, {"id", id}})`. A parameter without a value throws DatabaseError before
    // anything is sent.
    quint64 execute(const QString& sql, const SqlParams& params);
    QList<QList<QByteArray>> queryRows(const QString& sql, const SqlParams& params);
    QByteArray queryValue(const QString& sql, const SqlParams& params);
    QByteArray bind(const QString& sql, const SqlParams& params) const;

    // The databases of the server this session may see.
    QStringList databases();

    quint64 lastInsertId() const;
    // A quoted SQL literal escaped by the client library for the session's character set.
    QByteArray quote(const QByteArray& value) const;
    // A text as an SQL literal in the session's bytes.
    QByteArray quote(const QString& text) const { return quote(m_codec.encode(text)); }

    st_mysql* handle() const { return m_handle; }

    // How much text a column of a table of the selected database holds (see ColumnLimit),
    // read from the schema the first time one of the table's columns is asked for and kept
    // while the session lasts. Columns that hold no text, or that the schema does not know,
    // have no limit.
    ColumnLimit columnLimit(const QByteArray& table, const QByteArray& column);
    // Reads the limits again when they are next asked for (after a change of the schema).
    void forgetColumnLimits() { m_columnLimits.clear(); }

    // How many Transaction objects are open on this connection (see Transaction).
    int transactionDepth() const { return m_transactionDepth; }

private:
    [[noreturn]] void throwError();
    void requireOpen() const;

    st_mysql* m_handle = nullptr;
    ConnectionParams m_params;
    TextCodec m_codec;
    // By lower-case table name, then by lower-case column name.
    QHash<QByteArray, QHash<QByteArray, ColumnLimit>> m_columnLimits;
    int m_transactionDepth = 0;
    bool m_rollbackOnly = false;
    bool m_lost = false;
    friend class Transaction;
};

} // namespace mendora
