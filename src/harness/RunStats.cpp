/*
 * Collects per-step and per-frame timings in memory and turns them into one JSON report on
 * request. The add methods append samples to vectors, one per phase, so the step and frame counts
 * are simply vector sizes. addPresent also runs a small countdown that assigns each presented
 * frame either to the latest scene switch or to the samples outside switches, and sceneEntered
 * supplies the names for those switches. Nothing is reduced until toJson, which passes each vector
 * through summarise; write puts that text in a file.
 */
#include "harness/RunStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace octotap {

void RunStats::addStep(const eng::FrameTimings& t) {
    input_.push_back(static_cast<float>(t.input));
    actions_.push_back(static_cast<float>(t.actions));
    updates_.push_back(static_cast<float>(t.updates));
    physics_.push_back(static_cast<float>(t.physics));
    sceneBuild_.push_back(static_cast<float>(t.sceneBuild));
    release_.push_back(static_cast<float>(t.release));
    step_.push_back(static_cast<float>(t.step()));
}

void RunStats::addFrame(const eng::FrameTimings& t) {
    drawList_.push_back(static_cast<float>(t.drawList));
    // Textures are made only on a window's fade, and headless frames are only rasterised for screenshots:
    // each phase is summarised over the frames it ran in.
    if (t.textures > 0) textures_.push_back(static_cast<float>(t.textures));
    if (t.raster > 0) raster_.push_back(static_cast<float>(t.raster));
    frame_.push_back(static_cast<float>(t.total()));
    if (t.steps == 0) ++framesWithoutStep_;
}

void RunStats::addRun(int game, int score) { runs_.emplace_back(game, score); }

// The countdown is refilled on each fade frame and drops by one on each frame after it. A fade of
// 20 frames therefore gives a switch of 50 frames: 20 plus a tail of 30. A fade that starts before
// the tail runs out extends the same switch instead of opening another.
void RunStats::addPresent(const eng::FrameTimings& t, bool inTransition, double wallMs) {
    if (inTransition && switchFramesLeft_ == 0) switches_.push_back({lastEntered_, 0, {}, 0, 0, 0});
    if (inTransition) {
        switchFramesLeft_ = kSwitchTailFrames;
    } else if (switchFramesLeft_ == 0) {
        outsideWall_.push_back(static_cast<float>(wallMs));
        // Zeros are kept here, unlike in addFrame, so this vector stays the same length as
        // outsideWall_.
        outsideRaster_.push_back(static_cast<float>(t.raster));
        return;
    } else {
        --switchFramesLeft_;
    }
    // An entry must exist here: the countdown is above zero only after a fade frame has pushed
    // one.
    Switch& s = switches_.back();
    if (inTransition) ++s.fadeFrames;
    // The strict comparison keeps the earliest of equally long frames. The place is taken before
    // the count goes up, so the first frame is 0.
    if (wallMs > s.longestMs) {
        s.longestMs = wallMs;
        s.longest = t;
        s.longestAt = s.frames;
    }
    ++s.frames;
}

void RunStats::sceneEntered(const std::string& name) {
    lastEntered_ = name;
    // A scene built during its fade is named after the fade began.
    if (switchFramesLeft_ > 0) switches_.back().to = name;
}

// Taken by value because ranking reorders the samples; the caller's vector keeps its order.
RunStats::Summary RunStats::summarise(std::vector<float> s) {
    if (s.empty()) return {};
    auto rank = [&](double q) {
        // Nearest rank: the smallest sample with at least q of all samples at or below it.
        size_t k = static_cast<size_t>(std::ceil(q * static_cast<double>(s.size())));
        // Turns the rank into an index without dropping below zero. With 10 samples the median is
        // rank 5, index 4, and p99 is ceil(9.9) = 10, index 9, the same as the maximum.
        k = std::clamp<size_t>(k, 1, s.size()) - 1;
        std::nth_element(s.begin(), s.begin() + static_cast<long>(k), s.end());
        return static_cast<double>(s[k]);
    };
    Summary out;
    out.median = rank(0.5);
    out.p99 = rank(0.99);
    out.max = static_cast<double>(*std::max_element(s.begin(), s.end()));
    return out;
}

namespace {
std::string number(double v) {
    char buf[64];
    // JSON has no NaN or infinity, so such values are written as 0.
    std::snprintf(buf, sizeof buf, "%.4f", std::isfinite(v) ? v : 0.0);
    return buf;
}
std::string summaryJson(const std::vector<float>& s) {
    RunStats::Summary m = RunStats::summarise(s);
    return "{\"median\": " + number(m.median) + ", \"p99\": " + number(m.p99) + ", \"max\": " + number(m.max) + "}";
}
// A frame's phases: its steps' CPU time and its picture's, one figure each.
std::string phasesJson(const eng::FrameTimings& t) {
    return "{\"steps\": " + number(t.step()) + ", \"draw_list\": " + number(t.drawList) +
           ", \"textures\": " + number(t.textures) + ", \"raster\": " + number(t.raster) + "}";
}
}  // namespace

std::string RunStats::toJson() const {
    std::string j = "{\n  \"steps\": " + std::to_string(steps()) + ",\n  \"frames\": " + std::to_string(frames());
    j += ",\n  \"frames_without_step\": " + std::to_string(framesWithoutStep_) + ",\n  \"runs\": [";
    for (size_t i = 0; i < runs_.size(); ++i)
        j += std::string(i ? ", " : "") + "{\"game\": " + std::to_string(runs_[i].first) +
             ", \"score\": " + std::to_string(runs_[i].second) + "}";
    j += "],\n  \"phases_ms\": {\n";
    j += "    \"input\": " + summaryJson(input_) + ",\n";
    j += "    \"actions\": " + summaryJson(actions_) + ",\n";
    j += "    \"updates\": " + summaryJson(updates_) + ",\n";
    j += "    \"physics\": " + summaryJson(physics_) + ",\n";
    j += "    \"scene_build\": " + summaryJson(sceneBuild_) + ",\n";
    j += "    \"release\": " + summaryJson(release_) + ",\n";
    j += "    \"draw_list\": " + summaryJson(drawList_);
    // The optional phases bring their own leading comma, because draw_list ends without one.
    if (!textures_.empty()) j += ",\n    \"textures\": " + summaryJson(textures_);
    if (!raster_.empty()) j += ",\n    \"raster\": " + summaryJson(raster_);
    j += "\n  },\n  \"texture_frames\": " + std::to_string(textures_.size());
    j += ",\n  \"raster_frames\": " + std::to_string(raster_.size());
    j += ",\n  \"step_ms\": " + summaryJson(step_);
    j += ",\n  \"frame_ms\": " + summaryJson(frame_);
    if (firstFrameMs_) j += ",\n  \"first_frame_ms\": " + number(*firstFrameMs_);
    if (!outsideWall_.empty()) {
        // Exactly 33 ms does not count as long; 33.5 ms does.
        const long long over = std::count_if(outsideWall_.begin(), outsideWall_.end(),
                                             [](float ms) { return static_cast<double>(ms) > kLongFrameMs; });
        j += ",\n  \"outside_switches\": {\"frames\": " + std::to_string(outsideWall_.size()) +
             ", \"over_33_ms\": " + std::to_string(over) + ", \"frame_ms\": " + summaryJson(outsideWall_) +
             ", \"raster\": " + summaryJson(outsideRaster_) + "}";
    }
    j += ",\n  \"switches\": [";
    for (size_t i = 0; i < switches_.size(); ++i) {
        const Switch& s = switches_[i];
        j += std::string(i ? ",\n    " : "\n    ") + "{\"to\": \"" + s.to +
             "\", \"frames\": " + std::to_string(s.frames) + ", \"fade_frames\": " + std::to_string(s.fadeFrames) +
             ", \"longest_frame_ms\": " + number(s.longestMs) +
             ", \"longest_frame_at\": " + std::to_string(s.longestAt) +
             ", \"longest_frame_phases_ms\": " + phasesJson(s.longest) + "}";
    }
    j += switches_.empty() ? "]" : "\n  ]";
    j += "\n}\n";
    return j;
}

bool RunStats::write(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::trunc);
    out << toJson();
    // Closing flushes the buffer, so a write that fails only then still shows in the check below.
    // A failed open is caught there too.
    out.close();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace octotap
