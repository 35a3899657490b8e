// SPDX-License-Identifier: MIT
// One run, one machine, one sender: the bare recvmmsg receiver (the ceiling)
// beside udplamp's real receive path on Qt's offscreen platform and, when
// DISPLAY names an X server, in a real window; for small datagrams, mixed
// sizes up to 65,507 bytes and alternating lamp commands. Then start-up and
// idle memory beside a bare Qt window. Prints a table; asserts nothing.
// Run it where UDP port 4000 is free: scripts/bench.sh gives it a private
// network namespace and an Xvfb of its own.

#include "ChildProcess.h"
#include "Measure.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string g_directory; // where the benchmark's programs are
// Where perf counts each receiver's calls to the system, or empty when perf
// cannot (no perf, or no tracepoints): the columns then say "–".
std::string g_callCounts;

struct Receiver {
    std::string title;
    std::string program; // its path
    const char* platform; // Qt platform, or nullptr
};

struct Mix {
    const char* name;
    const char* title;
    unsigned long long fullSpeedCount;
};

constexpr double kRates[] = { 10'000, 40'000, 100'000, 200'000, 0 };
constexpr int kRateCount = sizeof kRates / sizeof kRates[0];
// Each offered rate runs for this long; full speed sends the mix's count.
constexpr double kSecondsPerRate = 1.0;
constexpr int kFullSpeedRounds = 5;
// Paced at the bare loop's own full-speed rate, after its rounds.
constexpr int kCeilingRounds = 3;

struct Run {
    unsigned long long sent = 0;
    double sendSeconds = 0; // how long the sender took to send them
    ReceiverReport report;
    // Over the receiver's whole life, start-up included; -1 when not counted.
    double systemCalls = -1;
    double receiveCalls = -1; // recvmmsg and recvfrom
};

// The three counters perf wrote, in the order asked.
bool readCallCounts(Run& run)
{
    std::FILE* file = std::fopen(g_callCounts.c_str(), "r");
    if (!file)
        return false;
    double counts[3] = { -1, -1, -1 };
    int found = 0;
    char line[512];
    while (found < 3 && std::fgets(line, sizeof line, file)) {
        if (line[0] >= '0' && line[0] <= '9')
            counts[found++] = std::strtod(line, nullptr);
    }
    std::fclose(file);
    if (found != 3)
        return false;
    run.systemCalls = counts[0];
    run.receiveCalls = counts[1] + counts[2];
    return true;
}

std::vector<std::string> counted(std::vector<std::string> command)
{
    if (g_callCounts.empty())
        return command;
    std::vector<std::string> perf = { "/usr/bin/perf", "stat", "-x,", "-o", g_callCounts, "-e",
        "raw_syscalls:sys_enter,syscalls:sys_enter_recvmmsg,syscalls:sys_enter_recvfrom", "--" };
    perf.insert(perf.end(), command.begin(), command.end());
    return perf;
}

void runWith(Child& child, const Receiver& receiver, const Mix& mix, double rate, Run& run);

Run runOnce(const Receiver& receiver, const Mix& mix, double rate)
{
    Run run;
    {
        Child child(counted({ receiver.program }), receiver.platform);
        runWith(child, receiver, mix, rate, run);
    }
    if (!g_callCounts.empty())
        readCallCounts(run);
    return run;
}

void runWith(Child& child, const Receiver& receiver, const Mix& mix, double rate, Run& run)
{
    if (child.readLine() != "ready\n") {
        std::fprintf(stderr, "%s did not start\n", receiver.program.c_str());
        return;
    }
    unsigned long long count = rate > 0 ? static_cast<unsigned long long>(rate * kSecondsPerRate) : mix.fullSpeedCount;
    std::vector<std::string> flood = { g_directory + "/udpflood", "--count", std::to_string(count), "--mix", mix.name,
        "--rate", std::to_string(static_cast<long>(rate)), "--max-seconds", "20" };
    {
        Child sender(flood, nullptr);
        std::string line = sender.readLine();
        std::sscanf(line.c_str(), "sent %llu in %lf s", &run.sent, &run.sendSeconds);
    }
    child.closeInput();
    if (!parseReport(child.readLine().c_str(), run.report))
        std::fprintf(stderr, "%s gave no report\n", receiver.program.c_str());
}

std::string percent(double fraction)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", fraction * 100);
    return text;
}

std::string milliseconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", value);
    return text;
}

std::string megabytes(long kb)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(kb) / 1024);
    return text;
}

// What one receiver showed over all its runs of one mix.
struct Figures {
    std::string losses[kRateCount];
    std::vector<double> fullSpeedRates;
    std::vector<double> fullSpeedLosses;
    std::vector<double> ceilingLosses; // paced at the bare loop's full-speed rate
    std::vector<double> cpuPerDatagramUs;
    std::vector<double> ratios; // to the ceiling's rate in the same round
    std::vector<double> receiveCallsPerDatagram;
    std::vector<double> systemCallsPerDatagram;
    double worstGap = -1;
    double worstBusy = -1;
    long idle = 0;
    long peakAboveIdle = 0;
    // Each full-speed round's row: a one-off stall or a round that lost much
    // shows here, where the medians above hide it.
    std::vector<std::string> rounds;
};

double lossOf(const Run& run)
{
    return ::lossOf(run.sent, run.report.received);
}

std::string perSecond(double count, double seconds)
{
    return seconds > 0 ? thousands(count / seconds) : "–";
}

// One full-speed round of one receiver, as a row of the rounds' table.
std::string roundRow(const std::string& title, int round, const Run& run, double handledPerSecond)
{
    const ReceiverReport& report = run.report;
    std::string stall
        = report.worstGapMs < 0 ? "–" : milliseconds(report.worstGapMs) + " (" + milliseconds(report.worstBusyMs) + ")";
    std::string pause = report.longestPauseMs < 0
        ? "–"
        : milliseconds(report.longestPauseMs) + " (after " + thousands(static_cast<double>(report.pauseAfter)) + ")";
    return "| " + title + " | " + std::to_string(round + 1) + " | "
        + perSecond(static_cast<double>(run.sent), run.sendSeconds) + " | " + thousands(handledPerSecond) + " | "
        + percent(lossOf(run)) + " | " + stall + " | " + pause + " |";
}

double fullSpeedRate(const Run& run)
{
    const ReceiverReport& report = run.report;
    if (report.received < 2 || report.lastNs <= report.firstNs)
        return 0;
    return static_cast<double>(report.received - 1) * 1e9 / static_cast<double>(report.lastNs - report.firstNs);
}

void benchmarkMix(const Mix& mix, const std::vector<Receiver>& receivers)
{
    std::vector<Figures> figures(receivers.size());
    auto note = [&](Figures& f, const Run& run) {
        if (run.report.worstGapMs > f.worstGap) {
            f.worstGap = run.report.worstGapMs;
            f.worstBusy = run.report.worstBusyMs;
        }
        f.idle = std::max(f.idle, run.report.idleKb);
        f.peakAboveIdle = std::max(f.peakAboveIdle, run.report.peakKb - run.report.idleKb);
    };
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        for (int r = 0; r + 1 < kRateCount; ++r) {
            Run run = runOnce(receivers[i], mix, kRates[r]);
            figures[i].losses[r] = percent(lossOf(run));
            note(figures[i], run);
        }
    }
    // Full speed in rounds, each receiver in turn, and the medians count:
    // on two cores shared with whatever else runs, one run says little.
    for (int round = 0; round < kFullSpeedRounds; ++round) {
        double ceiling = 0;
        for (std::size_t i = 0; i < receivers.size(); ++i) {
            Run run = runOnce(receivers[i], mix, 0);
            Figures& f = figures[i];
            note(f, run);
            double rate = fullSpeedRate(run);
            if (i == 0)
                ceiling = rate;
            f.fullSpeedRates.push_back(rate);
            f.rounds.push_back(roundRow(receivers[i].title, round, run, rate));
            f.fullSpeedLosses.push_back(lossOf(run));
            if (ceiling > 0)
                f.ratios.push_back(rate / ceiling);
            if (run.report.received > 0 && run.systemCalls >= 0) {
                const auto received = static_cast<double>(run.report.received);
                f.receiveCallsPerDatagram.push_back(run.receiveCalls / received);
                f.systemCallsPerDatagram.push_back(run.systemCalls / received);
            }
            if (run.report.received > 0)
                f.cpuPerDatagramUs.push_back(
                    static_cast<double>(run.report.cpuNs) / 1e3 / static_cast<double>(run.report.received));
        }
    }
    // "Full speed" is not one load for all: a receiver that wakes per
    // datagram slows the sender, one that reads in batches does not, and is
    // then sent to faster than the bare loop ever was. Paced at the rate the
    // bare loop handled, every receiver meets the same load.
    const double ceilingRate = median(figures[0].fullSpeedRates);
    for (int round = 0; round < kCeilingRounds && ceilingRate > 0; ++round) {
        for (std::size_t i = 1; i < receivers.size(); ++i) {
            Run run = runOnce(receivers[i], mix, ceilingRate);
            note(figures[i], run);
            figures[i].ceilingLosses.push_back(lossOf(run));
        }
    }

    std::printf("\n%s\n\n", mix.title);
    std::printf(
        "| receiver | handled/s | ratio | CPU per datagram | receive calls per datagram | system calls per datagram "
        "| loss at 10k/s | 40k/s | 100k/s | 200k/s | full speed | at the bare loop's rate | worst stall (thread on "
        "CPU) | RSS idle | flood peak − idle |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        Figures& f = figures[i];
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", median(f.ratios));
        char cpu[32];
        std::snprintf(cpu, sizeof cpu, "%.2f µs", median(f.cpuPerDatagramUs));
        std::string stall = f.worstGap < 0 ? "–" : milliseconds(f.worstGap) + " (" + milliseconds(f.worstBusy) + ")";
        auto calls = [](const std::vector<double>& perDatagram) {
            char text[32] = "–";
            if (!perDatagram.empty())
                std::snprintf(text, sizeof text, "%.3f", median(perDatagram));
            return std::string(text);
        };
        const std::string atCeiling = f.ceilingLosses.empty() ? "–" : percent(median(f.ceilingLosses));
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
            receivers[i].title.c_str(), thousands(median(f.fullSpeedRates)).c_str(), ratio, cpu,
            calls(f.receiveCallsPerDatagram).c_str(), calls(f.systemCallsPerDatagram).c_str(), f.losses[0].c_str(),
            f.losses[1].c_str(), f.losses[2].c_str(), f.losses[3].c_str(), percent(median(f.fullSpeedLosses)).c_str(),
            atCeiling.c_str(), stall.c_str(), megabytes(f.idle).c_str(), megabytes(f.peakAboveIdle).c_str());
    }
    std::printf("\nAt the bare loop's rate: paced at its median full-speed rate (%s a second), median of %d rounds.\n",
        thousands(ceilingRate).c_str(), kCeilingRounds);
    std::printf("\nEach full-speed round (the sender's rate while it fed that receiver; the longest pause between "
                "two datagrams handled in turn, after how many)\n\n");
    std::printf("| receiver | round | sent/s | handled/s | loss | worst stall (thread on CPU) | longest pause |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
    for (int round = 0; round < kFullSpeedRounds; ++round) {
        for (const Figures& f : figures) {
            if (static_cast<std::size_t>(round) < f.rounds.size())
                std::printf("%s\n", f.rounds[static_cast<std::size_t>(round)].c_str());
        }
    }
    std::fflush(stdout);
}

struct Startup {
    std::vector<double> listeningMs;
    std::vector<double> shownMs;
    std::vector<double> rssKb;
};

void startOnce(const char* mode, const char* platform, Startup& into)
{
    Child child({ g_directory + "/startup_window", mode, std::to_string(monotonicNs()) }, platform);
    double listening = 0;
    double shown = 0;
    long rss = 0;
    if (std::sscanf(child.readLine().c_str(), "listening %lf shown %lf rss %ld", &listening, &shown, &rss) != 3)
        return;
    into.listeningMs.push_back(listening);
    into.shownMs.push_back(shown);
    into.rssKb.push_back(static_cast<double>(rss));
}

void benchmarkStartup(bool withDisplay)
{
    // The two kinds start in turn, so that whatever else the machine does
    // falls on both alike; the medians count.
    constexpr int kStarts = 15;
    std::printf("\nStart-up (median of %d) and idle memory\n\n", kStarts);
    std::printf(
        "| platform | bare Qt window: start to shown | udplamp: start to listening | ratio | udplamp: start to shown "
        "| bare window RSS | udplamp RSS | ratio |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<std::pair<const char*, const char*>> platforms = { { "offscreen", "offscreen" } };
    if (withDisplay)
        platforms.push_back({ "Xvfb window", "xcb" });
    for (auto [title, platform] : platforms) {
        Startup bare;
        Startup lamp;
        for (int i = 0; i < kStarts; ++i) {
            startOnce("bare", platform, bare);
            startOnce("lamp", platform, lamp);
        }
        double bareShown = median(bare.shownMs);
        double lampListening = median(lamp.listeningMs);
        long bareRss = static_cast<long>(median(bare.rssKb));
        long lampRss = static_cast<long>(median(lamp.rssKb));
        std::printf("| %s | %s | %s | %.2f | %s | %s | %s | %.2f |\n", title, milliseconds(bareShown).c_str(),
            milliseconds(lampListening).c_str(), bareShown > 0 ? lampListening / bareShown : 0.0,
            milliseconds(median(lamp.shownMs)).c_str(), megabytes(bareRss).c_str(), megabytes(lampRss).c_str(),
            bareRss > 0 ? static_cast<double>(lampRss) / static_cast<double>(bareRss) : 0.0);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_directory = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    bool withDisplay = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    // "--quick" runs the small mix only and "--startup" start-up only, for a
    // look while working.
    // "--before DIR" adds the lamp receiver that an earlier build left in
    // DIR, run in the same rounds as this one's: a before and an after.
    bool quick = false;
    bool startupOnly = false;
    std::string before;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--startup") == 0)
            startupOnly = true;
        else if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc)
            before = argv[++i];
    }
    const std::string callCounts = "/tmp/udplamp-bench-calls." + std::to_string(::getpid());
    const std::string perfProbe = "/usr/bin/perf stat -x, -o " + callCounts
        + " -e raw_syscalls:sys_enter,syscalls:sys_enter_recvmmsg -- true >/dev/null 2>&1";
    if (std::system(perfProbe.c_str()) == 0)
        g_callCounts = callCounts;

    std::vector<Receiver> receivers = {
        { "bare recvmmsg (ceiling)", g_directory + "/bare_receiver", nullptr },
        { "udplamp, offscreen", g_directory + "/lamp_receiver", "offscreen" },
    };
    if (withDisplay)
        receivers.push_back({ "udplamp, Xvfb window", g_directory + "/lamp_receiver", "xcb" });
    if (!before.empty())
        receivers.push_back({ "udplamp before, " + std::string(withDisplay ? "Xvfb window" : "offscreen"),
            before + "/lamp_receiver", withDisplay ? "xcb" : "offscreen" });

    const Mix mixes[] = {
        { "small", "Small datagrams (\"datagram N\", 10 to 16 bytes)", 500'000 },
        { "mixed", "Mixed sizes, 0 to 65,507 bytes (70% up to 64, 20% up to 1,472, 10% larger)", 300'000 },
        { "lamp", "Alternating lamp commands (on, off, On, Off, ON, OFF)", 500'000 },
    };
    std::printf("udplamp benchmark: %ld cores; loss at each offered rate over %.0f s; full speed: as fast as one "
                "sender core goes\n",
        ::sysconf(_SC_NPROCESSORS_ONLN), kSecondsPerRate);
    std::printf("calls to the system: %s\n",
        g_callCounts.empty() ? "not counted (perf cannot count tracepoints here)"
                             : "counted by perf over each receiver's whole life, start-up included");
    for (const Mix& mix : mixes) {
        if (startupOnly)
            break;
        benchmarkMix(mix, receivers);
        if (quick)
            break;
    }
    benchmarkStartup(withDisplay);
    return 0;
}
