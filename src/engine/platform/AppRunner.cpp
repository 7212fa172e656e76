#include "engine/platform/AppRunner.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>

#include "engine/base/Log.h"
#include "engine/base/SdlHandles.h"
#include "engine/platform/Application.h"
#include "engine/platform/DisplayLoss.h"
#include "engine/platform/FixedStepClock.h"
#include "engine/platform/Services.h"
#include "engine/platform/WindowEvents.h"
#include "engine/platform/WindowPass.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/store/UserDefault.h"

namespace {
constexpr eng::LogTag kLog{"window"};
}  // namespace

namespace eng {

namespace {

void takeScreenshotsFor(const RunOptions& o, long long frame, bool last) {
    auto& d = Director::instance();
    for (auto& [f, path] : o.screenshotsAt)
        if (f == frame) d.requestScreenshot(path);
    if (last && !o.finalScreenshot.empty()) d.requestScreenshot(o.finalScreenshot);
}

// The signal that asked the run to stop (SIGTERM, SIGINT or SIGHUP), 0 while none has.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) { stopSignal = signal; }

void catchSignal(int signal) {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// SIGTERM, SIGINT and SIGHUP are caught here, headless and in a window alike, and end the run at the end of
// its frame or pass: a `timeout` or Ctrl-C stops it cleanly, with its results written. A hang-up (the
// terminal closed, an ssh session gone) ends it the same way as SIGTERM. (SDL's own handlers would turn
// them into a plain quit, exit 0.)
void catchStopSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) catchSignal(signal);
}

// As shells expect: Ctrl-C is 128 + SIGINT, a polite SIGTERM or a hang-up a clean end.
int stoppedExitCode() { return stopSignal == SIGINT ? 128 + SIGINT : 0; }

int runHeadless(Application& app, const RunOptions& o) {
    auto& d = Director::instance();
    d.setFrameSize(o.width > 0 ? o.width : 1536, o.height > 0 ? o.height : 2048);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    stopSignal = 0;
    catchStopSignals();
    app.applicationWillFinishLaunching();
    app.initGLContextAttrs();
    if (!app.applicationDidFinishLaunching()) return 1;
    catchStopSignals();  // in case the launch started SDL, which installs handlers of its own
    const float dt = static_cast<float>(d.getAnimationInterval());
    int code = 0;
    for (long long frame = 1; o.frames < 0 || frame <= o.frames; ++frame) {
        if (o.beforeFrame) o.beforeFrame(frame);
        takeScreenshotsFor(o, frame, frame == o.frames);
        d.drawFrame(dt);
        const bool goOn = !o.afterFrame || o.afterFrame(frame);
        if (stopSignal != 0) {
            log(kLog, "stopped by signal %d after frame %lld", static_cast<int>(stopSignal), frame);
            code = stoppedExitCode();
        }
        if (!goOn || stopSignal != 0) {
            // A screenshot that cannot be written is logged by saveScreenshot, naming the file.
            if (!o.finalScreenshot.empty()) (void)d.saveScreenshot(o.finalScreenshot);  // a failure is counted
            break;
        }
    }
    d.reset();
    return code;
}

// The window and its renderer; the renderer goes first (members go in reverse order), after every texture
// made on it.
struct Window {
    WindowPtr window;
    RendererPtr renderer;
    ~Window() {
        Director::instance().setRenderer(nullptr);
        TextureCache::instance().releaseDeviceTextures();
    }
};

void portraitWindowSize(int& w, int& h) {
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    h = std::max(480, static_cast<int>(usable.h * 0.9));
    w = h * 3 / 4;
}

// The smallest window in which every screen still reads: a small phone's shape.
constexpr int kMinWindowWidth = 320, kMinWindowHeight = 480;

// The icon was handed to the picture cache's workers at the start of runWindow.
void setWindowIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    const std::shared_ptr<Texture> icon = TextureCache::instance().addImage(path);
    SDL_Surface* pixels = icon && !icon->isPlaceholder() ? icon->pixels() : nullptr;
    if (!pixels) {
        log(kLog, "no window icon: cannot read %s", path.c_str());
        return;
    }
    SDL_SetWindowIcon(window, pixels);
}

#ifdef __EMSCRIPTEN__
// A browser page can never quit: a game that ended its loop would only freeze on the page. Back that no
// scene takes does nothing there; only the harness's own limits (--frames, a bot's last run) end the loop.
constexpr bool kPlatformQuits = false;

// The browser paces the frames itself (one call per display frame) and owns the thread between them.
void waitIdle(Uint32) {}
void paceFrame(Uint32) {}

struct WebLoop {
    std::function<bool()> runOnce;
    std::function<int()> finish;
    std::function<void(int)> onExit;
    bool firstFrameReported = false;
};

void runWebFrame(void* arg) {
    auto* loop = static_cast<WebLoop*>(arg);
    if (!loop->runOnce()) {
        emscripten_cancel_main_loop();
        const int code = loop->finish();
        if (loop->onExit) loop->onExit(code);
        // The page says so: a canvas that stops without a word looks like a hang.
        MAIN_THREAD_EM_ASM(if (Module.onGameEnded) Module.onGameEnded($0);, code);
        return;
    }
    if (!loop->firstFrameReported) {
        loop->firstFrameReported = true;
        MAIN_THREAD_EM_ASM(if (Module.onFirstFrame) Module.onFirstFrame(););
    }
    // Pictures asked for ahead decode here, one a frame, as there are no worker threads for them.
    TextureCache::instance().decodeOnePending();
}

/// Hands the loop to the browser and leaves by unwinding (never returns).
int runFrameLoop(const std::function<bool()>& runOnce, const std::function<int()>& finish, const RunOptions& o) {
    static WebLoop loop;
    loop = WebLoop{runOnce, finish, o.onExit};
    emscripten_set_main_loop_arg(runWebFrame, &loop, 0, 1);
    return 0;
}

// That unwinding frees runWindow's stack frame: what its loop uses must outlive it.
#define LOOP_STATE static
#else
constexpr bool kPlatformQuits = true;

void waitIdle(Uint32 ms) { SDL_WaitEventTimeout(nullptr, static_cast<int>(ms)); }
void paceFrame(Uint32 ms) { SDL_Delay(ms); }

int runFrameLoop(const std::function<bool()>& runOnce, const std::function<int()>& finish, const RunOptions&) {
    while (runOnce()) {}
    return finish();
}
#define LOOP_STATE
#endif

int runWindow(Application& app, const RunOptions& o) {
    // Pictures decode on worker threads while the window and the renderer are made.
    if (!o.iconPath.empty()) TextureCache::instance().prefetch({o.iconPath});
    app.applicationWillFinishLaunching();
    // The first click on a window of another program's focus is a tap, not only a change of focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the stop signals are ours (catchStopSignals)
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError(kLog, "cannot open a window (%s); run with --headless", SDL_GetError());
        return 1;
    }
    // With no display SDL falls back to drivers that draw nowhere: a game nobody sees, using the CPU.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!o.runOnHiddenDriver && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        logError(kLog, "cannot open a window: no display (SDL video driver '%s'); run with --headless", driver);
        return 1;
    }
    // Game controllers are a bonus: a system without them still plays with the keyboard and the mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) log(kLog, "no game controllers: %s", SDL_GetError());
    app.initGLContextAttrs();
    stopSignal = 0;
    catchStopSignals();  // after SDL's start, in place of any handlers of its own
    int w = o.width, h = o.height;
    if (w <= 0 || h <= 0) portraitWindowSize(w, h);
    LOOP_STATE Window win;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win.window.reset(SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!win.window) {
        logError(kLog, "cannot open a window: %s; run with --headless", SDL_GetError());
        return 1;
    }
    leaveCleanlyWhenTheDisplayGoes();
    setWindowIcon(win.window.get(), o.iconPath);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    win.renderer.reset(SDL_CreateRenderer(win.window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!win.renderer) win.renderer.reset(SDL_CreateRenderer(win.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!win.renderer) {
        logError(kLog, "cannot make a renderer: %s", SDL_GetError());
        return 1;
    }
    // Only now: making an OpenGL renderer can make the window anew, without the size limits asked before.
    SDL_SetWindowMinimumSize(win.window.get(), kMinWindowWidth, kMinWindowHeight);
    // Making the window reports it shown, hidden and shown again: that is no trip to the background.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);

    auto& d = Director::instance();
    LOOP_STATE WindowEvents events(app, d, win.window.get(), win.renderer.get());
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(win.renderer.get(), &pw, &ph);
    d.setFrameSize(pw, ph);
    d.setRenderer(win.renderer.get());
    Services::setAllowSystemCalls(true);
    if (!app.applicationDidFinishLaunching()) return 1;

    using Clock = std::chrono::steady_clock;
    LOOP_STATE auto last = Clock::now();
    LOOP_STATE WindowPass pass;  // its frame counts game steps: frames, scripts and screenshots count steps
    events.onFullscreenChanged = o.onFullscreenChanged;
    events.onForeground = [&] {  // the time away is never handed to the game
        last = Clock::now();
        pass.reset();
    };
    events.onNeedsPresent = [&] { pass.requestPresent(); };
    events.onTouch = [&](int phase, int id, float x, float y) {
        if (o.onTouch) o.onTouch(pass.frame() + 1, phase, id, x, y);
    };
    LOOP_STATE auto step = [&](long long frame) {  // the browser's passes call it after runWindow returned
        if (o.beforeFrame) o.beforeFrame(frame);
        takeScreenshotsFor(o, frame, frame == o.frames);
        d.stepGame(static_cast<float>(FixedStepClock::kStep));
        return !(o.afterFrame && !o.afterFrame(frame)) && !(o.frames >= 0 && frame >= o.frames);
    };
    // One pass of the frame loop; false when the loop ends. The desktop loops on it, the browser calls it
    // once per display frame.
    auto runOnce = [&]() -> bool {
        SDL_Event e;
        bool quit = false;
        while (!quit && SDL_PollEvent(&e)) quit = !events.handle(e);
        if (stopSignal != 0) {
            log(kLog, "stopped by signal %d after frame %lld", static_cast<int>(stopSignal), pass.frame());
            return false;
        }
        if (quit || d.isQuitRequested()) {
            if (kPlatformQuits) return false;
            logDebug(kLog, "a page does not quit: Back and closing leave the game running");
            d.clearQuitRequest();
        }
        if (events.inBackground() || !d.isAnimating()) {
            if (events.takeRedraw()) d.drawLatest();
            waitIdle(50);
            last = Clock::now();
            pass.reset();
            return true;
        }
        // Steps of exactly 1/60 s for the real time that passed, then the latest one presented if new.
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        const WindowPass::Result r = pass.run(d, elapsed, step);
        if (r.done) return false;
        // A present that returns at once has no vsync to wait on, and no present none either: wait until the
        // next step is due (an event wakes the wait early on the desktop).
        const double passSeconds = std::chrono::duration<double>(Clock::now() - now).count();
        if (passSeconds < 0.002 && pass.untilNextStep() > 0.002) {
            const auto ms = static_cast<Uint32>(pass.untilNextStep() * 1000 * 0.9);
            if (r.presented)
                paceFrame(ms);
            else
                waitIdle(ms);
        }
        return true;
    };
    auto finish = [&] {
        d.reset();
        return stoppedExitCode();
    };
    return runFrameLoop(runOnce, finish, o);
}
#undef LOOP_STATE

}  // namespace

int runApplication(Application& app, const RunOptions& o) {
    const int failedShotsBefore = Director::instance().failedScreenshots();
    int code = o.headless ? runHeadless(app, o) : runWindow(app, o);
    // Settings still on their way to the disk get there before the program ends.
    UserDefault::instance().finishWrites();
    // A screenshot asked for and not written is a failed run, like any other output (each was logged).
    if (code == 0 && Director::instance().failedScreenshots() != failedShotsBefore) code = 1;
    return code;
}

}  // namespace eng
