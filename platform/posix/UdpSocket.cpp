// SPDX-License-Identifier: MIT
#include "UdpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Large enough to absorb a burst while the window paints; the system caps it
// at its own maximum.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

} // namespace

// Returns 0 or an errno value. The handle is stored only once bind has succeeded, so after a
// failure the socket stays closed. Port 0 is accepted and lets the system pick a free one.
int UdpSocket::open(int port)
{
    close();
    if (port < 0 || port > 65535)
        return EINVAL;
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    int size = kReceiveBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size); // best effort
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        // Saved first, since close may overwrite errno.
        int error = errno;
        ::close(fd);
        return error;
    }
    m_handle = fd;
    return 0;
}

void UdpSocket::close()
{
    if (m_handle != kNoHandle)
        ::close(static_cast<int>(m_handle));
    m_handle = kNoHandle;
}

long UdpSocket::receive(char* buffer, std::size_t capacity, DatagramSender& sender)
{
    sockaddr_in from {};
    socklen_t fromLength = sizeof from;
    ssize_t size;
    do {
        size = ::recvfrom(static_cast<int>(m_handle), buffer, capacity, MSG_DONTWAIT,
            reinterpret_cast<sockaddr*>(&from), &fromLength);
    } while (size < 0 && errno == EINTR);
    // Also the result when no datagram is waiting; sender is then left untouched.
    if (size < 0)
        return -1;
    sender.address = ntohl(from.sin_addr.s_addr);
    sender.port = ntohs(from.sin_port);
    // 0 is an empty datagram, not an end. One longer than capacity is cut to it, the rest lost.
    return static_cast<long>(size);
}
