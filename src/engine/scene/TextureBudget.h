#pragma once
// How many texels of a new scene's textures a black frame of its fade may make, so that the frame still
// fits in a 60 Hz period: the black frame's other work (its draw list, rasterising, the present) is measured,
// and so is how long making each texel took, and the next frame gets what fits in the time left. The slowest
// of the recent black frames sets it, rate and other work each: on a loaded machine one quick frame says
// little about the next, and a large upload let in by it makes that one long. A loaded machine, or a slow
// renderer, gets fewer texels a frame and a few more black frames; a fast one gets the switch over sooner.
// The director feeds it every black frame of a fade (Director::drawLatest), one fade after another.
#include <array>
#include <functional>

namespace eng {

class TextureBudget {
public:
    /// A monotonic clock in milliseconds (any origin): the real one by default, a scripted one in tests.
    using Clock = std::function<double()>;

    /// The work a frame may do to keep 60 frames a second, with a little room for what is not measured.
    static constexpr double kFrameMs = 16.0;
    /// Texels a frame before anything was measured: one large picture.
    static constexpr long kStartTexels = 1L << 20;
    /// The least a frame makes: any budget makes at least one texture, so a switch always moves on.
    static constexpr long kFloorTexels = 1;
    /// The most a frame makes, however fast the last frames were: a measure of a few small textures
    /// says little about a large one.
    static constexpr long kCeilingTexels = 1L << 22;
    /// Black frames remembered: about one fade's.
    static constexpr int kRecentFrames = 8;

    /// Reads `clock` for every measure (null: the steady clock).
    explicit TextureBudget(Clock clock = nullptr);

    /// Texels the next black frame may make: kStartTexels until a frame made some, then what fits.
    [[nodiscard]] long texels() const { return texels_; }
    /// Milliseconds per texel, the slowest of the recent frames that made textures (0 before one did).
    [[nodiscard]] double msPerTexel() const;

    /// A black frame begins (before its draw list).
    void frameBegan();
    /// Its textures are about to be made.
    void makingBegan();
    /// They were made: `texelsMade` of them (0 when none was). Returns the milliseconds it took.
    double makingEnded(long texelsMade);
    /// The frame was presented: sets the next frame's budget from what this one measured.
    void frameEnded();

private:
    /// The last kRecentFrames measures, oldest overwritten first.
    struct Recent {
        std::array<double, kRecentFrames> values{};
        int count = 0, next = 0;
        void add(double v);
        [[nodiscard]] double slowest() const;
    };
    Clock clock_;
    long texels_ = kStartTexels;
    Recent msPerTexel_, restMs_;
    double frameStart_ = 0, makingStart_ = 0, makingMs_ = 0;
};

}  // namespace eng
