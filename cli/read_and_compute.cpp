#include "cli/read_and_compute.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <system_error>
#include <thread>

namespace orv::cli {
namespace {

// Clubs are handed over and computed this many at a time: often enough that
// the computing thread never waits long, seldom enough that the hand-over
// costs nothing measurable.
constexpr std::size_t kHandOver = 256;

// The slots read so far and which of them a thread has taken to compute.
// The reader publishes a count of filled slots; a slot below it is no longer
// written by the reader, and its results are written by the one thread that
// took it.
class Computation {
public:
    explicit Computation(ClubRecord* slots)
        : m_slots(slots)
    {
    }

    void Publish(std::size_t filled, bool last)
    {
        {
            const std::lock_guard lock(m_guard);
            m_filled.store(filled, std::memory_order_release);
            m_readingEnded = last;
        }
        m_changed.notify_one();
    }

    // Computes what is there until the reading ended and nothing is left,
    // or until `stop`.
    void ComputeWhileReading(std::stop_token stop)
    {
        for (;;) {
            while (ComputeSome())
                if (stop.stop_requested())
                    return;
            std::unique_lock lock(m_guard);
            if (m_readingEnded)
                return;
            m_changed.wait(lock, stop, [this] {
                return m_readingEnded
                       || m_filled.load(std::memory_order_relaxed)
                              > m_next.load(std::memory_order_relaxed);
            });
            if (stop.stop_requested())
                return;
        }
    }

    void ComputeRest()
    {
        while (ComputeSome()) { }
    }

    // The first failure of either thread; the other stops at its next take.
    void Fail(std::exception_ptr failure)
    {
        const std::lock_guard lock(m_guard);
        if (!m_failure)
            m_failure = failure;
        m_next.store(kStopped);
    }

    void ThrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    static constexpr std::size_t kStopped = static_cast<std::size_t>(-1);

    // Takes up to kHandOver filled slots no thread took yet and computes them.
    bool ComputeSome()
    {
        std::size_t first = m_next.load();
        std::size_t last = 0;
        do {
            const std::size_t filled = m_filled.load(std::memory_order_acquire);
            if (first >= filled)
                return false;
            last = std::min(first + kHandOver, filled);
        } while (!m_next.compare_exchange_weak(first, last));
        try {
            for (std::size_t i = first; i < last; ++i)
                m_slots[i].Results = ResultsAsCalculated(m_slots[i].Measurements);
        } catch (...) {
            Fail(std::current_exception());
            return false;
        }
        return true;
    }

    ClubRecord* m_slots;
    std::atomic<std::size_t> m_filled{1};
    std::atomic<std::size_t> m_next{1};
    std::mutex m_guard;
    std::condition_variable_any m_changed;
    bool m_readingEnded = false;
    std::exception_ptr m_failure;
};

} // namespace

std::vector<ClubRecord> ReadAndCompute(ClubsCsvReader& reader)
{
    std::vector<ClubRecord> slots;
    // The reader refuses a club beyond the most a document holds, so the
    // slots never move while the other thread computes them.
    slots.reserve(kMaxClubs + 1);
    slots.emplace_back();
    Computation computation(slots.data());
    {
        std::jthread helper;
        try {
            helper = std::jthread([&computation](std::stop_token stop) {
                computation.ComputeWhileReading(std::move(stop));
            });
        } catch (const std::system_error&) {
            // No thread to be had (a process limit): all is computed below.
        }
        ClubMeasurements club;
        while (reader.Next(club)) {
            slots.push_back({std::move(club), {}});
            if ((slots.size() - 1) % kHandOver == 0)
                computation.Publish(slots.size(), false);
        }
        computation.Publish(slots.size(), true);
        computation.ComputeRest();
    }
    computation.ThrowFailure();
    return slots;
}

} // namespace orv::cli
