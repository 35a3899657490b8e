// SPDX-License-Identifier: MIT
#pragma once
// The UDP component: it listens on LocalPort and announces every datagram on
// the GUI thread through OnDataReceived, one at a time, in arrival order.

#include "Events.h"
#include "Property.h"
#include "SocketWatch.h"
#include "UdpSocket.h"

#include <chrono>
#include <string_view>

// A socket that cannot be made or bound: "Unknown Error No. " and the system's code.
class UDPSockError : public Exception {
public:
    explicit UDPSockError(int code);
};

class TNMUDP : public TComponent {
public:
    explicit TNMUDP(TComponent* owner);
    ~TNMUDP() override;

    // Setting it releases the socket held before and listens on the port,
    // even one equal to the last: the stored value is not listened on until
    // a handler sets it, and a handler that sets it drops the datagrams of
    // the batch not yet announced, whatever the port.
    Property<int, Notify::OnEveryAssignment> LocalPort { [this] { listen(); }, 0 };
    TOnReceive OnDataReceived;

    // Stored LocalPort is kept, not applied: the socket opens when a handler sets it.
    bool readProperty(std::string_view name, const StoredValue& value) override;

    // During OnDataReceived: copies the datagram being announced into buffer,
    // never more than length bytes (none for a length of 0 or less), and sets
    // count to the number copied.
    void ReadBuffer(char* buffer, int length, int& count);

    // Raises OnDataReceived for one datagram. Every datagram read from the
    // socket comes through here, and so may one that a fuzzer or test makes
    // up without a socket. The payload must live until the call returns.
    void announceDatagram(std::string_view payload, const DatagramSender& sender);

    // Datagrams announced per wake, at most this many and for about this long,
    // so that painting and input are never starved (docs/benchmark.md: "A wake reads a batch").
    static constexpr int kBatchLimit = UdpSocket::kMaxBatch;
    static constexpr std::chrono::milliseconds kBatchTime { 2 };
    // Test seam: kBatchTime, unless a test widens it to see the count's bound
    // alone on a system too slow to fill a batch in that time.
    std::chrono::nanoseconds batchTime = kBatchTime;
    // Every datagram is read whole, up to the largest an IPv4 UDP datagram can carry.
    static constexpr std::size_t kMaxDatagram = UdpSocket::kMaxDatagram;

private:
    // Releases the socket and listens on LocalPort.
    void listen();
    void announceWaitingDatagrams();

    UdpSocket m_socket;
    SocketWatch m_watch;
    // How many datagrams the next wake reads, from 1 up to kBatchLimit: the
    // clock is read at a wake's start and end, never per datagram, so the
    // time is kept by sizing the next batch from how long this one took.
    int m_batchSize = 1;
    // Counts the sockets opened, so that a batch read from a socket that a
    // handler has since replaced is not announced further.
    unsigned m_opened = 0;
    // The datagram being announced, empty between announcements.
    std::string_view m_announced;
};
