/*
 * Drives an Application frame by frame through the shared Director, either headless with a fixed
 * time step or in an SDL window with measured time. Both ways set the frame size before the
 * application launches; then each frame calls beforeFrame, requests screenshots, draws, and calls
 * afterFrame, which can end the run by returning false. The window loop also turns SDL events into
 * queued touches and idles while the window is in the background. Leaving either loop resets the
 * Director.
 */
#include "AppRunner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>

#include "Application.h"
#include "Director.h"
#include "Log.h"
#include "Services.h"
#include "Texture.h"

namespace eng {

namespace {

// Only hands the paths to the Director; the pictures are made inside the next drawFrame, so this
// has to run before it.
void takeScreenshotsFor(const RunOptions& o, long long frame, bool last) {
    auto& d = Director::instance();
    for (auto& [f, path] : o.screenshotsAt)
        if (f == frame) d.requestScreenshot(path);
    if (last && !o.finalScreenshot.empty()) d.requestScreenshot(o.finalScreenshot);
}

// The signal that asked a headless run to stop (SIGTERM or SIGINT), 0 while none has.
volatile std::sig_atomic_t stopSignal = 0;

// A signal handler may do little more than set a sig_atomic_t, so logging and stopping are left to
// the frame loop.
extern "C" void onStopSignal(int signal) { stopSignal = signal; }

// Headless there is no event loop to turn SIGTERM and SIGINT into a quit, so they are caught here and end
// the run at the end of the frame: a `timeout` or Ctrl-C stops it cleanly, with its results written.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int runHeadless(Application& app, const RunOptions& o) {
    auto& d = Director::instance();
    // Each side falls back on its own: a width of 800 without a height gives 800 by 2048.
    d.setFrameSize(o.width > 0 ? o.width : 1536, o.height > 0 ? o.height : 2048);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    stopSignal = 0;
    catchStopSignals();
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) return 1;
    catchStopSignals();  // in case the launch started SDL, which installs handlers of its own
    // Read after the launch, so an interval the application sets there counts. Every frame then
    // gets this same step, however long it really took.
    const float dt = static_cast<float>(d.getAnimationInterval());
    int code = 0;
    // A negative o.frames has no limit: the run then ends by afterFrame or a signal.
    for (long long frame = 1; o.frames < 0 || frame <= o.frames; ++frame) {
        if (o.beforeFrame) o.beforeFrame(frame);
        takeScreenshotsFor(o, frame, frame == o.frames);
        d.drawFrame(dt);
        const bool goOn = !o.afterFrame || o.afterFrame(frame);
        if (stopSignal != 0) {
            log("stopped by signal %d after frame %lld", static_cast<int>(stopSignal), frame);
            // As shells expect: Ctrl-C is 128 + SIGINT, a polite SIGTERM a clean end.
            code = stopSignal == SIGINT ? 128 + SIGINT : 0;
        }
        if (!goOn || stopSignal != 0) {
            // An early stop may come before the frame that would have requested this picture, so
            // it is drawn here, before reset() lets the scene go.
            if (!o.finalScreenshot.empty()) (void)d.saveScreenshot(o.finalScreenshot);
            break;
        }
    }
    d.reset();
    return code;
}

// Owns the window and its renderer, and cleans up on every return after it is made, failed
// launches included. The order matters: the Director forgets the renderer first, and device
// textures go before the renderer they belong to.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Window() {
        Director::instance().setRenderer(nullptr);
        TextureCache::instance().releaseDeviceTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

/// Output pixels per window coordinate (2 on a high-density display).
float pixelRatio(SDL_Window* window, SDL_Renderer* renderer) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    // 1600 output pixels across 800 window units give 2; a width of 0 gives 1 instead of a
    // division by zero.
    return ww > 0 ? static_cast<float>(pw) / ww : 1.0f;
}

void portraitWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    // 1000 usable units give a window 900 high and 675 wide; it is never lower than 480, which is
    // 360 wide.
    h = std::max(480, static_cast<int>(usable.h * 0.9));
    w = h * 3 / 4;
}

int runWindow(Application& app, const RunOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("cannot open a window (%s); run with --headless", SDL_GetError());
        return 1;
    }
    app.initGLContextAttrs();
    int w = o.width, h = o.height;
    // One missing side replaces both, so the window keeps its 3:4 shape.
    if (w <= 0 || h <= 0) portraitWindowSize(w, h);
    Window win;
    win.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win.window) {
        log("cannot open a window: %s", SDL_GetError());
        return 1;
    }
    // SDL reads this hint when a texture is created, so it is set before the launch can load
    // pictures.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
    if (!win.renderer) {
        log("cannot make a renderer: %s", SDL_GetError());
        return 1;
    }
    auto& d = Director::instance();
    // Uses output pixels rather than window units, so a high-density display is drawn at its full
    // resolution.
    auto syncSize = [&] {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(win.renderer, &pw, &ph);
        d.setFrameSize(pw, ph);
    };
    syncSize();
    d.setRenderer(win.renderer);
    Services::setAllowSystemCalls(true);
    if (!app.applicationDidFinishLaunching()) return 1;

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool background = false, quit = false, mouseDown = false;
    long long frame = 0;
    while (!quit) {
        ++frame;
        SDL_Event e;
        // Mouse and fingers both pass through here, so onTouch sees just what is queued, in design
        // units.
        auto touch = [&](TouchPhase phase, int id, Vec2 p) {
            d.queueTouch(phase, id, p);
            if (o.onTouch) o.onTouch(frame, static_cast<int>(phase), id, p.x, p.y);
        };
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit = true; break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) syncSize();
                    // Minimizing can send both events; the flag lets the application hear of it
                    // once.
                    if ((e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) &&
                        !background) {
                        background = true;
                        app.applicationDidEnterBackground();
                    }
                    if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                        background) {
                        background = false;
                        app.applicationWillEnterForeground();
                        last = Clock::now();  // the time away is never handed to a frame
                    }
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F11) {
                        bool fs = SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                        SDL_SetWindowFullscreen(win.window, fs ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                    }
                    if (e.key.keysym.sym == SDLK_ESCAPE &&
                        (SDL_GetWindowFlags(win.window) & SDL_WINDOW_FULLSCREEN_DESKTOP))
                        SDL_SetWindowFullscreen(win.window, 0);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // SDL also reports a finger as a mouse with this id; without the test one
                    // finger would press twice.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    mouseDown = true;
                    touch(TouchPhase::Down, 0, d.pixelToDesign(e.button.x * pixelRatio(win.window, win.renderer), e.button.y * pixelRatio(win.window, win.renderer)));
                    break;
                case SDL_MOUSEMOTION:
                    // Movement counts only while the button is held, so hovering queues nothing.
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                    touch(TouchPhase::Move, 0, d.pixelToDesign(e.motion.x * pixelRatio(win.window, win.renderer), e.motion.y * pixelRatio(win.window, win.renderer)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown) break;
                    mouseDown = false;
                    touch(TouchPhase::Up, 0, d.pixelToDesign(e.button.x * pixelRatio(win.window, win.renderer), e.button.y * pixelRatio(win.window, win.renderer)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    Size f = d.getFrameSize();
                    // Finger positions run from 0 to 1 across the window: 0.5 on a frame 1536 wide
                    // is pixel 768.
                    Vec2 p = d.pixelToDesign(e.tfinger.x * f.width, e.tfinger.y * f.height);
                    // Fingers start at 1, because 0 is the mouse.
                    int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xffff);
                    touch(e.type == SDL_FINGERDOWN ? TouchPhase::Down
                          : e.type == SDL_FINGERUP ? TouchPhase::Up
                                                   : TouchPhase::Move,
                          id, p);
                    break;
                }
                default: break;
            }
        }
        if (quit) break;
        if (background || !d.isAnimating()) {
            SDL_Delay(50);
            last = Clock::now();
            // An idle turn is not a frame. Giving the number back keeps touches reported meanwhile
            // on the frame that will deliver them.
            --frame;
            continue;
        }
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        dt = std::clamp(dt, 0.0f, 0.1f);  // a stall never makes physics or actions jump
        if (o.beforeFrame) o.beforeFrame(frame);
        takeScreenshotsFor(o, frame, frame == o.frames);
        d.drawFrame(dt);
        if (o.afterFrame && !o.afterFrame(frame)) break;
        if (o.frames >= 0 && frame >= o.frames) break;
        // Pace to the frame interval when vsync does not.
        double spent = std::chrono::duration<double>(Clock::now() - now).count();
        double wait = d.getAnimationInterval() - spent;
        // With an interval of 16.7 ms and 6 ms spent, about 10.7 are left and 9 are slept; the
        // rest is a margin, as SDL_Delay can oversleep.
        if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000 * 0.9));
    }
    // Scenes are released while the window and renderer still exist; `win` is destroyed after
    // this.
    d.reset();
    return 0;
}

}  // namespace

int runApplication(Application& app, const RunOptions& o) { return o.headless ? runHeadless(app, o) : runWindow(app, o); }

}  // namespace eng
