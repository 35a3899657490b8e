// SPDX-License-Identifier: MIT
#pragma once
// The datagrams that the socket's receiver thread has read and the GUI thread
// has not yet announced, oldest first, in memory fixed when it is made. When
// one more does not fit, by its bytes or by the count, the newest is dropped
// and the ones held stay, as a socket's receive buffer drops on overflow.
// The reader takes them a batch at a time: a batch lent stays where it lies,
// and counts as held, until the reader's next turn forgets it.
// Not locked: the socket that owns it holds its lock around every call.

#include "UdpSocket.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class DatagramRing {
public:
    // Holds up to maxBytes of payload (at least the largest datagram) in up to
    // maxDatagrams datagrams.
    DatagramRing(std::size_t maxBytes, std::size_t maxDatagrams);

    // Copies the datagram in as the newest; false when it did not fit and was
    // dropped.
    bool push(std::string_view payload, const DatagramSender& sender);

    std::size_t count() const { return static_cast<std::size_t>(m_pushed - m_popped); }
    // The index-th oldest, index below count(); its bytes stay where they are
    // until it is popped.
    std::string_view payload(std::size_t index) const;
    DatagramSender sender(std::size_t index) const;
    // Forgets the oldest n, n at most count().
    void pop(std::size_t n);

    // Whether one more datagram fits, whatever its size.
    bool hasRoom() const;
    // The reader's turn: forgets the batch lent at its last turn and lends the
    // oldest, up to most, as indexes 0 on; returns how many.
    std::size_t lend(std::size_t most);
    // Whether the reader must come back for another turn without a new
    // datagram to call it: some are left behind the batch lent, or the batch
    // leaves no room for one more, which only the next turn's forgetting makes
    // (a writer that waits for room would otherwise wait for good).
    bool needsAnotherTurn() const;

    std::size_t bytesHeld() const { return static_cast<std::size_t>(m_bytesIn - m_bytesOut); }
    // The memory it took when made, whatever it holds.
    std::size_t footprint() const;

private:
    struct Entry {
        std::size_t offset;
        std::uint32_t size;
        DatagramSender sender;
    };
    const Entry& entry(std::size_t index) const;

    std::size_t m_maxBytes;
    std::size_t m_maxDatagrams;
    std::unique_ptr<char[]> m_bytes;
    std::unique_ptr<Entry[]> m_entries;
    // Counted from the start, never wrapped: positions are these modulo the sizes.
    std::uint64_t m_pushed = 0;
    std::uint64_t m_popped = 0;
    std::uint64_t m_bytesIn = 0;
    std::uint64_t m_bytesOut = 0;
    std::size_t m_lent = 0;
};
