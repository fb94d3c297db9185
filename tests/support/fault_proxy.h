#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <QtGlobal>
#include <thread>
#include <vector>

namespace mendora::test {

// A TCP relay between the program and the test server that breaks the line on demand,
// the way a network or a killed server does: the program connects to port() instead of
// the server's port.
class FaultProxy
{
public:
    // What happens to the next COMMIT a client sends (once; then back to Pass).
    enum class AtCommit
    {
        Pass,
        DropBeforeServer, // the line breaks before the server sees it: nothing is committed
        DropAfterServer,  // the server commits, the answer never arrives
    };

    explicit FaultProxy(quint16 serverPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    quint16 port() const { return m_port; }
    void setAtCommit(AtCommit mode) { m_atCommit = mode; }
    // Breaks every open line; with `refuseNew` new ones are refused too (a server that is
    // gone), until refuseNew is set back.
    void breakLines(bool refuseNew);
    void acceptAgain() { m_refusing = false; }

private:
    void acceptLoop();
    void relay(int client);

    quint16 m_serverPort;
    quint16 m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_refusing{false};
    std::atomic<AtCommit> m_atCommit{AtCommit::Pass};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_sockets;
    std::vector<std::thread> m_relays;
};

} // namespace mendora::test
