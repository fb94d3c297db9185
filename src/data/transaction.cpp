#include "data/transaction.h"

#include "data/connection.h"
#include "data/data_messages.h"
#include "data/database_error.h"

namespace mendora {

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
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
    m_finished = true;
    if (--m_connection.m_transactionDepth > 0)
        return;
    if (m_connection.m_rollbackOnly) {
        m_connection.execute("ROLLBACK");
        throw DatabaseError(DataText(datamessages::PartNotDone));
    }
    m_connection.execute("COMMIT");
}

} // namespace mendora
