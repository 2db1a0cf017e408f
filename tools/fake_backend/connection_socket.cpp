/*
 * Finds the descriptor of a TCP connection by comparing the ports at both ends, and lets the
 * caller shut it down or ask whether the peer has left. The search reads Linux's /proc/self/fd;
 * when it finds nothing it returns -1, which the other two functions accept as no connection.
 */
#include "fake_backend/connection_socket.h"

#include <QDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

namespace corvanta::fake {

namespace {

int portOf(const sockaddr_storage &address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
    return -1;
}

bool hasPorts(int descriptor, int localPort, int peerPort)
{
    struct stat status
    {
    };
    if (fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode))
        return false;
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localSize = sizeof local;
    socklen_t peerSize = sizeof peer;
    // A listening socket has the local port too, but no peer, so getpeername fails and rules it
    // out.
    return getsockname(descriptor, reinterpret_cast<sockaddr *>(&local), &localSize) == 0 &&
           getpeername(descriptor, reinterpret_cast<sockaddr *>(&peer), &peerSize) == 0 &&
           portOf(local) == localPort && portOf(peer) == peerPort;
}

} // namespace

int findConnectionSocket(int localPort, int peerPort)
{
    // Socket entries are links without a real target, which QDir lists only with System.
    const QStringList descriptors =
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString &name : descriptors) {
        bool isNumber = false;
        const int descriptor = name.toInt(&isNumber);
        if (isNumber && hasPorts(descriptor, localPort, peerPort))
            return descriptor;
    }
    return -1;
}

void dropConnection(int socket)
{
    // Shuts down without closing: the descriptor still belongs to the HTTP library.
    if (socket >= 0)
        ::shutdown(socket, SHUT_RDWR);
}

bool peerHasClosed(int socket)
{
    if (socket < 0)
        return false;
    // The timeout of 0 makes this a look at the present state, not a wait.
    pollfd entry{socket, POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

} // namespace corvanta::fake
