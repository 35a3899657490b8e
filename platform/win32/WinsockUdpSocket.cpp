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

// As on Linux, a slot per datagram that holds the largest whole, and memory
// that is only used as datagrams are written into it.
constexpr std::size_t kSlotBytes = UdpSocket::kMaxDatagram;

} // namespace

struct UdpSocket::Batch {
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kMaxBatch * kSlotBytes);
    int sizes[kMaxBatch];
    sockaddr_in senders[kMaxBatch];
    int count = 0;
};

UdpSocket::UdpSocket()
    : m_batch(std::make_unique<Batch>())
{
}

UdpSocket::~UdpSocket()
{
    close();
}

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
    m_batch->count = 0;
}

// Windows Sockets reads one datagram a call. The batch ends at the first call
// that finds none, or as soon as it is full, which saves that failing call.
int UdpSocket::receive(int count)
{
    Batch& batch = *m_batch;
    batch.count = 0;
    if (m_handle == kNoHandle)
        return 0;
    if (count > kMaxBatch)
        count = kMaxBatch;
    while (batch.count < count) {
        const int i = batch.count;
        int fromLength = sizeof batch.senders[i];
        int size = recvfrom(static_cast<SOCKET>(m_handle), batch.bytes.get() + static_cast<std::size_t>(i) * kSlotBytes,
            static_cast<int>(kSlotBytes), 0, reinterpret_cast<sockaddr*>(&batch.senders[i]), &fromLength);
        if (size == SOCKET_ERROR)
            break;
        batch.sizes[i] = size;
        ++batch.count;
    }
    return batch.count;
}

std::string_view UdpSocket::datagram(int index) const
{
    return { m_batch->bytes.get() + static_cast<std::size_t>(index) * kSlotBytes,
        static_cast<std::size_t>(m_batch->sizes[index]) };
}

DatagramSender UdpSocket::sender(int index) const
{
    const sockaddr_in& from = m_batch->senders[index];
    return { ntohl(from.sin_addr.s_addr), ntohs(from.sin_port) };
}
