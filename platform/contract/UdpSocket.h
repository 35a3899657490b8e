// SPDX-License-Identifier: MIT
#pragma once
// A plain IPv4 UDP socket that only receives: errors are error codes, left for
// the component above to turn into its exception.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

struct DatagramSender {
    std::uint32_t address = 0; // host byte order
    std::uint16_t port = 0;
};

class UdpSocket {
public:
    UdpSocket();
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Opens a non-blocking socket bound to the port on all local IPv4
    // addresses, never sharing the port with another socket. Returns 0 or the
    // system's error code.
    int open(int port);
    void close();
    // What backend::watchSocket watches: on Linux the socket's descriptor; on
    // Windows a synchronization timer that the socket's receiver thread makes
    // due while datagrams wait in its ring (at most once a frame in a flood).
    std::intptr_t handle() const { return m_handle; }
    // Makes a handle() signal at once, as a datagram's coming does: a watch
    // whose wait took the signal and left the datagrams waiting (an event loop
    // nested in a handler) calls it when it is armed again, so that the loop
    // comes back for them. On Windows the wake is made due now; on Linux it
    // does nothing, as a descriptor stays readable while datagrams wait.
    static void wakeNow(std::intptr_t handle);

    // Reads up to count (at most kMaxBatch) waiting datagrams, each whole, in
    // their order of arrival, with as few calls to the system as it can: one
    // on Linux; none on Windows, where a thread of the socket's own has read
    // them into a ring. Returns how many were read; 0 when none waits or the
    // read failed. They stay readable through datagram() and sender() until
    // the next receive, also after close() and a new open().
    int receive(int count);
    std::string_view datagram(int index) const;
    DatagramSender sender(int index) const;

    static constexpr std::intptr_t kNoHandle = -1;
    // The largest payload an IPv4 UDP datagram can carry.
    static constexpr std::size_t kMaxDatagram = 65507;
    // How many of them a wake asks for is the UDP component's choice (TNMUDP's
    // batch, sized by time); this only caps it.
#ifdef _WIN32
    // Read in place, so free in memory: a frame's worth at 16,000 a second (docs/benchmark-windows.md).
    static constexpr int kMaxBatch = 256;
#else
    // A slot of kMaxDatagram each: 1 MiB, within the flood's memory bound (docs/benchmark.md).
    static constexpr int kMaxBatch = 16;
#endif

    struct Batch; // where a receive puts what it read; the system's own layout

private:
    std::intptr_t m_handle = kNoHandle;
    std::unique_ptr<Batch> m_batch;
};
