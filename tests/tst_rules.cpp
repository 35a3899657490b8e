// The toolkit-free rules: titles, error texts, numbers, the ANSI page,
// addresses, names for screen readers.

#include "AccessibleText.h"
#include "AnsiCodePage.h"
#include "ApplicationRules.h"
#include "TestSupport.h"
#include "UdpSocket.h"

using namespace std::string_literals;

class TestRules : public QObject {
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("title");
        QTest::newRow("plain") << "/usr/bin/udplamp"s << "udplamp"s;
        QTest::newRow("windows path") << "C:\\Apps\\UdpLamp.exe"s << "Udplamp"s;
        QTest::newRow("capitals after the first") << "/opt/UDPLAMP"s << "Udplamp"s;
        QTest::newRow("cut at the first dot") << "/x/udp.lamp.exe"s << "udp"s;
        QTest::newRow("dot in the folder only") << "/a.b/lamp"s << "lamp"s;
        QTest::newRow("no folder") << "Lamp.EXE"s << "Lamp"s;
    }
    void title()
    {
        QFETCH(std::string, path);
        QFETCH(std::string, title);
        QCOMPARE(applicationTitle(path), title);
    }

    void nameFromCaption_data()
    {
        QTest::addColumn<std::string>("caption");
        QTest::addColumn<std::string>("name");
        QTest::newRow("colon and blank") << "Local Port: "s << "Local Port"s;
        QTest::newRow("colon") << "Message:"s << "Message"s;
        QTest::newRow("blanks around a colon") << "From : "s << "From"s;
        QTest::newRow("colon inside kept") << "Time: 12:30"s << "Time: 12:30"s;
        QTest::newRow("leading blank kept") << " Port"s << " Port"s;
        QTest::newRow("nothing to cut") << "Port"s << "Port"s;
        QTest::newRow("only colons and blanks") << " : "s << ""s;
        QTest::newRow("empty") << ""s << ""s;
    }
    void nameFromCaption()
    {
        QFETCH(std::string, caption);
        QFETCH(std::string, name);
        QCOMPARE(accessibleNameFromCaption(caption), name);
    }

    void errorText_data()
    {
        QTest::addColumn<std::string>("message");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("ends in a digit") << "Unknown Error No. 98"s << "Unknown Error No. 98."s;
        QTest::newRow("ends in a letter") << "Port taken"s << "Port taken."s;
        QTest::newRow("ends in a quote") << "'abc' is not a valid integer value"s << "'abc' is not a valid integer value."s;
        QTest::newRow("ends in !") << "Stop!"s << "Stop!"s;
        QTest::newRow("ends in .") << "Done."s << "Done."s;
        QTest::newRow("ends in -") << "a-"s << "a-"s;
        QTest::newRow("ends in /") << "a/"s << "a/."s;
        QTest::newRow("empty") << ""s << ""s;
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
        for (int byte = 0; byte < 256; ++byte)
            every.push_back(static_cast<char>(byte));
        std::u16string units = ansiToUtf16(every);
        QCOMPARE(units.size(), std::size_t(256));
        QCOMPARE(units[0x41], u'A');
        QCOMPARE(units[0x80], u'€');
        QCOMPARE(units[0x81], char16_t(0x81)); // undefined in the page: the control character
        QCOMPARE(units[0x9F], u'Ÿ');
        QCOMPARE(units[0xE9], u'é');
        QCOMPARE(utf16ToAnsi(units), every);    // every byte comes back
        QCOMPARE(utf16ToAnsi(u"日€"), "?\x80"s); // what the page lacks becomes '?'
    }

    void dottedDecimal_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<std::string>("text");
        QTest::newRow("loopback") << quint32(0x7F000001) << "127.0.0.1"s;
        QTest::newRow("zeros") << quint32(0) << "0.0.0.0"s;
        QTest::newRow("longest") << quint32(0xFFFFFFFF) << "255.255.255.255"s;
        QTest::newRow("no leading zeros") << quint32(0x0A000A05) << "10.0.10.5"s;
    }
    void dottedDecimal()
    {
        QFETCH(quint32, address);
        QFETCH(std::string, text);
        char buffer[16];
        std::size_t length = formatIPv4(address, buffer);
        QCOMPARE(std::string(buffer, length), text);
    }
};

QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
