#include "orders/document_number.h"

#include "data/connection.h"
#include "data/database_error.h"
#include "locale/locales.h"
#include "orders/order_messages.h"

namespace mendora {

namespace {
// One lock per database, so that desks of other databases on the server do not wait.
const QByteArray lockName = QByteArrayLiteral("CONCAT('mendora_docnum.', DATABASE())");
} // namespace

DocumentNumberLock::DocumentNumberLock(Connection& connection, int seconds)
    : m_connection(connection)
{
    const QByteArray got = m_connection.queryValue("SELECT GET_LOCK(" + lockName + ", " +
                                                   QByteArray::number(seconds) + ")");
    if (got != "1")
        throw DatabaseError(Locales().TranslateMessage(messages::DocumentNumberBusy));
}

DocumentNumberLock::~DocumentNumberLock()
{
    try {
        m_connection.queryValue("SELECT RELEASE_LOCK(" + lockName + ")");
    } catch (const DatabaseError&) {
        // A lost session frees its locks on the server.
    }
}

int NextDocumentNumber(Connection& connection)
{
    return connection.queryValue("select max(docnum)\nfrom maindatabase").toInt() + 1;
}

} // namespace mendora
