// SPDX-License-Identifier: MIT
#pragma once
// The payloads that the flooder sends: one deterministic sequence per mix, so
// every receiver in a run gets exactly the same datagrams.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class PayloadMix { Small, Mixed, Lamp };

inline bool parseMix(std::string_view name, PayloadMix& mix)
{
    if (name == "small")
        mix = PayloadMix::Small;
    else if (name == "mixed")
        mix = PayloadMix::Mixed;
    else if (name == "lamp")
        mix = PayloadMix::Lamp;
    else
        return false;
    return true;
}

// The largest payload of an IPv4 UDP datagram.
constexpr std::size_t kLargestPayload = 65507;

class PayloadSequence {
public:
    explicit PayloadSequence(PayloadMix mix)
        : m_mix(mix)
        , m_bytes(kLargestPayload, 'x')
    {
        // Mixed payloads carry every byte value, zero included, after their number.
        for (std::size_t i = 0; i < m_bytes.size(); ++i)
            m_bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    }

    // The i-th payload; valid until the next call.
    std::string_view at(std::uint64_t i)
    {
        switch (m_mix) {
        case PayloadMix::Small: m_small = "datagram " + std::to_string(i); return m_small;
        case PayloadMix::Lamp: {
            static constexpr std::string_view commands[] = { "on", "off", "On", "Off", "ON", "OFF" };
            return commands[i % 6];
        }
        case PayloadMix::Mixed: break;
        }
        std::size_t size = mixedSize(i);
        std::string number = std::to_string(i) + ' ';
        std::size_t head = std::min(number.size(), size);
        m_bytes.replace(0, head, number, 0, head);
        return std::string_view(m_bytes).substr(0, size);
    }

    // Sizes from 0 to the largest: most are short, as on a real network, and
    // one in a hundred is large.
    static std::size_t mixedSize(std::uint64_t i)
    {
        std::uint64_t h = (i + 1) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
        std::uint64_t pick = h % 100;
        std::uint64_t spread = h >> 8;
        if (pick < 70)
            return spread % 65; // 0..64
        if (pick < 90)
            return 65 + spread % (1472 - 65); // up to one Ethernet frame
        if (pick < 99)
            return 1472 + spread % (16384 - 1472);
        if (pick == 99 && spread % 4 == 0)
            return kLargestPayload;
        return 16384 + spread % (kLargestPayload - 16384);
    }

private:
    PayloadMix m_mix;
    std::string m_bytes;
    std::string m_small;
};
