#pragma once

namespace mendora {

class Connection;

// Makes a command that writes several rows all-or-nothing: begins on construction, and
// rolls back on destruction unless commit() was reached (an exception leaves nothing
// half-written). A transaction opened inside another joins it: only the outermost one
// talks to the server, and an inner one that was not committed makes the outer commit
// fail rather than keep half of the work.
class Transaction
{
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_finished = false;
};

} // namespace mendora
