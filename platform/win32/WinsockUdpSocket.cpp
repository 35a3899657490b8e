// SPDX-License-Identifier: MIT
// The UDP socket on Windows Sockets. Every open socket holds its own use of
// Windows Sockets (WSAStartup) and releases it when it closes.

#include "UdpSocket.h"

#include <winsock2.h>

#include <algorithm>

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

// How many full reads in a row earn a read more: at a trickle, where each wake
// finds one datagram, one wake in nine pays a call that finds none.
constexpr int kFullReadsToGrow = 8;

} // namespace

struct UdpSocket::Batch {
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kMaxBatch * kSlotBytes);
    int sizes[kMaxBatch];
    sockaddr_in senders[kMaxBatch];
    int count = 0;
    // How many datagrams a read expects to find, learnt from the reads before.
    int expected = 1;
    int fullReads = 0;
};

namespace {

// Reads one datagram into the batch's next slot; false when none waits.
bool receiveOne(SOCKET socket, UdpSocket::Batch& batch)
{
    const int i = batch.count;
    int fromLength = sizeof batch.senders[i];
    int size = recvfrom(socket, batch.bytes.get() + static_cast<std::size_t>(i) * kSlotBytes,
        static_cast<int>(kSlotBytes), 0, reinterpret_cast<sockaddr*>(&batch.senders[i]), &fromLength);
    if (size == SOCKET_ERROR)
        return false;
    batch.sizes[i] = size;
    ++batch.count;
    return true;
}

} // namespace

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
    m_batch->expected = 1;
    m_batch->fullReads = 0;
}

// Windows Sockets reads one datagram a call, and a call that finds none costs
// as much as one that finds one. So a read stops at as many datagrams as the
// last one found, with no call to learn that none is left: every receive that
// leaves a datagram waiting sets the socket's event again (WSAEventSelect), so
// the loop wakes for the rest at once. After kFullReadsToGrow reads that found
// all they expected, it expects twice as many, up to the count asked for; a
// read that comes up short expects what it found.
int UdpSocket::receive(int count)
{
    Batch& batch = *m_batch;
    batch.count = 0;
    if (m_handle == kNoHandle)
        return 0;
    const int limit = std::min({ count, kMaxBatch, batch.expected });
    const auto socket = static_cast<SOCKET>(m_handle);
    while (batch.count < limit && receiveOne(socket, batch)) { }
    if (batch.count < limit) {
        batch.expected = std::max(1, batch.count);
        batch.fullReads = 0;
    } else if (limit == batch.expected && ++batch.fullReads >= kFullReadsToGrow) {
        batch.expected = std::min(kMaxBatch, batch.expected * 2);
        batch.fullReads = 0;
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
