// The pictures of a run converted on several threads, each one's result handed back on the
// calling thread in command-line order, as soon as it and every earlier one are done.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// The most threads a run takes, whatever --jobs asks: what waits for its turn stays bounded.
inline constexpr unsigned MostJobs = 256;

// Results done but not yet handed back, for each thread: enough for a slow picture not to
// stop the others, and what bounds the run's memory to that many pictures a thread.
inline constexpr unsigned HeldPerJob = 2;

// The CPUs this process may run on (taskset, a container's cpuset), at most MostJobs.
unsigned usableProcessors();

// Runs work(0) .. work(count - 1) on `jobs` threads (the calling thread alone when 1) and
// gives each result with its index to deliver() on the calling thread, in order. A worker starts picture i
// only once fewer than jobs * HeldPerJob pictures from the first not yet delivered are under
// way or waiting, so that at most that many results are held at once.
template <typename Result>
void runInOrder(std::size_t count, unsigned jobs, const std::function<Result(std::size_t)>& work,
                const std::function<void(std::size_t, Result&)>& deliver)
{
    if (jobs <= 1 || count <= 1) {
        for (std::size_t index = 0; index < count; ++index) {
            Result result = work(index);
            deliver(index, result);
        }
        return;
    }
    const std::size_t window = std::size_t{jobs} * HeldPerJob;
    std::mutex lock;
    // Two conditions, so that each wakes only the thread that can go on: a picture done
    // wakes the main thread when it is the one awaited, a delivery one worker.
    std::condition_variable awaitedDone, roomMade;
    // The pictures under way are within a window's length of the first not delivered: each
    // has a place of its own in a ring of that length.
    std::vector<std::optional<Result>> done(std::min(count, window));
    const auto placeOf = [&](std::size_t index) -> std::optional<Result>& { return done[index % done.size()]; };
    std::size_t next = 0, delivered = 0;
    const auto worker = [&] {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            roomMade.wait(held, [&] { return next == count || next < delivered + window; });
            if (next == count)
                return;
            const std::size_t index = next++;
            held.unlock();
            Result result = work(index);
            held.lock();
            placeOf(index).emplace(std::move(result));
            if (index == delivered)
                awaitedDone.notify_one();
        }
    };
    std::vector<std::jthread> threads;
    for (unsigned thread = 0; thread < jobs && thread < count; ++thread)
        threads.emplace_back(worker);
    std::unique_lock<std::mutex> held(lock);
    while (delivered < count) {
        awaitedDone.wait(held, [&] { return placeOf(delivered).has_value(); });
        Result result = std::move(*placeOf(delivered));
        placeOf(delivered).reset();
        held.unlock();
        deliver(delivered, result);
        held.lock();
        ++delivered;   // the window moves on: a worker waiting for it may start the next picture
        roomMade.notify_one();
    }
    // Every picture taken: the workers still waiting for room end.
    roomMade.notify_all();
}
