// Pictures decoded on a guess (a finger on a home icon) take one decoding thread at most: however many are
// queued, one is made at a time, and a picture a screen asks for passes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "engine/render/DecodeWorkers.h"

using namespace eng;

TEST(DecodeGuesses, OneIsMadeAtATimeAndAPictureAskedForPassesThem) {
    std::atomic<int> making{0}, mostAtOnce{0};
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    auto guess = [&] {
        const int now = ++making;
        int most = mostAtOnce.load();
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {}
        released.wait();  // the guesses hold their thread until the picture asked for is made
        --making;
        return DecodedPicture{};
    };
    std::vector<std::future<DecodedPicture>> guesses;
    for (int i = 0; i < 6; ++i)  // more than there are decoding threads
        guesses.push_back(decodeOnWorker(guess, std::make_shared<std::atomic<int>>(kQueued), /*guess=*/true));

    std::future<DecodedPicture> wanted = decodeOnWorker(
        [] {
            DecodedPicture made;
            made.why = "made";
            return made;
        },
        std::make_shared<std::atomic<int>>(kQueued));
    ASSERT_EQ(wanted.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "the picture asked for waited behind the guesses";
    EXPECT_EQ(wanted.get().why, "made");

    release.set_value();
    for (auto& g : guesses) ASSERT_EQ(g.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(mostAtOnce.load(), 1);
}
