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

// A ring's size, and the datagrams of one size that fill it.
struct RingFill {
    const char* name;
    std::size_t maxBytes;
    std::size_t maxDatagrams;
    std::size_t filler; // bytes of each datagram that fills it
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
    struct Case : RingFill {
        std::size_t refused; // bytes of one that then does not fit
    };
    const Case cases[] = {
        { { "full by count", 1 << 20, 8, 10 }, 0 },
        { { "full by bytes", UdpSocket::kMaxDatagram, 100, UdpSocket::kMaxDatagram / 4 },
            UdpSocket::kMaxDatagram / 4 + 4 },
        { { "full by one of the largest", UdpSocket::kMaxDatagram, 100, UdpSocket::kMaxDatagram }, 1 },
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

// The receiver thread reads only while the ring has room for one more of the
// largest, and waits otherwise; the reader takes a batch when woken, and
// only its next turn forgets that batch. So a turn that leaves no room must
// call for another, or nothing would ever wake either side again.
TEST_CASE("a batch that leaves the ring without room calls the reader back")
{
    struct Case : RingFill {
        std::size_t batch; // the reader's batch
    };
    const Case cases[] = {
        { { "full by bytes, the batch takes the rest", 4 * 1024 * 1024, 4096, UdpSocket::kMaxDatagram }, 256 },
        { { "full by bytes of mid-sized ones", 4 * UdpSocket::kMaxDatagram, 4096, 30000 }, 256 },
        { { "full by count, the batch takes the rest", 1 << 20, 16, 10 }, 256 },
        { { "full by bytes, the batch takes some", 4 * 1024 * 1024, 4096, UdpSocket::kMaxDatagram }, 16 },
    };
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        DatagramRing ring(c.maxBytes, c.maxDatagrams);
        std::uint32_t serial = 0;
        for (; ring.hasRoom(); ++serial)
            REQUIRE(ring.push(payloadOf(serial, c.filler), { serial, 1 }));
        const std::size_t held = ring.count();
        const std::size_t lent = ring.lend(c.batch);
        CHECK(lent == std::min(held, c.batch));
        // The batch lies where it was, held, so the thread still has no room...
        CHECK(!ring.hasRoom());
        REQUIRE(ring.payload(0) == payloadOf(0, c.filler));
        // ...and the reader is called back, whose turn then makes room.
        CHECK(ring.needsAnotherTurn());
        ring.lend(c.batch);
        CHECK(ring.hasRoom());
        CHECK(ring.count() == held - lent);
    }
}

// Every order in which the two threads can take their steps: the thread reads
// while there is room and otherwise waits to be told of room; the reader takes
// a turn when a wake is due, at most a batch, which it then hands back at its
// next turn. From no state may both be left waiting on each other.
TEST_CASE("no order of datagrams and turns leaves the ring's thread and its reader waiting on each other")
{
    std::mt19937 random(32);
    const std::string payloads[]
        = { "", "on", std::string(1472, 'm'), std::string(30000, 'l'), std::string(UdpSocket::kMaxDatagram, 'x') };
    for (int run = 0; run < 100; ++run) {
        DatagramRing ring(2 * UdpSocket::kMaxDatagram + 1000, 64);
        const std::size_t batch = std::uniform_int_distribution<std::size_t>(1, 80)(random);
        bool wakeDue = false; // the wake the reader waits on
        bool threadWaits = false; // for room, told by the reader's turn
        std::uint32_t serial = 0;
        for (int step = 0; step < 1000; ++step) {
            INFO("run ", run, " step ", step, " batch ", batch);
            if (!threadWaits && std::bernoulli_distribution(0.6)(random)) {
                if (!ring.hasRoom()) {
                    threadWaits = true;
                } else {
                    // The largest more often, so that the ring fills by bytes.
                    const std::size_t kind = std::uniform_int_distribution<std::size_t>(0, 6)(random);
                    REQUIRE(ring.push(payloads[std::min<std::size_t>(kind, 4)], { serial++, 1 }));
                    // A datagram with no wake pending makes one due.
                    wakeDue = true;
                }
            } else if (wakeDue) {
                wakeDue = false;
                ring.lend(batch);
                wakeDue = ring.needsAnotherTurn();
                if (threadWaits && ring.hasRoom())
                    threadWaits = false;
            }
            REQUIRE_FALSE((threadWaits && !wakeDue));
        }
    }
}
