// Any bytes through the real datagram path: TNMUDP's announcement, the real
// handler of the real form, ReadBuffer, the message text, the lamp command
// and the push to the real widgets. Checks what the handler must leave behind.

#include "FuzzEntry.h"
#include "Backend.h"
#include "Unit1.h"
#include "qt/QtText.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStatusBar>

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool g_lit = false; // what the bulb must show, following the commands so far
unsigned g_inputs = 0;

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_datagram: wrong %s\n", what);
        std::abort();
    }
}

std::string dottedDecimal(std::uint32_t address)
{
    in_addr network{htonl(address)};
    char text[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &network, text, sizeof text);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    // The stored definition, listening on a port the system picks rather than
    // 4000, so that the fuzzer runs anywhere.
    std::string definition = backend::loadResource("TForm1");
    std::size_t port = definition.find("\"4000\"");
    if (port != std::string::npos)
        definition.replace(port, 6, "\"0\"");
    Application->CreateForm(Form1, definition);
    Form1->Show();
    QCoreApplication::processEvents();
    // The form and the toolkit go before the toolkit's own statics at exit,
    // which the first paint has made by now.
    std::atexit([] { Application->tearDown(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint32_t senders[] = {0x7F000001, 0, 0xFFFFFFFF, 0x0A000001, 0xC0A80064, 0x01020304};
    std::uint32_t from = senders[g_inputs % std::size(senders)];
    std::string_view payload(reinterpret_cast<const char*>(data), size);
    Form1->NMUDP1->announceDatagram(payload, {from, 1024});

    std::string_view read = payload.substr(0, 256);
    std::string_view text = read.substr(0, read.find('\0'));
    if (text == "on" || text == "On" || text == "ON")
        g_lit = true;
    if (text == "off" || text == "Off" || text == "OFF")
        g_lit = false;
    check(Form1->Edit2->Text.get() == text, "message text");
    check(Form1->Edit3->Text.get() == dottedDecimal(from), "sender");
    check(Form1->StatusBar1->SimpleText.get() == std::to_string(read.size()) + " bytes received!", "status text");
    check(Form1->Image2->Visible == g_lit && Form1->Image1->Visible == !g_lit, "bulb");

    // What the screen shows, as the next frame pushes it.
    Form1->flush();
    check(static_cast<QLineEdit*>(Form1->Edit2->Handle())->text() == toQString(text), "message on screen");
    check(static_cast<QWidget*>(Form1->Image2->Handle())->isVisible() == g_lit, "bulb on screen");
    // Now and then let the window paint what it holds.
    if (++g_inputs % 256 == 0)
        QCoreApplication::processEvents();
    return 0;
}
