#pragma once

#include <functional>
#include <optional>

namespace mendora {

class Connection;

// Makes a command that writes several rows all-or-nothing: begins on construction, and
// rolls back on destruction unless commit() was reached (an exception leaves nothing
// half-written). A transaction opened inside another joins it: only the outermost one
// talks to the server, and an inner one that was not committed makes the outer commit
// fail rather than keep half of the work. A COMMIT cut off by a lost connection throws
// CommitOutcomeUnknown.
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

// Every transaction of the program takes its row locks in one order, so that two desks
// never wait for each other: the order (maindatabase), then its cycle (mobilefaults), then
// works and fitted parts, then stock lines. Named locks (document and card numbers, stock
// lines) are taken before the transaction begins.

// Runs `work` as one transaction and commits it; inside another transaction it joins that
// one. A deadlock or a lock wait timeout that still happens rolls the work back and runs it
// again, after `beforeRetry` (which drops what the datasets kept of the failed attempt), a
// few times with a short random pause; only then does the error reach the caller. `work`
// therefore asks nothing: questions come before.
//
// The transaction writes a command token with its rows. When the connection breaks during
// the COMMIT, the connection is opened again (waiting a few seconds for a restarting
// server) and the token tells whether the work was committed: then it returns as done,
// otherwise it throws "not done". When no session opens in time, it throws
// CommitOutcomeUnknown and keeps the token for SettleCutCommand.
void RunTransaction(Connection& connection, const std::function<void()>& work,
                    const std::function<void()>& beforeRetry = {});

// After a reconnect: whether the command whose commit was cut off earlier (see
// RunTransaction) was committed; nothing when there is none to settle.
std::optional<bool> SettleCutCommand(Connection& connection);

// After a committed command: reads again what the desk shows. A connection lost meanwhile
// does not make the done command look failed: the next command reconnects and reads again.
void ReadAgainAfterCommit(const std::function<void()>& reads);

// How long RunTransaction waits for the server after a cut-off commit (milliseconds).
inline int ReconnectWaitAfterCutCommit = 8000;

} // namespace mendora
