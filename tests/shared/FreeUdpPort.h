// SPDX-License-Identifier: MIT
#pragma once
// A UDP port for a test to listen on, on Linux and on Windows alike.

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <stdexcept>

// A UDP port that nothing on this machine holds right now, and never the
// program's own 4000: the system picks it for a socket bound to port 0.
inline int freeUdpPort()
{
#ifdef _WIN32
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        throw std::runtime_error("WSAStartup failed");
    using Length = int;
#else
    using Length = socklen_t;
#endif
    int port = 0;
    while (port == 0 || port == 4000) {
        auto probe = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        Length length = sizeof local;
        const bool bound = ::bind(probe, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0
            && ::getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0;
#ifdef _WIN32
        closesocket(probe);
#else
        ::close(probe);
#endif
        if (!bound)
            throw std::runtime_error("no free UDP port");
        port = ntohs(local.sin_port);
    }
#ifdef _WIN32
    WSACleanup();
#endif
    return port;
}
