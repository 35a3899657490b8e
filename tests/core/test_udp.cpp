// SPDX-License-Identifier: MIT
// The UDP component under the real form and its real handler, fed real
// datagrams over loopback on a free port, with the headless event loop run
// until the handler has run.

#include "DatagramCases.h"
#include "FreeUdpPort.h"
#include "TestForms.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <winsock2.h>
// After winsock2.h, which must come before windows.h.
#include <tlhelp32.h>
#else
#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace {

#ifdef _WIN32
using NativeSocket = SOCKET;
using socklen_t = int;
constexpr NativeSocket kNoSocket = INVALID_SOCKET;
constexpr int kAddressInUse = WSAEADDRINUSE;
void closeSocket(NativeSocket socket)
{
    closesocket(socket);
}
#else
using NativeSocket = int;
constexpr NativeSocket kNoSocket = -1;
constexpr int kAddressInUse = EADDRINUSE;
void closeSocket(NativeSocket socket)
{
    ::close(socket);
}
#endif

// The test's own side of loopback: a plain UDP socket that sends datagrams
// or holds a port.
class TestSocket {
public:
    TestSocket()
    {
#ifdef _WIN32
        WSADATA data;
        if (WSAStartup(MAKEWORD(2, 2), &data) != 0)
            throw std::runtime_error("WSAStartup failed");
#endif
        m_socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (m_socket == kNoSocket)
            throw std::runtime_error("socket() failed");
        // Room for the largest datagram in one send (Windows' default is smaller).
        int size = 256 * 1024;
        ::setsockopt(m_socket, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&size), sizeof size);
    }
    ~TestSocket()
    {
        closeSocket(m_socket);
#ifdef _WIN32
        WSACleanup();
#endif
    }
    TestSocket(const TestSocket&) = delete;
    TestSocket& operator=(const TestSocket&) = delete;

    // Binds to the port (0: any free one) on every local address, as the
    // component does; returns the port bound.
    int bind(int port)
    {
        sockaddr_in local {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        local.sin_port = htons(static_cast<unsigned short>(port));
        if (::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
            throw std::runtime_error("bind() failed");
        socklen_t length = sizeof local;
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length);
        return ntohs(local.sin_port);
    }

    bool send(const std::string& payload, int port) const
    {
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<unsigned short>(port));
        return ::sendto(m_socket, payload.data(), static_cast<int>(payload.size()), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to)
            == static_cast<int>(payload.size());
    }

private:
    NativeSocket m_socket = kNoSocket;
};

// The stored definition with the port field's text replaced: OnCreate listens
// there. The stored LocalPort may hold the same port, which is not listened on
// until OnCreate sets it.
std::string definitionOnPort(int port, bool alsoStored = false)
{
    std::string definition = definitionWith("\"Text\": \"4000\"", "\"Text\": \"" + std::to_string(port) + "\"");
    const std::string stored = "\"LocalPort\": 0";
    if (alsoStored)
        definition.replace(definition.find(stored), stored.size(), "\"LocalPort\": " + std::to_string(port));
    return definition;
}

// The real form listening on a free port, shown; the real handler counted.
class ListeningForm {
public:
    explicit ListeningForm(bool portAlsoStored = false)
        : port(freeUdpPort())
        , form(readForm(definitionOnPort(port, portAlsoStored)))
    {
        if (form->DoCreate())
            throw std::runtime_error("OnCreate failed on port " + std::to_string(port));
        // Count what the real handler has handled, to know when to look.
        TOnReceive handler = form->NMUDP1->OnDataReceived;
        form->NMUDP1->OnDataReceived = [this, handler](TComponent* sender, int bytes, AnsiString from, int fromPort) {
            handler(sender, bytes, std::move(from), fromPort);
            ++handled;
        };
        form->Show();
    }

    // Sends one datagram and runs the loop until the form has handled it.
    bool deliver(const std::string& payload)
    {
        const int before = handled;
        return sender.send(payload, port) && headless::runEventLoopUntil([&] { return handled == before + 1; });
    }

    // Exactly one of the two pictures shows at any time.
    bool lit() const { return form->Image2->Visible && !form->Image1->Visible; }

    const int port;
    const std::unique_ptr<TForm1> form;
    TestSocket sender;
    int handled = 0;
};

const std::vector<DatagramCase>& datagramCases()
{
    static const std::vector<DatagramCase> cases = readDatagramCases(UDPLAMP_SOURCE_DIR "/tests/shared/datagrams.txt");
    return cases;
}

} // namespace

TEST_CASE("every datagram in the table shows its text, sender and count, and switches the bulb")
{
    ListeningForm lamp;
    REQUIRE(lamp.form->NMUDP1->LocalPort.get() == lamp.port);
    const headless::Control& message = peerOf(*lamp.form->Edit2);
    const headless::Control& status = peerOf(*lamp.form->StatusBar1);
    REQUIRE(!datagramCases().empty());

    for (const DatagramCase& row : datagramCases()) {
        INFO(row.name);
        REQUIRE(lamp.deliver(row.litBefore ? "ON" : "OFF"));
        REQUIRE(lamp.lit() == row.litBefore);
        REQUIRE(lamp.deliver(row.payload));

        const std::string shownStatus = std::to_string(row.count) + " bytes received!";
        CHECK(lamp.form->Edit2->Text.get() == row.text);
        CHECK(lamp.form->Edit3->Text.get() == "127.0.0.1");
        CHECK(lamp.form->StatusBar1->SimpleText.get() == shownStatus);
        CHECK(lamp.lit() == row.litAfter);
        // The window catches up with the next frame.
        CHECK(headless::runEventLoopUntil([&] { return !windowOf(*lamp.form).framePending(); }, 1000ms));
        CHECK(message.text == row.text);
        CHECK(peerOf(*lamp.form->Edit3).text == "127.0.0.1");
        CHECK(status.text == shownStatus);
        CHECK(peerOf(*lamp.form->Image2).visible == row.litAfter);
        CHECK(peerOf(*lamp.form->Image1).visible == !row.litAfter);
    }
}

TEST_CASE("typing right after a datagram edits the datagram's text, not the one shown before")
{
    ListeningForm lamp;
    REQUIRE(lamp.deliver("first"));
    REQUIRE(headless::runEventLoopUntil([&] { return !windowOf(*lamp.form).framePending(); }));
    // The next datagram's text waits for its frame when the user types.
    REQUIRE(lamp.deliver("second"));
    REQUIRE(windowOf(*lamp.form).framePending());
    const headless::Control& message = peerOf(*lamp.form->Edit2);
    REQUIRE(message.text == "first");
    message.type("second!");
    CHECK(message.text == "second"); // what the user typed into
    CHECK(lamp.form->Edit2->Text.get() == "second!");
}

TEST_CASE("ReadBuffer never copies more than its length")
{
    ListeningForm lamp;
    const int lengths[] = { -1, 0, 1, 4, 5, 6, 256, 65506, 65507, 70000 };
    struct Read {
        int length;
        int count;
        bool bytesRight;
        bool guardKept;
    };
    std::vector<Read> reads;
    int announcedBytes = -1;
    std::string payload;
    lamp.form->NMUDP1->OnDataReceived = [&](TComponent*, int bytes, AnsiString, int) {
        announcedBytes = bytes;
        for (const int length : lengths) {
            // Past the length lies a guard that must stay as it was.
            constexpr std::size_t kGuard = 64;
            std::string buffer(static_cast<std::size_t>(std::max(length, 0)) + kGuard, '\x5A');
            int count = -1;
            lamp.form->NMUDP1->ReadBuffer(buffer.data(), length, count);
            const std::size_t copied = static_cast<std::size_t>(std::max(count, 0));
            reads.push_back({ length, count, buffer.compare(0, copied, payload, 0, copied) == 0,
                buffer.find_first_not_of('\x5A', copied) == std::string::npos });
        }
        ++lamp.handled;
    };

    for (const std::size_t size : { std::size_t { 0 }, std::size_t { 5 }, std::size_t { 65507 } }) {
        INFO(size, " bytes");
        payload.clear();
        for (std::size_t i = 0; i < size; ++i)
            payload.push_back(static_cast<char>('A' + i % 26));
        reads.clear();
        REQUIRE(lamp.deliver(payload));
        CHECK(announcedBytes == static_cast<int>(size));
        REQUIRE(reads.size() == std::size(lengths));
        for (const Read& read : reads) {
            INFO("length ", read.length);
            CHECK(read.count == static_cast<int>(std::min<std::size_t>(size, std::max(read.length, 0))));
            CHECK(read.bytesRight);
            CHECK(read.guardKept);
        }
    }

    // Between datagrams there is nothing to read.
    char buffer[8] = {};
    int count = -1;
    lamp.form->NMUDP1->ReadBuffer(buffer, sizeof buffer, count);
    CHECK(count == 0);
}

TEST_CASE("a port that another socket holds is an error box, and the program goes on")
{
    TestSocket holder;
    const int port = holder.bind(0);
    const std::size_t boxesBefore = headless::errorBoxes().size();

    TForm1* made = nullptr;
    Application->CreateForm(made, definitionOnPort(port));
    const std::unique_ptr<TForm1> form(made);

    REQUIRE(headless::errorBoxes().size() == boxesBefore + 1);
    const headless::ErrorBox& box = headless::errorBoxes().back();
    CHECK(box.caption == "udplamp");
    CHECK(box.text == "Unknown Error No. " + std::to_string(kAddressInUse) + ".");
    CHECK(form->Edit1->Text.get() == std::to_string(port));
}

TEST_CASE("a handler that runs an event loop of its own sees the next datagram only after it returns")
{
    ListeningForm lamp;
    TOnReceive handler = lamp.form->NMUDP1->OnDataReceived;
    std::vector<std::string> seen;
    int handledInsideTheLoop = -1;
    std::string shownInsideTheLoop;
    long wakesInsideTheLoop = -1;
    lamp.form->NMUDP1->OnDataReceived = [&](TComponent* sender, int bytes, AnsiString from, int port) {
        handler(sender, bytes, std::move(from), port);
        seen.push_back(lamp.form->Edit2->Text.get());
        if (seen.size() == 1) {
            // The second datagram waits on the socket all this time.
            const long wakesBefore = headless::socketWaits();
            headless::runEventLoopUntil([] { return false; }, 200ms);
            wakesInsideTheLoop = headless::socketWaits() - wakesBefore;
            handledInsideTheLoop = lamp.handled;
            shownInsideTheLoop = peerOf(*lamp.form->Edit2).text;
        }
    };

    REQUIRE(lamp.sender.send("first", lamp.port));
    REQUIRE(lamp.sender.send("second", lamp.port));
    CHECK(headless::runEventLoopUntil([&] { return lamp.handled == 2; }));
    CHECK(handledInsideTheLoop == 1);
    CHECK(seen == std::vector<std::string> { "first", "second" });
    // The inner loop went on painting meanwhile.
    CHECK(shownInsideTheLoop == "first");
    // ...and slept otherwise: it woke for its frame and its deadline, not again
    // and again for the datagram that waited (a spin wakes thousands of times).
    CHECK(wakesInsideTheLoop >= 1);
    CHECK(wakesInsideTheLoop <= 20);
}

TEST_CASE("LocalPort set while listening moves to the new port and releases the old one")
{
    // From outside a handler, and from inside one with a datagram of the old
    // port still waiting behind the one being handled.
    for (const bool fromTheHandler : { false, true }) {
        const std::string when = fromTheHandler ? "from OnDataReceived" : "between datagrams";
        INFO(when);
        ListeningForm lamp;
        const int oldPort = lamp.port;
        const int newPort = freeUdpPort();
        TOnReceive handler = lamp.form->NMUDP1->OnDataReceived;
        std::vector<std::string> seen;
        std::string readAfterTheMove;
        lamp.form->NMUDP1->OnDataReceived = [&](TComponent* sender, int bytes, AnsiString from, int port) {
            handler(sender, bytes, std::move(from), port);
            if (lamp.form->Edit2->Text.get() != "warm")
                seen.push_back(lamp.form->Edit2->Text.get());
            if (fromTheHandler && seen.size() == 1) {
                lamp.form->NMUDP1->LocalPort = newPort;
                // The datagram being handled stays readable whole.
                char buffer[16];
                int count = 0;
                lamp.form->NMUDP1->ReadBuffer(buffer, sizeof buffer, count);
                readAfterTheMove.assign(buffer, static_cast<std::size_t>(count));
            }
        };

        if (fromTheHandler) {
            // Enough datagrams first that the batch grows, so that the one
            // after "first" is read with it and must still be dropped.
            for (int i = 0; i < 63; ++i)
                REQUIRE(lamp.sender.send("warm", oldPort));
            REQUIRE(lamp.sender.send("first", oldPort));
            REQUIRE(lamp.sender.send("dropped", oldPort));
            REQUIRE(headless::runEventLoopUntil([&] { return seen.size() == 1; }));
            CHECK(readAfterTheMove == "first");
        } else {
            REQUIRE(lamp.deliver("first"));
            lamp.form->NMUDP1->LocalPort = newPort;
        }
        CHECK(lamp.form->NMUDP1->LocalPort.get() == newPort);

        // The old port is free for anyone, and nothing sent there is announced.
        TestSocket taker;
        CHECK(taker.bind(oldPort) == oldPort);
        REQUIRE(lamp.sender.send("lost", oldPort));
        REQUIRE(lamp.sender.send("second", newPort));
        CHECK(headless::runEventLoopUntil([&] { return seen.size() >= 2; }));
        CHECK(!headless::runEventLoopUntil([&] { return seen.size() > 2; }, 100ms));
        CHECK(seen == std::vector<std::string> { "first", "second" });
    }
}

TEST_CASE("LocalPort set to the port it holds still releases the socket and listens anew")
{
    SUBCASE("at start-up, with the stored port the same as the field's")
    {
        ListeningForm lamp(true);
        CHECK(lamp.deliver("heard"));
        CHECK(lamp.form->Edit2->Text.get() == "heard");
    }
    SUBCASE("from a handler, which drops the rest of its batch")
    {
        ListeningForm lamp;
        TOnReceive handler = lamp.form->NMUDP1->OnDataReceived;
        std::vector<std::string> seen;
        lamp.form->NMUDP1->OnDataReceived = [&](TComponent* sender, int bytes, AnsiString from, int port) {
            handler(sender, bytes, std::move(from), port);
            if (lamp.form->Edit2->Text.get() == "warm")
                return;
            seen.push_back(lamp.form->Edit2->Text.get());
            if (seen.size() == 1)
                lamp.form->NMUDP1->LocalPort = lamp.port;
        };
        // Enough datagrams first that the batch grows, so that the one after
        // "first" is read with it and must still be dropped.
        for (int i = 0; i < 63; ++i)
            REQUIRE(lamp.sender.send("warm", lamp.port));
        REQUIRE(lamp.sender.send("first", lamp.port));
        REQUIRE(lamp.sender.send("dropped", lamp.port));
        REQUIRE(headless::runEventLoopUntil([&] { return seen.size() == 1; }));
        REQUIRE(lamp.sender.send("second", lamp.port));
        CHECK(headless::runEventLoopUntil([&] { return seen.size() >= 2; }));
        CHECK(!headless::runEventLoopUntil([&] { return seen.size() > 2; }, 100ms));
        CHECK(seen == std::vector<std::string> { "first", "second" });
    }
}

TEST_CASE("a handler that moves LocalPort while datagrams pour into the old port announces none of them after it")
{
    ListeningForm lamp;
    const int oldPort = lamp.port;
    const int newPort = freeUdpPort();
    std::vector<std::string> seen;
    lamp.form->NMUDP1->OnDataReceived = [&](TComponent*, int bytes, AnsiString, int) {
        std::string text(static_cast<std::size_t>(bytes), '\0');
        int count = 0;
        lamp.form->NMUDP1->ReadBuffer(text.data(), bytes, count);
        seen.push_back(text);
        if (seen.size() == 10) {
            // More while the old socket is being read (on Windows by its own
            // thread, at this very moment), then the move.
            for (int i = 0; i < 200; ++i)
                lamp.sender.send("late " + std::to_string(i), oldPort);
            lamp.form->NMUDP1->LocalPort = newPort;
        }
    };
    std::vector<std::string> expected;
    for (int i = 0; i < 500; ++i) {
        REQUIRE(lamp.sender.send("old " + std::to_string(i), oldPort));
        if (i < 10)
            expected.push_back("old " + std::to_string(i));
    }
    REQUIRE(headless::runEventLoopUntil([&] { return seen.size() >= 10; }));
    REQUIRE(lamp.sender.send("new", newPort));
    expected.push_back("new");
    CHECK(headless::runEventLoopUntil([&] { return seen.size() >= 11; }));
    CHECK(!headless::runEventLoopUntil([&] { return seen.size() > 11; }, 200ms));
    CHECK(seen == expected);
}

namespace {

// What a socket left open or a reading thread left running would leave
// behind: this process's threads, and its handles (Windows) or descriptors.
struct Resources {
    std::size_t threads = 0;
    std::size_t handles = 0;
};

Resources resourcesInUse()
{
    Resources in;
#ifdef _WIN32
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    REQUIRE(snapshot != INVALID_HANDLE_VALUE);
    THREADENTRY32 thread {};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread)) {
        if (thread.th32OwnerProcessID == GetCurrentProcessId())
            ++in.threads;
    }
    CloseHandle(snapshot);
    // Every handle value the system takes for one of ours (Wine answers
    // GetProcessHandleCount with 0); its handles are small multiples of 4.
    for (std::uintptr_t value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags))
            ++in.handles;
    }
#else
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++in.threads;
    for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd"))
        ++in.handles;
#endif
    // Each counts itself at least: a count of none means it could not look.
    REQUIRE(in.threads >= 1);
    REQUIRE(in.handles >= 1);
    return in;
}

} // namespace

TEST_CASE("ports moved and the form closed during a flood leave no thread and no handle behind")
{
    auto floodAndMove = [](int moves) {
        ListeningForm lamp;
        for (int move = 0; move < moves; ++move) {
            const int before = lamp.handled;
            for (int i = 0; i < 300; ++i)
                lamp.sender.send("flood " + std::to_string(i), lamp.form->NMUDP1->LocalPort.get());
            REQUIRE(headless::runEventLoopUntil([&] { return lamp.handled > before; }));
            lamp.form->NMUDP1->LocalPort = freeUdpPort();
        }
        // Closed while the last of them are still being read.
        for (int i = 0; i < 1000; ++i)
            lamp.sender.send("flood " + std::to_string(i), lamp.form->NMUDP1->LocalPort.get());
    };
    // Once first, for what the system makes once per process (Windows
    // Sockets' own helpers).
    floodAndMove(1);
    const Resources before = resourcesInUse();
    floodAndMove(20);
    // A thread that has been joined may still be listed for a moment (Wine
    // drops it when its server hears of the exit), and the system's own
    // helpers come and go: what leaks stays, so wait for the counts to settle.
    Resources after = resourcesInUse();
    headless::runEventLoopUntil([&] {
        after = resourcesInUse();
        return after.threads == before.threads && after.handles == before.handles;
    });
    CHECK(after.threads == before.threads);
    CHECK(after.handles == before.handles);
}

namespace {

// The datagrams handled in each wake of the loop: the handler posts an action
// at the first datagram of a wake, which runs only once the wake is over.
// Datagrams whose text starts with "s" keep the handler busy for 1 ms.
struct WakeSizes {
    explicit WakeSizes(ListeningForm& lamp)
    {
        lamp.form->NMUDP1->OnDataReceived = [this, &lamp](TComponent*, int, AnsiString, int) {
            char first = 0;
            int count = 0;
            lamp.form->NMUDP1->ReadBuffer(&first, 1, count);
            if (sizes.empty() || closed) {
                sizes.push_back(0);
                slow.push_back(false);
                closed = false;
                // The action may outlive this recorder, in the loop of a later test.
                headless::post([this, alive = std::weak_ptr<bool>(alive)] {
                    if (!alive.expired())
                        closed = true;
                });
            }
            ++sizes.back();
            if (first == 's') {
                slow.back() = true;
                // Busy, not asleep: a slow handler as the loop sees one.
                const auto until = std::chrono::steady_clock::now() + 1ms;
                while (std::chrono::steady_clock::now() < until) { }
            }
            ++lamp.handled;
        };
    }
    std::vector<int> sizes;
    std::vector<bool> slow; // whether a wake held a slow datagram
    bool closed = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace

TEST_CASE("a wake announces at most the batch's count, and about the batch's time, of a queue of datagrams")
{
    // The queue of 1,000 below fills several batches on either system.
    static_assert(TNMUDP::kBatchLimit <= 1000 / 3 && TNMUDP::kBatchTime == 2ms);
    SUBCASE("the count")
    {
        ListeningForm lamp;
        // Out of the way, so that a slow system (Wine) still fills a batch.
        lamp.form->NMUDP1->batchTime = 1h;
        WakeSizes wakes(lamp);
        constexpr int kQuick = 1000;
        for (int i = 0; i < kQuick; ++i)
            REQUIRE(lamp.sender.send("q" + std::to_string(i), lamp.port));
        REQUIRE(headless::runEventLoopUntil([&] { return lamp.handled == kQuick; }, 10000ms));
        INFO("wakes: ", wakes.sizes.size());
        // A queue this long fills a batch, and none holds more.
        CHECK(*std::max_element(wakes.sizes.begin(), wakes.sizes.end()) == TNMUDP::kBatchLimit);
    }
    SUBCASE("the time")
    {
        ListeningForm lamp;
        WakeSizes wakes(lamp);
        // Quick handlers first, so that the batch has grown, then slow ones.
        constexpr int kQuick = 200;
        constexpr int kSlow = 200;
        for (int i = 0; i < kQuick + kSlow; ++i)
            REQUIRE(lamp.sender.send((i < kQuick ? "q" : "s") + std::to_string(i), lamp.port));
        REQUIRE(headless::runEventLoopUntil([&] { return lamp.handled == kQuick + kSlow; }, 10000ms));
        INFO("wakes: ", wakes.sizes.size());
        // A wake learns its handlers' pace from the one before, and the first
        // slow wake may have been mostly quick: from the third slow wake on,
        // each ends after two 1 ms handlers or, as a batch that took less
        // doubles, three.
        const auto firstSlow = std::find(wakes.slow.begin(), wakes.slow.end(), true);
        REQUIRE(firstSlow != wakes.slow.end());
        const auto after = static_cast<std::size_t>(firstSlow - wakes.slow.begin()) + 2;
        REQUIRE(after + 10 < wakes.sizes.size());
        for (std::size_t i = after; i < wakes.sizes.size(); ++i) {
            INFO("wake ", i, " of the slow ones");
            CHECK(wakes.sizes[i] <= 3);
        }
    }
}

#ifdef _WIN32
namespace {

constexpr int kStreamDatagrams = 200;

// A datagram every 2 ms from a Windows thread (this toolchain's C++ library
// has no std::thread), whose entry must be WINAPI, which a lambda's is not
// on 32-bit x86.
DWORD WINAPI sendStream(void* argument)
{
    const ListeningForm& lamp = *static_cast<const ListeningForm*>(argument);
    for (int i = 0; i < kStreamDatagrams; ++i) {
        lamp.sender.send("d" + std::to_string(i), lamp.port);
        Sleep(2);
    }
    return 0;
}

} // namespace

TEST_CASE("a steady stream wakes the Windows loop about once a frame, not once a datagram")
{
    // A datagram every 2 ms, sent from a thread of the test's while the loop
    // runs here: 8 a frame, fewer than a batch holds. A wake comes either a
    // frame after the ring was last emptied, or at once for what a full batch
    // left behind; so, however slowly this machine runs the stream, the wakes
    // are at most one a frame of the time it took, plus one a full batch.
    // 32-bit Wine fires a waitable timer up to a millisecond or so early (30
    // wakes were seen in 28 frames' time), so the shortest gap between wakes
    // counts as 14 ms here: one wake a datagram would still be far above it.
    constexpr auto kShortestGap = 14ms;
    ListeningForm lamp;
    WakeSizes wakes(lamp);
    const auto started = std::chrono::steady_clock::now();
    HANDLE sender = CreateThread(nullptr, 0, sendStream, &lamp, 0, nullptr);
    REQUIRE(sender);
    const bool all = headless::runEventLoopUntil([&] { return lamp.handled == kStreamDatagrams; }, 20000ms);
    WaitForSingleObject(sender, INFINITE);
    CloseHandle(sender);
    REQUIRE(all);
    const auto took = std::chrono::steady_clock::now() - started;
    const auto frames = static_cast<std::size_t>(took / kShortestGap) + 1;
    const auto fullBatches = static_cast<std::size_t>(
        std::count(wakes.sizes.begin(), wakes.sizes.end(), static_cast<int>(TNMUDP::kBatchLimit)));
    INFO("wakes: ", wakes.sizes.size(), ", frames: ", frames, ", full batches: ", fullBatches);
    // One wake a datagram would be about 200.
    CHECK(wakes.sizes.size() <= frames + fullBatches + 1);
}
#endif

#ifdef _WIN32
TEST_CASE("the largest datagrams filling the Windows ring, taken in one batch, leave the socket listening")
{
    // The ring holds 64 of the largest (4 MiB); the batch, grown by a queue of
    // small ones first, takes all 64 in one wake, and they stay in the ring
    // until the next. Two more wait in the socket's buffer behind them, which
    // the thread reads only once that next wake has made room.
    constexpr int kRingHolds = 64;
    constexpr int kLargest = kRingHolds + 2;
    ListeningForm lamp;
    lamp.form->NMUDP1->batchTime = 1h; // the batch grows on count alone, however slow this machine
    for (int i = 0; i < 1000; ++i)
        REQUIRE(lamp.sender.send("warm " + std::to_string(i), lamp.port));
    REQUIRE(headless::runEventLoopUntil([&] { return lamp.handled == 1000; }, 10000ms));
    // One more on its own, whose wake forgets the warm batch: the ring is
    // then empty but for it, and fills to 64 of the largest behind it.
    REQUIRE(lamp.deliver("ready"));

    // Sent while the loop does not run, so none is taken meanwhile: the ring
    // fills and its thread waits for room. Paced, so that the thread keeps up
    // with the socket's buffer and none is dropped there.
    const std::string largest(UdpSocket::kMaxDatagram, 'L');
    for (int i = 0; i < kLargest; ++i) {
        REQUIRE(lamp.sender.send(largest, lamp.port));
        Sleep(1);
    }
    Sleep(200);
    INFO("handled after the warm ones: ", lamp.handled - 1000);
    CHECK(headless::runEventLoopUntil([&] { return lamp.handled == 1001 + kLargest; }, 5000ms));
    CHECK(lamp.form->Edit2->Text.get() == std::string(256, 'L'));
    REQUIRE(lamp.sender.send("on", lamp.port));
    CHECK(headless::runEventLoopUntil([&] { return lamp.lit(); }, 1000ms));
    CHECK(lamp.form->Edit2->Text.get() == "on");
}
#endif
