#include "cli/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace orv::cli {

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& each,
                       std::size_t grain)
{
    const std::size_t piece = std::max<std::size_t>(grain, 1);
    std::atomic<std::size_t> next{0};
    std::mutex failureGuard;
    std::exception_ptr failure;
    const auto work = [&] {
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
    const std::size_t cores = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16);
    const std::size_t helpers = std::min(cores, (count + piece - 1) / piece) - (count > 0);
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            // No thread to be had (a process limit): the others do its share.
            break;
        }
    }
    work();
    threads.clear();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace orv::cli
