#include "engine/render/DecodeWorkers.h"

#include <SDL.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "engine/base/SdlThreadReady.h"

namespace eng {

namespace {

struct DecodeJob {
    std::function<DecodedPicture()> make;
    std::promise<DecodedPicture> result;
    std::shared_ptr<std::atomic<int>> state;
    bool guess = false;
};

// Threads decoding at most at once: a screen's large pictures decode side by side, and a list of ninety
// small ones does not start ninety threads.
constexpr int kDecodeThreads = 4;

// Pictures waiting for a decoding thread, and how many threads are decoding. Never destroyed: a detached
// thread may still be finishing its picture as the program exits.
struct DecodeQueue {
    std::mutex lock;
    std::deque<std::unique_ptr<DecodeJob>> jobs;
    int threads = 0;
    bool guessUnderWay = false;
};

DecodeQueue& decodeQueue() {
    static auto* queue = new DecodeQueue;
    return *queue;
}

// A decoding thread: takes pictures off the queue until none is left that it may take, then ends. The thread
// making a guess takes the next guess once it is done.
int decodeQueuedPictures(void*) {
    DecodeQueue& queue = decodeQueue();
    for (;;) {
        std::unique_ptr<DecodeJob> job;
        {
            std::lock_guard hold(queue.lock);
            auto next = std::find_if(queue.jobs.begin(), queue.jobs.end(),
                                     [&](const auto& j) { return !j->guess || !queue.guessUnderWay; });
            if (next == queue.jobs.end()) {
                --queue.threads;
                return 0;
            }
            job = std::move(*next);
            queue.jobs.erase(next);
            if (job->guess) queue.guessUnderWay = true;
        }
        int queued = kQueued;
        const bool start = job->state->compare_exchange_strong(queued, kStarted);
        job->result.set_value(start ? job->make() : DecodedPicture{});
        if (job->guess) {
            std::lock_guard hold(queue.lock);
            queue.guessUnderWay = false;
        }
    }
}

}  // namespace

bool callOff(std::atomic<int>& state) {
    int queued = kQueued;
    return state.compare_exchange_strong(queued, kCalledOff);
}

// The threads are SDL's: SDL keeps per-thread state (its error text, set by a failed decode) that it frees
// only for threads it started itself; a std::thread would leak it at every damaged picture.
std::future<DecodedPicture> decodeOnWorker(std::function<DecodedPicture()> make,
                                           std::shared_ptr<std::atomic<int>> state, bool guess) {
#ifdef __EMSCRIPTEN__
    // No worker threads in the browser: the picture is decoded between frames by decodeOnePending, or by
    // addImage when it is needed first.
    (void)state;
    (void)guess;
    return std::async(std::launch::deferred, std::move(make));
#endif
    readySdlForThreads();
    auto job = std::make_unique<DecodeJob>(DecodeJob{std::move(make), {}, std::move(state), guess});
    std::future<DecodedPicture> future = job->result.get_future();
    DecodeQueue& queue = decodeQueue();
    std::unique_lock hold(queue.lock);
    queue.jobs.push_back(std::move(job));
    if (queue.threads >= kDecodeThreads) return future;
    ++queue.threads;
    if (SDL_Thread* thread = SDL_CreateThread(decodeQueuedPictures, "decode", nullptr)) {
        SDL_DetachThread(thread);
        return future;
    }
    --queue.threads;
    if (queue.threads > 0) return future;  // the running threads will come to it
    // No thread to be had: decode it here.
    std::unique_ptr<DecodeJob> mine = std::move(queue.jobs.back());
    queue.jobs.pop_back();
    hold.unlock();
    mine->result.set_value(mine->make());
    return future;
}

}  // namespace eng
