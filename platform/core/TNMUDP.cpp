// SPDX-License-Identifier: MIT
#include "TNMUDP.h"

#include "DecimalText.h"
#include "FormatIPv4.h"
#include "MonotonicClock.h"
#include "StoredValue.h"

#include <algorithm>
#include <chrono>
#include <cstring>

// Opens a UDP socket whenever LocalPort is assigned and turns waiting datagrams into
// OnDataReceived calls. The watch wakes announceWaitingDatagrams, which reads a batch, announces
// it in order and sizes the next batch by the time taken. ReadBuffer has bytes to copy only while
// an announcement is running.
UDPSockError::UDPSockError(int code)
    : Exception("Unknown Error No. " + IntToStr(code))
{
}

TNMUDP::TNMUDP(TComponent* owner)
    : TComponent(owner)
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

void TNMUDP::listen()
{
    m_watch.stop();
    // Counted before opening, so a running batch ends even if the open fails and the handler
    // catches the exception.
    ++m_opened;
    if (int error = m_socket.open(LocalPort))
        throw UDPSockError(error);
    m_watch.start(m_socket.handle(), [this] { announceWaitingDatagrams(); });
}

void TNMUDP::announceWaitingDatagrams()
{
    const auto start = MonotonicClock::now();
    const unsigned opened = m_opened;
    const int asked = m_batchSize;
    const int received = m_socket.receive(asked);
    // A handler that sets LocalPort releases the socket, and with it the
    // datagrams of the batch that are not announced yet, as if they had still
    // been waiting in it.
    for (int i = 0; i < received && m_opened == opened; ++i)
        announceDatagram(m_socket.datagram(i), m_socket.sender(i));
    if (m_opened != opened || received == 0)
        return;

    const auto took = MonotonicClock::now() - start;
    if (took > batchTime)
        m_batchSize = std::max(1, static_cast<int>(received * batchTime / took));
    else if (received == asked)
        m_batchSize = std::min(kBatchLimit, asked * 2);
}

void TNMUDP::announceDatagram(std::string_view payload, const DatagramSender& sender)
{
    char address[16];
    std::size_t addressLength = formatIPv4(sender.address, address);
    m_announced = payload;
    // The destructor empties the view even when the handler throws.
    struct Forget {
        std::string_view& announced;
        ~Forget() { announced = {}; }
    } forget { m_announced };
    if (OnDataReceived)
        OnDataReceived(this, static_cast<int>(payload.size()), AnsiString(address, addressLength), sender.port);
}

void TNMUDP::ReadBuffer(char* buffer, int length, int& count)
{
    // A negative length becomes 0 before the cast, which would otherwise make it huge.
    std::size_t copied = std::min(m_announced.size(), static_cast<std::size_t>(std::max(length, 0)));
    if (copied)
        std::memcpy(buffer, m_announced.data(), copied);
    count = static_cast<int>(copied);
}
