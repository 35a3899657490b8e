// SPDX-License-Identifier: MIT
// udplamp.exe's real receive path under load: the real application object and
// message loop, the real form from its stored definition, its real TNMUDP on
// port 4000 and its real handler, wrapped only to count what it handled.
// Prints "ready" once shown and settled and, when no datagram came for a
// while, its count; then it closes as the program does.

#include "Unit1.h"
#include "WinMeasure.h"

namespace {

WinReceiverCount g_count;
std::int64_t g_readyNs = 0;
constexpr UINT kTickMs = 50;
constexpr UINT kSettleMs = 300;

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_readyNs || !g_count.done(g_readyNs))
        return;
    g_readyNs = 0;
    g_count.print();
    Application->Terminate();
}

void CALLBACK settled(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    g_readyNs = counterNs();
    printReady();
}

} // namespace

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);
    TOnReceive handler = Form1->NMUDP1->OnDataReceived;
    Form1->NMUDP1->OnDataReceived = [handler](TComponent* sender, int bytes, AnsiString from, int port) {
        handler(sender, bytes, std::move(from), port);
        g_count.note();
    };
    SetTimer(nullptr, 0, kSettleMs, &settled);
    SetTimer(nullptr, 0, kTickMs, &tick);
    Application->Run();
    return 0;
}
