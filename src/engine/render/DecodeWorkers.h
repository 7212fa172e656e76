#pragma once
// The threads that decode pictures ahead: at most a few at once, started as needed, each taking pictures
// off one queue until it is empty.
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/render/PictureDecode.h"

namespace eng {

/// Where a decoding job is: waiting in the queue, taken by a thread, or called off before a thread took it.
/// Only a job still waiting can be called off, so decoded pixels are always freed on the thread that asks
/// for them, never on a decoding thread.
enum JobState : int { kQueued, kStarted, kCalledOff };

/// Calls off the job whose state this is if no thread has taken it yet; true when it was.
bool callOff(std::atomic<int>& state);

/// Makes a picture on a decoding thread (`make` decodes or unpacks it, and must be safe off the main thread);
/// `state` (a JobState, kQueued) says where the job is. A `guess` (a picture decoded ahead on the chance that
/// a screen will want it, such as a finger on a home icon) waits while another guess is being made: guesses
/// take one thread at most, and hold the pixels of one picture at a time, while the pictures a screen asked
/// for pass them in the queue. In the browser, with no threads, the future makes it when first asked.
[[nodiscard]] std::future<DecodedPicture> decodeOnWorker(std::function<DecodedPicture()> make,
                                                         std::shared_ptr<std::atomic<int>> state, bool guess = false);

}  // namespace eng
