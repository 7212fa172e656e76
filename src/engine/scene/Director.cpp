#include "engine/scene/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/ViewBands.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {
constexpr eng::LogTag kLog{"screenshot"};
constexpr eng::LogTag kSceneLog{"scene"};
}  // namespace

namespace eng {

namespace {

// A claimed listener is only safe to call while its node is alive and still holds that very listener: a node
// may drop its listeners while a finger is down.
TouchListener* liveListener(Node* node, const TouchListener* claimed) {
    if (!node) return nullptr;
    for (auto& l : node->touchListeners())
        if (l.get() == claimed) return l.get();
    return nullptr;
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }
bool hasActions(const Node* n) { return n->hasActions(); }
bool wantsUpdate(const Node* n) { return n->isUpdateScheduled(); }
bool hasListeners(const Node* n) { return !n->touchListeners().empty(); }
}  // namespace

Director& Director::instance() {
    static Director d;
    return d;
}

Director::Director() = default;

Director::~Director() {
    // Program exit: release scenes while the rest of the engine still exists.
    reset();
    if (shotRenderer_) TextureCache::instance().releaseDeviceTextures();
}

void Director::setRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    Texture::setDisplayRenderer(renderer);
    Texture::setDisplayDetail(renderer_ ? getPixelScale() : 1);
}

void Director::setFrameSize(int w, int h) {
    frameSize_ = {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
    updateVisibleSize();
}

void Director::setDesignResolutionSize(float w, float h) {
    designSize_ = {w, h};
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    // Fixed height: the design height fills the screen height; the width follows the aspect ratio, within
    // the shapes every screen is made for (a narrower window would push the play off its sides).
    float h = designSize_.height;
    float w = std::ceil(frameSize_.width * h / frameSize_.height);
    w = std::clamp(w, std::floor(h * 9 / 21), std::ceil(h * 16 / 9));
    visibleSize_ = {w, h};
    Texture::setDisplayDetail(renderer_ ? getPixelScale() : 1);
}

Director::View Director::viewFor(Size layout) const {
    const float fw = frameSize_.width, fh = frameSize_.height;
    if (layout.width <= 0 || layout.height <= 0) return {fh / visibleSize_.height, 0, 0};
    // The frame's own layout fills the height exactly (its width was rounded up to whole units).
    float scale = layout == visibleSize_ && std::ceil(fw * layout.height / fh) == layout.width
                      ? fh / layout.height
                      : std::min(fw / layout.width, fh / layout.height);
    float ox = std::max(0.0f, (fw - layout.width * scale) / 2), oy = std::max(0.0f, (fh - layout.height * scale) / 2);
    return {scale, std::round(ox), std::round(oy)};
}

Vec2 Director::pixelToDesign(float px, float py) const {
    Scene* scene = getRunningScene();
    const Size layout = scene ? scene->getLayoutSize() : visibleSize_;
    const View v = viewFor(layout);
    return {(px - v.offsetX) / v.scale, layout.height - (py - v.offsetY) / v.scale};
}

Scene* Director::getRunningScene() const {
    if (fade_.active() && fade_.incoming) return fade_.incoming.get();
    return running_.get();
}

Scene* Director::playingScene() const {
    // While its textures are made the new scene keeps still: it starts from its first picture once shown.
    if (fade_.active()) return fade_.phase == FadePhase::MakingTextures ? nullptr : fade_.incoming.get();
    return running_.get();
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (running_ || fade_.active()) {
        replaceScene(std::move(scene), 0);
        return;
    }
    running_ = std::move(scene);
    running_->enterTree();
    if (sceneObserver_) sceneObserver_(running_.get());
}

void Director::replaceScene(std::unique_ptr<Scene> scene, float seconds) {
    if (!scene) return;
    NextScene next;
    next.scene = std::move(scene);
    next.fade = seconds;
    beginTransition(std::move(next));
}

void Director::replaceSceneWhenReady(SceneBuilder build, float fadeSeconds, std::function<bool()> ready) {
    if (!build) return;
    beginTransition(NextScene{nullptr, std::move(build), std::move(ready), fadeSeconds});
}

void Director::beginTransition(NextScene next) {
    if (fade_.active()) {
        queued_ = std::move(next);  // runs when the current fade is over (the latest request wins)
        return;
    }
    cancelTouches();
    if (running_) running_->exitTree();  // the old scene is frozen: drawn, but nothing of it runs
    fade_.phase = FadePhase::Darkening;
    fade_.incoming = std::move(next.scene);
    fade_.build = std::move(next.build);
    fade_.ready = std::move(next.ready);
    fade_.length = std::max(0.0f, next.fade);
    fade_.elapsed = 0;
    fade_.waitedFrames = fade_.textureFrames = 0;
    fade_.builtThisFrame = false;
    if (fade_.incoming) {
        fade_.incoming->enterTree();
        if (sceneObserver_) sceneObserver_(fade_.incoming.get());
    } else if (fade_.length <= 0) {
        buildIncoming();
    }
    if (fade_.length <= 0) advanceFade(0);
}

bool Director::buildIncoming() {
    SceneBuilder build = std::move(fade_.build);
    fade_.build = nullptr;
    fade_.ready = nullptr;
    fade_.incoming = build();
    if (!fade_.incoming) {
        // Nothing to change to: the old scene comes back as it was.
        log(kSceneLog, "the next scene could not be built; staying on the current one");
        fade_.phase = FadePhase::Idle;
        if (running_) running_->enterTree();
        if (queued_) {
            NextScene next = std::move(*queued_);
            queued_.reset();
            beginTransition(std::move(next));
        }
        return false;
    }
    fade_.incoming->enterTree();
    if (sceneObserver_) sceneObserver_(fade_.incoming.get());
    return true;
}

// In a window the new scene's textures are made on black frames at the middle (drawLatest), as many a frame
// as fit in it (TextureBudget), so that no frame makes them all as it first draws the scene. Headless there
// are none to make.
bool Director::startMakingTextures(bool builtThisStep) {
    if (!renderer_ || fade_.length <= 0 || !fade_.incoming) return false;
    fade_.phase = FadePhase::MakingTextures;
    fade_.elapsed = fade_.half();
    fade_.builtThisFrame = builtThisStep;
    return true;
}

void Director::advanceFade(float dt) {
    // While its textures are made the fade stands on black: drawLatest moves it on.
    if (fade_.phase == FadePhase::Idle || fade_.phase == FadePhase::MakingTextures) return;
    fade_.elapsed += dt;
    const float half = fade_.half();
    if (fade_.phase == FadePhase::Darkening || fade_.phase == FadePhase::WaitingForPictures) {
        if (!fade_.reached(half)) return;
        if (fade_.build) {
            fade_.elapsed = std::min(fade_.elapsed, half);  // the new scene brightens from black
            if (buildIncoming() && !startMakingTextures(true)) fade_.phase = FadePhase::Brightening;
            return;
        }
        if (startMakingTextures(false)) return;
        fade_.phase = FadePhase::Brightening;
    }
    if (fade_.reached(fade_.length)) finishFade();
}

void Director::finishFade() {
    fade_.phase = FadePhase::Idle;
    // From here the new scene takes touches (none are delivered during a fade): what a script waits for.
    logDebug(kSceneLog, "fade over");
    if (running_) retiredScenes_.push_back(std::move(running_));
    running_ = std::move(fade_.incoming);
    if (queued_) {
        NextScene next = std::move(*queued_);
        queued_.reset();
        beginTransition(std::move(next));
    }
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 location) {
    if (phase == TouchPhase::Down && touchStillDown_)
        for (const TouchEvent& down : downAfterQueue())
            if (down.id != id && !touchStillDown_(down.id)) queueTouch(TouchPhase::Cancel, down.id, down.location);
    inputQueue_.push_back({phase, id, location});
    if (touchObserver_) touchObserver_(phase, id, location, frames_ + 1);
}

std::vector<Director::TouchEvent> Director::downAfterQueue() const {
    std::vector<TouchEvent> down;
    for (const ActiveTouch& t : touches_) down.push_back({TouchPhase::Down, t.touch.id, t.touch.location});
    for (const TouchEvent& e : inputQueue_) {
        auto it = std::find_if(down.begin(), down.end(), [&](const TouchEvent& d) { return d.id == e.id; });
        if (e.phase == TouchPhase::Down && it == down.end())
            down.push_back(e);
        else if (it != down.end() && e.phase == TouchPhase::Move)
            it->location = e.location;
        else if (it != down.end() && e.phase != TouchPhase::Down)
            down.erase(it);
    }
    return down;
}

namespace {
constexpr float kKeySwipeLength = 200;
}  // namespace

void Director::queueKey(Key key, bool down) {
    if (key == Key::Back || key == Key::Pause) {
        if (down) ++(key == Key::Back ? backPresses_ : pausePresses_);
        return;
    }
    Scene* scene = getRunningScene();
    if (scene && (menuPress_ || scene->menuFocus().hasItems())) {
        menuKey(*scene, key, down);
        return;
    }
    const Size layout = scene ? scene->getLayoutSize() : visibleSize_;
    const bool arrow = key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
    if (arrow && ((scene && scene->swipeKeys()) || key == Key::Up || key == Key::Down)) {
        if (!down) return;
        const Vec2 from =
            scene && scene->swipeKeys() ? scene->swipeKeys()() : Vec2{layout.width / 2, layout.height / 2};
        const Vec2 dir = key == Key::Up     ? Vec2{0, 1}
                         : key == Key::Down ? Vec2{0, -1}
                         : key == Key::Left ? Vec2{-1, 0}
                                            : Vec2{1, 0};
        const int id = kKeyTouchIdBase + static_cast<int>(key);
        queueTouch(TouchPhase::Down, id, from);
        queueTouch(TouchPhase::Move, id, {from.x + dir.x * kKeySwipeLength, from.y + dir.y * kKeySwipeLength});
        queueTouch(TouchPhase::Up, id, {from.x + dir.x * kKeySwipeLength, from.y + dir.y * kKeySwipeLength});
        return;
    }
    const float x = key == Key::Left ? layout.width / 4 : key == Key::Right ? layout.width * 3 / 4 : layout.width / 2;
    queueTouch(down ? TouchPhase::Down : TouchPhase::Up, kKeyTouchIdBase + static_cast<int>(key),
               {x, layout.height / 2});
}

void Director::menuKey(Scene& scene, Key key, bool down) {
    const int id = kKeyTouchIdBase + static_cast<int>(Key::Tap);
    if (key == Key::Tap && !down) {
        if (menuPress_) queueTouch(TouchPhase::Up, id, *menuPress_);
        menuPress_.reset();
        return;
    }
    if (!down || fade_.active() || menuPress_) return;
    if (!menuFocusShown_) {
        menuFocusShown_ = true;  // the first key only shows where the focus is
        return;
    }
    if (key != Key::Tap) {
        scene.menuFocus().move(key);
        return;
    }
    if (Node* item = scene.menuFocus().current()) {
        menuPress_ = contentCentreInScene(*item);
        queueTouch(TouchPhase::Down, id, *menuPress_);
    }
}

void Director::pauseRunningScene() {
    if (Scene* scene = getRunningScene(); scene && !fade_.active()) scene->handlePause();
}

void Director::cancelTouches() {
    auto touches = std::move(touches_);
    touches_.clear();
    for (auto& t : touches)
        for (auto& c : t.claims)
            if (TouchListener* l = liveListener(c.node.get(), c.listener); l && l->onTouchCancelled)
                l->onTouchCancelled(t.touch);
}

void Director::deliverInput() {
    for (; backPresses_ > 0; --backPresses_) {
        Scene* scene = getRunningScene();
        if (fade_.active() || !scene) continue;
        if (!scene->handleBack()) quitRequested_ = true;
    }
    for (; pausePresses_ > 0; --pausePresses_) pauseRunningScene();
    if (inputQueue_.empty()) return;
    // Events queued by callbacks during delivery wait for the next frame.
    std::vector<TouchEvent> events;
    events.swap(inputQueue_);
    auto listenerAlive = [](const Claim& c) {
        const TouchListener* l = liveListener(c.node.get(), c.listener);
        return l && l->enabled && c.node.get()->isRunning();
    };
    for (const TouchEvent& e : events) {
        if (fade_.active()) continue;  // no input while scenes change
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.touch.id == e.id; });
        if (e.phase == TouchPhase::Down) {
            if (it != touches_.end()) {
                // The same finger again: its end was lost.
                ActiveTouch lost = std::move(*it);
                touches_.erase(it);
                for (auto& c : lost.claims)
                    if (listenerAlive(c) && c.listener->onTouchCancelled) c.listener->onTouchCancelled(lost.touch);
                if (fade_.active()) continue;
            }
            Scene* scene = getRunningScene();
            if (!scene) continue;
            ActiveTouch at;
            at.touch.id = e.id;
            at.touch.location = at.touch.previousLocation = at.touch.startLocation = e.location;
            scratch_.clear();
            scene->collect(scratch_, hasListeners, true);
            std::vector<Claim> candidates;
            for (auto n = scratch_.rbegin(); n != scratch_.rend(); ++n)
                for (auto& l : (*n)->touchListeners()) candidates.push_back({Ref<Node>(*n), l.get()});
            for (auto& c : candidates) {
                if (!listenerAlive(c) || !c.listener->onTouchBegan) continue;
                if (c.listener->onTouchBegan(at.touch)) {
                    at.claims.push_back(c);
                    if (c.listener->swallowTouches) break;
                }
                if (fade_.active()) break;  // the handler changed scenes
            }
            if (!at.claims.empty() && !fade_.active()) touches_.push_back(std::move(at));
            continue;
        }
        if (it == touches_.end()) continue;  // a touch nobody claimed, or one from before a scene change
        ActiveTouch& at = *it;
        at.touch.previousLocation = at.touch.location;
        at.touch.location = e.location;
        Touch touch = at.touch;
        auto claims = at.claims;
        if (e.phase != TouchPhase::Move) touches_.erase(it);
        for (auto& c : claims) {
            if (!listenerAlive(c)) continue;
            auto& fn = e.phase == TouchPhase::Move ? c.listener->onTouchMoved
                       : e.phase == TouchPhase::Up ? c.listener->onTouchEnded
                                                   : c.listener->onTouchCancelled;
            if (fn) fn(touch);
            if (fade_.active()) break;
        }
    }
}

void FrameTimings::addStep(const FrameTimings& s) {
    input += s.input;
    actions += s.actions;
    updates += s.updates;
    physics += s.physics;
    sceneBuild += s.sceneBuild;
    release += s.release;
    steps += s.steps;
}

void Director::drawFrame(float dt) {
    if (!animating_) return;
    if (!holdFade(dt)) stepGame(dt);
    drawLatest();
}

bool Director::holdFade(float dt) {
    if (fade_.phase == FadePhase::MakingTextures) return true;  // drawLatest makes them, a budget a frame
    const bool beforeMiddle = fade_.phase == FadePhase::Darkening || fade_.phase == FadePhase::WaitingForPictures;
    if (!renderer_ || !beforeMiddle || !fade_.build || !fade_.ready || !fade_.reachedAfter(dt, fade_.half()))
        return false;
    // Only the step that would build the scene waits, so that building it never waits for a decode.
    if (fade_.ready() || fade_.waitedFrames >= Fade::kMaxBlackWaitFrames) return false;
    fade_.phase = FadePhase::WaitingForPictures;
    ++fade_.waitedFrames;
    return true;
}

void Director::followWindow() {
    // The scene that is shown next; one on its way out keeps its shape.
    if (Scene* scene = fade_.active() ? fade_.incoming.get() : running_.get())
        (void)scene->followVisibleSize(visibleSize_);
}

void Director::stepGame(float dt) {
    if (!animating_) return;
    FrameTimings t;
    auto t0 = Clock::now();
    followWindow();
    deliverInput();
    if (Scene* scene = getRunningScene()) scene->menuFocus().sync(menuFocusShown_);
    t.input = msSince(t0);

    t0 = Clock::now();
    if (Scene* scene = playingScene()) {
        scratch_.clear();
        scene->collect(scratch_, hasActions, false);
        // Refs, not raw pointers: an action may remove other nodes of the list.
        std::vector<Ref<Node>> nodes(scratch_.begin(), scratch_.end());
        for (auto& r : nodes)
            if (Node* n = r.get()) n->stepActions(dt);
    }
    t.actions = msSince(t0);

    t0 = Clock::now();
    if (Scene* scene = playingScene()) {
        scratch_.clear();
        scene->collect(scratch_, wantsUpdate, false);
        std::vector<Ref<Node>> nodes(scratch_.begin(), scratch_.end());
        for (auto& r : nodes)
            if (Node* n = r.get(); n && n->isRunning() && n->isUpdateScheduled()) n->update(dt);
    }
    t.updates = msSince(t0);

    t0 = Clock::now();
    if (Scene* scene = playingScene())
        if (SceneWorld* world = scene->getSceneWorld(); world && !scene->isPhysicsPaused()) world->step(dt);
    t.physics = msSince(t0);

    t0 = Clock::now();
    advanceFade(dt);
    t.sceneBuild = msSince(t0);
    ++frames_;
    totalTime_ += static_cast<double>(dt);

    t0 = Clock::now();
    flushReleased();
    t.release = msSince(t0);
    t.steps = 1;
    stepsSinceDraw_.addStep(t);
    if (stepObserver_) stepObserver_(t);
}

void Director::drawLatest() {
    FrameTimings& t = timings_;
    t = stepsSinceDraw_;
    stepsSinceDraw_ = {};
    // A black frame making textures is measured whole, for the texture budget of the next one.
    const bool makingTextures = renderer_ && fade_.phase == FadePhase::MakingTextures;
    if (makingTextures) textureBudget_.frameBegan();
    auto t0 = Clock::now();
    bool raster = renderer_ || !pendingScreenshots_.empty();
    followWindow();  // a window changed since the last step is drawn laid out for at once
    drawTree(drawList_);
    t.drawList = msSince(t0);

    if (raster) {
        if (makingTextures) t.textures = makeIncomingTextures();
        t0 = Clock::now();
        if (renderer_) {
            rasterize(renderer_, drawList_);
            for (auto& path : pendingScreenshots_) {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(renderer_, &w, &h);
                SurfacePtr s = makeRgbaSurface(w, h);
                if (!s || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0 ||
                    !writePng(s.get(), path)) {
                    log(kLog, "cannot write screenshot %s: %s", path.c_str(), SDL_GetError());
                    ++failedScreenshots_;
                }
            }
            SDL_RenderPresent(renderer_);
        } else {
            // A failed one is logged, naming the file; the frame goes on.
            for (auto& path : pendingScreenshots_) (void)saveScreenshot(path);
        }
        pendingScreenshots_.clear();
        t.raster = msSince(t0);
    }
    if (makingTextures) textureBudget_.frameEnded();
    if (frameObserver_) frameObserver_(timings_);
}

void Director::drawScene(DrawList& list, Scene& scene) {
    const Size layout = scene.getLayoutSize();
    const View v = viewFor(layout);
    const size_t firstBatch = list.batches().size();
    list.setTransform(v.scale, layout.height, v.offsetX, v.offsetY);
    scene.visit(list, Affine{}, 1.0f);
    // Bands beside a scene built for another shape carry on its background at each edge.
    const PixelRect shown{v.offsetX, v.offsetY, v.offsetX + layout.width * v.scale,
                          v.offsetY + layout.height * v.scale};
    drawViewBands(list, firstBatch, shown, frameSize_);
}

void Director::drawTree(DrawList& list) {
    list.begin(getPixelScale(), visibleSize_.height);
    if (fade_.active()) {
        // Fade through black: the old scene darkens over the first half, the new one brightens over the second.
        const float half = fade_.half();
        const bool firstHalf = fade_.elapsed < half;
        // Waiting for the next scene's pictures the screen is black, though the darkening's time stands one
        // step short of the middle.
        const bool black = fade_.phase == FadePhase::WaitingForPictures;
        Scene* shown = black ? nullptr : firstHalf ? running_.get() : fade_.incoming.get();
        const float k = black ? 1.0f : firstHalf ? fade_.elapsed / half : 1.0f - (fade_.elapsed - half) / half;
        // The scene is darkened by its own colours rather than under a black quad blended over the whole
        // screen: the same picture over the black the frame is cleared to, for one screen's blending less a
        // frame. Full black is that clear alone; a scene built in this frame is first drawn (uploaded) in the
        // next.
        if (shown && k < 1) {
            const size_t firstVertex = list.vertices().size();
            drawScene(list, *shown);
            list.darken(firstVertex, 1 - k);
        }
        return;
    }
    if (running_) drawScene(list, *running_);
}

void Director::buildDrawList() { drawTree(drawList_); }

double Director::makeIncomingTextures() {
    // The frame that built the scene only looks whether it has any to make.
    const long budget = std::exchange(fade_.builtThisFrame, false) ? 0 : textureBudget_.texels();
    Scene* scene = fade_.incoming.get();
    TexturesMade made{0, !scene};
    textureBudget_.makingBegan();
    if (scene) {
        // What the scene's first shown frame will draw, as it stands.
        incomingList_.begin(getPixelScale(), visibleSize_.height);
        drawScene(incomingList_, *scene);
        made = makeTextures(renderer_, incomingList_, ownSizeDetail(), budget);
    }
    const double ms = textureBudget_.makingEnded(made.texels);
    if (made.allMade || ++fade_.textureFrames >= Fade::kMaxTextureFrames) fade_.phase = FadePhase::Brightening;
    return ms;
}

void Director::rasterize(SDL_Renderer* renderer, const DrawList& list) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Only the display's pictures are kept at the detail drawn (a screenshot's renderer makes them whole).
    submitDrawList(renderer, list, renderer == renderer_ ? ownSizeDetail() : 1);
}

bool Director::saveScreenshot(const std::string& path) {
    int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
    if (!shotSurface_ || shotSurface_->w != w || shotSurface_->h != h) {
        if (shotRenderer_) {
            TextureCache::instance().releaseDeviceTextures();
            shotRenderer_.reset();
        }
        shotSurface_ = makeRgbaSurface(w, h);
        if (!shotSurface_) {
            log(kLog, "cannot make a %dx%d surface for screenshot %s", w, h, path.c_str());
            ++failedScreenshots_;
            return false;
        }
        shotRenderer_.reset(SDL_CreateSoftwareRenderer(shotSurface_.get()));
        if (!shotRenderer_) {
            log(kLog, "cannot make a software renderer for screenshot %s: %s", path.c_str(), SDL_GetError());
            ++failedScreenshots_;
            return false;
        }
    }
    DrawList list;
    drawTree(list);
    rasterize(shotRenderer_.get(), list);
    SDL_RenderFlush(shotRenderer_.get());
    if (!writePng(shotSurface_.get(), path)) {
        log(kLog, "cannot write screenshot %s: %s", path.c_str(), SDL_GetError());
        ++failedScreenshots_;
        return false;
    }
    return true;
}

void Director::releaseLater(std::unique_ptr<Node> node) { graveyard_.push_back(std::move(node)); }

void Director::flushReleased() {
    bool sceneLeft = false;
    // Destroying a node can release more (a scene's children): loop until nothing is left.
    while (!graveyard_.empty() || !retiredScenes_.empty()) {
        auto nodes = std::move(graveyard_);
        graveyard_.clear();
        auto scenes = std::move(retiredScenes_);
        retiredScenes_.clear();
        sceneLeft = sceneLeft || !scenes.empty();
        nodes.clear();
        scenes.clear();
    }
    // The pictures of a screen left go with it: the next screen's are decoded and held by now, and those of
    // the one before would only sit in the cache's recent budget beside them.
    if (sceneLeft) TextureCache::instance().dropUnusedRecent();
}

void Director::reset() {
    inputQueue_.clear();
    touches_.clear();
    touchStillDown_ = nullptr;
    backPresses_ = 0;
    pausePresses_ = 0;
    quitRequested_ = false;
    menuFocusShown_ = false;
    menuPress_.reset();
    queued_.reset();
    if (fade_.active()) {
        fade_.phase = FadePhase::Idle;
        fade_.build = nullptr;
        fade_.ready = nullptr;
        if (fade_.incoming) {
            fade_.incoming->exitTree();
            retiredScenes_.push_back(std::move(fade_.incoming));
        }
    }
    if (running_) {
        if (running_->isRunning()) running_->exitTree();
        retiredScenes_.push_back(std::move(running_));
    }
    flushReleased();
    pendingScreenshots_.clear();
    contentScale_ = 1.0f;
    animating_ = true;
    frames_ = 0;
    totalTime_ = 0;
    interval_ = 1.0 / 60.0;
    timings_ = stepsSinceDraw_ = {};
    stepObserver_ = frameObserver_ = nullptr;
    sceneObserver_ = nullptr;
    textureBudget_ = TextureBudget{};
    touchObserver_ = nullptr;
    setRenderer(nullptr);
}

}  // namespace eng
