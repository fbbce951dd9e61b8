// Work spread over the cores by threads that stay for the next piece of
// work: every index once, in every round, whoever calls and from where.
#include "cli/parallel.h"

#include "tests/support/processes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sched.h>
#include <unistd.h>

namespace orv::cli {
namespace {

// How often each index below `count` was handed to `each` by one call.
std::vector<int> TimesEachIndexRan(std::size_t count, std::size_t grain)
{
    std::vector<std::atomic<int>> times(count);
    ForEachInParallel(
        count, [&](std::size_t i) { times[i].fetch_add(1, std::memory_order_relaxed); }, grain);
    return {times.begin(), times.end()};
}

TEST(ParallelTest, EveryIndexRunsOnceInRoundAfterRound)
{
    struct Case {
        std::size_t count;
        std::size_t grain;
    };
    const Case cases[] = {{0, 64}, {1, 64}, {64, 64}, {65, 64}, {1000, 1}, {4097, 64}, {300, 0}};
    for (int round = 0; round < 200; ++round) {
        for (const Case& c : cases) {
            const std::vector<int> times = TimesEachIndexRan(c.count, c.grain);
            ASSERT_EQ(times, std::vector<int>(c.count, 1))
                << "round " << round << ", " << c.count << " indices by " << c.grain;
        }
    }
}

// The indices after the failing one wait until it has failed, so that no
// thread can run them all while the failing thread is still on its way
// there. Between the failure and the moment the work stops the other
// threads may take a few more indices, but the end lies billions of indices
// beyond: only a thread stopped by its own failure alone could reach it.
TEST(ParallelTest, FirstFailureReachesTheCallerAndTheNextCallRunsWhole)
{
    constexpr std::size_t kFailing = 100;
    constexpr std::size_t kCount = std::size_t{1} << 40;
    // Reached only by work that goes on after the failure; it ends that
    // work in seconds instead of hours.
    constexpr std::size_t kFarBeyond = std::size_t{1} << 26;
    std::atomic<bool> failed{false};
    std::atomic<bool> reachedFarBeyond{false};
    std::atomic<std::size_t> ran{0};
    EXPECT_THROW(ForEachInParallel(
                     kCount,
                     [&](std::size_t i) {
                         ran.fetch_add(1, std::memory_order_relaxed);
                         if (i == kFailing) {
                             failed = true;
                             throw std::runtime_error("club 100");
                         }
                         if (i >= kFarBeyond) {
                             reachedFarBeyond = true;
                             throw std::logic_error("the work went on after the failure");
                         }
                         while (i > kFailing && !failed)
                             std::this_thread::yield();
                     },
                     1),
                 std::runtime_error);
    EXPECT_FALSE(reachedFarBeyond) << "the work goes on after the failure";
    EXPECT_GT(ran.load(), kFailing);
    EXPECT_EQ(TimesEachIndexRan(5000, 8), std::vector<int>(5000, 1));
}

// The calling thread's own work beside the shared work: once, on the
// calling thread, however little work there is to share.
TEST(ParallelTest, TheCallersOwnWorkRunsOnceOnTheCallingThread)
{
    for (const std::size_t count : {0, 1, 64, 5000}) {
        std::vector<std::atomic<int>> times(count);
        int ownRuns = 0;
        std::thread::id ranOn;
        ForEachInParallel(
            count, [&](std::size_t i) { times[i].fetch_add(1); }, 8,
            [&] {
                ++ownRuns;
                ranOn = std::this_thread::get_id();
            });
        EXPECT_EQ(ownRuns, 1) << count;
        EXPECT_EQ(ranOn, std::this_thread::get_id()) << count;
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(times[i].load(), 1) << i << " of " << count;
    }
}

TEST(ParallelTest, AFailureOfTheCallersOwnWorkReachesTheCaller)
{
    EXPECT_THROW(ForEachInParallel(
                     100000, [](std::size_t) {}, 1,
                     [] { throw std::runtime_error("the next batch cannot be read"); }),
                 std::runtime_error);
    EXPECT_EQ(TimesEachIndexRan(3000, 8), std::vector<int>(3000, 1));
}

// Work that hands work over itself, on any thread, runs it there alone.
TEST(ParallelTest, WorkInsideWorkRunsWhole)
{
    constexpr std::size_t kOuter = 40;
    constexpr std::size_t kInner = 500;
    std::vector<std::atomic<int>> times(kOuter * kInner);
    ForEachInParallel(
        kOuter,
        [&](std::size_t outer) {
            ForEachInParallel(kInner, [&](std::size_t inner) {
                times[outer * kInner + inner].fetch_add(1, std::memory_order_relaxed);
            });
        },
        1);
    for (std::size_t i = 0; i < times.size(); ++i)
        ASSERT_EQ(times[i].load(), 1) << i;
}

TEST(ParallelTest, CallersOnTwoThreadsBothGetTheirWorkDone)
{
    std::vector<int> first;
    std::vector<int> second;
    {
        std::jthread other([&] {
            for (int round = 0; round < 100; ++round)
                second = TimesEachIndexRan(2000, 16);
        });
        for (int round = 0; round < 100; ++round)
            first = TimesEachIndexRan(3000, 16);
    }
    EXPECT_EQ(first, std::vector<int>(3000, 1));
    EXPECT_EQ(second, std::vector<int>(2000, 1));
}

// Whether a helper joins work that waits up to ten seconds for one; `cores`
// receives the cores that helper may use.
bool AHelperCame(cpu_set_t& cores)
{
    std::atomic<bool> claimed{false};
    std::atomic<bool> came{false};
    CPU_ZERO(&cores);
    RunBeside(
        [&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!came.load() && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        },
        [&] {
            if (!claimed.exchange(true) && ::sched_getaffinity(0, sizeof cores, &cores) == 0)
                came.store(true);
        });
    return came.load();
}

bool OneCore()
{
    cpu_set_t process;
    return ::sched_getaffinity(0, sizeof process, &process) == 0 && CPU_COUNT(&process) < 2;
}

// A helper starts on another core than its maker's, and may then go to any
// core the process may use.
TEST(ParallelTest, AHelperMayRunOnEveryCoreOfTheProcess)
{
    if (OneCore())
        GTEST_SKIP() << "one core: no helper";
    cpu_set_t process;
    ASSERT_EQ(::sched_getaffinity(0, sizeof process, &process), 0);
    cpu_set_t helper;
    ASSERT_TRUE(AHelperCame(helper)) << "no helper came";
    EXPECT_TRUE(CPU_EQUAL(&helper, &process));
}

// Helpers told to rest sleep at once; the next work wakes them, whether it
// comes while they still watch or long after.
TEST(ParallelTest, RestingHelpersComeToTheNextWork)
{
    if (OneCore())
        GTEST_SKIP() << "one core: no helper";
    cpu_set_t cores;
    for (const auto pause : {std::chrono::milliseconds(0), std::chrono::milliseconds(20)}) {
        ASSERT_EQ(TimesEachIndexRan(1000, 1), std::vector<int>(1000, 1));
        RestHelpers();
        std::this_thread::sleep_for(pause);
        EXPECT_TRUE(AHelperCame(cores)) << "after " << pause.count() << " ms";
        ASSERT_EQ(TimesEachIndexRan(1000, 1), std::vector<int>(1000, 1));
    }
}

// A child process made by fork has none of its parent's threads; its work
// must not wait for them.
TEST(ParallelTest, ChildProcessOfAWorkingParentDoesItsWork)
{
    StartHelpers();
    ASSERT_EQ(TimesEachIndexRan(1000, 1), std::vector<int>(1000, 1));
    const int status = testing::InChildProcess([] {
        ::alarm(20); // a wait for the parent's threads ends the child
        return TimesEachIndexRan(1000, 1) == std::vector<int>(1000, 1) ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace orv::cli
