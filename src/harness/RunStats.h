#pragma once
// The numbers of one run of the program, written as JSON at exit (--stats): game steps and frames drawn,
// the finished runs with their game and score, and the CPU time of each phase as median, p99 and max in
// milliseconds: a step's phases over the game steps, a picture's over the frames drawn (in a window a frame
// is presented after the steps its pass ran, none or several, so the two are counted apart).
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"

namespace octotap {

class RunStats {
public:
    /// One game step's phases (from the director's step observer).
    void addStep(const eng::FrameTimings& t);
    /// One frame drawn (presented, in a window): its picture's phases and its whole CPU time, the steps
    /// since the frame before included (from the director's frame observer).
    void addFrame(const eng::FrameTimings& t);
    /// A results screen appeared for this game and score.
    void addRun(int game, int score);
    /// Once per presented frame: its phases, whether a scene fade is going on, and the real time since the
    /// frame before. Each scene switch (its fade and the half second after it) keeps its longest frame with
    /// that frame's phases; the frames outside switches (play and menus) are summarised beside them, so a
    /// long switch frame can be told from a machine on which every frame is long.
    void addPresent(const eng::FrameTimings& t, bool inTransition, double wallMs);
    /// A scene became the running one: the one the switch in progress leads to.
    void sceneEntered(const std::string& name);
    /// Milliseconds from the process start to the end of the first frame (presented, in a window).
    void setFirstFrameMs(double ms) { firstFrameMs_ = ms; }

    /// Game steps run.
    [[nodiscard]] long long steps() const { return static_cast<long long>(step_.size()); }
    /// Frames drawn (presented, in a window).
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
    std::vector<float> input_, actions_, updates_, physics_, sceneBuild_, release_, step_;
    std::vector<float> drawList_, textures_, raster_, frame_;
    long long framesWithoutStep_ = 0;
    std::vector<std::pair<int, int>> runs_;
    struct Switch {
        std::string to;
        double longestMs = 0;
        eng::FrameTimings longest;  ///< the phases of the longest frame
        int frames = 0;
        int longestAt = 0;   ///< the longest frame's place in the switch, from 0
        int fadeFrames = 0;  ///< frames of the fade itself, before the new scene's first frames
    };
    /// Frames of a switch counted after its fade is over: the new scene's first frames belong to it.
    static constexpr int kSwitchTailFrames = 30;
    /// A frame longer than two 60 Hz periods: a visible stall.
    static constexpr double kLongFrameMs = 33;
    std::vector<Switch> switches_;
    int switchFramesLeft_ = 0;
    std::string lastEntered_;
    /// Presents outside switches: real time between presents, and the rasterising of each.
    std::vector<float> outsideWall_, outsideRaster_;
    std::optional<double> firstFrameMs_;
};

}  // namespace octotap
