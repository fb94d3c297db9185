/*
 * Puts a TCP relay between a client and the server's loopback port and breaks its lines on
 * request. The constructor listens on a free loopback port and starts an accept thread. That
 * thread starts one relay thread per client. Each relay opens its own server connection and
 * records both sockets in m_sockets under m_mutex, so breakLines can shut them down from another
 * thread. Relays copy bytes both ways and watch the client's data for COMMIT to apply the one-shot
 * m_atCommit mode. The destructor must stop accepting before it breaks lines and joins the relays.
 */
#include "support/fault_proxy.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace mendora::test {

namespace {

// Returns a socket connected to the loopback port, or -1 after closing the socket when connect
// fails.
int connectTo(quint16 port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// Loops because send may write only part of the buffer. MSG_NOSIGNAL turns a write to a closed
// peer into an error instead of SIGPIPE. An error or a zero-byte send returns false with the rest
// unsent.
bool sendAll(int s, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(s, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// A COM_QUERY packet whose statement is COMMIT.
bool isCommit(const char* data, ssize_t size)
{
    // The literal is split so that the hex escape does not swallow the following 'C', which is a
    // hex digit.
    static const char commit[] = "\x03"
                                 "COMMIT";
    // `sizeof commit - 1` leaves out the terminating NUL. The bytes match anywhere in the received
    // chunk, not only at a packet's start.
    return std::search(data, data + size, commit, commit + sizeof commit - 1) != data + size;
}

} // namespace

FaultProxy::FaultProxy(quint16 serverPort) : m_serverPort(serverPort)
{
    // The address is zero-filled, so the port is 0 and the kernel picks a free one; getsockname
    // reads it back into m_port.
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0)
        throw std::runtime_error("the fault proxy cannot listen");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started only after m_port is known and the socket is listening.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

FaultProxy::~FaultProxy()
{
    // m_stopping is set before the shutdown, so the failing accept that the shutdown causes ends
    // the loop instead of retrying.
    m_stopping = true;
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    m_acceptor.join();
    // Shutting the relayed sockets makes each relay's recv return 0, so its loop ends and its
    // thread can be joined.
    breakLines(true);
    std::vector<std::thread> relays;
    {
        std::lock_guard lock(m_mutex);
        // The threads are taken out under the lock but joined outside it, because each relay locks
        // m_mutex while cleaning up and would deadlock.
        relays.swap(m_relays);
    }
    for (std::thread& relay : relays)
        relay.join();
}

void FaultProxy::breakLines(bool refuseNew)
{
    // Set before the sockets are shut, so a client that reconnects at once is already refused.
    // Passing false also stops refusing.
    m_refusing = refuseNew;
    std::lock_guard lock(m_mutex);
    for (const int s : m_sockets)
        ::shutdown(s, SHUT_RDWR);
}

void FaultProxy::acceptLoop()
{
    while (!m_stopping) {
        // A negative result, as after the destructor's shutdown, goes back to test m_stopping.
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // The connection is accepted and then closed, so the client sees its connection succeed
        // and then the line drop.
        if (m_refusing) {
            ::close(client);
            continue;
        }
        std::lock_guard lock(m_mutex);
        // Relay threads are kept until the destructor joins them, even after they end.
        m_relays.emplace_back([this, client] { relay(client); });
    }
}

void FaultProxy::relay(int client)
{
    // Each client gets its own server connection. If that fails, the client is dropped at once.
    const int server = connectTo(m_serverPort);
    if (server < 0) {
        ::close(client);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_sockets.push_back(client);
        m_sockets.push_back(server);
    }
    pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    char buffer[65536];
    bool open = true;
    // Blocks without a timeout. Only a failed recv or send, including one caused by breakLines'
    // shutdown, ends the line.
    while (open && ::poll(ends, 2, -1) > 0) {
        for (int i = 0; i < 2 && open; ++i) {
            // Hang-up and error events also go to recv, so an end of the line is seen as a return
            // of 0 or less.
            if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t got = ::recv(ends[i].fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                open = false;
                break;
            }
            // Only client-to-server data is checked. exchange resets the mode, so only the first
            // COMMIT seen on any relay is affected.
            if (i == 0 && isCommit(buffer, got)) {
                const AtCommit mode = m_atCommit.exchange(AtCommit::Pass);
                if (mode == AtCommit::DropBeforeServer) {
                    open = false;
                    break;
                }
                if (mode == AtCommit::DropAfterServer) {
                    // The COMMIT reaches the server, but the line closes before its reply can be
                    // copied back.
                    sendAll(server, buffer, got);
                    // Long enough for the server to commit, then the answer is lost.
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    open = false;
                    break;
                }
            }
            // For i 0 the data goes to the server, for i 1 to the client.
            open = sendAll(ends[1 - i].fd, buffer, got);
        }
    }
    std::lock_guard lock(m_mutex);
    for (const int s : {client, server}) {
        ::shutdown(s, SHUT_RDWR);
        ::close(s);
        // Removed while still under the lock, so breakLines never shuts down a descriptor number
        // the system may already have reused.
        m_sockets.erase(std::remove(m_sockets.begin(), m_sockets.end(), s), m_sockets.end());
    }
}

} // namespace mendora::test
