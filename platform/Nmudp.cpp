/*
 * Receives UDP datagrams and hands them one by one to OnDataReceived. Setting LocalPort reopens
 * the socket and installs a watcher, whose calls read a batch into one reused buffer. While the
 * handler runs, m_announced views the current payload and ReadBuffer copies from it.
 */
#include "Nmudp.h"

#include "Application.h"

#include <algorithm>
#include <cstring>

UDPSockError::UDPSockError(int code) : Exception("Unknown Error No. " + IntToStr(code)) {}

TNMUDP::TNMUDP(TComponent* owner) : TComponent(owner), m_datagram(kMaxDatagram) {}

TNMUDP::~TNMUDP() = default;

void TNMUDP::propertyChanged()
{
    // The watcher goes first because it is tied to the handle that open replaces. If open fails,
    // the exception leaves no watcher behind.
    m_watcher.reset();
    if (int error = m_socket.open(LocalPort))
        throw UDPSockError(error);
    m_watcher = watchSocket(m_socket.handle(), [this] { announceWaitingDatagrams(); });
}

void TNMUDP::announceWaitingDatagrams()
{
    // A handler that runs a nested event loop must not see a second datagram
    // before it returns; the watcher calls again once it has.
    if (m_announcing)
        return;
    m_announcing = true;
    // Clears the flag on every way out, including an exception from the handler; left set, it
    // would silence all later wakes.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_announcing};

    // The conditions are tested again after each handler, which may have changed them.
    for (int i = 0; i < kBatchLimit && m_socket.isOpen() && !Application->failing(); ++i) {
        DatagramSender sender;
        long size = m_socket.receive(m_datagram.data(), m_datagram.size(), sender);
        // A size of 0 is an empty datagram and is still announced; a negative one ends the batch.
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
    struct Forget {
        std::string_view& announced;
        ~Forget() { announced = {}; }
    } forget{m_announced};
    if (OnDataReceived)
        OnDataReceived(this, static_cast<int>(payload.size()), AnsiString(address, addressLength), sender.port);
}

void TNMUDP::ReadBuffer(char* buffer, int length, int& count)
{
    // A negative length becomes 0 before the cast, which would otherwise turn it into a huge size.
    // Nothing is consumed: a second call copies from the start again.
    std::size_t copied = std::min(m_announced.size(), static_cast<std::size_t>(std::max(length, 0)));
    if (copied)
        std::memcpy(buffer, m_announced.data(), copied);
    count = static_cast<int>(copied);
}
