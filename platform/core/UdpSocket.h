// SPDX-License-Identifier: MIT
#pragma once
// A plain IPv4 UDP socket that only receives: errors are error codes, left for
// the component above to turn into its exception.

#include <cstddef>
#include <cstdint>

struct DatagramSender {
    std::uint32_t address = 0; // host byte order
    std::uint16_t port = 0;
};

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket() { close(); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Opens a non-blocking socket bound to the port on all local IPv4
    // addresses, never sharing the port with another socket. Returns 0 or the
    // system's error code.
    int open(int port);
    void close();
    bool isOpen() const { return m_handle != kNoHandle; }
    std::intptr_t handle() const { return m_handle; }

    // Reads the next waiting datagram whole into the buffer. Returns its length
    // (0 for an empty datagram), or -1 when none is waiting or the read failed.
    long receive(char* buffer, std::size_t capacity, DatagramSender& sender);

    static constexpr std::intptr_t kNoHandle = -1;

private:
    std::intptr_t m_handle = kNoHandle;
};
