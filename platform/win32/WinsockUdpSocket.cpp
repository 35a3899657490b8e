// SPDX-License-Identifier: MIT
// The UDP socket on Windows Sockets. Every open socket holds its own use of
// Windows Sockets (WSAStartup) and releases it when it closes.

#include "UdpSocket.h"

#include <winsock2.h>

namespace {

// Large enough to absorb a burst while the window paints.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

// Closes the socket and gives back its use of Windows Sockets; keeps the
// error code of the step that failed.
int failWith(SOCKET socket)
{
    int error = WSAGetLastError();
    if (socket != INVALID_SOCKET)
        closesocket(socket);
    WSACleanup();
    return error;
}

} // namespace

int UdpSocket::open(int port)
{
    close();
    if (port < 0 || port > 65535)
        return WSAEINVAL;
    WSADATA data;
    if (int error = WSAStartup(MAKEWORD(2, 2), &data))
        return error;
    SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socket == INVALID_SOCKET)
        return failWith(socket);
    // No other socket may take the port while this one holds it.
    BOOL exclusive = TRUE;
    setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    int size = kReceiveBufferBytes;
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size); // best effort
    u_long nonBlocking = 1;
    if (ioctlsocket(socket, FIONBIO, &nonBlocking) != 0)
        return failWith(socket);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<u_short>(port));
    if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return failWith(socket);
    m_handle = static_cast<std::intptr_t>(socket);
    return 0;
}

void UdpSocket::close()
{
    if (m_handle == kNoHandle)
        return;
    closesocket(static_cast<SOCKET>(m_handle));
    WSACleanup();
    m_handle = kNoHandle;
}

long UdpSocket::receive(char* buffer, std::size_t capacity, DatagramSender& sender)
{
    sockaddr_in from {};
    int fromLength = sizeof from;
    int size = recvfrom(static_cast<SOCKET>(m_handle), buffer, static_cast<int>(capacity), 0,
        reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (size == SOCKET_ERROR)
        return -1;
    sender.address = ntohl(from.sin_addr.s_addr);
    sender.port = ntohs(from.sin_port);
    return size;
}
