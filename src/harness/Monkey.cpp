/*
 * Drives whatever scene is running with seeded random touches and watches whether the game still
 * responds. Each frame first checks the scene for being stuck, then either counts down a long
 * press or queues a handful of touch events drawn from one generator. The finger slots hold which
 * touches are down between frames, and scene change reports restart the clock and touch count that
 * the stuck check reads. Reports must therefore use the director's total time, or the differences
 * mean nothing.
 */
#include "harness/Monkey.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/Navigator.h"
#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "games/MiniGameScene.h"
#include "harness/Autoplayer.h"
#include "screens/HomeScene.h"

namespace {
constexpr eng::LogTag kLog{"monkey"};
}  // namespace

namespace octotap {

namespace {
// How far outside the screen an off-screen event may land, in design units.
constexpr float kOutside = 120;
}  // namespace

// Without a callback, a game counts as built when makeAutoplayer returns a bot for its number;
// that bot is thrown away at once.
Monkey::Monkey(uint64_t seed, long long events, std::function<bool(int)> hasBot)
    : rng_(seed),
      hasBot_(hasBot ? std::move(hasBot) : [](int gameNo) { return makeAutoplayer(gameNo) != nullptr; }),
      total_(events) {}

std::string Monkey::layerName(eng::Scene* scene) {
    if (!scene || scene->getChildrenCount() == 0) return "Scene";
    eng::Node* layer = scene->getChildren().front();
    const char* raw = typeid(*layer).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. If it fails, the
    // raw type name is used instead.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && out ? out.get() : raw;
    // Only the part after the last scope mark is kept, so octotap::HomeScene becomes HomeScene.
    if (auto colons = n.rfind("::"); colons != std::string::npos) n = n.substr(colons + 2);
    return n;
}

eng::Vec2 Monkey::randomPoint(eng::Size vs) {
    std::uniform_real_distribution<float> unit(0, 1);
    eng::Vec2 p{unit(rng_) * vs.width, unit(rng_) * vs.height};
    // About 8 points in 100 are pushed 1 to 121 units past one edge; the other coordinate keeps
    // its place within the screen.
    if (rng_() % 100 < 8) {
        // Just outside one edge.
        const float out = kOutside * unit(rng_) + 1;
        switch (rng_() % 4) {
            case 0:
                p.x = -out;
                break;
            case 1:
                p.x = vs.width + out;
                break;
            case 2:
                p.y = -out;
                break;
            default:
                p.y = vs.height + out;
                break;
        }
    }
    return p;
}

// The touch count restarts here, so a new scene can't be judged until a finger has gone down on
// it. Names are searched linearly to keep first-seen order without duplicates.
void Monkey::onSceneChanged(eng::Scene* scene, double atSeconds) {
    ++sceneChanges_;
    lastChangeAt_ = atSeconds;
    downsSinceChange_ = 0;
    std::string name = layerName(scene);
    bool seen = false;
    for (const auto& s : screens_) seen = seen || s == name;
    if (!seen) screens_.push_back(name);
}

namespace {

// FNV-1a over what the last frame drew: where, in which colours, from which pictures.
uint64_t pictureFingerprint(const eng::DrawList& list) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(list.vertices().data(), list.vertices().size() * sizeof(SDL_Vertex));
    for (const eng::DrawBatch& b : list.batches()) mix(&b.texture, sizeof b.texture);
    return h;
}

}  // namespace

void Monkey::checkStuck(eng::Director& d) {
    eng::Scene* scene = d.getRunningScene();
    // This runs before the early return below, so frames drawn during a fade also restart the
    // picture clock.
    if (const uint64_t picture = pictureFingerprint(d.drawList()); picture != lastPicture_) {
        lastPicture_ = picture;
        lastScreenChangeAt_ = d.getTotalTime();
    }
    if (!scene || d.isInTransition() || downsSinceChange_ == 0) return;
    const double still = d.getTotalTime() - lastChangeAt_;
    auto* game = scene->getChildrenCount() ? dynamic_cast<MiniGameScene*>(scene->getChildren().front()) : nullptr;
    if (game && game->isGameStarted() && !hasBot_(game->getGameNumber()) && still > kUnbuiltPlaySeconds) {
        // Nothing to lose in a game whose play is not there yet: leave it the way the overlay's Home would.
        const std::string name = layerName(scene);
        bool noted = false;
        for (const auto& u : unbuilt_) noted = noted || u == name;
        if (!noted) {
            unbuilt_.push_back(name);
            eng::log(kLog, "game %d (%s) has no bot, so its play is taken as not built yet: back home",
                     game->getGameNumber(), name.c_str());
        }
        // Restarting the clock here keeps the next frames from asking for the home scene again
        // before the change is reported.
        lastChangeAt_ = d.getTotalTime();
        d.replaceScene(HomeScene::createScene(), Navigator::kFadeSeconds);
        return;
    }
    const double frozen = d.getTotalTime() - lastScreenChangeAt_;
    // Both clocks must run out. With a scene opened at 100 s whose picture last changed at 130 s,
    // the verdict falls just after 310 s.
    if (still > kStuckSeconds && frozen > kStuckSeconds) {
        stuck_ = true;
        stuckOn_ = layerName(scene);
        eng::log(kLog, "stuck on %s: the screen has not changed for %.0f s while %lld touches went down on it",
                 stuckOn_.c_str(), frozen, downsSinceChange_);
    }
}

void Monkey::beforeFrame(eng::Director& d) {
    checkStuck(d);
    if (done()) return;
    // While a finger is held still, nothing else is sent, so no second touch can disturb the hold.
    // A count of 30 gives the Up on the 30th call after the Down.
    if (longPressLeft_ > 0) {
        if (--longPressLeft_ == 0) {
            Finger& held = fingers_[longPressFinger_];
            d.queueTouch(eng::TouchPhase::Up, held.id, held.at);
            held.down = false;
            ++sent_;
        }
        return;
    }
    const eng::Size vs = d.getVisibleSize();
    long long n = static_cast<long long>(rng_() % (kMaxEventsPerFrame + 1));
    // The total is tested before each event as well, so a frame's batch never overshoots it.
    for (long long e = 0; e < n && sent_ < total_; ++e) {
        int downCount = 0, freeSlot = -1;
        for (int i = 0; i < kFingers; ++i) {
            if (fingers_[i].down)
                ++downCount;
            else if (freeSlot < 0)
                freeSlot = i;
        }
        // With no finger down a new one always goes down, so past this branch downCount is at
        // least 1 and the modulo below can't divide by zero. With all four down, freeSlot stays -1
        // and an existing finger is used.
        if (freeSlot >= 0 && (downCount == 0 || rng_() % 100 < 30)) {
            Finger& f = fingers_[freeSlot];
            f.down = true;
            f.id = nextId_++;
            f.at = randomPoint(vs);
            d.queueTouch(eng::TouchPhase::Down, f.id, f.at);
            ++downsSinceChange_;
            ++sent_;
            if (downCount == 0 && rng_() % 100 < kLongPressPercent) {
                longPressFinger_ = freeSlot;
                longPressLeft_ = std::uniform_int_distribution<int>(kLongPressMinFrames, kLongPressMaxFrames)(rng_);
                return;
            }
            continue;
        }
        // One of the fingers that are down moves, lifts, or is forgotten (a touch that never ends).
        int pick = static_cast<int>(rng_() % static_cast<unsigned>(downCount));
        Finger* f = nullptr;
        // pick counts down over the fingers that are down only: with slots 1 and 3 down and pick
        // 1, slot 3 is chosen.
        for (int i = 0; i < kFingers; ++i)
            if (fingers_[i].down && pick-- == 0) f = &fingers_[i];
        const auto roll = static_cast<unsigned>(rng_() % 100);
        // Of 100 rolls, 58 move the finger, 39 lift it and 3 forget it.
        if (roll < 58) {
            if (rng_() % 5 == 0) {
                f->at = randomPoint(vs);
            } else {
                std::uniform_real_distribution<float> step(-80, 80);
                f->at = f->at + eng::Vec2{step(rng_), step(rng_)};
            }
            d.queueTouch(eng::TouchPhase::Move, f->id, f->at);
            ++sent_;
        } else if (roll < 97) {
            d.queueTouch(eng::TouchPhase::Up, f->id, f->at);
            f->down = false;
            ++sent_;
        } else {
            // No event is queued, so this doesn't count towards the total. The slot is free again,
            // and its next touch gets a new id.
            f->down = false;
            ++abandoned_;
        }
    }
}

// Ids are never handed out twice, so a forgotten touch stays gone even after its slot is reused.
bool Monkey::isDown(int id) const {
    for (const Finger& f : fingers_)
        if (f.down && f.id == id) return true;
    return false;
}

std::string Monkey::summary(long long frames) const {
    std::string s = "monkey: " + std::to_string(sent_) + " events over " + std::to_string(frames) + " frames, " +
                    std::to_string(abandoned_) + " touches never lifted, " + std::to_string(sceneChanges_) +
                    " scene changes; screens:";
    for (const auto& name : screens_) s += " " + name;
    if (!unbuilt_.empty()) {
        s += "; left unbuilt play:";
        for (const auto& name : unbuilt_) s += " " + name;
    }
    s += stuck_ ? "; STUCK on " + stuckOn_ : "; never stuck";
    return s;
}

}  // namespace octotap
