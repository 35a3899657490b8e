// One run, one machine, one sender: the bare recvmmsg receiver (the ceiling)
// beside udplamp's real receive path on Qt's offscreen platform and, when
// DISPLAY names an X server, in a real window; for small datagrams, mixed
// sizes up to 65,507 bytes and alternating lamp commands. Then start-up and
// idle memory beside a bare Qt window. Prints a table; asserts nothing.
// Run it where UDP port 4000 is free: scripts/bench.sh gives it a private
// network namespace and an Xvfb of its own.

#include "Measure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string g_directory; // where the benchmark's programs are

// A child process whose standard input and output are pipes to us.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const char* platform)
    {
        int toChild[2];
        int fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (platform)
            ::setenv("QT_QPA_PLATFORM", platform, 1);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            std::perror(argv[0]);
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_input = toChild[1];
        m_output = ::fdopen(fromChild[0], "r");
    }

    ~Child()
    {
        closeInput();
        std::fclose(m_output);
        ::waitpid(m_pid, nullptr, 0);
    }

    // The child's next line, or "" at its end.
    std::string readLine()
    {
        char line[512];
        if (!std::fgets(line, sizeof line, m_output))
            return {};
        return line;
    }

    void closeInput()
    {
        if (m_input >= 0)
            ::close(m_input);
        m_input = -1;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    std::FILE* m_output = nullptr;
};

struct Receiver {
    const char* title;
    const char* program;
    const char* platform; // Qt platform, or nullptr
};

struct Mix {
    const char* name;
    const char* title;
    unsigned long long fullSpeedCount;
};

constexpr double kRates[] = {10'000, 40'000, 100'000, 200'000, 0};
constexpr int kRateCount = sizeof kRates / sizeof kRates[0];
// Each offered rate runs for this long; full speed sends the mix's count.
constexpr double kSecondsPerRate = 1.0;

struct Run {
    unsigned long long sent = 0;
    ReceiverReport report;
};

Run runOnce(const Receiver& receiver, const Mix& mix, double rate)
{
    Run run;
    Child child({g_directory + "/" + receiver.program}, receiver.platform);
    if (child.readLine() != "ready\n") {
        std::fprintf(stderr, "%s did not start\n", receiver.program);
        return run;
    }
    unsigned long long count = rate > 0 ? static_cast<unsigned long long>(rate * kSecondsPerRate) : mix.fullSpeedCount;
    std::vector<std::string> flood = {g_directory + "/udpflood", "--count", std::to_string(count), "--mix", mix.name,
        "--rate", std::to_string(static_cast<long>(rate)), "--max-seconds", "20"};
    {
        Child sender(flood, nullptr);
        std::string line = sender.readLine();
        std::sscanf(line.c_str(), "sent %llu", &run.sent);
    }
    child.closeInput();
    if (!parseReport(child.readLine().c_str(), run.report))
        std::fprintf(stderr, "%s gave no report\n", receiver.program);
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string thousands(double value)
{
    std::string digits = std::to_string(static_cast<long long>(value + 0.5));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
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

void benchmarkMix(const Mix& mix, const std::vector<Receiver>& receivers)
{
    std::printf("\n%s\n\n", mix.title);
    std::printf("| receiver | handled/s | ratio | loss at 10k/s | 40k/s | 100k/s | 200k/s | full speed | worst stall (own work) | RSS idle | flood peak − idle |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    double ceiling = 0;
    for (const Receiver& receiver : receivers) {
        std::string losses[kRateCount];
        std::vector<double> fullSpeedRates;
        double worstGap = -1;
        double worstBusy = -1;
        long idle = 0;
        long peakAboveIdle = 0;
        // Full speed runs three times and its median counts: on two cores it
        // varies with where the scheduler puts the sender and the receiver.
        std::vector<double> fullSpeedLosses;
        for (int r = 0; r < kRateCount; ++r) {
            for (int repeat = 0; repeat < (kRates[r] == 0 ? 3 : 1); ++repeat) {
                Run run = runOnce(receiver, mix, kRates[r]);
                const ReceiverReport& report = run.report;
                double lost = run.sent ? 1.0 - static_cast<double>(report.received) / static_cast<double>(run.sent) : 1.0;
                losses[r] = percent(std::max(0.0, lost));
                worstGap = std::max(worstGap, report.worstGapMs);
                worstBusy = std::max(worstBusy, report.worstBusyMs);
                idle = std::max(idle, report.idleKb);
                peakAboveIdle = std::max(peakAboveIdle, report.peakKb - report.idleKb);
                if (kRates[r] == 0 && report.received > 1 && report.lastNs > report.firstNs) {
                    fullSpeedLosses.push_back(std::max(0.0, lost));
                    fullSpeedRates.push_back(static_cast<double>(report.received - 1) * 1e9
                        / static_cast<double>(report.lastNs - report.firstNs));
                }
            }
        }
        double handledPerSecond = median(fullSpeedRates);
        losses[kRateCount - 1] = percent(median(fullSpeedLosses));
        if (ceiling == 0)
            ceiling = handledPerSecond;
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%.2f", ceiling > 0 ? handledPerSecond / ceiling : 0.0);
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", receiver.title,
            thousands(handledPerSecond).c_str(), ratio, losses[0].c_str(), losses[1].c_str(), losses[2].c_str(),
            losses[3].c_str(), losses[4].c_str(), worstGap < 0 ? "–" : (milliseconds(worstGap) + " (" + milliseconds(worstBusy) + ")").c_str(),
            megabytes(idle).c_str(), megabytes(peakAboveIdle).c_str());
        std::fflush(stdout);
    }
}

struct Startup {
    double listeningMs = 0;
    double shownMs = 0;
    long rssKb = 0;
};

// The median of several starts.
Startup startup(const char* mode, const char* platform)
{
    constexpr int kStarts = 9;
    std::vector<double> listening, shown, rss;
    for (int i = 0; i < kStarts; ++i) {
        Child child({g_directory + "/startup_window", mode, std::to_string(monotonicNs())}, platform);
        Startup one;
        if (std::sscanf(child.readLine().c_str(), "listening %lf shown %lf rss %ld", &one.listeningMs, &one.shownMs, &one.rssKb) != 3)
            continue;
        listening.push_back(one.listeningMs);
        shown.push_back(one.shownMs);
        rss.push_back(static_cast<double>(one.rssKb));
    }
    return {median(listening), median(shown), static_cast<long>(median(rss))};
}

void benchmarkStartup(bool withDisplay)
{
    std::printf("\nStart-up (median of 9) and idle memory\n\n");
    std::printf("| platform | bare Qt window: start to shown | udplamp: start to listening | ratio | udplamp: start to shown | bare window RSS | udplamp RSS | ratio |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    std::vector<std::pair<const char*, const char*>> platforms = {{"offscreen", "offscreen"}};
    if (withDisplay)
        platforms.push_back({"Xvfb window", "xcb"});
    for (auto [title, platform] : platforms) {
        Startup bare = startup("bare", platform);
        Startup lamp = startup("lamp", platform);
        std::printf("| %s | %s | %s | %.2f | %s | %s | %s | %.2f |\n", title, milliseconds(bare.shownMs).c_str(),
            milliseconds(lamp.listeningMs).c_str(), bare.shownMs > 0 ? lamp.listeningMs / bare.shownMs : 0.0,
            milliseconds(lamp.shownMs).c_str(), megabytes(bare.rssKb).c_str(), megabytes(lamp.rssKb).c_str(),
            bare.rssKb > 0 ? static_cast<double>(lamp.rssKb) / static_cast<double>(bare.rssKb) : 0.0);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    g_directory = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    bool withDisplay = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
    // "--quick" runs the small mix only, for a look while working.
    bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;

    std::vector<Receiver> receivers = {
        {"bare recvmmsg (ceiling)", "bare_receiver", nullptr},
        {"udplamp, offscreen", "lamp_receiver", "offscreen"},
    };
    if (withDisplay)
        receivers.push_back({"udplamp, Xvfb window", "lamp_receiver", "xcb"});

    const Mix mixes[] = {
        {"small", "Small datagrams (\"datagram N\", 10 to 16 bytes)", 500'000},
        {"mixed", "Mixed sizes, 0 to 65,507 bytes (70% up to 64, 20% up to 1,472, 10% larger)", 300'000},
        {"lamp", "Alternating lamp commands (on, off, On, Off, ON, OFF)", 500'000},
    };
    std::printf("udplamp benchmark: %ld cores; loss at each offered rate over %.0f s; full speed: as fast as one "
                "sender core goes\n", ::sysconf(_SC_NPROCESSORS_ONLN), kSecondsPerRate);
    for (const Mix& mix : mixes) {
        benchmarkMix(mix, receivers);
        if (quick)
            break;
    }
    benchmarkStartup(withDisplay);
    return 0;
}
