// SPDX-License-Identifier: MIT
// The ring between the Windows socket's receiver thread and the GUI thread:
// what it holds comes out whole and in order however the bytes wrap, and what
// does not fit is the newest, dropped, while what it holds stays.

#include "DatagramRing.h"

#include <doctest/doctest.h>

#include <deque>
#include <random>
#include <string>

namespace {

// Bytes that tell datagrams apart at every offset, so that one written over
// another's place shows.
std::string payloadOf(std::uint32_t serial, std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((serial * 131 + i * 7) & 0xff);
    return bytes;
}

struct Held {
    std::string payload;
    DatagramSender sender;
};

// Everything the ring holds is what was pushed and not popped, in order.
void checkHolds(const DatagramRing& ring, const std::deque<Held>& expected)
{
    REQUIRE(ring.count() == expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        INFO("held ", i);
        REQUIRE(ring.payload(i) == expected[i].payload);
        CHECK(ring.sender(i).address == expected[i].sender.address);
        CHECK(ring.sender(i).port == expected[i].sender.port);
    }
}

} // namespace

TEST_CASE("the ring gives back every datagram whole and in order while its bytes wrap around")
{
    // The smallest ring, so that nearly every large datagram runs past the end.
    DatagramRing ring(UdpSocket::kMaxDatagram, 64);
    std::mt19937 random(4000);
    // As a flood mixes them: mostly small, some of a frame, some up to the largest.
    std::discrete_distribution<int> kind({ 60, 20, 15, 5 });
    const std::size_t sizes[][2] = { { 0, 64 }, { 65, 1472 }, { 1473, 30000 }, { 30001, UdpSocket::kMaxDatagram } };
    std::deque<Held> expected;
    std::size_t dropped = 0;
    std::size_t bytesHeld = 0;
    for (std::uint32_t serial = 0; serial < 3000; ++serial) {
        const auto& range = sizes[kind(random)];
        const std::size_t size = std::uniform_int_distribution<std::size_t>(range[0], range[1])(random);
        const DatagramSender sender { 0x7f000001 + serial, static_cast<std::uint16_t>(serial) };
        Held held { payloadOf(serial, size), sender };
        const bool fits = expected.size() < 64 && bytesHeld + size <= UdpSocket::kMaxDatagram;
        INFO("datagram ", serial, " of ", size, " bytes");
        REQUIRE(ring.push(held.payload, sender) == fits);
        if (fits) {
            bytesHeld += size;
            expected.push_back(std::move(held));
        } else {
            ++dropped;
        }
        checkHolds(ring, expected);
        // Taken in batches of a few, now and then.
        if (serial % 3 == 0) {
            const std::size_t batch = std::min<std::size_t>(expected.size(), serial % 5);
            for (std::size_t i = 0; i < batch; ++i) {
                bytesHeld -= expected.front().payload.size();
                expected.pop_front();
            }
            ring.pop(batch);
            checkHolds(ring, expected);
        }
        CHECK(ring.bytesHeld() == bytesHeld);
    }
    // The run filled the ring over and over, so the drop rule was reached.
    CHECK(dropped > 100);
}

TEST_CASE("a full ring drops the newest datagram and keeps what it holds")
{
    struct Case {
        const char* name;
        std::size_t maxBytes;
        std::size_t maxDatagrams;
        std::size_t filler; // bytes of each datagram that fills it
        std::size_t refused; // bytes of one that then does not fit
    };
    const Case cases[] = {
        { "full by count", 1 << 20, 8, 10, 0 },
        { "full by bytes", UdpSocket::kMaxDatagram, 100, UdpSocket::kMaxDatagram / 4, UdpSocket::kMaxDatagram / 4 + 4 },
        { "full by one of the largest", UdpSocket::kMaxDatagram, 100, UdpSocket::kMaxDatagram, 1 },
    };
    for (const Case& c : cases) {
        INFO(c.name);
        DatagramRing ring(c.maxBytes, c.maxDatagrams);
        const std::size_t footprint = ring.footprint();
        std::deque<Held> expected;
        for (std::uint32_t serial = 0; ring.push(payloadOf(serial, c.filler), { serial, 1 }); ++serial)
            expected.push_back({ payloadOf(serial, c.filler), { serial, 1 } });
        REQUIRE(!expected.empty());
        CHECK(!ring.push(payloadOf(999, c.refused), { 999, 2 }));
        checkHolds(ring, expected);
        // Room again once the oldest is taken: the next comes after the rest.
        ring.pop(1);
        expected.pop_front();
        REQUIRE(ring.push(payloadOf(1000, c.filler), { 1000, 3 }));
        expected.push_back({ payloadOf(1000, c.filler), { 1000, 3 } });
        checkHolds(ring, expected);
        // Its memory is what it took when made, however full.
        CHECK(ring.footprint() == footprint);
        CHECK(footprint <= c.maxBytes + UdpSocket::kMaxDatagram + c.maxDatagrams * 32);
    }
}
