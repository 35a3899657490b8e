#pragma once
// The UDP component: it listens on LocalPort and announces every datagram on
// the GUI thread through OnDataReceived, one at a time, in arrival order.

#include "Events.h"
#include "Property.h"
#include "SocketWatcher.h"
#include "UdpSocket.h"

#include <string_view>
#include <vector>

// A socket that cannot be made or bound: "Unknown Error No. " and the system's code.
class UDPSockError : public Exception {
public:
    explicit UDPSockError(int code);
};

class TNMUDP : public TComponent, protected PropertyObserver {
public:
    explicit TNMUDP(TComponent* owner);
    ~TNMUDP() override;

    // Setting it releases the socket held before and listens on the new port.
    Property<int> LocalPort{*this, 0};
    TOnReceive OnDataReceived;

    // During OnDataReceived: copies at most length bytes of the datagram being
    // announced into buffer and sets count to the number copied.
    void ReadBuffer(char* buffer, int length, int& count);

    // Raises OnDataReceived for one datagram. Every datagram read from the
    // socket comes through here, and so may one that a fuzzer or test makes
    // up without a socket. The payload must live until the call returns.
    void announceDatagram(std::string_view payload, const DatagramSender& sender);

    // Datagrams announced per wake of the event loop, so that painting and
    // input are never starved however fast datagrams come.
    static constexpr int kBatchLimit = 64;
    // The largest payload an IPv4 UDP datagram can carry, plus one so that a
    // longer one (impossible on IPv4) could be told apart.
    static constexpr std::size_t kMaxDatagram = 65508;

protected:
    void propertyChanged() override;

private:
    void announceWaitingDatagrams();

    UdpSocket m_socket;
    std::unique_ptr<SocketWatcher> m_watcher;
    // Read into once per datagram, allocated once.
    std::vector<char> m_datagram;
    // The datagram being announced, empty between announcements.
    std::string_view m_announced;
    bool m_announcing = false;
};
