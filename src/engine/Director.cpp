/*
 * Owns the running scene and takes each frame through fixed stages: queued touches, actions,
 * updates, physics, the scene transition, the draw list, then drawing and screenshots. Scenes
 * change at once or through a fade, during which the new scene already runs and the old one is
 * only drawn. Replaced scenes and nodes given to releaseLater stay alive until flushReleased, so a
 * handler can drop the very scene or node it was called from. The stages share scratch_, so each
 * copies it into Refs before calling handlers.
 */
#include "Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Log.h"
#include "Node.h"
#include "PhysicsWorld.h"
#include "Renderer.h"
#include "Scene.h"
#include "Sprite.h"
#include "Texture.h"

namespace eng {

namespace {
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}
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
    // Device textures belong to a renderer, so they are released before it is destroyed.
    if (shotRenderer_) {
        TextureCache::instance().releaseDeviceTextures();
        SDL_DestroyRenderer(shotRenderer_);
    }
    if (shotSurface_) SDL_FreeSurface(shotSurface_);
}

void Director::setFrameSize(int w, int h) {
    // At least 1 by 1, since the height is a divisor below and a minimized window may report 0.
    frameSize_ = {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
    updateVisibleSize();
}

void Director::setDesignResolutionSize(float w, float h) {
    designSize_ = {w, h};
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    // Fixed height: the design height fills the screen height; the width follows the aspect ratio.
    float h = designSize_.height;
    // A design height of 1920 on a 1000 by 2160 frame gives 888.9, rounded up to 889 so no strip
    // at the side is left uncovered.
    float w = std::ceil(frameSize_.width * h / frameSize_.height);
    visibleSize_ = {w, h};
}

Vec2 Director::pixelToDesign(float px, float py) const {
    float s = getPixelScale();
    // Pixels count down from the top, design units up from the bottom: at scale 2 on a frame 2048
    // high, pixel row 48 is height 1000.
    return {px / s, (frameSize_.height - py) / s};
}

Scene* Director::getRunningScene() const {
    // From the first moment of a fade the incoming scene is the one that gets actions, updates and
    // physics.
    if (transition_.active) return transition_.incoming.get();
    return running_.get();
}

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (running_ || transition_.active) {
        replaceScene(std::move(scene), 0);
        return;
    }
    running_ = std::move(scene);
    running_->enterTree();
    if (sceneObserver_) sceneObserver_(running_.get());
}

void Director::replaceScene(std::unique_ptr<Scene> scene, float seconds) {
    if (!scene) return;
    if (transition_.active) {
        // There is one waiting place: a later call replaces the scene waiting here, which has not
        // entered the tree yet.
        queuedScene_ = std::move(scene);  // runs when the current fade is over
        queuedFade_ = seconds;
        return;
    }
    beginTransition(std::move(scene), seconds);
}

void Director::beginTransition(std::unique_ptr<Scene> scene, float seconds) {
    // Touches are cancelled first, while the old scene is still in the tree and its listeners can
    // tidy up.
    cancelAllTouches();
    if (running_) running_->exitTree();  // the old scene is frozen: drawn, but nothing of it runs
    scene->enterTree();
    if (seconds <= 0) {
        // Kept rather than destroyed, because the call may come from a handler inside this very
        // scene.
        if (running_) retiredScenes_.push_back(std::move(running_));
        running_ = std::move(scene);
        if (sceneObserver_) sceneObserver_(running_.get());
        return;
    }
    transition_.active = true;
    transition_.incoming = std::move(scene);
    transition_.duration = seconds;
    transition_.elapsed = 0;
    if (sceneObserver_) sceneObserver_(transition_.incoming.get());
}

void Director::advanceTransition(float dt) {
    if (!transition_.active) return;
    transition_.elapsed += dt;
    // The small allowance absorbs rounding: thirty steps of 1/60 may add up to slightly under 0.5,
    // which would cost an extra frame.
    if (transition_.elapsed + 1e-6f < transition_.duration) return;
    transition_.active = false;
    if (running_) retiredScenes_.push_back(std::move(running_));
    running_ = std::move(transition_.incoming);
    // The scene that has just faded in leaves the tree again at once and serves as the old scene
    // of the next change.
    if (queuedScene_) beginTransition(std::move(queuedScene_), queuedFade_);
}

void Director::queueTouch(TouchPhase phase, int id, Vec2 location) {
    inputQueue_.push_back({phase, id, location});
    // frames_ counts finished frames, so a touch queued between frames is reported with the number
    // of the frame that will deliver it.
    if (touchObserver_) touchObserver_(phase, id, location, frames_ + 1);
}

void Director::cancelAllTouches() {
    // Taken out of the member first: a callback that changes scenes comes back here and must not
    // cancel the same touches twice.
    auto touches = std::move(touches_);
    touches_.clear();
    for (auto& t : touches)
        for (auto& c : t.claims)
            if (Node* n = c.node.get(); n && c.listener->onTouchCancelled) c.listener->onTouchCancelled(t.touch);
}

void Director::deliverInput() {
    if (inputQueue_.empty()) return;
    // Events queued by callbacks during delivery wait for the next frame.
    std::vector<TouchEvent> events;
    events.swap(inputQueue_);
    // Tells whether a claim may still be called. The listener is looked up by address among its
    // node's listeners, as an earlier callback may have removed it, so ask this before using
    // c.listener.
    auto listenerAlive = [](const Claim& c) {
        Node* n = c.node.get();
        if (!n || !n->isRunning()) return false;
        for (auto& l : n->touchListeners())
            if (l.get() == c.listener) return l->enabled;
        return false;
    };
    for (const TouchEvent& e : events) {
        if (transition_.active) continue;  // no input while scenes change
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](auto& t) { return t.touch.id == e.id; });
        if (e.phase == TouchPhase::Down) {
            if (it != touches_.end()) touches_.erase(it);  // a lost "up": start over
            Scene* scene = getRunningScene();
            if (!scene) continue;
            ActiveTouch at;
            at.touch.id = e.id;
            at.touch.location = at.touch.previousLocation = at.touch.startLocation = e.location;
            scratch_.clear();
            scene->collect(scratch_, hasListeners, true);
            std::vector<Claim> candidates;
            // The nodes collected last are asked first. Candidates are copied with Refs because a
            // handler may change the tree.
            for (auto n = scratch_.rbegin(); n != scratch_.rend(); ++n)
                for (auto& l : (*n)->touchListeners()) candidates.push_back({Ref<Node>(*n), l.get()});
            for (auto& c : candidates) {
                if (!listenerAlive(c) || !c.listener->onTouchBegan) continue;
                if (c.listener->onTouchBegan(at.touch)) {
                    at.claims.push_back(c);
                    // Without swallowing, the search goes on and several listeners can claim the
                    // same touch.
                    if (c.listener->swallowTouches) break;
                }
                if (transition_.active) break;  // the handler changed scenes
            }
            if (!at.claims.empty() && !transition_.active) touches_.push_back(std::move(at));
            continue;
        }
        if (it == touches_.end()) continue;  // a touch nobody claimed, or one from before a scene change
        ActiveTouch& at = *it;
        at.touch.previousLocation = at.touch.location;
        at.touch.location = e.location;
        // Touch and claims are copied because the erase below, or a callback that changes scenes,
        // would leave `at` dangling.
        Touch touch = at.touch;
        auto claims = at.claims;
        if (e.phase != TouchPhase::Move) touches_.erase(it);
        for (auto& c : claims) {
            if (!listenerAlive(c)) continue;
            auto& fn = e.phase == TouchPhase::Move ? c.listener->onTouchMoved
                       : e.phase == TouchPhase::Up ? c.listener->onTouchEnded
                                                    : c.listener->onTouchCancelled;
            if (fn) fn(touch);
            if (transition_.active) break;
        }
    }
}

void Director::drawFrame(float dt) {
    // While paused nothing moves on: queued touches and released nodes wait for the next frame
    // that runs.
    if (!animating_) return;
    FrameTimings t;
    auto t0 = Clock::now();
    deliverInput();
    t.input = msSince(t0);

    t0 = Clock::now();
    if (Scene* scene = getRunningScene()) {
        scratch_.clear();
        scene->collect(scratch_, hasActions, false);
        // Refs, not raw pointers: an action may remove other nodes of the list.
        std::vector<Ref<Node>> nodes(scratch_.begin(), scratch_.end());
        for (auto& r : nodes)
            if (Node* n = r.get()) n->stepActions(dt);
    }
    t.actions = msSince(t0);

    t0 = Clock::now();
    // The scene is asked for again at each stage, since a touch handler or an action may have
    // changed it.
    if (Scene* scene = getRunningScene()) {
        scratch_.clear();
        scene->collect(scratch_, wantsUpdate, false);
        std::vector<Ref<Node>> nodes(scratch_.begin(), scratch_.end());
        // Checked again for each node, as an earlier update may have removed or unscheduled this
        // one.
        for (auto& r : nodes)
            if (Node* n = r.get(); n && n->isRunning() && n->isUpdateScheduled()) n->update(dt);
    }
    t.updates = msSince(t0);

    t0 = Clock::now();
    if (Scene* scene = getRunningScene())
        if (PhysicsWorld* world = scene->getPhysicsWorld()) world->step(dt);
    t.physics = msSince(t0);

    // Comes after the scene has been stepped and before drawing, so a finished fade already shows
    // the new scene alone in this frame.
    advanceTransition(dt);
    ++frames_;
    totalTime_ += dt;

    t0 = Clock::now();
    bool raster = renderer_ || !pendingScreenshots_.empty();
    // The draw list is built even when nothing will be rasterized, so headless frames do this work
    // and time it too.
    drawTree(drawList_, getPixelScale());
    t.drawList = msSince(t0);

    if (raster) {
        t0 = Clock::now();
        if (renderer_) {
            rasterize(renderer_, drawList_);
            // Read back before presenting, because SDL does not keep the back buffer's contents
            // afterwards.
            for (auto& path : pendingScreenshots_) {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(renderer_, &w, &h);
                SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
                if (s && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0)
                    writePng(s, path);
                if (s) SDL_FreeSurface(s);
            }
            SDL_RenderPresent(renderer_);
        } else {
            for (auto& path : pendingScreenshots_) saveScreenshot(path);
        }
        pendingScreenshots_.clear();
        t.raster = msSince(t0);
    }
    timings_ = t;
    flushReleased();
    if (frameObserver_) frameObserver_(timings_);
}

void Director::drawTree(DrawList& list, float pixelScale) {
    list.begin(pixelScale, visibleSize_.height);
    Affine identity;
    if (transition_.active) {
        // Fade through black: the old scene darkens over the first half, the new one brightens over the second.
        float half = transition_.duration / 2;
        bool firstHalf = transition_.elapsed < half;
        Scene* shown = firstHalf ? running_.get() : transition_.incoming.get();
        // k is how black the cover is. In a fade of 0.5 s, 0.1 s gives 0.1 / 0.25 = 0.4 over the
        // old scene, and 0.3 s gives 1 - 0.05 / 0.25 = 0.8 over the new one.
        float k = firstHalf ? transition_.elapsed / half : 1.0f - (transition_.elapsed - half) / half;
        if (shown) shown->visit(list, identity, 1.0f);
        drawTexturedQuad(list, TextureCache::instance().white().get(), BlendMode::Alpha, identity, visibleSize_,
                         Color3B::BLACK, k);
        return;
    }
    if (running_) running_->visit(list, identity, 1.0f);
}

void Director::buildDrawList() { drawTree(drawList_, getPixelScale()); }

void Director::rasterize(SDL_Renderer* renderer, const DrawList& list) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    submitDrawList(renderer, list);
}

// Draws the scene as it stands into its own surface with a separate list, so it works without a
// window and between frames. Surface and software renderer are kept for the next picture until the
// frame size changes.
bool Director::saveScreenshot(const std::string& path) {
    int w = static_cast<int>(frameSize_.width), h = static_cast<int>(frameSize_.height);
    if (!shotSurface_ || shotSurface_->w != w || shotSurface_->h != h) {
        if (shotRenderer_) {
            TextureCache::instance().releaseDeviceTextures();
            SDL_DestroyRenderer(shotRenderer_);
            shotRenderer_ = nullptr;
        }
        if (shotSurface_) SDL_FreeSurface(shotSurface_);
        shotSurface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!shotSurface_) {
            log("cannot make a %dx%d surface for screenshot %s", w, h, path.c_str());
            return false;
        }
        shotRenderer_ = SDL_CreateSoftwareRenderer(shotSurface_);
        if (!shotRenderer_) {
            log("cannot make a software renderer for screenshot %s: %s", path.c_str(), SDL_GetError());
            return false;
        }
    }
    DrawList list;
    drawTree(list, getPixelScale());
    rasterize(shotRenderer_, list);
    // SDL may batch drawing commands; the flush puts them into the surface before it is written.
    SDL_RenderFlush(shotRenderer_);
    return writePng(shotSurface_, path);
}

void Director::releaseLater(std::unique_ptr<Node> node) { graveyard_.push_back(std::move(node)); }

void Director::flushReleased() {
    // Destroying a node can release more (a scene's children): loop until nothing is left.
    while (!graveyard_.empty() || !retiredScenes_.empty()) {
        // Moved into locals first, since destructors may call releaseLater and add to graveyard_
        // while these are being cleared.
        auto nodes = std::move(graveyard_);
        graveyard_.clear();
        auto scenes = std::move(retiredScenes_);
        retiredScenes_.clear();
        nodes.clear();
        scenes.clear();
    }
}

void Director::reset() {
    inputQueue_.clear();
    touches_.clear();
    // A queued scene never entered the tree, so it is simply dropped; an incoming one did and has
    // to leave first.
    queuedScene_.reset();
    if (transition_.active) {
        transition_.active = false;
        if (transition_.incoming) {
            transition_.incoming->exitTree();
            retiredScenes_.push_back(std::move(transition_.incoming));
        }
    }
    if (running_) {
        // During a fade the old scene has already left the tree and must not leave it twice.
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
    frameObserver_ = nullptr;
    sceneObserver_ = nullptr;
    touchObserver_ = nullptr;
    // Only forgotten, not destroyed: whoever passed it to setRenderer owns it. The screenshot
    // renderer stays for reuse until the destructor.
    renderer_ = nullptr;
}

}  // namespace eng
