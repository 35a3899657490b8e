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

// Each datagram gets a slot of its own that holds the largest one whole, so a
// handler may read any datagram of the batch in full. The slots are one
// allocation that is never written before the system writes a datagram into
// it, so the memory really used follows the datagrams' sizes: a page or two a
// slot for small ones, all of it only for a batch of the largest. A
// slot is exactly the largest datagram: rounding it up to 64 KiB would only
// add bytes that no datagram can fill.
constexpr std::size_t kSlotBytes = UdpSocket::kMaxDatagram;

} // namespace

struct UdpSocket::Batch {
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(kMaxBatch * kSlotBytes);
    mmsghdr headers[kMaxBatch];
    iovec slots[kMaxBatch];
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
        int error = errno;
        ::close(fd);
        return error;
    }
    m_handle = fd;
    return 0;
}

// A descriptor stays readable while datagrams wait: nothing to make due.
void UdpSocket::wakeNow(std::intptr_t) { }

void UdpSocket::close()
{
    if (m_handle != kNoHandle)
        ::close(static_cast<int>(m_handle));
    m_handle = kNoHandle;
    m_batch->count = 0;
}

int UdpSocket::receive(int count)
{
    Batch& batch = *m_batch;
    batch.count = 0;
    if (m_handle == kNoHandle || count <= 0)
        return 0;
    if (count > kMaxBatch)
        count = kMaxBatch;
    for (int i = 0; i < count; ++i) {
        batch.slots[i] = { batch.bytes.get() + static_cast<std::size_t>(i) * kSlotBytes, kSlotBytes };
        batch.headers[i] = {};
        batch.headers[i].msg_hdr.msg_name = &batch.senders[i];
        batch.headers[i].msg_hdr.msg_namelen = sizeof batch.senders[i];
        batch.headers[i].msg_hdr.msg_iov = &batch.slots[i];
        batch.headers[i].msg_hdr.msg_iovlen = 1;
    }
    int received;
    do {
        received = ::recvmmsg(
            static_cast<int>(m_handle), batch.headers, static_cast<unsigned>(count), MSG_DONTWAIT, nullptr);
    } while (received < 0 && errno == EINTR);
    batch.count = received < 0 ? 0 : received;
    return batch.count;
}

std::string_view UdpSocket::datagram(int index) const
{
    return { static_cast<const char*>(m_batch->slots[index].iov_base), m_batch->headers[index].msg_len };
}

DatagramSender UdpSocket::sender(int index) const
{
    const sockaddr_in& from = m_batch->senders[index];
    return { ntohl(from.sin_addr.s_addr), ntohs(from.sin_port) };
}
