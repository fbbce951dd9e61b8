#include "cli/read_and_compute.h"

#include "cli/parallel.h"
#include "clubs/club_file.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace orv::cli {
namespace {

// Clubs are handed over, computed and encoded this many at a time: often
// enough that the computing thread never waits long, seldom enough that the
// hand-over costs nothing measurable.
constexpr std::size_t kHandOver = 256;

// Batches read and not yet written: room for a batch for each of a few
// computing threads and one being read, few enough that a batch's clubs are
// still in the cache when they are computed and written. Import of the
// largest document took 2-3 ms longer with 32 batches, and longer still
// with 2.
constexpr std::size_t kBatchesInFlight = 8;

// One hand-over: its clubs, then their bytes as the data file stores them.
struct Batch {
    std::array<ClubRecord, kHandOver> clubs;
    std::size_t count = 0;
    std::size_t firstSlot = 0;
    std::string bytes;
    std::atomic<bool> encoded{false};
};

// The batches read so far and which of them a thread has taken. Batch n
// lives in place n % kBatchesInFlight. The reader fills a batch, publishes
// it and fills the next place once the batch before in that place was
// written; a published batch is computed and encoded by the one thread that
// took it, and written, in order, by the reader.
class Computation {
public:
    Computation()
        : m_batches(std::make_unique<Batch[]>(kBatchesInFlight))
    {
    }

    // The place for batch `n` once its earlier batch is written; computes
    // and writes meanwhile. Null once a computation failed.
    Batch* PlaceFor(std::size_t n, const std::function<void(std::string_view)>& write)
    {
        for (;;) {
            if (m_failed.load(std::memory_order_acquire))
                return nullptr;
            WriteEncoded(write);
            if (n < m_written + kBatchesInFlight) {
                Batch& batch = m_batches[n % kBatchesInFlight];
                batch.count = 0;
                batch.firstSlot = 1 + n * kHandOver;
                return &batch;
            }
            (void)ComputeSome();
        }
    }

    void Publish(std::size_t batches, bool last)
    {
        {
            const std::lock_guard lock(m_guard);
            m_published.store(batches, std::memory_order_release);
            m_readingEnded.store(last, std::memory_order_release);
        }
        m_changed.notify_one();
    }

    // The reading failed: nothing more is taken, and the computing thread
    // returns.
    void Abandon(std::exception_ptr failure)
    {
        Fail(failure);
        Publish(m_published.load(std::memory_order_relaxed), true);
    }

    // Computes what is there until the reading ended and nothing is left.
    void ComputeWhileReading()
    {
        const auto workOrEnd = [this] {
            return m_readingEnded.load(std::memory_order_acquire)
                   || m_published.load(std::memory_order_acquire)
                          > m_next.load(std::memory_order_relaxed);
        };
        for (;;) {
            // Once the reading ended, every batch is published: what is
            // left is taken before returning.
            const bool ended = m_readingEnded.load(std::memory_order_acquire);
            while (ComputeSome()) { }
            if (ended)
                return;
            if (!WatchFor(workOrEnd)) {
                std::unique_lock lock(m_guard);
                m_changed.wait(lock, workOrEnd);
            }
        }
    }

    void ComputeRest()
    {
        while (ComputeSome()) { }
    }

    // Hands the batches encoded so far, in order, to `write`.
    void WriteEncoded(const std::function<void(std::string_view)>& write)
    {
        while (m_written < m_published.load(std::memory_order_relaxed)) {
            Batch& batch = m_batches[m_written % kBatchesInFlight];
            if (!batch.encoded.load(std::memory_order_acquire))
                return;
            write(batch.bytes);
            batch.encoded.store(false, std::memory_order_relaxed);
            ++m_written;
        }
    }

    void ThrowFailure() const
    {
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    static constexpr std::size_t kStopped = static_cast<std::size_t>(-1);

    // Takes the next published batch no thread took yet, computes and
    // encodes it.
    bool ComputeSome()
    {
        std::size_t n = m_next.load();
        do {
            if (n >= m_published.load(std::memory_order_acquire))
                return false;
        } while (!m_next.compare_exchange_weak(n, n + 1));
        Batch& batch = m_batches[n % kBatchesInFlight];
        try {
            const std::span clubs(batch.clubs.data(), batch.count);
            for (ClubRecord& club : clubs)
                club.Results = ResultsAsCalculated(club.Measurements);
            batch.bytes.clear();
            AppendStoredRecords(batch.bytes, clubs, batch.firstSlot);
            batch.encoded.store(true, std::memory_order_release);
        } catch (...) {
            Fail(std::current_exception());
            return false;
        }
        return true;
    }

    // The first failure of either thread; the other stops at its next take.
    void Fail(std::exception_ptr failure)
    {
        const std::lock_guard lock(m_guard);
        if (!m_failure)
            m_failure = failure;
        m_next.store(kStopped);
        m_failed.store(true, std::memory_order_release);
    }

    std::unique_ptr<Batch[]> m_batches;
    std::atomic<std::size_t> m_published{0};
    std::atomic<std::size_t> m_next{0};
    std::atomic<bool> m_readingEnded{false};
    std::atomic<bool> m_failed{false};
    std::size_t m_written = 0; // by the reader alone
    std::mutex m_guard;
    std::condition_variable m_changed;
    std::exception_ptr m_failure;
};

} // namespace

void ReadComputeAndEncode(ClubsCsvReader& reader,
                          const std::function<void(std::string_view)>& write)
{
    std::string spare;
    AppendStoredRecords(spare, std::array{ClubRecord{}}, 0);
    write(spare);
    Computation computation;
    const auto read = [&] {
        try {
            // The reader refuses a club beyond the most a document holds.
            for (std::size_t n = 0;; ++n) {
                Batch* batch = computation.PlaceFor(n, write);
                if (batch == nullptr)
                    break;
                while (batch->count < kHandOver
                       && reader.Next(batch->clubs[batch->count].Measurements))
                    ++batch->count;
                const bool last = batch->count < kHandOver;
                computation.Publish(batch->count > 0 ? n + 1 : n, last);
                if (last)
                    break;
            }
            computation.ComputeRest();
        } catch (...) {
            computation.Abandon(std::current_exception());
        }
    };
    RunBeside(read, [&computation] { computation.ComputeWhileReading(); });
    computation.ThrowFailure();
    computation.WriteEncoded(write);
}

} // namespace orv::cli
