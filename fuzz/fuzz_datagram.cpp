// SPDX-License-Identifier: MIT
// Any bytes through the real datagram path: TNMUDP's announcement, the real
// handler of the real form, ReadBuffer, the message text, the lamp command
// and the push to the real widgets. Checks what must hold of the window after
// any datagram, not a second copy of the handler.

#include "Backend.h"
#include "FuzzEntry.h"
#include "Unit1.h"
#include "qt/QtVisibleText.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

unsigned g_inputs = 0;

void check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "fuzz_datagram: broken: %s\n", what);
        std::abort();
    }
}

std::string dottedDecimal(std::uint32_t address)
{
    in_addr network { htonl(address) };
    char text[INET_ADDRSTRLEN];
    ::inet_ntop(AF_INET, &network, text, sizeof text);
    return text;
}

// What a lamp command asks of the bulb: lit, out, or nothing for any other text.
std::optional<bool> lampCommand(std::string_view text)
{
    if (text == "on" || text == "On" || text == "ON")
        return true;
    if (text == "off" || text == "Off" || text == "OFF")
        return false;
    return std::nullopt;
}

bool lit()
{
    return Form1->Image2->Visible;
}

// The control pictures the message field draws, asked of its font once.
const ControlPictures& pictures()
{
    static const ControlPictures drawn = controlPicturesOf(static_cast<QWidget*>(Form1->Edit2->Handle())->font());
    return drawn;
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
    return 0;
}

// What must hold after any datagram, whatever its bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint32_t senders[] = { 0x7F000001, 0, 0xFFFFFFFF, 0x0A000001, 0xC0A80064, 0x01020304 };
    const std::uint32_t from = senders[g_inputs % std::size(senders)];
    const std::string_view payload(reinterpret_cast<const char*>(data), size);
    const bool litBefore = lit();
    Form1->NMUDP1->announceDatagram(payload, { from, 1024 });

    const std::string& shown = Form1->Edit2->Text.get();
    check(shown.size() <= 256, "the message is at most 256 bytes");
    check(payload.substr(0, shown.size()) == shown, "the message is the payload's beginning");
    check(shown.find('\0') == std::string::npos, "the message stops at the first zero byte");
    check(shown.size() == std::min<std::size_t>(size, 256) || payload[shown.size()] == '\0',
        "the message ends only at a zero byte or the buffer's end");
    check(Form1->Edit3->Text.get() == dottedDecimal(from), "the sender field names the sender");
    check(Form1->StatusBar1->SimpleText.get() == std::to_string(std::min<std::size_t>(size, 256)) + " bytes received!",
        "the status line counts the bytes read");
    check(Form1->Image1->Visible != Form1->Image2->Visible, "exactly one bulb shows");
    const std::optional<bool> command = lampCommand(shown);
    check(command ? lit() == *command : lit() == litBefore, "the bulb changes only on a lamp command");

    // What the screen shows, as the next frame pushes it.
    Form1->flush();
    auto* bulbLit = static_cast<QWidget*>(Form1->Image2->Handle());
    auto* bulbOut = static_cast<QWidget*>(Form1->Image1->Handle());
    check(bulbLit->isVisible() == lit() && bulbOut->isVisible() == !lit(), "the screen shows the bulb's state");
    const QString onScreen = static_cast<QLineEdit*>(Form1->Edit2->Handle())->text();
    check(onScreen == toVisibleQString(shown, pictures()), "the screen shows the whole message");
    check(std::none_of(onScreen.begin(), onScreen.end(),
              [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); }),
        "the screen shows no control character");
    // Now and then let the window paint what it holds.
    if (++g_inputs % 256 == 0)
        QCoreApplication::processEvents();
    return 0;
}
