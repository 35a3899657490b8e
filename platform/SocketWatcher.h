#pragma once
// The one hook into the toolkit's event loop that the UDP component needs: a
// call on the GUI thread whenever a datagram waits on the socket.

#include <cstdint>
#include <functional>
#include <memory>

class SocketWatcher {
public:
    virtual ~SocketWatcher() = default;
};

// Calls onReadable from the event loop while the socket has data waiting.
std::unique_ptr<SocketWatcher> watchSocket(std::intptr_t handle, std::function<void()> onReadable);
