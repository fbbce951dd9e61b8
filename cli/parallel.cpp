#include "cli/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace orv::cli {
namespace {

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

    // Runs `work` on the calling thread and on every helper that comes
    // while it runs there, and returns once every one of them returned.
    void RunOnAll(const std::function<void()>& work)
    {
        std::unique_lock handing(m_handing, std::try_to_lock);
        if (!handing || t_isHelper || m_count == 0) {
            work();
            return;
        }
        m_work = &work;
        m_finished.store(0, std::memory_order_relaxed);
        m_gate.store((RoundOf(m_gate.load(std::memory_order_relaxed)) + 1) << kRoundShift,
                     std::memory_order_release);
        m_gate.notify_all();
        work();
        const std::uint64_t entered = m_gate.fetch_or(kClosed, std::memory_order_acq_rel)
                                      & kEntered;
        while (m_finished.load(std::memory_order_acquire) != entered)
            Relax();
    }

private:
    // The gate: the round of work, whether it is closed to latecomers, and
    // how many helpers entered it.
    static constexpr int kRoundShift = 16;
    static constexpr std::uint64_t kClosed = std::uint64_t{1} << 15;
    static constexpr std::uint64_t kEntered = kClosed - 1;

    static std::uint64_t RoundOf(std::uint64_t gate) { return gate >> kRoundShift; }

    Helpers()
    {
        const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                          16);
        for (std::size_t i = 1; i < cores; ++i) {
            try {
                std::thread(&Helpers::Serve, this).detach();
            } catch (const std::system_error&) {
                // No thread to be had (a process limit): the others do its share.
                break;
            }
            ++m_count;
        }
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
        if (WatchFor(opened))
            return gate;
        while (!opened())
            m_gate.wait(gate, std::memory_order_acquire);
        return gate;
    }

    static thread_local bool t_isHelper;

    std::size_t m_count = 0;
    std::mutex m_handing;
    const std::function<void()>* m_work = nullptr;
    std::atomic<std::uint64_t> m_gate{0};
    std::atomic<std::size_t> m_finished{0};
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

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& each,
                       std::size_t grain)
{
    const std::size_t piece = std::max<std::size_t>(grain, 1);
    std::atomic<std::size_t> next{0};
    std::mutex failureGuard;
    std::exception_ptr failure;
    const std::function<void()> work = [&] {
        try {
            for (std::size_t first = next.fetch_add(piece); first < count;
                 first = next.fetch_add(piece)) {
                const std::size_t last = std::min(count, first + piece);
                for (std::size_t i = first; i < last; ++i)
                    each(i);
            }
        } catch (...) {
            // The first failure stops every thread and reaches the caller.
            next = count;
            const std::lock_guard lock(failureGuard);
            if (!failure)
                failure = std::current_exception();
        }
    };
    if (count > piece)
        Helpers::Instance().RunOnAll(work);
    else
        work();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orv::cli
