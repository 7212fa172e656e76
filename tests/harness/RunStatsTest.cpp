// The --stats summary counts game steps and frames drawn apart: a step's phases once per step, a picture's
// once per frame, with the frames a window drew without a new step.
#include "harness/RunStats.h"

#include <gtest/gtest.h>

#include <string>

using octotap::RunStats;

namespace {

eng::FrameTimings stepTaking(double inputMs, double buildMs) {
    eng::FrameTimings t;
    t.input = inputMs;
    t.sceneBuild = buildMs;
    t.steps = 1;
    return t;
}

bool holds(const std::string& json, const std::string& part) { return json.find(part) != std::string::npos; }

}  // namespace

TEST(RunStatsTest, StepsAndFramesAreSummarisedApart) {
    RunStats stats;
    // A window's passes: two steps then a frame, a frame asked for without a step, one step and a frame.
    eng::FrameTimings frame;
    const eng::FrameTimings steps[] = {stepTaking(1, 0), stepTaking(3, 40), stepTaking(2, 0)};
    stats.addStep(steps[0]);
    stats.addStep(steps[1]);
    frame = {};
    frame.addStep(steps[0]);
    frame.addStep(steps[1]);
    frame.drawList = 0.5;
    stats.addFrame(frame);
    frame = {};
    frame.drawList = 0.25;
    frame.textures = 6;
    stats.addFrame(frame);
    stats.addStep(steps[2]);
    frame = {};
    frame.addStep(steps[2]);
    frame.drawList = 0.5;
    stats.addFrame(frame);

    EXPECT_EQ(stats.steps(), 3);
    EXPECT_EQ(stats.frames(), 3);
    const std::string j = stats.toJson();
    SCOPED_TRACE(j);
    EXPECT_TRUE(holds(j, "\"steps\": 3,"));
    EXPECT_TRUE(holds(j, "\"frames\": 3,"));
    EXPECT_TRUE(holds(j, "\"frames_without_step\": 1,"));
    // Over the three steps, not repeated on the frame without one.
    EXPECT_TRUE(holds(j, "\"input\": {\"median\": 2.0000, \"p99\": 3.0000, \"max\": 3.0000}"));
    EXPECT_TRUE(holds(j, "\"scene_build\": {\"median\": 0.0000, \"p99\": 40.0000, \"max\": 40.0000}"));
    EXPECT_TRUE(holds(j, "\"step_ms\": {\"median\": 2.0000, \"p99\": 43.0000, \"max\": 43.0000}"));
    // A frame holds the steps since the one before: 1 + 3 + 40 + 0.5 ms, then 0.25 + 6, then 2 + 0.5.
    EXPECT_TRUE(holds(j, "\"frame_ms\": {\"median\": 6.2500, \"p99\": 44.5000, \"max\": 44.5000}"));
    EXPECT_TRUE(holds(j, "\"textures\": {\"median\": 6.0000, \"p99\": 6.0000, \"max\": 6.0000}"));
    EXPECT_TRUE(holds(j, "\"texture_frames\": 1,"));
    EXPECT_FALSE(holds(j, "\"raster\":")) << "no frame was rasterised";
}

TEST(RunStatsTest, ASwitchKeepsItsLongestFramesPhasesAndPlayFramesAreSummarisedBeside) {
    RunStats stats;
    auto frame = [](double rasterMs, double texturesMs) {
        eng::FrameTimings t;
        t.raster = rasterMs;
        t.textures = texturesMs;
        return t;
    };
    // Play at 17 ms a frame with one stall of 40 ms, then a fade of three frames whose longest (45 ms) is
    // the black frame making textures, its tail of one frame, and play again.
    stats.addPresent(frame(5, 0), false, 17);
    stats.addPresent(frame(30, 0), false, 40);
    stats.sceneEntered("Game3");
    stats.addPresent(frame(6, 0), true, 20);
    stats.addPresent(frame(8, 25), true, 45);
    stats.addPresent(frame(7, 0), true, 30);
    stats.addPresent(frame(9, 0), false, 44);  // the new scene's first frame still counts to the switch
    for (int i = 0; i < 40; ++i) stats.addPresent(frame(4, 0), false, 16);

    const std::string j = stats.toJson();
    SCOPED_TRACE(j);
    EXPECT_TRUE(holds(j,
                      "{\"to\": \"Game3\", \"frames\": 33, \"fade_frames\": 3, \"longest_frame_ms\": 45.0000, "
                      "\"longest_frame_at\": 1, "
                      "\"longest_frame_phases_ms\": {\"steps\": 0.0000, \"draw_list\": 0.0000, "
                      "\"textures\": 25.0000, \"raster\": 8.0000}}"));
    // 2 before the switch and the 11 after its tail of 30 frames: one of them over 33 ms.
    EXPECT_TRUE(holds(j,
                      "\"outside_switches\": {\"frames\": 13, \"over_33_ms\": 1, "
                      "\"frame_ms\": {\"median\": 16.0000, \"p99\": 40.0000, \"max\": 40.0000}, "
                      "\"raster\": {\"median\": 4.0000, \"p99\": 30.0000, \"max\": 30.0000}}"));
}
