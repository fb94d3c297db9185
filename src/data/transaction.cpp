#include "data/transaction.h"

#include "data/connection.h"
#include "data/database_error.h"

namespace mendora {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    m_connection.execute("START TRANSACTION");
}

Transaction::~Transaction()
{
    if (m_finished)
        return;
    try {
        m_connection.execute("ROLLBACK");
    } catch (const DatabaseError&) {
        // A lost connection rolls back by itself on the server.
    }
}

void Transaction::commit()
{
    m_connection.execute("COMMIT");
    m_finished = true;
}

} // namespace mendora
