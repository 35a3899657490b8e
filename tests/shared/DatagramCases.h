// SPDX-License-Identifier: MIT
#pragma once
// Reads tests/shared/datagrams.txt, the one table of datagram cases (its header says
// how it is written). No toolkit: the core suite, the Qt suite and the fuzz
// corpus's maker all read it through here.

#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The six members stand in the order of a row's fields, because readDatagramCases fills them by
// position. Payload and text may hold zero bytes, so go by size(), not by a terminator.
struct DatagramCase {
    std::string name;
    std::string payload;
    bool litBefore = false;
    std::string text; // what the message field shows
    int count = 0; // what the status line counts
    bool litAfter = false;
};

namespace datagram_cases {

inline int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    throw std::runtime_error("datagrams.txt: bad hex digit");
}

// One character, escaped or not, from the front of text.
inline char takeCharacter(std::string_view& text)
{
    // The caller makes sure text is not empty. What is consumed here is gone from the caller's
    // view too.
    char c = text.front();
    text.remove_prefix(1);
    if (c != '\\')
        return c;
    if (text.empty())
        throw std::runtime_error("datagrams.txt: a lone backslash");
    char escape = text.front();
    text.remove_prefix(1);
    switch (escape) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case '0': return '\0';
    case 'x': {
        if (text.size() < 2)
            throw std::runtime_error("datagrams.txt: \\x needs two hex digits");
        // High digit first: \x1F gives 1 * 16 + 15 = 31.
        char byte = static_cast<char>(hexDigit(text[0]) * 16 + hexDigit(text[1]));
        text.remove_prefix(2);
        return byte;
    }
    // Any other escaped character stands for itself, so \{ is a plain brace that decode does not
    // take for a repeat.
    default: return escape; // \\ and \|
    }
}

inline std::string decode(std::string_view text)
{
    std::string bytes;
    while (!text.empty()) {
        if (text.front() == '{') {
            // In {3*a} the star is at index 2, so substr(1, 1) yields the count 3 and the result
            // is aaa. The repeated character may itself be an escape, as in {2*\x00} for two zero
            // bytes. Without a number to read, stoul throws.
            std::size_t star = text.find('*');
            if (star == std::string_view::npos)
                throw std::runtime_error("datagrams.txt: {N*c} without *");
            std::size_t times = std::stoul(std::string(text.substr(1, star - 1)));
            text.remove_prefix(star + 1);
            char repeated = takeCharacter(text);
            if (text.empty() || text.front() != '}')
                throw std::runtime_error("datagrams.txt: {N*c} without }");
            text.remove_prefix(1);
            bytes.append(times, repeated);
        } else {
            bytes.push_back(takeCharacter(text));
        }
    }
    return bytes;
}

inline std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // getline can leave the carriage return of a CRLF line end, so it is cut here too.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The fields of a line, split at every "|" that is not escaped.
inline std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> found;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Skips the escaped character but keeps the backslash for decode: a\|b | c splits into
        // a\|b and c.
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '|') {
            found.push_back(trimmed(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The last field has no bar after it and is added even when empty, so five unescaped bars make
    // six fields.
    found.push_back(trimmed(line.substr(start)));
    return found;
}

inline bool bulb(std::string_view word)
{
    if (word == "lit")
        return true;
    if (word == "unlit")
        return false;
    throw std::runtime_error("datagrams.txt: a bulb is lit or unlit, not " + std::string(word));
}

} // namespace datagram_cases

inline std::vector<DatagramCase> readDatagramCases(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    std::vector<DatagramCase> cases;
    for (std::string line; std::getline(file, line);) {
        std::string_view content = datagram_cases::trimmed(line);
        if (content.empty() || content.front() == '#')
            continue;
        // These views point into line and hold only for this turn of the loop, so the case below
        // copies what it keeps.
        std::vector<std::string_view> field = datagram_cases::fields(content);
        if (field.size() != 6)
            throw std::runtime_error("datagrams.txt: six fields expected in: " + line);
        // Trimming came before decoding, so a payload's outer blank has to be written as \x20 or
        // as a repeat to survive. The name is stored undecoded.
        cases.push_back({ std::string(field[0]), datagram_cases::decode(field[1]), datagram_cases::bulb(field[2]),
            datagram_cases::decode(field[3]), std::stoi(std::string(field[4])), datagram_cases::bulb(field[5]) });
    }
    return cases;
}
