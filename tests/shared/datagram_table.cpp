// SPDX-License-Identifier: MIT
// The datagram table for tests/wine/wine_window_test.sh, which drives udplamp.exe under
// Wine from Linux: a shell cannot carry a payload's zero bytes, so the cases
// are read and described here, and their payloads written to files for
// tests/shared/udp_send.sh to send, through the same reader as every other test: the
// table's escapes are decoded in one place only.
//
//   datagram_table list TABLE             a line per case: lit|unlit before,
//                                         count, lit|unlit after, name
//   datagram_table shown TABLE N pictures|carets
//                                         case N's message (from 1) as
//                                         window_texts.exe writes it
//   datagram_table payload TABLE N        case N's payload on standard output

#include "DatagramCases.h"

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const char* bulbWord(bool lit)
{
    return lit ? "lit" : "unlit";
}

// What window_texts.exe writes for a message of these bytes: printable ASCII
// as itself but the backslash, which it escapes; a control byte as its
// control picture (U+2400 to U+2421), or in caret notation (^J), which is
// what a font without the pictures gets; a byte Windows-1252 leaves undefined
// as <81>; any other byte as \xHH.
std::string shown(const std::string& bytes, bool pictures)
{
    std::string written;
    char piece[16];
    for (unsigned char byte : bytes) {
        if (byte < 0x20 || byte == 0x7F) {
            if (pictures)
                std::snprintf(piece, sizeof piece, "\\u%04X", 0x2400 + (byte == 0x7F ? 0x21 : byte));
            else
                std::snprintf(piece, sizeof piece, "^%c", byte == 0x7F ? '?' : byte + 0x40);
        } else if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) {
            std::snprintf(piece, sizeof piece, "<%02X>", byte);
        } else if (byte < 0x7F && byte != '\\') {
            piece[0] = static_cast<char>(byte);
            piece[1] = '\0';
        } else {
            std::snprintf(piece, sizeof piece, "\\x%02X", byte);
        }
        written += piece;
    }
    return written;
}

const DatagramCase& caseNumber(const std::vector<DatagramCase>& cases, const char* number)
{
    const unsigned long n = std::stoul(number);
    if (n < 1 || n > cases.size())
        throw std::runtime_error(std::string("no case ") + number + " in the table");
    return cases[n - 1];
}

int usage()
{
    std::fputs("usage: datagram_table list TABLE | shown TABLE N pictures|carets | payload TABLE N\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 2 && args[0] == "list") {
            for (const DatagramCase& one : readDatagramCases(args[1]))
                std::printf(
                    "%s|%d|%s|%s\n", bulbWord(one.litBefore), one.count, bulbWord(one.litAfter), one.name.c_str());
        } else if (args.size() == 4 && args[0] == "shown" && (args[3] == "pictures" || args[3] == "carets")) {
            std::puts(shown(caseNumber(readDatagramCases(args[1]), argv[3]).text, args[3] == "pictures").c_str());
        } else if (args.size() == 3 && args[0] == "payload") {
            // A copy: the cases read here last only to the end of the line.
            const std::string payload = caseNumber(readDatagramCases(args[1]), argv[3]).payload;
            std::fwrite(payload.data(), 1, payload.size(), stdout);
        } else {
            return usage();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "datagram_table: %s\n", error.what());
        return 1;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
