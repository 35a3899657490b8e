// SPDX-License-Identifier: MIT
// The toolkit-free rules: titles, error texts, numbers, the ANSI page,
// addresses, names for screen readers.

#include "AccessibleText.h"
#include "AnsiCodePage.h"
#include "ApplicationRules.h"
#include "DecimalText.h"
#include "Exception.h"
#include "FormatIPv4.h"
#include "HeadlessBackend.h"
#include "Property.h"
#include "TApplication.h"

#include <doctest/doctest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

using namespace std::string_literals;

// Puts the rules through tables of input and expected output, with INFO naming the row that fails.
// Text appears in two encodings: UTF-8 in paths, titles and captions of error boxes, and one byte
// per character in the program's own strings, written as hex escapes. The later tests on joined
// numbers look at ownership too, namely which text is copied and whether a property keeps its
// storage. The error box test works on the global Application and a shared list of boxes, so it
// counts from the list's old size and sets the title back.
TEST_CASE("the title is the program file's name, capitalised, up to its first dot")
{
    // The title as shown (UTF-8), and as the program's text (Title, in the
    // ANSI page, where a character it lacks is '?').
    struct Case {
        const char* name;
        std::string path;
        std::string title;
        std::string ansiTitle;
    };
    // Literals are split after \xDC and \xFF because a hex escape swallows any hex digits that
    // follow, such as the d of "dpl". What the page lacks turns into one '?' per character, not
    // per UTF-16 unit: U+10400 and five Cyrillic letters give six.
    const Case cases[] = {
        { "plain", "/usr/bin/udplamp", "udplamp", "udplamp" },
        { "windows path", "C:\\Apps\\UdpLamp.exe", "Udplamp", "Udplamp" },
        { "capitals after the first", "/opt/UDPLAMP", "Udplamp", "Udplamp" },
        { "cut at the first dot", "/x/udp.lamp.exe", "udp", "udp" },
        { "dot in the folder only", "/a.b/lamp", "lamp", "lamp" },
        { "no folder", "Lamp.EXE", "Lamp", "Lamp" },
        { "letters beyond ASCII", "/opt/ÜdpLämpe.bin", "Üdplämpe",
            "\xDC"
            "dpl\xE4mpe" },
        { "capitals only the page has", "/x/ÉŠŒŽŸ", "Éšœžÿ", "\xC9\x9A\x9C\x9E\xFF" },
        { "a character the page lacks", "/x/Lamp日", "Lamp日", "Lamp?" },
        { "Cyrillic", "C:\\Apps\\ЛАМПА.exe", "Лампа", "?????" },
        { "Greek", "/opt/ΛΑΜΠΑ", "Λαμπα", "?????" },
        // U+10400 has a small letter (U+10428), which only the rest takes.
        { "outside the BMP first", "/x/\U00010400ЛАМПА.exe", "\U00010400лампа", "??????" },
        { "outside the BMP after the first", "/x/Л\U00010400", "Л\U00010428", "??" },
        { "bytes that are not UTF-8",
            "/x/ab\xFF"
            "cd",
            "ab\uFFFDcd", "ab?cd" },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        const std::string title = applicationTitle(each.path);
        CHECK(title == each.title);
        CHECK(utf8ToAnsi(title) == each.ansiTitle);
    }
}

TEST_CASE("the error box is captioned with the title, and with the program's own once it sets one")
{
    const Exception error("Failed");
    std::vector<headless::ErrorBox>& boxes = headless::errorBoxes();
    // Other tests in the same process may have left boxes in the list, so the new ones are found
    // by their distance from this size.
    const std::size_t before = boxes.size();
    Application->ShowException(&error);
    // The program writes its texts in the ANSI page: "\xDC" is Ü, "\x80" is €.
    Application->Title = "\xDC"
                         "dp\x80";
    Application->ShowException(&error);
    // The title is global and would otherwise reach tests that run later.
    Application->Title = "udplamp";

    // Must hold before the two boxes are read by index.
    REQUIRE(boxes.size() == before + 2);
    CHECK(boxes[before].caption == "udplamp"); // the headless program's file name
    CHECK(boxes[before + 1].caption == "Üdp€");
}

// Colons and blanks are cut from the end in any mixture until another character stands there.
// "From : " loses a blank, a colon and a blank, while "Time: 12:30" ends in a digit and keeps its
// colons.
TEST_CASE("a label names its control by its caption without the colon and blanks that end it")
{
    struct Case {
        const char* name;
        std::string caption;
        std::string accessibleName;
    };
    const Case cases[] = {
        { "colon and blank", "Local Port: ", "Local Port" },
        { "colon", "Message:", "Message" },
        { "blanks around a colon", "From : ", "From" },
        { "colon inside kept", "Time: 12:30", "Time: 12:30" },
        { "leading blank kept", " Port", " Port" },
        { "nothing to cut", "Port", "Port" },
        { "only colons and blanks", " : ", "" },
        { "empty", "", "" },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        CHECK(accessibleNameFromCaption(each.caption) == each.accessibleName);
    }
}

TEST_CASE("the error box ends its text with a full stop unless it ends in punctuation")
{
    struct Case {
        const char* name;
        std::string message;
        std::string shown;
    };
    // '-', '.' and '/' follow one another in ASCII (0x2D to 0x2F), yet '/' still gets a full stop,
    // so these rows fix where punctuation ends. The byte \xE9 is negative where char is signed and
    // must nevertheless count as a letter. An empty message stays empty.
    const Case cases[] = {
        { "ends in a digit", "Unknown Error No. 98", "Unknown Error No. 98." },
        { "ends in a letter", "Port taken", "Port taken." },
        { "ends in a quote", "'abc' is not a valid integer value", "'abc' is not a valid integer value." },
        { "ends in !", "Stop!", "Stop!" },
        { "ends in .", "Done.", "Done." },
        { "ends in -", "a-", "a-" },
        { "ends in /", "a/", "a/." },
        { "empty", "", "" },
        { "ends above 127", "caf\xE9", "caf\xE9." },
    };
    for (const Case& each : cases) {
        INFO(each.name);
        CHECK(errorBoxText(each.message) == each.shown);
    }
}

TEST_CASE("StrToInt takes an optional sign and digits that fit in 32 bits, nothing else")
{
    struct Case {
        std::string text;
        bool valid;
        int value;
    };
    // 2147483647 is the largest 32-bit value, and one more must be refused rather than wrap round.
    // A sign needs a digit right after it, so "-" and "+-1" fail.
    const Case cases[] = {
        { "4000", true, 4000 },
        { "-12", true, -12 },
        { "+7", true, 7 },
        { "2147483647", true, 2147483647 },
        { "2147483648", false, 0 },
        { "abc", false, 0 },
        { "4000x", false, 0 },
        { "", false, 0 },
        { "-", false, 0 },
        { "+-1", false, 0 },
    };
    for (const Case& each : cases) {
        INFO("text: '", each.text, "'");
        if (each.valid) {
            CHECK(StrToInt(each.text) == each.value);
        } else {
            // The message quotes the text as it was given, so the empty text yields a pair of
            // quotes with nothing between them.
            const std::string message = "'" + each.text + "' is not a valid integer value";
            CHECK_THROWS_WITH_AS(StrToInt(each.text), message.c_str(), EConvertError);
        }
    }
}

TEST_CASE("IntToStr, alone and joined with text on either side")
{
    CHECK(IntToStr(0) == "0");
    CHECK(IntToStr(65507) == "65507");
    CHECK(IntToStr(-2147483648LL) == "-2147483648");
    // The smallest 64-bit number has no positive counterpart in its type, so a conversion that
    // simply negated it would overflow.
    CHECK(AnsiString(IntToStr(LLONG_MIN)) == "-9223372036854775808");
    CHECK(AnsiString(IntToStr(0) + " bytes received!") == "0 bytes received!");
    CHECK(AnsiString(IntToStr(65507) + " bytes received!") == "65507 bytes received!");
    CHECK("Unknown Error No. " + IntToStr(10048) == "Unknown Error No. 10048");
    CHECK(AnsiString("error ") + IntToStr(-1) == "error -1");
}

// What a number joined with Text gives, where the join compiles. (Kept off a
// requires-expression, which Debian 12's and 13's clang-format lay out apart.)
template <typename Text> using JoinedWith = decltype(IntToStr(7) + std::declval<Text>());
// A join that does not compile makes the concept false instead of stopping the build, which lets
// the test below assert that a join is refused.
template <typename Text>
concept JoinsWith = std::is_convertible_v<JoinedWith<Text>, AnsiString>;

TEST_CASE("a number joined with text that is not a literal holds its own copy of it")
{
    // Only a literal is kept as a view: text that dies at the end of the
    // statement, or that the target itself holds, is copied when joined.
    static_assert(std::is_same_v<decltype(IntToStr(7) + "literal"), JoinedText>);
    // c_str() yields a plain pointer, which says nothing about how long its text lives, so the
    // result is an AnsiString with its own copy.
    static_assert(std::is_same_v<decltype(IntToStr(7) + std::string("x").c_str()), AnsiString>);
    // A writable char array is not a literal and could change after the join, so it is not
    // accepted.
    static_assert(!JoinsWith<char(&)[4]>);

    // auto keeps the joined type as it is, and the temporary string is gone when this statement
    // ends. Its 40 characters are too long for the usual inline storage, so they lived on the
    // heap.
    auto fromTemporary = IntToStr(7) + std::string(40, 'x').c_str();
    std::string other(40, 'y'); // reuses the freed block, were it still read
    CHECK(AnsiString(fromTemporary) == "7" + std::string(40, 'x'));

    Property<AnsiString> status { [] { /* no owner to tell */ }, " bytes received, and more text than fits inline" };
    // The pointer leads into the very text being replaced. Without a copy, the assignment would
    // read characters it was already overwriting.
    status = IntToStr(65507) + status.get().c_str();
    CHECK(status.get() == "65507 bytes received, and more text than fits inline");
}

TEST_CASE("a status text set per datagram is written into the storage the last one left")
{
    int changes = 0;
    Property<AnsiString> status { [&changes] { ++changes; }, {} };
    // The longest text comes first: "65507 bytes received!" has 21 characters, so the storage it
    // leaves has room for the shorter ones that follow.
    status = IntToStr(65507) + " bytes received!";
    const char* storage = status.get().data();
    for (int count : { 2, 0, 1472, 65507 }) {
        status = IntToStr(count) + " bytes received!";
        CHECK(status.get() == std::to_string(count) + " bytes received!");
        // An unchanged address shows that the text was written in place.
        CHECK(status.get().data() == storage);
    }
    // One call for the first assignment and four from the loop, where each count differs from the
    // one before it.
    CHECK(changes == 5);
}

TEST_CASE("every byte of the ANSI page has its character and comes back")
{
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every.push_back(static_cast<char>(byte));
    // All 256 byte values go in, the zero byte included, and one unit must come out for each, so a
    // byte's value is also the index of its character below.
    const std::u16string units = ansiToUtf16(every);
    REQUIRE(units.size() == 256);
    CHECK(units[0x41] == u'A');
    CHECK(units[0x80] == u'€');
    CHECK(units[0x81] == char16_t(0x81)); // undefined in the page: the control character
    CHECK(units[0x9F] == u'Ÿ');
    CHECK(units[0xE9] == u'é');
    CHECK(utf16ToAnsi(units) == every); // every byte comes back
    CHECK(utf16ToAnsi(u"日€") == "?\x80"s); // what the page lacks becomes '?'
}

TEST_CASE("addresses are dotted decimal without leading zeros")
{
    struct Case {
        std::uint32_t address;
        std::string text;
    };
    // The highest byte comes first: 0x0A000A05 splits into 0A, 00, 0A and 05, which reads
    // 10.0.10.5.
    const Case cases[] = {
        { 0x7F000001, "127.0.0.1" },
        { 0, "0.0.0.0" },
        { 0xFFFFFFFF, "255.255.255.255" },
        { 0x0A000A05, "10.0.10.5" },
    };
    for (const Case& each : cases) {
        char buffer[16];
        const std::size_t length = formatIPv4(each.address, buffer);
        CHECK(std::string(buffer, length) == each.text);
    }
}
