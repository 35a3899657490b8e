// SPDX-License-Identifier: MIT
// The ceiling on Windows: the plainest Winsock receiver, one thread in a
// blocking recvfrom loop on UDP port 4000 into one buffer, counting. Prints
// "ready" once bound and, when no datagram came for a while, its count.

// Before windows.h, which WinMeasure.h brings.
#include <winsock2.h>

#include "WinMeasure.h"

#include <vector>

int main()
{
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
        return 1;
    SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    int size = 4 * 1024 * 1024; // as much as udplamp asks for
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size);
    DWORD timeoutMs = 50; // to look at the clock now and then while nothing comes
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeoutMs), sizeof timeoutMs);
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_port = htons(4000);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        std::fprintf(stderr, "bare_winsock_receiver: bind: error %d\n", WSAGetLastError());
        return 1;
    }
    std::vector<char> buffer(65536);
    WinReceiverCount count;
    const std::int64_t ready = counterNs();
    printReady();
    while (!count.done(ready)) {
        sockaddr_in from {};
        int fromLength = sizeof from;
        int got = recvfrom(
            socket, buffer.data(), static_cast<int>(buffer.size()), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (got != SOCKET_ERROR)
            count.note();
    }
    count.print();
    closesocket(socket);
    WSACleanup();
    return 0;
}
