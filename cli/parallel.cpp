#include "cli/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace orv::cli {
namespace {

// Small enough that a core slowed by other work hands the rest to the
// others, large enough that taking a piece costs nothing measurable.
constexpr std::size_t kPiece = 64;

} // namespace

void ForEachInParallel(std::size_t count, const std::function<void(std::size_t)>& each)
{
    std::atomic<std::size_t> next{0};
    std::mutex failureGuard;
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            for (std::size_t first = next.fetch_add(kPiece); first < count;
                 first = next.fetch_add(kPiece)) {
                const std::size_t last = std::min(count, first + kPiece);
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
    const std::size_t helpers = std::min(cores, (count + kPiece - 1) / kPiece) - (count > 0);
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
