// SPDX-License-Identifier: MIT
// The Windows build under a flood, run under Wine: the bare Winsock receiver
// (the ceiling on this Wine) beside udplamp's real receive path in a real
// window, fed by the same Linux sender, small datagrams and mixed sizes, full
// speed and paced. Measured from here, outside Wine: CPU of the receiving
// process and of the wineserver (through which Wine does much of a socket's
// and a window's work), resident memory, and, through a probe process, how
// fast the window answers WM_GETTEXT and repaints during the flood.
// Prints a table; asserts nothing. Run by scripts/bench-win32.sh, which gives
// it a network namespace, an X server and a Wine prefix of its own.
//
// Usage: wine_bench <wine loader> <folder of the .exe files> [--quick (one paced round of mixed sizes)]
//                   [--compare <folder of another build's .exe files>]
//                   [--server-calls <wineserver -d1 log>]
// --compare runs the other build's udplamp in the same rounds, for a before
// and after in one run. --server-calls counts, instead of the table, the
// wineserver requests each receiver makes per datagram, from the log of a
// wineserver started with -d1.

#include "ChildProcess.h"
#include "Measure.h"

#include <dirent.h>

#include <map>
#include <regex>
#include <set>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace {

std::string g_directory; // where udpflood is
std::string g_wine;
std::string g_probe; // answer_probe.exe

// Wine's programs end their lines with "\r\n".
std::string trimmed(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// utime + stime of a process, in nanoseconds; 0 when it is gone.
std::int64_t cpuOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::size_t end = text.rfind(')');
    if (end == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::atoll(field.c_str());
        if (i == 15)
            stime = std::atoll(field.c_str());
    }
    return (utime + stime) * (1'000'000'000 / ::sysconf(_SC_CLK_TCK));
}

long residentKbOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// The wineserver of our prefix: other Wine prefixes may run on the machine.
pid_t findWineserver()
{
    const char* prefix = std::getenv("WINEPREFIX");
    std::string wanted = std::string("WINEPREFIX=") + (prefix ? prefix : "");
    DIR* proc = ::opendir("/proc");
    pid_t found = 0;
    while (dirent* entry = ::readdir(proc)) {
        pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0)
            continue;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("wineserver", 0) != 0)
            continue;
        std::ifstream environ("/proc/" + std::to_string(pid) + "/environ");
        std::string variable;
        while (std::getline(environ, variable, '\0')) {
            if (variable == wanted)
                found = pid;
        }
    }
    ::closedir(proc);
    return found;
}

struct Receiver {
    std::string title;
    std::string exe; // the path
    bool window;
};

struct Mix {
    const char* name;
    const char* title;
    unsigned long long fullSpeedCount;
};

constexpr double kRates[] = { 2'000, 10'000, 40'000 };
constexpr int kRateCount = sizeof kRates / sizeof kRates[0];
constexpr double kSecondsPerRate = 5.0;
constexpr int kFullSpeedRounds = 5;
constexpr int kPacedRounds = 3;
constexpr const char* kProbePauseMs = "10";

struct Sample {
    std::int64_t atNs;
    double answerMs;
    double paintMs;
};

struct Run {
    unsigned long long sent = 0;
    unsigned long long received = 0;
    double rate = 0; // handled per second from the first to the last datagram
    std::int64_t cpuNs = 0; // process and wineserver, from ready to the report
    long idleKb = 0;
    long peakKb = 0;
    std::vector<Sample> samples; // the probe's, during the flood
};

// The probe's lines, stamped as they come.
class ProbeReader {
public:
    explicit ProbeReader(Child& probe)
        : m_thread([this, &probe] {
            for (std::string line; !(line = probe.readLine()).empty();) {
                Sample sample { monotonicNs(), 0, 0 };
                if (std::sscanf(line.c_str(), "answer %lf paint %lf", &sample.answerMs, &sample.paintMs) == 2) {
                    std::lock_guard lock(m_mutex);
                    m_samples.push_back(sample);
                }
            }
        })
    {
    }
    ~ProbeReader() { m_thread.join(); }

    std::vector<Sample> between(std::int64_t from, std::int64_t to)
    {
        std::lock_guard lock(m_mutex);
        std::vector<Sample> chosen;
        for (const Sample& sample : m_samples) {
            if (sample.atNs >= from && sample.atNs <= to)
                chosen.push_back(sample);
        }
        return chosen;
    }

private:
    std::mutex m_mutex;
    std::vector<Sample> m_samples;
    std::thread m_thread;
};

// Waits for the receiver's "ready"; false, said on stderr, if it ended first.
bool awaitReady(Child& child, const Receiver& receiver)
{
    std::string line;
    while (!(line = child.readLine()).empty() && trimmed(line) != "ready") { }
    if (line.empty())
        std::fprintf(stderr, "%s did not start\n", receiver.exe.c_str());
    return !line.empty();
}

// Sends count datagrams of the mix at the rate (0: as fast as it goes) and
// returns how many went out.
unsigned long long flood(const Mix& mix, double rate, unsigned long long count, int maxSeconds)
{
    Child sender({ g_directory + "/udpflood", "--count", std::to_string(count), "--mix", mix.name, "--rate",
        std::to_string(static_cast<long>(rate)), "--max-seconds", std::to_string(maxSeconds) });
    unsigned long long sent = 0;
    std::sscanf(sender.readLine().c_str(), "sent %llu", &sent);
    return sent;
}

Run runOnce(const Receiver& receiver, const Mix& mix, double rate, pid_t wineserver)
{
    Run run;
    Child child({ g_wine, receiver.exe });
    if (!awaitReady(child, receiver))
        return run;
    std::int64_t cpuAtReady = cpuOf(child.pid()) + cpuOf(wineserver);
    run.idleKb = run.peakKb = residentKbOf(child.pid());

    std::unique_ptr<Child> probe;
    std::unique_ptr<ProbeReader> probeReader;
    if (receiver.window) {
        probe = std::make_unique<Child>(std::vector<std::string> { g_wine, g_probe, "TForm1", kProbePauseMs });
        if (trimmed(probe->readLine()) != "found")
            std::fprintf(stderr, "the probe found no window\n");
        else
            probeReader = std::make_unique<ProbeReader>(*probe);
    }

    std::atomic<bool> flooding { true };
    std::thread memory([&] {
        while (flooding) {
            run.peakKb = std::max(run.peakKb, residentKbOf(child.pid()));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    unsigned long long count = rate > 0 ? static_cast<unsigned long long>(rate * kSecondsPerRate) : mix.fullSpeedCount;
    std::int64_t floodStart = monotonicNs();
    run.sent = flood(mix, rate, count, 20);
    long long first = 0;
    long long last = 0;
    const std::string line = child.readLine();
    std::int64_t reportAt = monotonicNs();
    run.cpuNs = cpuOf(child.pid()) + cpuOf(wineserver) - cpuAtReady;
    flooding = false;
    memory.join();
    if (std::sscanf(line.c_str(), "received %llu first %lld last %lld", &run.received, &first, &last) != 3)
        std::fprintf(stderr, "%s gave no report\n", receiver.exe.c_str());
    if (run.received > 1 && last > first)
        run.rate = static_cast<double>(run.received - 1) * 1e9 / static_cast<double>(last - first);
    if (probeReader) {
        // The receiver reports once it has been quiet for a while: the flood
        // ended that long before.
        run.samples = probeReader->between(floodStart, reportAt - 2'000'000'000);
    }
    probeReader.reset(); // the probe ends with the window
    std::fprintf(stderr, "  %s, %s, %s: sent %llu, handled %llu, %.0f/s, cpu %.1f ms\n", mix.name,
        receiver.title.c_str(), rate > 0 ? (std::to_string(static_cast<long>(rate)) + "/s").c_str() : "full speed",
        run.sent, run.received, run.rate, static_cast<double>(run.cpuNs) / 1e6);
    return run;
}

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

double lossOf(const Run& run)
{
    return ::lossOf(run.sent, run.received);
}

struct Figures {
    std::vector<double> losses[kRateCount];
    // What it kept at the highest paced rate over what the bare loop kept in
    // the same round.
    std::vector<double> keptRatios;
    std::vector<double> rates;
    std::vector<double> ratios;
    std::vector<double> fullSpeedLosses;
    std::vector<double> cpuPerDatagramUs;
    std::vector<double> answers;
    std::vector<double> paints;
    long idle = 0;
    long peakAboveIdle = 0;

    void note(const Run& run)
    {
        idle = std::max(idle, run.idleKb);
        peakAboveIdle = std::max(peakAboveIdle, run.peakKb - run.idleKb);
        for (const Sample& sample : run.samples) {
            answers.push_back(sample.answerMs);
            paints.push_back(sample.paintMs);
        }
    }
};

// What one paced round says of a udplamp beside the bare loop: at 40,000 a
// second it keeps at least 0.8 of what the bare loop kept, at the lower rates
// all of it; a round where the bare loop itself lost 1 % or more says nothing
// of udplamp, as the machine, not udplamp, set what was kept.
std::string verdict(double rate, const Run& bare, const Run& lamp)
{
    if (lossOf(bare) >= 0.01)
        return "bare loop lost ≥ 1 %: says nothing";
    if (rate >= kRates[kRateCount - 1])
        return static_cast<double>(lamp.received) >= 0.8 * static_cast<double>(bare.received) ? "met (≥ 0.80)"
                                                                                              : "MISSED (< 0.80)";
    if (bare.received < bare.sent)
        return "bare loop lost some: no target";
    return lamp.received >= bare.sent ? "met (lost none)" : "MISSED (lost some)";
}

double worstAnswerMs(const Run& run)
{
    double worst = -1;
    for (const Sample& sample : run.samples)
        worst = std::max(worst, sample.answerMs);
    return worst;
}

// One line per receiver and round at each paced rate, the bare loop first.
void printPacedRound(
    const Mix& mix, int round, double rate, const std::vector<Receiver>& receivers, const std::vector<Run>& runs)
{
    const Run& bare = runs[0];
    for (std::size_t i = 1; i < receivers.size(); ++i) {
        const Run& lamp = runs[i];
        const double ratio
            = bare.received ? static_cast<double>(lamp.received) / static_cast<double>(bare.received) : 0.0;
        const double worst = worstAnswerMs(lamp);
        std::printf("| %s | %d | %s/s | %s | %s (%s) | %s (%s) | %s | %s | %s |\n", mix.name, round + 1,
            thousands(rate).c_str(), thousands(static_cast<double>(bare.sent)).c_str(),
            thousands(static_cast<double>(bare.received)).c_str(), format("%.2f %%", lossOf(bare) * 100).c_str(),
            thousands(static_cast<double>(lamp.received)).c_str(), format("%.2f %%", lossOf(lamp) * 100).c_str(),
            format("%.2f", ratio).c_str(), worst < 0 ? "–" : format("%.1f ms", worst).c_str(),
            (receivers.size() > 2 ? receivers[i].title + ": " : std::string())
                .append(verdict(rate, bare, lamp))
                .c_str());
    }
    std::fflush(stdout);
}

// The load on the machine, as uptime shows it: the figures swing with it.
std::string loadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0;
    double five = 0;
    double fifteen = 0;
    file >> one >> five >> fifteen;
    return format("%.2f, ", one) + format("%.2f, ", five) + format("%.2f", fifteen);
}

void benchmarkMix(
    const Mix& mix, const std::vector<Receiver>& receivers, pid_t wineserver, int pacedRounds, bool fullSpeed)
{
    std::vector<Figures> figures(receivers.size());
    // Paced, in rounds: under Wine one run at a rate swings with the machine,
    // so each round is printed as it ends, beside the bare loop's of the same round.
    std::printf(
        "\n%s, paced: %.0f s at each rate, load average %s\n\n", mix.title, kSecondsPerRate, loadAverage().c_str());
    std::printf("| mix | round | offered | sent | bare loop kept (lost) | udplamp.exe kept (lost) | ratio "
                "| WM_GETTEXT, slowest | target |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---|\n");
    std::fflush(stdout);
    for (int round = 0; round < pacedRounds; ++round) {
        for (int r = 0; r < kRateCount; ++r) {
            std::vector<Run> runs;
            for (std::size_t i = 0; i < receivers.size(); ++i) {
                runs.push_back(runOnce(receivers[i], mix, kRates[r], wineserver));
                figures[i].losses[r].push_back(lossOf(runs.back()));
                figures[i].note(runs.back());
                if (r == kRateCount - 1 && runs[0].received)
                    figures[i].keptRatios.push_back(
                        static_cast<double>(runs.back().received) / static_cast<double>(runs[0].received));
            }
            printPacedRound(mix, round, kRates[r], receivers, runs);
        }
    }
    std::printf("\nLoad average after the paced rounds: %s\n", loadAverage().c_str());
    if (!fullSpeed)
        return;
    // Full speed in rounds, each receiver in turn: the ratio compares runs
    // of one round, and the medians count.
    for (int round = 0; round < kFullSpeedRounds; ++round) {
        double ceiling = 0;
        for (std::size_t i = 0; i < receivers.size(); ++i) {
            Run run = runOnce(receivers[i], mix, 0, wineserver);
            Figures& f = figures[i];
            f.note(run);
            if (i == 0)
                ceiling = run.rate;
            f.rates.push_back(run.rate);
            if (ceiling > 0)
                f.ratios.push_back(run.rate / ceiling);
            f.fullSpeedLosses.push_back(lossOf(run));
            if (run.received)
                f.cpuPerDatagramUs.push_back(static_cast<double>(run.cpuNs) / 1e3 / static_cast<double>(run.received));
        }
    }

    std::printf("\n%s, all rounds (load average %s)\n\n", mix.title, loadAverage().c_str());
    std::printf(
        "| receiver | handled/s | ratio | CPU per datagram (process + wineserver) | loss at 2k/s | 10k/s | 40k/s "
        "| handled at 40k/s, ratio | full speed | WM_GETTEXT answer, 90th pct (max) | repaint, 90th pct | RSS idle "
        "| flood peak − idle |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        Figures& f = figures[i];
        std::string answer = "–";
        std::string paint = "–";
        if (!f.answers.empty()) {
            answer = format("%.1f ms", percentile(f.answers, 0.9)) + format(" (%.0f ms)", percentile(f.answers, 1.0));
            paint = format("%.1f ms", percentile(f.paints, 0.9));
        }
        // Paced past what Wine's bare loop keeps up with, both lose: what
        // counts is how much of the bare loop's share udplamp keeps.
        auto loss = [&](int r) { return format("%.2f%%", median(f.losses[r]) * 100); };
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", receivers[i].title.c_str(),
            thousands(median(f.rates)).c_str(), format("%.2f", median(f.ratios)).c_str(),
            format("%.1f µs", median(f.cpuPerDatagramUs)).c_str(), loss(0).c_str(), loss(1).c_str(), loss(2).c_str(),
            format("%.2f", median(f.keptRatios)).c_str(), format("%.1f%%", median(f.fullSpeedLosses) * 100).c_str(),
            answer.c_str(), paint.c_str(), format("%.1f MB", static_cast<double>(f.idle) / 1024).c_str(),
            format("%.2f MB", static_cast<double>(f.peakAboveIdle) / 1024).c_str());
    }
    std::fflush(stdout);
}

// Server calls: under Wine most of what a Windows program asks of the system
// (a socket's receive, a wait, a message queue's state, a window property) is
// a request to the wineserver, where Windows would make a call to its kernel.
// A wineserver started with "-d1" writes every request to its log as
// "<thread>: <request>( ... )", and its replies as "<thread>: <request>() = ...".
// Tracing slows the wineserver down, so these runs give calls, not rates.
class ServerLog {
public:
    explicit ServerLog(std::string path)
        : m_path(std::move(path))
    {
    }

    // Where the log ends now: counting starts there.
    std::uintmax_t end() const
    {
        std::error_code error;
        std::uintmax_t size = std::filesystem::file_size(m_path, error);
        return error ? 0 : size;
    }

    // The Linux threads of a process, which the log names by the server's own
    // thread ids: the first thread's "init_first_thread( unix_pid=P, unix_tid=T"
    // and later threads' "init_thread( unix_tid=T".
    std::set<std::string> threadsOf(pid_t pid) const
    {
        std::set<std::string> unixThreads;
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error))
            unixThreads.insert(task.path().filename().string());
        static const std::regex started(
            R"(^([0-9a-f]{4}): init_(?:first_)?thread\( (?:unix_pid=\d+, )?unix_tid=(\d+),)");
        std::set<std::string> threads;
        std::ifstream log(m_path);
        std::smatch match;
        for (std::string line; std::getline(log, line);) {
            if (line.find("init_") == std::string::npos || !std::regex_search(line, match, started))
                continue;
            if (unixThreads.count(match[2]))
                threads.insert(match[1]);
        }
        return threads;
    }

    // The requests those threads made from the offset on, by kind.
    std::map<std::string, unsigned long long> requestsSince(
        std::uintmax_t offset, const std::set<std::string>& threads) const
    {
        std::map<std::string, unsigned long long> counts;
        std::ifstream log(m_path);
        log.seekg(static_cast<std::streamoff>(offset));
        for (std::string line; std::getline(log, line);) {
            // "0024: recv_socket( ...": a thread, a colon, a name and "( ".
            if (line.size() < 8 || line[4] != ':' || !threads.count(line.substr(0, 4)))
                continue;
            std::size_t open = line.find("( ", 6);
            if (open == std::string::npos)
                continue;
            std::string name = line.substr(6, open - 6);
            if (name.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") == std::string::npos)
                ++counts[name];
        }
        return counts;
    }

private:
    std::string m_path;
};

struct CallCount {
    unsigned long long sent = 0;
    unsigned long long received = 0;
    std::map<std::string, unsigned long long> requests;
};

CallCount countCalls(
    const Receiver& receiver, const Mix& mix, double rate, unsigned long long count, const ServerLog& log)
{
    CallCount result;
    Child child({ g_wine, receiver.exe });
    if (!awaitReady(child, receiver))
        return result;
    std::uintmax_t from = log.end();
    result.sent = flood(mix, rate, count, 60);
    // Still running: it reports once quiet for two seconds.
    std::set<std::string> threads = log.threadsOf(child.pid());
    const std::string line = child.readLine();
    long long first = 0;
    long long last = 0;
    std::sscanf(line.c_str(), "received %llu first %lld last %lld", &result.received, &first, &last);
    result.requests = log.requestsSince(from, threads);
    return result;
}

void countServerCalls(const std::vector<Receiver>& receivers, const std::string& logPath)
{
    ServerLog log(logPath);
    struct Load {
        const char* title;
        Mix mix;
        double rate;
        unsigned long long count;
    };
    const Load loads[] = {
        { "2,000 small a second", { "small", "", 0 }, 2'000, 4'000 },
        { "full speed, small", { "small", "", 0 }, 0, 40'000 },
        { "full speed, mixed", { "mixed", "", 0 }, 0, 20'000 },
    };
    std::printf("\nServer calls per datagram handled (wineserver -d1; start-up excluded, the quiet two seconds "
                "before the report included)\n\n");
    std::printf("| receiver | load | handled | calls per datagram | the most made, per datagram |\n");
    std::printf("|---|---|---:|---:|---|\n");
    for (const Load& load : loads) {
        for (const Receiver& receiver : receivers) {
            CallCount counted = countCalls(receiver, load.mix, load.rate, load.count, log);
            unsigned long long total = 0;
            std::vector<std::pair<unsigned long long, std::string>> kinds;
            for (const auto& [name, n] : counted.requests) {
                total += n;
                kinds.emplace_back(n, name);
            }
            std::sort(kinds.rbegin(), kinds.rend());
            const double handled = static_cast<double>(std::max(counted.received, 1ULL));
            std::string most;
            for (std::size_t k = 0; k < kinds.size() && k < 5; ++k)
                most += (k ? ", " : "") + kinds[k].second
                    + format(" %.2f", static_cast<double>(kinds[k].first) / handled);
            std::printf("| %s | %s | %s of %s | %.2f | %s |\n", receiver.title.c_str(), load.title,
                thousands(static_cast<double>(counted.received)).c_str(),
                thousands(static_cast<double>(counted.sent)).c_str(), static_cast<double>(total) / handled,
                most.c_str());
            std::fflush(stdout);
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr, "usage: wine_bench <wine loader> <folder of the .exe files> [--quick] [--compare <folder>]\n");
        return 2;
    }
    g_directory = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    g_wine = argv[1];
    const std::string exes = argv[2];
    g_probe = exes + "/answer_probe.exe";
    bool quick = false;
    std::string compared;
    std::string serverLog;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--compare") == 0 && i + 1 < argc)
            compared = argv[++i];
        else if (std::strcmp(argv[i], "--server-calls") == 0 && i + 1 < argc)
            serverLog = argv[++i];
    }
    pid_t wineserver = findWineserver();
    if (!wineserver)
        std::fprintf(stderr, "wine_bench: no wineserver of this prefix runs; its CPU is not counted\n");

    std::vector<Receiver> receivers = {
        { "bare Winsock recvfrom (ceiling)", exes + "/bare_winsock_receiver.exe", false },
        { "udplamp.exe, Xvfb window", exes + "/lamp_receiver_win32.exe", true },
    };
    if (!compared.empty()) {
        receivers.back().title += ", this build";
        std::filesystem::path folder(compared);
        if (!folder.has_filename()) // "name/"
            folder = folder.parent_path();
        std::string name = folder.filename().string();
        receivers.push_back({ "udplamp.exe, Xvfb window, " + name, compared + "/lamp_receiver_win32.exe", true });
    }
    if (!serverLog.empty()) {
        countServerCalls(receivers, serverLog);
        return 0;
    }
    // Mixed sizes first: the paced rounds of that mix are what udplamp is held to.
    const Mix mixes[] = {
        { "mixed", "Mixed sizes, 0 to 65,507 bytes (70% up to 64, 20% up to 1,472, 10% larger)", 100'000 },
        { "small", "Small datagrams (\"datagram N\", 10 to 16 bytes)", 200'000 },
    };
    std::printf("udplamp under Wine: %ld cores; loss at each offered rate over %.0f s, median of %d rounds; full "
                "speed: as fast as one sender core goes, median of %d rounds\n",
        ::sysconf(_SC_NPROCESSORS_ONLN), kSecondsPerRate, quick ? 1 : kPacedRounds, quick ? 0 : kFullSpeedRounds);
    for (const Mix& mix : mixes) {
        benchmarkMix(mix, receivers, wineserver, quick ? 1 : kPacedRounds, !quick);
        if (quick)
            break;
    }
    return 0;
}
