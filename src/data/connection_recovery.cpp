#include "data/connection.h"
#include "data/database_error.h"

#include <mysql.h>

namespace mendora {

// Kept apart from open(), which sets the session's options: a new session after a lost one
// is opened exactly as the first was.

bool Connection::alive()
{
    if (!m_handle || m_lost)
        return false;
    if (mysql_ping(m_handle) == 0)
        return true;
    m_lost = true;
    return false;
}

void Connection::reconnect()
{
    const ConnectionParams params = m_params;
    try {
        open(params);
    } catch (const DatabaseError&) {
        // open() closed the old handle first: the connection stays closed, and lost.
        m_lost = true;
        throw;
    }
}

} // namespace mendora
