// SPDX-License-Identifier: MIT
#pragma once
// Sends real datagrams over loopback, from a chosen local address, to a port
// of freeUdpPort's or to 4000.

#include "FreeUdpPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

// Owns one UDP socket for its whole life, so every datagram from one sender leaves from the same
// address and port.
class UdpSender {
public:
    explicit UdpSender(const char* fromAddress = "127.0.0.1")
    {
        m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            throw std::runtime_error("socket");
        // The port stays zero, which lets the system pick a free one at bind.
        sockaddr_in local {};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, fromAddress, &local.sin_addr);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0)
            throw std::runtime_error(std::string("bind to ") + fromAddress);
    }
    ~UdpSender() { ::close(m_fd); }
    // A copy would close the same descriptor a second time.
    UdpSender(const UdpSender&) = delete;
    UdpSender& operator=(const UdpSender&) = delete;

    bool send(std::string_view payload, int port, const char* toAddress = "127.0.0.1") const
    {
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, toAddress, &to.sin_addr);
        // True means the system took the whole payload, not that anyone received it. An empty
        // payload sends an empty datagram and compares 0 with 0; a failure returns -1 and gives
        // false.
        return ::sendto(m_fd, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to)
            == static_cast<ssize_t>(payload.size());
    }

private:
    int m_fd = -1;
};
