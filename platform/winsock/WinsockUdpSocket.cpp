// SPDX-License-Identifier: MIT
// The UDP socket on Windows Sockets, read by a thread of its own. Every open
// socket holds its own use of Windows Sockets (WSAStartup) and releases it
// when it closes.
//
// Why a thread: on Windows each wait, each look at the message queue and each
// read is a call to the kernel (under Wine, a request to its server), and a
// GUI thread that wakes for each datagram pays the wait and the look on top
// of the read. A thread blocked in recvfrom pays the read alone, as the
// plainest receive loop does, and keeps what it read in a bounded ring; the
// GUI thread takes them a batch at a time, and is woken at most once a frame
// while datagrams keep coming: the first datagram after a quiet spell wakes
// it at once, and one that comes within a frame of the last time the GUI
// thread emptied the ring wakes it when that frame is over, with all that came
// meanwhile. While the ring is full the thread waits, and the socket's own
// buffer drops the newest.

#include "DatagramRing.h"
#include "FrameInterval.h"
#include "MonotonicTime.h"
#include "UdpSocket.h"

#include <process.h>
#include <winsock2.h>

#include <algorithm>
#include <atomic>

namespace {

// Asked of the system (best effort; Wine's is capped by Linux's maximum): it
// holds what comes while the thread waits for the processor or for room in
// the ring.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

// What the GUI thread may fall behind by, with the socket's buffer, before
// datagrams are dropped: the ring alone holds about 30 ms of a flood of mixed
// sizes at 40,000 a second (3.4 KB on average), or 100 ms of small ones. Its
// memory is taken once, at open, and pages are used as datagrams reach them.
// Its count bounds what waits and sizes no wake: how many datagrams a wake
// takes is the UDP component's batch (TNMUDP in core/TNMUDP.h, sized by
// time, at most kMaxBatch), which receive() takes off the ring, oldest first;
// when to wake is the frame's (kFrameInterval).
constexpr std::size_t kRingBytes = 4 * 1024 * 1024;
constexpr std::size_t kRingDatagrams = 4096;

// Makes the wake due after the delay, at once when it is not positive. The
// wake is a synchronization timer: the GUI thread's wait that wakes for it
// also resets it.
void wakeAfter(HANDLE wake, std::chrono::nanoseconds delay)
{
    LARGE_INTEGER due;
    // Relative due times are negative, in units of 100 ns; -1 is at once.
    due.QuadPart = -std::max<long long>(1, delay.count() / 100);
    SetWaitableTimer(wake, &due, 0, nullptr, nullptr, FALSE);
}

// Closes the socket and gives back its use of Windows Sockets; keeps the
// error code of the step that failed.
int failWith(SOCKET socket)
{
    int error = WSAGetLastError();
    if (socket != INVALID_SOCKET)
        closesocket(socket);
    WSACleanup();
    return error;
}

} // namespace

// One open socket: the socket, its thread and the ring between them.
struct Receiver {
    explicit Receiver(SOCKET socket)
        : socket(socket)
        , ring(kRingBytes, kRingDatagrams)
        , wake(CreateWaitableTimerW(nullptr, FALSE, nullptr))
        , room(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {
    }
    ~Receiver()
    {
        CloseHandle(wake);
        CloseHandle(room);
    }

    SOCKET socket;
    std::unique_ptr<char[]> scratch = std::make_unique_for_overwrite<char[]>(UdpSocket::kMaxDatagram);
    SRWLOCK lock = SRWLOCK_INIT; // over ring, wakePending, emptied and waitingForRoom
    DatagramRing ring; // with the batch lent to the GUI thread by the last receive
    bool wakePending = false; // set, and not yet answered by a receive that took all
    std::chrono::nanoseconds emptied {}; // when a receive last took all (systemMonotonicTime)
    bool waitingForRoom = false; // the thread, until a receive makes room
    HANDLE wake;
    HANDLE room;
    HANDLE thread = nullptr;
    std::atomic<bool> stopping { false };
};

namespace {

// While the ring is full the thread reads nothing, and the socket's own buffer
// holds what comes and drops the newest when it overflows: a thread that read
// on only to drop would take the processor and the system's calls (under
// Wine, its server) from the GUI thread that is behind.
unsigned __stdcall receiveLoop(void* argument)
{
    Receiver& receiver = *static_cast<Receiver*>(argument);
    for (;;) {
        AcquireSRWLockExclusive(&receiver.lock);
        receiver.waitingForRoom = !receiver.ring.hasRoom();
        const bool full = receiver.waitingForRoom;
        ReleaseSRWLockExclusive(&receiver.lock);
        if (full)
            WaitForSingleObject(receiver.room, INFINITE);
        if (receiver.stopping)
            return 0;
        if (full)
            continue;
        sockaddr_in from {};
        int fromLength = sizeof from;
        const int size = recvfrom(receiver.socket, receiver.scratch.get(), static_cast<int>(UdpSocket::kMaxDatagram), 0,
            reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (receiver.stopping)
            return 0;
        if (size == SOCKET_ERROR) {
            // Nothing this thread can mend (Windows reports an earlier send's
            // ICMP error on a UDP socket's next read): read on, without spinning.
            Sleep(1);
            continue;
        }
        bool wakes = false;
        std::chrono::nanoseconds emptied {};
        AcquireSRWLockExclusive(&receiver.lock);
        if (receiver.ring.push({ receiver.scratch.get(), static_cast<std::size_t>(size) },
                { ntohl(from.sin_addr.s_addr), ntohs(from.sin_port) })
            && !receiver.wakePending) {
            receiver.wakePending = wakes = true;
            emptied = receiver.emptied;
        }
        ReleaseSRWLockExclusive(&receiver.lock);
        if (wakes) {
            // The form shows what changed at most once a frame, so waking the
            // GUI thread more often only adds waits, looks at the queue and,
            // under Wine, requests to its server, which this thread's reads
            // then queue behind: at 2,000 datagrams a second a wake per
            // datagram cost the GUI thread five such requests for each one
            // read. A clock that went back counts as a quiet spell, as the
            // form's does.
            const auto since = systemMonotonicTime() - emptied;
            const bool quiet = since < std::chrono::nanoseconds::zero() || since >= kFrameInterval;
            wakeAfter(receiver.wake, quiet ? std::chrono::nanoseconds::zero() : kFrameInterval - since);
        }
    }
}

// Ends the thread and closes the socket. Closing a socket ends the blocking
// calls on it in every thread, so the thread's recvfrom returns and finds
// that it is stopping; the thread is joined before anything else can reuse the
// socket's handle.
void stopReceiver(Receiver& receiver)
{
    receiver.stopping = true;
    SetEvent(receiver.room);
    closesocket(receiver.socket);
    WaitForSingleObject(receiver.thread, INFINITE);
    CloseHandle(receiver.thread);
    WSACleanup();
}

} // namespace

// The receiver of the open socket, and the one whose ring holds the last
// batch: a handler that moves LocalPort still reads the datagram it was called
// for, so a closed receiver that lent the batch is kept until the next receive.
struct UdpSocket::Batch {
    std::unique_ptr<Receiver> open;
    std::unique_ptr<Receiver> closed;
    const Receiver* lender = nullptr;
};

UdpSocket::UdpSocket()
    : m_batch(std::make_unique<Batch>())
{
}

UdpSocket::~UdpSocket()
{
    close();
}

int UdpSocket::open(int port)
{
    close();
    if (port < 0 || port > 65535)
        return WSAEINVAL;
    WSADATA data;
    if (int error = WSAStartup(MAKEWORD(2, 2), &data))
        return error;
    SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socket == INVALID_SOCKET)
        return failWith(socket);
    // No other socket may take the port while this one holds it.
    BOOL exclusive = TRUE;
    setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive), sizeof exclusive);
    int size = kReceiveBufferBytes;
    setsockopt(socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size); // best effort
    sockaddr_in local {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_ANY);
    local.sin_port = htons(static_cast<u_short>(port));
    if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return failWith(socket);
    auto receiver = std::make_unique<Receiver>(socket);
    if (!receiver->wake || !receiver->room)
        return failWith(socket);
    receiver->thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &receiveLoop, receiver.get(), 0, nullptr));
    if (!receiver->thread) {
        const int error = static_cast<int>(GetLastError());
        closesocket(socket);
        WSACleanup();
        return error;
    }
    m_handle = reinterpret_cast<std::intptr_t>(receiver->wake);
    m_batch->open = std::move(receiver);
    return 0;
}

void UdpSocket::wakeNow(std::intptr_t handle)
{
    wakeAfter(reinterpret_cast<HANDLE>(handle), std::chrono::nanoseconds::zero());
}

void UdpSocket::close()
{
    if (!m_batch->open)
        return;
    stopReceiver(*m_batch->open);
    if (m_batch->lender == m_batch->open.get())
        m_batch->closed = std::move(m_batch->open);
    else
        m_batch->open.reset();
    m_handle = kNoHandle;
}

// Takes the oldest datagrams off the ring, without a call to the system unless
// some are left behind, or the batch leaves the thread no room (it stays in the
// ring until the next receive): then the wake is made due at once, so that the
// loop comes back after serving the window, for the rest or to make room.
int UdpSocket::receive(int count)
{
    m_batch->closed.reset();
    m_batch->lender = m_batch->open.get();
    if (!m_batch->open)
        return 0;
    Receiver& receiver = *m_batch->open;
    AcquireSRWLockExclusive(&receiver.lock);
    const std::size_t taken = receiver.ring.lend(static_cast<std::size_t>(std::min(std::max(count, 0), kMaxBatch)));
    if (receiver.ring.count() == taken)
        receiver.emptied = systemMonotonicTime();
    const bool again = receiver.ring.needsAnotherTurn();
    receiver.wakePending = again;
    const bool makesRoom = receiver.waitingForRoom && receiver.ring.hasRoom();
    if (makesRoom)
        receiver.waitingForRoom = false;
    ReleaseSRWLockExclusive(&receiver.lock);
    if (again)
        wakeAfter(receiver.wake, std::chrono::nanoseconds::zero());
    if (makesRoom)
        SetEvent(receiver.room);
    return static_cast<int>(taken);
}

// The batch's datagrams lie in the ring, where the thread leaves them alone
// until the next receive pops them: read without the lock.
std::string_view UdpSocket::datagram(int index) const
{
    return m_batch->lender->ring.payload(static_cast<std::size_t>(index));
}

DatagramSender UdpSocket::sender(int index) const
{
    return m_batch->lender->ring.sender(static_cast<std::size_t>(index));
}
