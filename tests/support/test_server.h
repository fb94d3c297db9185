#pragma once

#include "data/connection.h"
#include "data/connection_params.h"

#include <QString>

namespace mendora::test {

// How to reach the private test server that CTest started (MENDORA_TEST_SERVER_DIR),
// as its administrator through the unix socket, with no database selected.
ConnectionParams serverParams();

// A database of its own for one test, created on construction and dropped on destruction.
// With `withInitialData` it holds what a new installation holds; otherwise the bare schema.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(bool withInitialData = true);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const QString& name() const { return m_name; }
    // Parameters that select this database.
    ConnectionParams params() const;
    // A connection of the test's own to this database.
    Connection& connection() { return m_connection; }

private:
    QString m_name;
    Connection m_connection;
};

} // namespace mendora::test
