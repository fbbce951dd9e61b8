// Work on every club of a document, spread over the machine's cores.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace orv::cli {

// Calls `each` once for every index below `count`, on the calling thread and
// as many others as there are further cores, each taking the next indices
// as it comes free; where no thread can be started (a process
// limit), the threads there are do all of it. `grain` indices are taken at
// a time: small enough that a core slowed by other work hands the rest to
// the others, large enough that taking them costs nothing measurable.
// `beforeJoining`, where given, runs on the calling thread while the others
// start on the work, and the calling thread joins them once it returned.
// The first exception `each` or `beforeJoining` throws stops the work and is
// thrown again here, once every thread ended.
void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& each,
                       std::size_t grain = 64, const std::function<void()>& beforeJoining = {});

// How long a thread that waits for work from another keeps watching for it
// before it sleeps. Work comes in batches with a millisecond or two of
// reading and writing between them; a thread that slept through such a gap
// often needs several milliseconds to get its core back (on a virtual
// machine the host has to wake the core), as long as a batch's computation.
inline constexpr auto kWatchBeforeSleeping = std::chrono::milliseconds(3);

// Watches for `ready` to hold, for kWatchBeforeSleeping at the most: true
// once it holds, false when the time passed.
[[nodiscard]] bool WatchFor(const std::function<bool()>& ready);

// Runs `callerWork` on the calling thread and `helperWork` on every helper
// thread that comes while `callerWork` runs, and returns once each of them
// returned: `helperWork` must end once `callerWork` ended, and neither may
// throw. Where no helper is to be had (a process limit, or work of another
// caller or of a helper under way), `callerWork` runs alone and must see to
// all the work.
void RunBeside(const std::function<void()>& callerWork, const std::function<void()>& helperWork);

// Starts the helper threads, where they are not running yet, so that they
// have their cores by the time work comes.
void StartHelpers();

} // namespace orv::cli
