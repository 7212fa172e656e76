#pragma once
// The numbers of one run of the program, written as JSON at exit (--stats): frames, the finished runs with
// their game and score, and the CPU time of each phase of a frame as median, p99 and max in milliseconds.
#include <optional>
#include <string>
#include <vector>

#include "engine/Director.h"

namespace octotap {

class RunStats {
public:
    /// One frame's phase timings (from the director's frame observer).
    void addFrame(const eng::FrameTimings& t);
    /// A results screen appeared for this game and score.
    void addRun(int game, int score);
    /// Milliseconds from the process start to the end of the first frame (presented, in a window).
    void setFirstFrameMs(double ms) { firstFrameMs_ = ms; }

    [[nodiscard]] long long frames() const { return static_cast<long long>(frame_.size()); }
    /// The whole summary as one JSON object.
    [[nodiscard]] std::string toJson() const;
    /// Writes toJson() to path; false with error naming the file when it cannot be written.
    bool write(const std::string& path, std::string& error) const;

    struct Summary {
        double median = 0, p99 = 0, max = 0;
    };
    /// Median, 99th percentile (nearest rank) and maximum of samples; zeros for none.
    [[nodiscard]] static Summary summarise(std::vector<float> samples);

private:
    std::vector<float> input_, actions_, updates_, physics_, drawList_, raster_, frame_;
    std::vector<std::pair<int, int>> runs_;
    std::optional<double> firstFrameMs_;
};

}  // namespace octotap
