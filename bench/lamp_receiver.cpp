// SPDX-License-Identifier: MIT
// udplamp's real receive path under load: the real application object, the
// real form made from its stored definition, its real TNMUDP on port 4000 and
// its real handler, in the real event loop, on whichever Qt platform the
// environment names (offscreen, or xcb under Xvfb for a real window).
// Around it: a count of handled datagrams, a 10 ms timer whose largest gap is
// the worst stall of the event loop (and how long the thread ran in it), the
// longest time between two datagrams handled in turn, and the resident
// memory at each tick.
// Prints "ready" once listening and idle; after its standard input closes and
// no datagram came for a while, prints its report and ends the program.

#include "Measure.h"
#include "Unit1.h"

#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

int main()
{
    Application->Initialize();
    Application->CreateForm(Form1);

    ReceiverReport report;
    TOnReceive handler = Form1->NMUDP1->OnDataReceived;
    Form1->NMUDP1->OnDataReceived = [&](TComponent* sender, int bytes, AnsiString from, int port) {
        handler(sender, bytes, std::move(from), port);
        std::int64_t now = monotonicNs();
        if (!report.received++) {
            report.firstNs = now;
        } else if (double pause = static_cast<double>(now - report.lastNs) / 1e6; pause > report.longestPauseMs) {
            report.longestPauseMs = pause;
            report.pauseAfter = report.received - 1;
        }
        report.lastNs = now;
    };

    const std::int64_t start = monotonicNs();
    bool senderDone = false;
    bool measuring = false;
    std::int64_t lastTick = 0;
    std::int64_t lastTickCpu = 0;
    std::int64_t cpuAtReady = 0;
    report.worstGapMs = 0;
    report.worstBusyMs = 0;
    report.longestPauseMs = 0;

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        std::int64_t now = monotonicNs();
        if (measuring) {
            double gap = static_cast<double>(now - lastTick) / 1e6;
            // With the worst gap, how long the thread itself ran in it: a gap
            // much longer than that was the machine's (another process had
            // the core), not the event loop's.
            if (gap > report.worstGapMs) {
                report.worstGapMs = gap;
                report.worstBusyMs = static_cast<double>(threadCpuNs() - lastTickCpu) / 1e6;
            }
            long resident = residentKb();
            if (resident > report.peakKb)
                report.peakKb = resident;
        }
        lastTick = now;
        lastTickCpu = threadCpuNs();
        std::int64_t lastActivity = report.received ? report.lastNs : start;
        if ((senderDone && now - lastActivity > kQuietNs) || now - start > kReceiverLimitNs) {
            ticker.stop();
            report.cpuNs = processCpuNs() - cpuAtReady;
            printReport(report);
            Application->Terminate();
        }
    });

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char discard[64];
        if (::read(0, discard, sizeof discard) <= 0) {
            input.setEnabled(false);
            senderDone = true;
        }
    });

    // Idle: shown, painted and settled before the first datagram.
    QTimer::singleShot(300, [&] {
        report.idleKb = report.peakKb = residentKb();
        measuring = true;
        lastTick = monotonicNs();
        lastTickCpu = threadCpuNs();
        ticker.start();
        cpuAtReady = processCpuNs();
        std::printf("ready\n");
        std::fflush(stdout);
    });

    Application->Run();
    return 0;
}
