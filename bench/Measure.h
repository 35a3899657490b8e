// SPDX-License-Identifier: MIT
#pragma once
// What the benchmark's processes measure of themselves: the monotonic clock
// (shared between processes, so a parent can time a child's start) and the
// resident memory; and what both drivers (Linux and Wine) make of the figures.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

inline std::int64_t monotonicNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// CPU time that the calling thread has used.
inline std::int64_t threadCpuNs()
{
    timespec used {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<std::int64_t>(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

// CPU time that this process has used, all its threads together.
inline std::int64_t processCpuNs()
{
    timespec used {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<std::int64_t>(used.tv_sec) * 1'000'000'000 + used.tv_nsec;
}

// Resident memory of this process in KiB, or 0 when it cannot be read.
inline long residentKb()
{
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    long pages = 0;
    long resident = 0;
    int read = std::fscanf(file, "%ld %ld", &pages, &resident);
    std::fclose(file);
    return read == 2 ? resident * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// What a receiver reports when it is done, one line on standard output.
struct ReceiverReport {
    unsigned long long received = 0;
    std::int64_t firstNs = 0;
    std::int64_t lastNs = 0;
    double worstGapMs = -1; // -1: the receiver has no event loop to stall
    double worstBusyMs = -1; // how long the thread ran during that gap
    std::int64_t cpuNs = 0; // the process's CPU time from ready to the report
    long idleKb = 0;
    long peakKb = 0;
    // The longest time between two datagrams handled one after the other, and
    // how many had been handled before it: where the receiver did something
    // else (a frame, a first paint) or had no core. -1 when not reported.
    double longestPauseMs = -1;
    unsigned long long pauseAfter = 0;
};

inline void printReport(const ReceiverReport& report)
{
    std::printf(
        "received %llu first %lld last %lld gap %.3f busy %.3f cpu %lld idle %ld peak %ld pause %.3f after %llu\n",
        report.received, static_cast<long long>(report.firstNs), static_cast<long long>(report.lastNs),
        report.worstGapMs, report.worstBusyMs, static_cast<long long>(report.cpuNs), report.idleKb, report.peakKb,
        report.longestPauseMs, report.pauseAfter);
    std::fflush(stdout);
}

inline bool parseReport(const char* line, ReceiverReport& report)
{
    long long first = 0;
    long long last = 0;
    long long cpu = 0;
    // The pause is missing from the reports of receivers built before it was.
    int fields = std::sscanf(line,
        "received %llu first %lld last %lld gap %lf busy %lf cpu %lld idle %ld peak %ld pause %lf after %llu",
        &report.received, &first, &last, &report.worstGapMs, &report.worstBusyMs, &cpu, &report.idleKb, &report.peakKb,
        &report.longestPauseMs, &report.pauseAfter);
    report.cpuNs = cpu;
    report.firstNs = first;
    report.lastNs = last;
    return fields == 8 || fields == 10;
}

// How long a receiver waits after its sender is done for the last datagrams.
constexpr std::int64_t kQuietNs = 300'000'000;
// No receiver runs longer than this, whatever happens to its sender.
constexpr std::int64_t kReceiverLimitNs = 120'000'000'000;

// The value at that fraction of the way through the values sorted, the
// highest for 1; -1 when there are none.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    std::size_t index
        = std::min(values.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(values.size())));
    return values[index];
}

inline double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

// The share of the datagrams sent that were never handled; all when none was sent.
inline double lossOf(unsigned long long sent, unsigned long long handled)
{
    if (!sent)
        return 1.0;
    return std::max(0.0, 1.0 - static_cast<double>(handled) / static_cast<double>(sent));
}

// A count with thousands separated by commas, as the tables print it.
inline std::string thousands(double value)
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
