// The toolkit-free rules: titles, error texts, numbers, the ANSI page, what an
// edit shows of a text, addresses.

#include "AnsiCodePage.h"
#include "ApplicationRules.h"
#include "TestSupport.h"
#include "UdpSocket.h"
#include "VisibleText.h"

#include <algorithm>

using namespace std::string_literals;

namespace {

// Stands in for a font that has a picture for whatever it is asked about. The default-built one
// below has none, so the same text can be checked in both notations without a real font.
const ControlPictures kEveryPicture([](char16_t) { return true; });
const ControlPictures kNoPicture;

QString shown(const std::string& text, const ControlPictures& pictures)
{
    return QString::fromStdU16String(visibleText(text, pictures));
}

// Draws nothing, or takes a line of its own: what no edit may be given.
bool invisible(char16_t unit)
{
    // Judges UTF-16 units, not bytes of the message: byte 0x80 becomes U+20AC in the page and
    // passes, while byte 0x81 stays 0x81 there and counts as invisible.
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

} // namespace

// A slot runs once per row of the slot named like it plus _data, and QFETCH looks columns up by
// name and exact type. The s suffix on the literals matters for that: a plain literal would be
// streamed as a QString and not match a std::string column.
class TestRules : public QObject {
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("title");
        QTest::newRow("plain") << "/usr/bin/udplamp"s << "udplamp"s;
        // The backslash separates folders too, and the first letter keeps its case while the rest
        // goes to lower case: UdpLamp.exe gives Udplamp, but udplamp above stays as it is.
        QTest::newRow("windows path") << "C:\\Apps\\UdpLamp.exe"s << "Udplamp"s;
        QTest::newRow("capitals after the first") << "/opt/UDPLAMP"s << "Udplamp"s;
        QTest::newRow("cut at the first dot") << "/x/udp.lamp.exe"s << "udp"s;
        // The folder has to go before the dot is looked for; the other way round, the dot in a.b
        // would cut the name off.
        QTest::newRow("dot in the folder only") << "/a.b/lamp"s << "lamp"s;
        QTest::newRow("no folder") << "Lamp.EXE"s << "Lamp"s;
    }
    void title()
    {
        QFETCH(std::string, path);
        QFETCH(std::string, title);
        QCOMPARE(applicationTitle(path), title);
    }

    void errorText_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("ends in a digit") << "Unknown Error No. 98"s << "Unknown Error No. 98."s;
        QTest::newRow("ends in a letter") << "Port taken"s << "Port taken."s;
        // No single cut-off on the byte value gives these rows: the quote (0x27) gets a full stop,
        // though it lies between '!' (0x21) and '-' (0x2D), which get none.
        QTest::newRow("ends in a quote") << "'abc' is not a valid integer value"s << "'abc' is not a valid integer value."s;
        QTest::newRow("ends in !") << "Stop!"s << "Stop!"s;
        QTest::newRow("ends in .") << "Done."s << "Done."s;
        QTest::newRow("ends in -") << "a-"s << "a-"s;
        QTest::newRow("ends in /") << "a/"s << "a/."s;
        QTest::newRow("empty") << ""s << ""s;
        // Where char is signed, 0xE9 is negative, so a plain comparison with '.' would sort it
        // below and drop the full stop.
        QTest::newRow("ends above 127") << "caf\xE9"s << "caf\xE9."s;
    }
    void errorText()
    {
        QFETCH(std::string, message);
        QFETCH(std::string, shown);
        QCOMPARE(errorBoxText(message), shown);
    }

    void strToInt_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("4000") << "4000"s << true << 4000;
        QTest::newRow("signed") << "-12"s << true << -12;
        QTest::newRow("plus") << "+7"s << true << 7;
        QTest::newRow("largest") << "2147483647"s << true << 2147483647;
        // One above the largest int: it must be refused, not wrapped to a negative number. In the
        // refused rows the value column is only a filler.
        QTest::newRow("too large") << "2147483648"s << false << 0;
        QTest::newRow("letters") << "abc"s << false << 0;
        QTest::newRow("trailing letters") << "4000x"s << false << 0;
        QTest::newRow("empty") << ""s << false << 0;
        QTest::newRow("sign only") << "-"s << false << 0;
        QTest::newRow("two signs") << "+-1"s << false << 0;
    }
    void strToInt()
    {
        QFETCH(std::string, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        // Both checks are needed: if "abc" were quietly read as 0, the comparison with the filler
        // 0 would pass and only QVERIFY(valid) would fail. A valid text that throws fails in the
        // handler instead.
        try {
            QCOMPARE(StrToInt(text), value);
            QVERIFY(valid);
        } catch (const EConvertError& error) {
            QVERIFY(!valid);
            QCOMPARE(error.Message, "'" + text + "' is not a valid integer value");
        }
    }

    void intToStr()
    {
        QCOMPARE(IntToStr(0), "0"s);
        QCOMPARE(IntToStr(65507), "65507"s);
        QCOMPARE(IntToStr(-2147483648LL), "-2147483648"s);
    }

    void ansiPage()
    {
        std::string every;
        // The counter is an int because a byte could not reach 256. Each byte lands at its own
        // index, so units[0x80] below is what byte 0x80 turned into.
        for (int byte = 0; byte < 256; ++byte)
            every.push_back(static_cast<char>(byte));
        std::u16string units = ansiToUtf16(every);
        QCOMPARE(units.size(), std::size_t(256));
        QCOMPARE(units[0x41], u'A');
        QCOMPARE(units[0x80], u'€');
        QCOMPARE(units[0x81], char16_t(0x81)); // undefined in the page: the control character
        QCOMPARE(units[0x9F], u'Ÿ');
        QCOMPARE(units[0xE9], u'é');
        // This holds only if no two bytes share a unit and the undefined ones, such as 0x81, map
        // back to themselves.
        QCOMPARE(utf16ToAnsi(units), every);    // every byte comes back
        QCOMPARE(utf16ToAnsi(u"日€"), "?\x80"s); // what the page lacks becomes '?'
    }

    // Control bytes as the font's control pictures or else in caret notation;
    // the bytes the page leaves undefined by their value.
    void shownText_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<QString>("withPictures");
        QTest::addColumn<QString>("withoutPictures");
        QTest::newRow("plain") << "hello"s << QStringLiteral("hello") << QStringLiteral("hello");
        QTest::newRow("empty") << ""s << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("line feed") << "on\n"s << QStringLiteral("on\u240A") << QStringLiteral("on^J");
        QTest::newRow("CR LF") << "on\r\n"s << QStringLiteral("on\u240D\u240A") << QStringLiteral("on^M^J");
        // The caret form is the byte with bit 0x40 flipped: 0x1B gives 0x5B, '['. The second
        // bracket is the message's own.
        QTest::newRow("escape sequence") << "\x1B[2J"s << QStringLiteral("\u241B[2J") << QStringLiteral("^[[2J");
        // The literal is split because a hex escape takes every hex digit that follows: unsplit,
        // the 'a' would become part of the first escape.
        QTest::newRow("first and last") << "\x01" "a\x1F"s << QStringLiteral("\u2401a\u241F") << QStringLiteral("^Aa^_");
        QTest::newRow("tab") << "a\tb"s << QStringLiteral("a\u2409b") << QStringLiteral("a^Ib");
        // Delete does not follow the 0x2400 + byte pattern of the other pictures; its picture is
        // U+2421. Its caret form does follow the rule: 0x7F with 0x40 flipped is 0x3F, '?'.
        QTest::newRow("delete") << "x\x7F"s << QStringLiteral("x\u2421") << QStringLiteral("x^?");
        QTest::newRow("undefined in the page") << "\x81\x8D\x8F\x90\x9D"s << QStringLiteral("<81><8D><8F><90><9D>")
                                               << QStringLiteral("<81><8D><8F><90><9D>");
        QTest::newRow("defined above 127") << "\x80\xE9\x9F\xA0\xFF"s << QStringLiteral("\u20AC\u00E9\u0178\u00A0\u00FF")
                                           << QStringLiteral("\u20AC\u00E9\u0178\u00A0\u00FF");
        // A caret already in the text is not escaped, so without pictures a typed ^J and a line
        // feed look the same.
        QTest::newRow("caret and blank kept") << "^J <"s << QStringLiteral("^J <") << QStringLiteral("^J <");
    }
    void shownText()
    {
        QFETCH(std::string, text);
        QFETCH(QString, withPictures);
        QFETCH(QString, withoutPictures);
        QCOMPARE(shown(text, kEveryPicture), withPictures);
        QCOMPARE(shown(text, kNoPicture), withoutPictures);
    }

    // Each control byte on its own: a font that lacks one picture gets caret
    // notation for that byte alone.
    void shownTextPerPicture()
    {
        int asked = 0;
        const ControlPictures lineFeedOnly([&](char16_t picture) {
            ++asked;
            return picture == 0x240A;
        });
        QCOMPARE(shown("plain"s, lineFeedOnly), QStringLiteral("plain"));
        QCOMPARE(asked, 0); // a font is asked only about what a text needs,
        QCOMPARE(shown("\n\t\n"s, lineFeedOnly), QStringLiteral("\u240A^I\u240A"));
        QCOMPARE(shown("\t\n"s, lineFeedOnly), QStringLiteral("^I\u240A"));
        // The second text adds no question: the yes for the line feed and the no for the tab are
        // both kept in the object between calls.
        QCOMPARE(asked, 2); // and about each picture once
    }

    // Whatever the bytes: nothing invisible is shown, and every byte that
    // draws is shown as the page has it.
    void shownTextOfEveryByte()
    {
        for (const ControlPictures* pictures : {&kEveryPicture, &kNoPicture}) {
            for (int byte = 1; byte < 256; ++byte) {
                const std::string text(1, static_cast<char>(byte));
                const std::u16string units = visibleText(text, *pictures);
                QVERIFY2(!units.empty() && std::none_of(units.begin(), units.end(), invisible), text.c_str());
                // Only a byte whose unit in the page is itself invisible, such as 0x0A or 0x81,
                // may be replaced; 0x80 must come out as the euro sign.
                if (!invisible(ansiToUtf16(text)[0]))
                    QCOMPARE(units, ansiToUtf16(text));
            }
        }
    }

    void dottedDecimal_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<std::string>("text");
        QTest::newRow("loopback") << quint32(0x7F000001) << "127.0.0.1"s;
        QTest::newRow("zeros") << quint32(0) << "0.0.0.0"s;
        QTest::newRow("longest") << quint32(0xFFFFFFFF) << "255.255.255.255"s;
        // The top byte comes first: 0x0A, 0x00, 0x0A, 0x05 read as 10, 0, 10, 5.
        QTest::newRow("no leading zeros") << quint32(0x0A000A05) << "10.0.10.5"s;
    }
    void dottedDecimal()
    {
        QFETCH(quint32, address);
        QFETCH(std::string, text);
        // The longest address takes 15 characters. The text is taken by the returned length, so
        // the check does not rely on a closing zero.
        char buffer[16];
        std::size_t length = formatIPv4(address, buffer);
        QCOMPARE(std::string(buffer, length), text);
    }
};

// Runs without an application object, so a test added here cannot use real fonts, widgets or an
// event loop.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
