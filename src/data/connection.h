#pragma once

#include "data/connection_params.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct st_mysql;

namespace mendora {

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
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    const ConnectionParams& params() const { return m_params; }

    // Character set of the session, e.g. "utf8mb4" or "latin1".
    void setCharacterSet(const QByteArray& name);

    // Runs a statement and discards any result; returns the affected row count.
    quint64 execute(const QByteArray& sql);
    quint64 execute(const QString& sql) { return execute(sql.toUtf8()); }
    quint64 execute(const char* sql) { return execute(QByteArray(sql)); }
    // Runs several statements separated by semicolons (a schema or data file).
    void executeScript(const QByteArray& sql);

    // Runs a query and returns all rows as raw bytes (null cells are null QByteArrays).
    QList<QList<QByteArray>> queryRows(const QByteArray& sql);
    QList<QList<QByteArray>> queryRows(const QString& sql) { return queryRows(sql.toUtf8()); }
    QList<QList<QByteArray>> queryRows(const char* sql) { return queryRows(QByteArray(sql)); }
    // The first cell of the first row, or a null QByteArray when there is no row.
    QByteArray queryValue(const QByteArray& sql);

    quint64 lastInsertId() const;
    // A quoted SQL literal escaped by the client library for the session's character set.
    QByteArray quote(const QByteArray& value) const;

    st_mysql* handle() const { return m_handle; }

private:
    [[noreturn]] void throwError() const;
    void requireOpen() const;

    st_mysql* m_handle = nullptr;
    ConnectionParams m_params;
};

} // namespace mendora
