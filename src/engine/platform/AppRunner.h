#pragma once
// Runs an Application: in a desktop window (SDL), or headless with a fixed 1/60 s step.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Application;

struct RunOptions {
    bool headless = false;
    /// Frames to run, then return 0; negative: until the window is closed (headless: until stop()).
    long long frames = -1;
    /// Screen in pixels (headless) or the window's first size; 0 x 0: 1536 x 2048 headless, a portrait
    /// window that fits the display otherwise.
    int width = 0, height = 0;
    std::string title = "Octotap";
    /// Window: run even on a video driver that shows nothing (SDL's dummy or offscreen), as tests of the
    /// window loop do; otherwise such a run is refused, as nobody would see it.
    bool runOnHiddenDriver = false;
    /// Window: start fullscreen (the desktop's size); F11 switches, and onFullscreenChanged hears it.
    bool fullscreen = false;
    std::function<void(bool fullscreen)> onFullscreenChanged;
    /// Window: the picture shown for the window by the desktop (a PNG); empty: none.
    std::string iconPath;
    /// PNGs of given frames (1-based: the frame's picture once it has run), and of the last frame.
    std::vector<std::pair<long long, std::string>> screenshotsAt;
    std::string finalScreenshot;
    /// Called before each frame with its number (1-based): queue the touches of that frame here.
    std::function<void(long long frame)> beforeFrame;
    /// Called after each frame; return false to stop the run (exit code 0).
    std::function<bool(long long frame)> afterFrame;
    /// Real touches of a window, as they are queued (recording).
    std::function<void(long long frame, int phase, int id, float x, float y)> onTouch;
    /// In the browser, where runApplication never returns (the page drives the frames), called with the
    /// exit code when the loop ends.
    std::function<void(int code)> onExit;
};

/// Launches the app and runs its frame loop. Returns the process exit code (in the browser: never returns).
int runApplication(Application& app, const RunOptions& options);

}  // namespace eng
