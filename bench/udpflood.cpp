// SPDX-License-Identifier: MIT
// Sends a bounded number of UDP datagrams to one address, at a given rate or
// as fast as the sender's core allows, then optionally one last datagram.
// Usage: udpflood --count N [--rate PER_SECOND] [--mix small|mixed|lamp]
//                 [--to ADDRESS] [--port PORT] [--last TEXT] [--settle-ms MS]
//                 [--max-seconds S]
// Prints "sent N in S s". Only loopback (127.0.0.0/8) targets are accepted.

#include "Payloads.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::uint64_t count = 0;
    double rate = 0; // datagrams per second; 0 is as fast as possible
    PayloadMix mix = PayloadMix::Small;
    std::string to = "127.0.0.1";
    int port = 4000;
    bool hasLast = false;
    std::string last;
    int settleMs = 0;
    double maxSeconds = 60;
};

[[noreturn]] void usage(const char* why)
{
    std::fprintf(stderr, "udpflood: %s\n", why);
    std::exit(2);
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc)
            usage(("no value for " + name).c_str());
        const char* value = argv[++i];
        if (name == "--count")
            options.count = std::strtoull(value, nullptr, 10);
        else if (name == "--rate")
            options.rate = std::atof(value);
        else if (name == "--mix") {
            if (!parseMix(value, options.mix))
                usage("unknown mix");
        } else if (name == "--to")
            options.to = value;
        else if (name == "--port")
            options.port = std::atoi(value);
        else if (name == "--last") {
            options.hasLast = true;
            options.last = value;
        } else if (name == "--settle-ms")
            options.settleMs = std::atoi(value);
        else if (name == "--max-seconds")
            options.maxSeconds = std::atof(value);
        else
            usage(("unknown option " + name).c_str());
    }
    return options;
}

class Sender {
public:
    explicit Sender(const Options& options)
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            usage(std::strerror(errno));
        m_to.sin_family = AF_INET;
        m_to.sin_port = htons(static_cast<std::uint16_t>(options.port));
        if (::inet_pton(AF_INET, options.to.c_str(), &m_to.sin_addr) != 1)
            usage("not an IPv4 address");
        // Floods go to this machine only.
        if ((ntohl(m_to.sin_addr.s_addr) >> 24) != 127)
            usage("only loopback addresses (127.0.0.0/8) are accepted");
        int size = 4 * 1024 * 1024;
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    }
    ~Sender() { ::close(m_fd); }

    // Sends the payloads in one call; returns how many went out.
    int send(const std::vector<std::string_view>& payloads)
    {
        m_headers.resize(payloads.size());
        m_vectors.resize(payloads.size());
        for (std::size_t i = 0; i < payloads.size(); ++i) {
            m_vectors[i] = { const_cast<char*>(payloads[i].data()), payloads[i].size() };
            msghdr& header = m_headers[i].msg_hdr;
            header = {};
            header.msg_name = &m_to;
            header.msg_namelen = sizeof m_to;
            header.msg_iov = &m_vectors[i];
            header.msg_iovlen = 1;
        }
        int sent;
        do {
            sent = ::sendmmsg(m_fd, m_headers.data(), static_cast<unsigned>(m_headers.size()), 0);
        } while (sent < 0 && errno == EINTR);
        return sent < 0 ? 0 : sent;
    }

private:
    int m_fd = -1;
    sockaddr_in m_to {};
    std::vector<mmsghdr> m_headers;
    std::vector<iovec> m_vectors;
};

} // namespace

int main(int argc, char** argv)
{
    Options options = parse(argc, argv);
    Sender sender(options);
    // Batches share one sequence per slot, so payloads are built once each.
    constexpr std::size_t kBatch = 64;
    std::vector<PayloadSequence> slots(kBatch, PayloadSequence(options.mix));
    std::vector<std::string_view> batch;
    batch.reserve(kBatch);

    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline
        = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.maxSeconds));
    std::uint64_t sent = 0;
    std::uint64_t next = 0;
    while (next < options.count) {
        Clock::time_point now = Clock::now();
        if (now >= deadline)
            break;
        std::uint64_t due = options.count;
        if (options.rate > 0) {
            double elapsed = std::chrono::duration<double>(now - start).count();
            due = std::min<std::uint64_t>(options.count, static_cast<std::uint64_t>(elapsed * options.rate) + 1);
            if (due <= next) {
                // Sleep until the next one is due, or spin when that is close.
                double wait = static_cast<double>(next + 1) / options.rate - elapsed;
                if (wait > 200e-6)
                    std::this_thread::sleep_for(std::chrono::duration<double>(wait - 100e-6));
                continue;
            }
        }
        batch.clear();
        for (std::size_t i = 0; i < kBatch && next + i < due; ++i)
            batch.push_back(slots[i].at(next + i));
        sent += static_cast<std::uint64_t>(sender.send(batch));
        next += batch.size();
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (options.hasLast) {
        std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMs));
        sent += static_cast<std::uint64_t>(sender.send({ options.last }));
    }
    std::printf("sent %llu in %.3f s\n", static_cast<unsigned long long>(sent), seconds);
    return 0;
}
