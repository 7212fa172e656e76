#pragma once
// The director runs the frame loop: it owns the running scene, the fade between scenes, the touch queue,
// and the order of one frame, which is fixed:
//   0. a scene that follows the window is laid out for a new visible size (Scene::setRelayout)
//   1. deliver queued input   2. run actions   3. run per-frame updates   4. step physics   5. draw
// Nodes removed during a frame are released at its end. Time is always passed in (drawFrame(dt)).
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/SdlHandles.h"
#include "engine/base/Types.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Fade.h"
#include "engine/scene/Key.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TextureBudget.h"
#include "engine/scene/Touch.h"

namespace eng {

class Node;
class Scene;

/// CPU time of each phase of a frame, in milliseconds. A game step's phases come first: input, actions,
/// updates, physics, the scene fade (with a new scene built at its middle) and the release of what the step
/// let go (an old scene at the fade's end); then its picture's: the draw list, the textures made for a new
/// scene on the fade's black frames, and rasterising with the present. A frame drawn after several steps
/// (a window catching up) holds the sum of their step phases; one drawn without a new step (a window that
/// asked to be drawn again) holds none.
struct FrameTimings {
    double input = 0, actions = 0, updates = 0, physics = 0, sceneBuild = 0, release = 0;
    double drawList = 0, textures = 0, raster = 0;
    int steps = 0;  ///< game steps whose phases are summed here
    [[nodiscard]] double step() const { return input + actions + updates + physics + sceneBuild + release; }
    [[nodiscard]] double draw() const { return drawList + textures + raster; }
    [[nodiscard]] double total() const { return step() + draw(); }
    /// Adds another step's phases to these.
    void addStep(const FrameTimings& s);
};

enum class TouchPhase { Down, Move, Up, Cancel };

class Director {
public:
    static Director& instance();

    // --- geometry ---
    /// The screen (or window) size in pixels; the visible size follows the fixed-height policy.
    void setFrameSize(int widthPx, int heightPx);
    [[nodiscard]] Size getFrameSize() const { return frameSize_; }
    /// Design height fills the screen height; visible width = ceil(screen width * design height / screen height),
    /// kept between the narrowest phone's (21:9, 877 units) and a wide window's (16:9, 3641 units): a screen
    /// outside that range shows the nearest layout whole, with bands.
    void setDesignResolutionSize(float width, float height);
    [[nodiscard]] Size getDesignResolutionSize() const { return designSize_; }
    [[nodiscard]] Size getVisibleSize() const { return visibleSize_; }
    [[nodiscard]] Size getWinSize() const { return visibleSize_; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {0, 0}; }
    /// Output pixels per design unit, for a scene laid out for the current frame.
    [[nodiscard]] float getPixelScale() const { return viewFor(visibleSize_).scale; }
    /// Where a scene laid out for `layout` (design units) is shown in the frame: output pixels per design
    /// unit and the pixel offset of its top-left corner. A scene built for an earlier window size is shown
    /// whole, scaled to fit and centred; the bands beside it take the colour of its background.
    struct View {
        float scale = 1, offsetX = 0, offsetY = 0;
    };
    [[nodiscard]] View viewFor(Size layout) const;
    /// Pictures are drawn at (pixel size / factor) design units; 1.0 unless a scene sets another.
    void setContentScaleFactor(float f) { contentScale_ = f > 0 ? f : 1.0f; }
    [[nodiscard]] float getContentScaleFactor() const { return contentScale_; }

    // --- frame loop ---
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return interval_; }
    /// Stops / restarts the frame loop: while stopped, drawFrame does nothing (background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    [[nodiscard]] bool isAnimating() const { return animating_; }
    /// Runs one frame of dt seconds: one game step (or a hold of the fade, see holdFade), then its picture
    /// (headless runs, tests).
    void drawFrame(float dt);
    /// In a window a fade can stand on black between two game steps for work that takes real time: the new
    /// scene's pictures decoding, its textures being made. Asked before each step of dt, true when the fade
    /// holds instead: the step is not run, and the game, its frame count and the clocks that follow it stay
    /// where they are, so a seeded run plays the same steps in a window as headless. Headless, always false.
    [[nodiscard]] bool holdFade(float dt);
    /// Advances the game by dt without drawing: input, actions, updates, physics, the fade. A window's loop
    /// asks holdFade first; a fade stepped without it builds its scene at the middle at once, as headless.
    void stepGame(float dt);
    /// Draws (and in a window presents) the latest step; pending screenshots are taken of it.
    void drawLatest();
    /// Game steps run so far (a fade's holds are none).
    [[nodiscard]] uint64_t getTotalFrames() const { return frames_; }
    /// Seconds of game steps run so far.
    [[nodiscard]] double getTotalTime() const { return totalTime_; }
    /// The last frame drawn: its picture's phases and those of the steps run since the frame before.
    [[nodiscard]] const FrameTimings& lastFrameTimings() const { return timings_; }
    /// Called after every game step with its phases (the drawing ones zero).
    void setStepObserver(std::function<void(const FrameTimings&)> fn) { stepObserver_ = std::move(fn); }
    /// Called after every frame drawn (presented, in a window) with lastFrameTimings() (stats, benchmarks).
    void setFrameObserver(std::function<void(const FrameTimings&)> fn) { frameObserver_ = std::move(fn); }

    // --- scenes ---
    /// The first scene, without a transition.
    void runWithScene(std::unique_ptr<Scene> scene);
    /// Replaces the running scene through a fade through black of the given duration; the old scene is
    /// released at its end. In a window the black middle lasts a few frames longer while the new scene's
    /// textures are made (as many a frame as fit in it), the new scene still until it is first shown. A request
    /// during a fade waits for it to finish (the latest request wins). The phases are in Fade.h.
    void replaceScene(std::unique_ptr<Scene> scene, float fadeSeconds = 0);
    /// Builds a scene when it is needed.
    using SceneBuilder = std::function<std::unique_ptr<Scene>()>;
    /// Replaces the running scene through a fade through black like replaceScene, but builds the new scene
    /// only at the fade's middle, when the screen is black, so its pictures can be decoded during the first
    /// half. In a window the fade holds on black until ready() is true (at most Fade::kMaxBlackWaitFrames
    /// held steps), so the step that builds the scene does not wait for them; headless, frames are not real
    /// time and the scene is built at the middle at once. A builder that gives nothing brings the old scene back.
    void replaceSceneWhenReady(SceneBuilder build, float fadeSeconds, std::function<bool()> ready);
    /// The scene play is in: the incoming one during a fade (the old one until a fade's scene is built).
    [[nodiscard]] Scene* getRunningScene() const;
    [[nodiscard]] bool isInTransition() const { return fade_.active(); }
    /// Called whenever a new scene becomes the running one (logging, harness).
    void setSceneObserver(std::function<void(Scene*)> fn) { sceneObserver_ = std::move(fn); }

    // --- input (design units, y up) ---
    /// Queues a touch event; it is delivered at the start of the next frame. Each finger is a touch of its
    /// own. A touch whose end was lost never stays down for ever: a new down of the same id cancels it first,
    /// and so does another finger's down when the platform says it is no longer down (setTouchStillDown).
    void queueTouch(TouchPhase phase, int id, Vec2 location);
    /// Asks the platform whether the touch with this id is still down (null: take it that it is). A touch it
    /// says is gone is cancelled, by a queued cancel the observer sees, before another finger's down.
    void setTouchStillDown(std::function<bool(int id)> fn) { touchStillDown_ = std::move(fn); }
    /// Ends every touch that is down, its listeners told it was cancelled (the window lost the focus).
    void cancelTouches();
    /// Sees every touch event as it is queued, with the frame that will deliver it (recording).
    void setTouchObserver(std::function<void(TouchPhase, int, Vec2, uint64_t frame)> fn) {
        touchObserver_ = std::move(fn);
    }
    [[nodiscard]] int activeTouchCount() const { return static_cast<int>(touches_.size()); }
    /// A key pressed (down) or released. On a screen with buttons to focus (MenuFocus) the first key shows
    /// the focus, the arrows move it and Tap presses the focused button (a touch at its centre, held while
    /// the key is down). In play the keys are the input of a one-touch game: Tap is a touch at the centre
    /// held while the key is down, Left and Right touch the middle of the left and right halves, Up and
    /// Down (and Left and Right in a scene with swipe keys) are swipes. Back is handed to the running scene
    /// at the start of the next frame; when the scene does not take it, the app is asked to quit. Pause is
    /// handed to the scene's pause handler then. Keys, like touches, do nothing during a scene change.
    void queueKey(Key key, bool down);
    /// Whether menus show their focus: set by the first key, cleared by a mouse click or a finger.
    void setMenuFocusShown(bool shown) { menuFocusShown_ = shown; }
    [[nodiscard]] bool isMenuFocusShown() const { return menuFocusShown_; }
    /// Asks the running scene to pause now (the app is going to the background).
    void pauseRunningScene();
    /// Touch ids of the keys, above those of the mouse (0) and the fingers.
    static constexpr int kKeyTouchIdBase = 1000;
    /// Set when Back was not taken by a scene (or by requestQuit); the window loop ends.
    [[nodiscard]] bool isQuitRequested() const { return quitRequested_; }
    void requestQuit() { quitRequested_ = true; }
    /// Forgets a quit asked for where the platform cannot quit (a browser page).
    void clearQuitRequest() { quitRequested_ = false; }
    /// Screen pixels (y down) to design units (y up) of the running scene, through the view it is shown in.
    [[nodiscard]] Vec2 pixelToDesign(float px, float py) const;

    // --- drawing ---
    /// Window mode: every frame is drawn and presented on this renderer (null: headless).
    /// Pictures from files drawn on it keep their pixels only on the GPU (Texture::setDisplayRenderer).
    void setRenderer(SDL_Renderer* renderer);
    [[nodiscard]] SDL_Renderer* getRenderer() const { return renderer_; }
    /// Asks for a PNG of the next frame drawn (written at the end of that frame).
    void requestScreenshot(const std::string& path) { pendingScreenshots_.push_back(path); }
    /// Renders the current tree right now to a PNG at the frame size. False (logged) on failure.
    [[nodiscard]] bool saveScreenshot(const std::string& path);
    /// Screenshots that could not be written since the program started (asked for or saved at once).
    [[nodiscard]] int failedScreenshots() const { return failedScreenshots_; }
    /// The clock the fade's texture budget times its black frames with (null: the steady clock; tests give a
    /// scripted one). reset() restores the steady clock and the start budget.
    void setTextureBudgetClock(TextureBudget::Clock clock) { textureBudget_ = TextureBudget{std::move(clock)}; }
    /// The draw list of the last frame.
    [[nodiscard]] const DrawList& drawList() const { return drawList_; }
    /// Builds the draw list of the current tree (no rasterisation).
    void buildDrawList();

    // --- engine internals ---
    /// Keeps a detached node alive until the end of the frame, then destroys it.
    void releaseLater(std::unique_ptr<Node> node);
    /// Destroys everything released so far (end of frame).
    void flushReleased();
    /// Tears down every scene and touch and restores defaults (tests; program exit).
    void reset();

private:
    Director();
    ~Director();
    void deliverInput();
    void advanceFade(float dt);
    void drawTree(DrawList& list);
    void drawScene(DrawList& list, Scene& scene);
    void rasterize(SDL_Renderer* renderer, const DrawList& list);
    /// Makes what the frame's texture budget allows of them; returns the milliseconds it took.
    double makeIncomingTextures();
    /// Output pixels per picture pixel of a picture drawn at its own size.
    [[nodiscard]] float ownSizeDetail() const { return getPixelScale() / contentScale_; }
    void updateVisibleSize();
    void followWindow();

    Size frameSize_{1536, 2048}, designSize_{1536, 2048}, visibleSize_{1536, 2048};
    float contentScale_ = 1.0f;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    FrameTimings timings_;
    FrameTimings stepsSinceDraw_;  // the steps' phases the next drawn frame holds
    std::function<void(const FrameTimings&)> stepObserver_;
    std::function<void(const FrameTimings&)> frameObserver_;
    std::function<void(Scene*)> sceneObserver_;
    std::function<void(TouchPhase, int, Vec2, uint64_t)> touchObserver_;

    std::unique_ptr<Scene> running_;
    /// A scene to change to: built already, or built by `build` when ready() says so.
    struct NextScene {
        std::unique_ptr<Scene> scene;
        SceneBuilder build;
        std::function<bool()> ready;
        float fade = 0;
    };
    void beginTransition(NextScene next);
    /// False when the builder gave nothing: the fade is over and the old scene runs again.
    bool buildIncoming();
    /// In a window, holds the fade on black at its middle while the new scene's textures are made.
    bool startMakingTextures(bool builtThisStep);
    void finishFade();
    /// The scene whose actions, updates and physics run: the incoming one during a fade (none until built).
    [[nodiscard]] Scene* playingScene() const;
    Fade fade_;
    TextureBudget textureBudget_;
    DrawList incomingList_;
    std::optional<NextScene> queued_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::vector<std::unique_ptr<Scene>> retiredScenes_;

    struct TouchEvent {
        TouchPhase phase;
        int id;
        Vec2 location;
    };
    std::vector<TouchEvent> inputQueue_;
    int backPresses_ = 0, pausePresses_ = 0;
    void menuKey(Scene& scene, Key key, bool down);
    bool menuFocusShown_ = false;
    /// A key's press of a focused button: where it touched, while the key is down.
    std::optional<Vec2> menuPress_;
    bool quitRequested_ = false;
    struct Claim {
        Ref<Node> node;
        TouchListener* listener;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<Claim> claims;
    };
    std::vector<ActiveTouch> touches_;
    std::function<bool(int)> touchStillDown_;
    /// The touches that will be down once the queue is delivered, with their last places (an estimate:
    /// delivery drops the events of touches nobody claims).
    [[nodiscard]] std::vector<TouchEvent> downAfterQueue() const;

    std::vector<Node*> scratch_;
    DrawList drawList_;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<std::string> pendingScreenshots_;
    int failedScreenshots_ = 0;
    SurfacePtr shotSurface_;
    RendererPtr shotRenderer_;
};

}  // namespace eng
