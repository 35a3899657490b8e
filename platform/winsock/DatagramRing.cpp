// SPDX-License-Identifier: MIT
#include "DatagramRing.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// Each payload is written whole at the next byte after the one before, so that
// it can be read back as one string_view. One that starts near the end runs on
// past it into an overhang the size of the largest datagram, rather than
// wrapping around: the bytes it covers there stand for the ring's first bytes,
// which stay unused until it is popped, as the count of bytes held includes
// them. So the overhang is never written twice while read.
DatagramRing::DatagramRing(std::size_t maxBytes, std::size_t maxDatagrams)
    : m_maxBytes(maxBytes)
    , m_maxDatagrams(maxDatagrams)
    , m_bytes(std::make_unique_for_overwrite<char[]>(maxBytes + UdpSocket::kMaxDatagram))
    , m_entries(std::make_unique_for_overwrite<Entry[]>(maxDatagrams))
{
    if (maxBytes < UdpSocket::kMaxDatagram || maxDatagrams == 0)
        throw std::invalid_argument("DatagramRing: room for one datagram of any size at least");
}

bool DatagramRing::push(std::string_view payload, const DatagramSender& sender)
{
    if (payload.size() > UdpSocket::kMaxDatagram || count() == m_maxDatagrams
        || payload.size() > m_maxBytes - bytesHeld())
        return false;
    const auto offset = static_cast<std::size_t>(m_bytesIn % m_maxBytes);
    if (!payload.empty())
        std::memcpy(m_bytes.get() + offset, payload.data(), payload.size());
    m_entries[m_pushed % m_maxDatagrams] = { offset, static_cast<std::uint32_t>(payload.size()), sender };
    ++m_pushed;
    m_bytesIn += payload.size();
    return true;
}

const DatagramRing::Entry& DatagramRing::entry(std::size_t index) const
{
    return m_entries[(m_popped + index) % m_maxDatagrams];
}

std::string_view DatagramRing::payload(std::size_t index) const
{
    const Entry& e = entry(index);
    return { m_bytes.get() + e.offset, e.size };
}

DatagramSender DatagramRing::sender(std::size_t index) const
{
    return entry(index).sender;
}

void DatagramRing::pop(std::size_t n)
{
    for (; n > 0 && m_popped < m_pushed; --n) {
        m_bytesOut += entry(0).size;
        ++m_popped;
    }
}

bool DatagramRing::hasRoom() const
{
    return count() < m_maxDatagrams && m_maxBytes - bytesHeld() >= UdpSocket::kMaxDatagram;
}

std::size_t DatagramRing::lend(std::size_t most)
{
    pop(m_lent);
    m_lent = std::min(count(), most);
    return m_lent;
}

bool DatagramRing::needsAnotherTurn() const
{
    return count() > m_lent || !hasRoom();
}

std::size_t DatagramRing::footprint() const
{
    return m_maxBytes + UdpSocket::kMaxDatagram + m_maxDatagrams * sizeof(Entry);
}
