// Work on every club of a document, spread over the machine's cores.
#pragma once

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

// Watches for `ready` to hold, for a few milliseconds at the most, as a
// thread waiting for work from another does before it sleeps: true once it
// holds, false when the time passed.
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

// Tells the helper threads that no work comes for a while (the command's
// work is done and only its file's commit is left): they sleep at once
// instead of watching for more work, and leave the cores to the system's
// own work. The next work wakes them.
void RestHelpers();

} // namespace orv::cli
