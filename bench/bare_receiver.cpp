// SPDX-License-Identifier: MIT
// The ceiling: the plainest receiver, one thread reading UDP port 4000 with
// recvmmsg in batches into buffers allocated once, doing nothing else.
// Prints "ready" once bound; after its standard input closes and no datagram
// came for a while, prints its report and exits.

#include "Measure.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <vector>

// Sets up the socket and the batch arrays, then alternates between waiting in poll and draining
// the socket until it is empty. The report gathers counts and times on the way, and memory and CPU
// figures are taken before the loop and after it. Closing standard input only arms the exit; the
// quiet period or the overall time limit ends the loop.
int main()
{
    constexpr int kPort = 4000;
    constexpr unsigned kBatch = 64;
    constexpr std::size_t kBufferSize = 65536;

    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int size = 4 * 1024 * 1024; // as much as udplamp asks for
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(kPort);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        std::fprintf(stderr, "bare_receiver: bind: %s\n", std::strerror(errno));
        return 1;
    }

    // 64 buffers of 65,536 bytes make 4 MiB. The vector zero-fills them, so they already count in
    // the idle memory read below.
    std::vector<char> buffers(kBatch * kBufferSize);
    std::vector<iovec> vectors(kBatch);
    std::vector<mmsghdr> headers(kBatch);
    std::vector<sockaddr_in> senders(kBatch);
    // Headers point into the other vectors, so none of these may be resized after this loop.
    for (unsigned i = 0; i < kBatch; ++i) {
        vectors[i] = { buffers.data() + i * kBufferSize, kBufferSize };
        headers[i].msg_hdr.msg_iov = &vectors[i];
        headers[i].msg_hdr.msg_iovlen = 1;
    }

    ReceiverReport report;
    report.idleKb = report.peakKb = residentKb();
    std::int64_t cpuAtReady = processCpuNs();
    std::printf("ready\n");
    std::fflush(stdout);

    const std::int64_t start = monotonicNs();
    bool senderDone = false;
    while (monotonicNs() - start < kReceiverLimitNs) {
        pollfd watched[2] = { { fd, POLLIN, 0 }, { 0, POLLIN, 0 } };
        // Once input has ended, only the socket is watched: a closed pipe would make poll return
        // at once every time. The 50 ms timeout lets the exit checks run without traffic.
        int ready = ::poll(watched, senderDone ? 1 : 2, 50);
        if (ready < 0 && errno != EINTR)
            break;
        if (!senderDone && (watched[1].revents & (POLLIN | POLLHUP))) {
            char discard[64];
            if (::read(0, discard, sizeof discard) <= 0)
                senderDone = true;
        }
        if (watched[0].revents & POLLIN) {
            for (;;) {
                // The kernel overwrites msg_namelen with the actual address length, so it is reset
                // before each call.
                for (unsigned i = 0; i < kBatch; ++i) {
                    headers[i].msg_hdr.msg_name = &senders[i];
                    headers[i].msg_hdr.msg_namelen = sizeof senders[i];
                }
                int got = ::recvmmsg(fd, headers.data(), kBatch, MSG_DONTWAIT, nullptr);
                if (got <= 0)
                    break;
                // One timestamp serves the whole batch, which keeps clock calls out of the
                // per-datagram cost.
                std::int64_t now = monotonicNs();
                if (!report.received)
                    report.firstNs = now;
                report.lastNs = now;
                report.received += static_cast<unsigned>(got);
            }
        }
        // Before any datagram arrives, quiet time counts from the start. With the last batch at
        // 2.00 s and input closed, the loop ends at the first check after 2.30 s.
        std::int64_t lastActivity = report.received ? report.lastNs : start;
        if (senderDone && monotonicNs() - lastActivity > kQuietNs)
            break;
    }
    long resident = residentKb();
    if (resident > report.peakKb)
        report.peakKb = resident;
    report.cpuNs = processCpuNs() - cpuAtReady;
    printReport(report);
    return 0;
}
