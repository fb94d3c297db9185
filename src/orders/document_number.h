#pragma once

namespace mendora {

class Connection;

// Holds the named server lock under which a desk takes a new document number: from
// reading the largest number until the new order is committed, no other desk of this
// program can take one. It also works on databases whose docnum has no unique key.
class DocumentNumberLock
{
public:
    // Waits up to `seconds` for the lock; throws DatabaseError when it is not got.
    explicit DocumentNumberLock(Connection& connection, int seconds = 10);
    ~DocumentNumberLock();
    DocumentNumberLock(const DocumentNumberLock&) = delete;
    DocumentNumberLock& operator=(const DocumentNumberLock&) = delete;

private:
    Connection& m_connection;
};

// The largest document number plus 1 (1 for an empty table).
int NextDocumentNumber(Connection& connection);

} // namespace mendora
