// SPDX-License-Identifier: MIT
#include "Nmudp.h"

#include "FormatIPv4.h"
#include "StoredValue.h"

#include <algorithm>
#include <chrono>
#include <cstring>

// Receives UDP datagrams and raises an event for each. Setting the port reopens the socket and
// starts a watch on it; a wake of that watch reads datagrams one by one into a single reused
// buffer. While the handler runs, ReadBuffer copies from that buffer through a view that is
// emptied afterwards.
UDPSockError::UDPSockError(int code)
    : Exception("Unknown Error No. " + IntToStr(code))
{
}

TNMUDP::TNMUDP(TComponent* owner)
    : TComponent(owner)
    , m_datagram(kMaxDatagram)
{
}

TNMUDP::~TNMUDP() = default;

bool TNMUDP::readProperty(std::string_view name, const StoredValue& value)
{
    if (name == "LocalPort")
        LocalPort.assignQuietly(value.integer());
    else if (name == "OnDataReceived")
        OnDataReceived = value.event<TOnReceive>();
    else
        return false;
    return true;
}

void TNMUDP::propertyChanged()
{
    // Stopped before the open, so that a failed open throws with no watch left running.
    m_watch.stop();
    if (int error = m_socket.open(LocalPort))
        throw UDPSockError(error);
    m_watch.start(m_socket.handle(), [this] { announceWaitingDatagrams(); });
}

void TNMUDP::announceWaitingDatagrams()
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatchLimit && m_socket.isOpen(); ++i) {
        // A slow system (or a slow handler) ends the batch early, so that a
        // wake never holds the window for long.
        if (i > 0 && std::chrono::steady_clock::now() - start >= kBatchTime)
            return;
        DatagramSender sender;
        long size = m_socket.receive(m_datagram.data(), m_datagram.size(), sender);
        // A size of 0 is an empty datagram and is still announced; only a negative one ends the
        // batch.
        if (size < 0)
            return;
        announceDatagram(std::string_view(m_datagram.data(), static_cast<std::size_t>(size)), sender);
    }
}

void TNMUDP::announceDatagram(std::string_view payload, const DatagramSender& sender)
{
    char address[16];
    std::size_t addressLength = formatIPv4(sender.address, address);
    m_announced = payload;
    // A destructor empties the view, so that it is cleared even when the handler throws.
    struct Forget {
        std::string_view& announced;
        ~Forget() { announced = {}; }
    } forget { m_announced };
    if (OnDataReceived)
        OnDataReceived(this, static_cast<int>(payload.size()), AnsiString(address, addressLength), sender.port);
}

void TNMUDP::ReadBuffer(char* buffer, int length, int& count)
{
    // A negative length becomes 0 before the cast, which would otherwise turn it into a huge size.
    std::size_t copied = std::min(m_announced.size(), static_cast<std::size_t>(std::max(length, 0)));
    if (copied)
        std::memcpy(buffer, m_announced.data(), copied);
    count = static_cast<int>(copied);
}
