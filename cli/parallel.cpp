#include "cli/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace orv::cli {
namespace {

// How long a thread that waits for work from another keeps watching for it
// before it sleeps. Work comes in batches with a millisecond or two of
// reading and writing between them; a thread that slept through such a gap
// often needs several milliseconds to get its core back (on a virtual
// machine the host has to wake the core), as long as a batch's computation.
constexpr auto kWatchBeforeSleeping = std::chrono::milliseconds(3);

// A moment's pause while watching a value another core is to change.
void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Threads that live as long as the process and join in the work handed
// over. A helper that comes late, once the work is done, is not waited for.
// One caller hands work over at a time; another caller, or a helper handing
// work over itself, does its work alone.
class Helpers {
public:
    static Helpers& Instance()
    {
        // Never destroyed: a helper may still be watching for work while
        // the process ends. A child process made by fork inherits the object
        // without its threads, and its work goes on without them.
        static Helpers* const helpers = new Helpers;
        return *helpers;
    }

    // As RunBeside describes.
    void RunBeside(const std::function<void()>& callerWork, const std::function<void()>& helperWork)
    {
        std::unique_lock handing(m_handing, std::try_to_lock);
        if (!handing || t_isHelper || m_count == 0) {
            callerWork();
            return;
        }
        m_work = &helperWork;
        m_resting.store(false, std::memory_order_relaxed);
        m_finished.store(0, std::memory_order_relaxed);
        m_gate.store((RoundOf(m_gate.load(std::memory_order_relaxed)) + 1) << kRoundShift,
                     std::memory_order_release);
        m_gate.notify_all();
        callerWork();
        const std::uint64_t entered = m_gate.fetch_or(kClosed, std::memory_order_acq_rel)
                                      & kEntered;
        while (m_finished.load(std::memory_order_acquire) != entered)
            Relax();
    }

    // As RestHelpers describes.
    void Rest() { m_resting.store(true, std::memory_order_relaxed); }

private:
    // The gate: the round of work, whether it is closed to latecomers, and
    // how many helpers entered it.
    static constexpr int kRoundShift = 16;
    static constexpr std::uint64_t kClosed = std::uint64_t{1} << 15;
    static constexpr std::uint64_t kEntered = kClosed - 1;

    static std::uint64_t RoundOf(std::uint64_t gate) { return gate >> kRoundShift; }

    Helpers()
    {
        if (::sched_getaffinity(0, sizeof m_allowed, &m_allowed) != 0)
            return;
        // A new thread often starts on the core of the thread that made it
        // and waits there for milliseconds until the system moves it: the
        // helpers start on the other cores, and may go anywhere once they run.
        cpu_set_t elsewhere = m_allowed;
        if (const int here = ::sched_getcpu(); here >= 0 && CPU_COUNT(&m_allowed) > 1)
            CPU_CLR(here, &elsewhere);
        const int cores = std::clamp(CPU_COUNT(&m_allowed), 1, 16);
        for (int i = 1; i < cores && StartHelper(elsewhere); ++i)
            ++m_count;
    }

    // False when no thread is to be had (a process limit): the threads
    // there are do its share.
    bool StartHelper(const cpu_set_t& placement)
    {
        pthread_attr_t attributes;
        if (::pthread_attr_init(&attributes) != 0)
            return false;
        ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        ::pthread_attr_setaffinity_np(&attributes, sizeof placement, &placement);
        pthread_t thread;
        const int error = ::pthread_create(&thread, &attributes, &Helpers::Enter, this);
        ::pthread_attr_destroy(&attributes);
        return error == 0;
    }

    [[noreturn]] static void* Enter(void* helpers)
    {
        auto* self = static_cast<Helpers*>(helpers);
        ::pthread_setaffinity_np(::pthread_self(), sizeof self->m_allowed, &self->m_allowed);
        self->Serve();
    }

    [[noreturn]] void Serve()
    {
        t_isHelper = true;
        std::uint64_t round = 0;
        for (;;) {
            std::uint64_t gate = AwaitRoundAfter(round);
            round = RoundOf(gate);
            while ((gate & kClosed) == 0) {
                if (m_gate.compare_exchange_weak(gate, gate + 1, std::memory_order_acquire)) {
                    (*m_work)();
                    m_finished.fetch_add(1, std::memory_order_release);
                    break;
                }
            }
        }
    }

    // The gate once it opened a round after `round`: watched for a while,
    // then slept for.
    std::uint64_t AwaitRoundAfter(std::uint64_t round) const
    {
        std::uint64_t gate = 0;
        const auto opened = [&] {
            gate = m_gate.load(std::memory_order_acquire);
            return RoundOf(gate) != round;
        };
        const auto openedOrResting = [&] {
            return opened() || m_resting.load(std::memory_order_relaxed);
        };
        if (WatchFor(openedOrResting) && RoundOf(gate) != round)
            return gate;
        while (!opened())
            m_gate.wait(gate, std::memory_order_acquire);
        return gate;
    }

    static thread_local bool t_isHelper;

    cpu_set_t m_allowed{};
    std::size_t m_count = 0;
    std::mutex m_handing;
    const std::function<void()>* m_work = nullptr;
    std::atomic<std::uint64_t> m_gate{0};
    std::atomic<std::size_t> m_finished{0};
    std::atomic<bool> m_resting{false};
};

thread_local bool Helpers::t_isHelper = false;

} // namespace

bool WatchFor(const std::function<bool()>& ready)
{
    const auto until = std::chrono::steady_clock::now() + kWatchBeforeSleeping;
    do {
        for (int i = 0; i < 256; ++i) {
            if (ready())
                return true;
            Relax();
        }
    } while (std::chrono::steady_clock::now() < until);
    return ready();
}

void StartHelpers() { (void)Helpers::Instance(); }

void RestHelpers() { Helpers::Instance().Rest(); }

void RunBeside(const std::function<void()>& callerWork, const std::function<void()>& helperWork)
{
    Helpers::Instance().RunBeside(callerWork, helperWork);
}

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& each,
                       std::size_t grain, const std::function<void()>& beforeJoining)
{
    const std::size_t piece = std::max<std::size_t>(grain, 1);
    std::atomic<std::size_t> next{0};
    std::mutex failureGuard;
    std::exception_ptr failure;
    // The first failure stops every thread and reaches the caller.
    const auto fail = [&] {
        next = count;
        const std::lock_guard lock(failureGuard);
        if (!failure)
            failure = std::current_exception();
    };
    const std::function<void()> work = [&] {
        try {
            for (std::size_t first = next.fetch_add(piece); first < count;
                 first = next.fetch_add(piece)) {
                const std::size_t last = std::min(count, first + piece);
                for (std::size_t i = first; i < last; ++i)
                    each(i);
            }
        } catch (...) {
            fail();
        }
    };
    const std::function<void()> caller = [&] {
        if (beforeJoining) {
            try {
                beforeJoining();
            } catch (...) {
                fail();
            }
        }
        work();
    };
    if (count > piece)
        RunBeside(caller, work);
    else
        caller();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orv::cli
