// The texels a fade's black frame may make: what fits in the 16 ms left by the slowest recent frame's other
// work at the slowest recent rate of making textures, kept between one texture and a ceiling, the start
// budget until a making was measured. The frames are played on a scripted clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/TextureBudget.h"
#include "support/RowName.h"

using namespace eng;

namespace {

// One black frame: its work before the textures (the draw list), the making, its work after (the raster and
// the present), in milliseconds.
struct BlackFrame {
    double beforeMs;
    double makingMs;
    long texels;
    double afterMs;
};

struct BudgetRow {
    const char* name;
    std::vector<BlackFrame> frames;
    long texelsAfter;  // the budget for the frame after the last one
};

constexpr long kMega = 1L << 20;

// `frames`, then `more` copies of `frame`.
std::vector<BlackFrame> followedBy(std::vector<BlackFrame> frames, BlackFrame frame, int more) {
    frames.insert(frames.end(), static_cast<size_t>(more), frame);
    return frames;
}

class TextureBudgetTest : public testing::TestWithParam<BudgetRow> {};

TEST_P(TextureBudgetTest, SetsTheNextFramesTexelsFromTheLastFrames) {
    double now = 1000;
    TextureBudget budget([&now] { return now; });
    EXPECT_EQ(budget.texels(), TextureBudget::kStartTexels);
    for (const BlackFrame& f : GetParam().frames) {
        budget.frameBegan();
        now += f.beforeMs;
        budget.makingBegan();
        now += f.makingMs;
        EXPECT_DOUBLE_EQ(budget.makingEnded(f.texels), f.makingMs);
        now += f.afterMs;
        budget.frameEnded();
    }
    EXPECT_EQ(budget.texels(), GetParam().texelsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, TextureBudgetTest,
    testing::Values(
        BudgetRow{"nothing made yet keeps the start budget", {{1, 0, 0, 30}}, TextureBudget::kStartTexels},
        // 4 ms of other work leaves 12 ms; at 4 ms a million texels, three million fit.
        BudgetRow{"what fits beside the frame's other work", {{1, 4, kMega, 3}}, 3 * kMega},
        BudgetRow{"a fast making is held to the ceiling", {{1, 1, kMega, 1}}, TextureBudget::kCeilingTexels},
        BudgetRow{"other work filling the frame leaves one texture", {{2, 4, kMega, 14}}, TextureBudget::kFloorTexels},
        BudgetRow{"work over the frame leaves one texture", {{2, 4, kMega, 40}}, TextureBudget::kFloorTexels},
        // The second frame is a loaded machine's: slower to make and to draw; the third is fast again, but one
        // quick frame does not let a large making into the next: the slowest recent frame still sets it.
        BudgetRow{"a slower frame counts at once", {{1, 4, kMega, 3}, {2, 16, kMega, 6}}, kMega / 2},
        BudgetRow{
            "a quick frame after a slow one", {{1, 4, kMega, 3}, {2, 16, kMega, 6}, {1, 2, kMega / 2, 3}}, kMega / 2},
        BudgetRow{"a slow frame is forgotten after the recent ones",
                  followedBy({{2, 16, kMega, 6}}, {1, 4, kMega, 3}, TextureBudget::kRecentFrames), 3 * kMega},
        BudgetRow{"a slow frame is still remembered one frame before",
                  followedBy({{2, 16, kMega, 6}}, {1, 4, kMega, 3}, TextureBudget::kRecentFrames - 1), kMega / 2},
        // A frame that makes nothing (the one that built the scene) still says how much room its work left.
        BudgetRow{"a frame without making moves the budget by its work", {{1, 4, kMega, 3}, {1, 0, 0, 7}}, 2 * kMega},
        BudgetRow{"a making too quick for the clock keeps the rate known", {{1, 4, kMega, 3}, {1, 0, 64, 11}}, kMega}),
    RowName());

}  // namespace
