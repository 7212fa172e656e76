/*
 * Steers the app from screen to screen by queued touches alone, so that a planned list of games
 * gets opened, played and left again. Each frame, beforeFrame first finishes any gesture in
 * progress, then notes a change of scene, then hands the current screen to its own handler. The
 * handlers decide on a press, and tap or drag turns it into events stamped with frame numbers,
 * which sendDue passes to the director when their frame comes. During play an Autoplayer takes
 * over. The time the scene appeared and the time of the last press pace everything, while
 * leavingForHome_ carries the intent to move on across the scene change.
 */
#include "harness/BotDriver.h"

#include "app/GameCatalogue.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "games/MiniGameScene.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"

namespace {
constexpr eng::LogTag kLog{"bot"};
}  // namespace

namespace octotap {

namespace {

// Human-like pauses, in seconds of game time, before the bot acts on a screen that has just come in.
constexpr double kHomePause = 0.5;
constexpr double kOverlayPause = 0.7;
constexpr double kResultsPause = 0.9;
// A press that should have changed the screen but did not (it missed, or landed during a fade) is
// tried again after this long.
constexpr double kRetryAfter = 2.5;
constexpr int kIconsPerPage = 6;

eng::Node* firstLayer(eng::Scene* scene) {
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return scene->getChildren().front();
}

// Goes through world space because a node inside a scrolled or moved parent has a position that is
// not a touch point.
eng::Vec2 centreOf(const eng::Node* node) {
    eng::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

}  // namespace

// Judged by the dynamic type of the scene's first child, so a null or empty scene comes out as
// Other.
ScreenKind screenKindOf(eng::Scene* scene) {
    eng::Node* layer = firstLayer(scene);
    if (dynamic_cast<HomeScene*>(layer)) return ScreenKind::Home;
    if (dynamic_cast<MiniGameScene*>(layer)) return ScreenKind::Game;
    if (dynamic_cast<GameOverScene*>(layer)) return ScreenKind::Results;
    return ScreenKind::Other;
}

// Depth first, with the root itself as a candidate; among nodes sharing a name, the first in child
// order wins.
eng::Node* findNodeNamed(eng::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findNodeNamed(child, name)) return found;
    return nullptr;
}

BotDriver::BotDriver(BotPlan plan) : plan_(std::move(plan)) {}
BotDriver::~BotDriver() = default;

// 0 stands for "no game planned", and the handlers test for it before opening anything.
int BotDriver::currentGame() const { return plan_.games.empty() ? 0 : plan_.games[visit_ % plan_.games.size()]; }

// With 100 frames done, the press is stamped 101 and the release 103. Stamps must be appended in
// rising order, because sendDue stops at the first one not yet due.
void BotDriver::tap(eng::Director& d, eng::Vec2 at) {
    const unsigned long long next = d.getTotalFrames() + 1;
    pending_.push_back({next, static_cast<int>(eng::TouchPhase::Down), at});
    pending_.push_back({next + 2, static_cast<int>(eng::TouchPhase::Up), at});
    lastPressAt_ = d.getTotalTime();
}

// With 8 moves after frame 100, Down is stamped 101, the moves 102 to 109 and Up 110; the last
// move already lies on the end point.
void BotDriver::drag(eng::Director& d, eng::Vec2 from, eng::Vec2 to, int moves) {
    const unsigned long long next = d.getTotalFrames() + 1;
    pending_.push_back({next, static_cast<int>(eng::TouchPhase::Down), from});
    for (int i = 1; i <= moves; ++i)
        pending_.push_back({next + static_cast<unsigned long long>(i), static_cast<int>(eng::TouchPhase::Move),
                            from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves))});
    pending_.push_back({next + static_cast<unsigned long long>(moves) + 1, static_cast<int>(eng::TouchPhase::Up), to});
    lastPressAt_ = d.getTotalTime();
}

void BotDriver::beforeFrame(eng::Director& d) {
    if (finished_) return;
    // A gesture under way is finished first, whatever the screen does meanwhile.
    if (!pending_.empty()) {
        sendDue(d);
        return;
    }
    eng::Scene* scene = d.getRunningScene();
    if (!scene || d.isInTransition()) return;  // no input reaches a screen while it fades in
    if (scene_.get() != scene) {
        scene_ = eng::Ref(scene);
        sceneShownAt_ = d.getTotalTime();
        // Far enough in the past that the retry wait never holds back the first press on a new
        // screen.
        lastPressAt_ = -1e9;
        // A bot belongs to one scene: after a restart a new one is made, with no state left from
        // the previous round.
        autoplayer_.reset();
        noBotLogged_ = false;
        // Back home from the game we were sent to: the next one is due.
        const ScreenKind kind = screenKindOf(scene);
        // The visit moves on only on arrival at home, so a press on the home button that misses
        // does not skip a game.
        if (leavingForHome_ && kind == ScreenKind::Home) advanceVisit();
        leavingForHome_ = false;
        // Recorded here, inside the scene change, so that each results screen counts once however
        // many frames it stays.
        if (kind == ScreenKind::Results) runs_.push_back({currentGameNo, currentNumberScore});
    }
    eng::Node* layer = firstLayer(scene);
    if (!layer) return;
    const double shown = d.getTotalTime() - sceneShownAt_;
    const ScreenKind kind = screenKindOf(scene);
    auto* game = kind == ScreenKind::Game ? static_cast<MiniGameScene*>(layer) : nullptr;
    const bool inPlay = game && game->isGameStarted();
    // Only play may take long; with nobody to open a game the home screen may wait for ever.
    const bool waitsForPlayer = kind == ScreenKind::Home && currentGame() == 0;
    // The time runs from the scene's appearance and presses do not restart it, so page swipes and
    // retries must all fit within this limit.
    if (!inPlay && !waitsForPlayer && shown > kMenuStuckSeconds) {
        eng::log(kLog, "stuck on %s: no way on for %.0f s",
                 kind == ScreenKind::Home      ? "the home screen"
                 : kind == ScreenKind::Results ? "the results screen"
                 : kind == ScreenKind::Game    ? "the instruction overlay"
                                               : "an unknown screen",
                 shown);
        stuck_ = finished_ = true;
        return;
    }
    switch (kind) {
        case ScreenKind::Home:
            onHome(d, *layer, shown);
            break;
        case ScreenKind::Game:
            onGame(d, *layer, shown);
            break;
        case ScreenKind::Results:
            onResults(d, *layer, shown);
            break;
        case ScreenKind::Other:
            break;
    }
    // Sends the Down of a gesture queued just above in this same frame; its later events go out
    // through the early branch at the top.
    sendDue(d);
}

void BotDriver::sendDue(eng::Director& d) {
    const unsigned long long frame = d.getTotalFrames() + 1;
    size_t sent = 0;
    // The test is "at or before", so an event whose frame was passed over is sent late, not lost.
    while (sent < pending_.size() && pending_[sent].frame <= frame) {
        d.queueTouch(static_cast<eng::TouchPhase>(pending_[sent].phase), kTouchId, pending_[sent].at);
        ++sent;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(sent));
}

void BotDriver::onHome(eng::Director& d, eng::Node& layer, double shown) {
    auto& home = static_cast<HomeScene&>(layer);
    // Tested before the game is chosen, since by now the visit index has wrapped to the first game
    // again.
    if (tourWrapped_ && plan_.stopAfterTour) {
        if (shown >= kHomePause) finished_ = true;
        return;
    }
    const int game = currentGame();
    if (game == 0 || shown < kHomePause) return;
    if (d.getTotalTime() - lastPressAt_ < kRetryAfter) return;

    // The review prompt covers the icons: answer it with Later.
    if (eng::Node* prompt = home.getReviewLayer()) {
        if (prompt->hasActions()) return;  // already on its way out
        if (eng::Node* later = findNodeNamed(prompt, "later")) tap(d, centreOf(later));
        return;
    }
    eng::Node* pages = home.getPagesLayer();
    if (!pages) return;
    const eng::Size vs = d.getVisibleSize();
    // Pages count from 1: game 6 gives 5 / 6 + 1 = 1, game 7 gives 6 / 6 + 1 = 2.
    const int page = (game - 1) / kIconsPerPage + 1;
    if (pages->hasActions()) return;  // still snapping to a page
    if (home.getCurrentPage() != page) {
        // Swipe between the icon rows: leftwards for a later page, rightwards for an earlier one.
        const float y = vs.height * 0.56f;
        const bool forward = home.getCurrentPage() < page;
        eng::Vec2 from{vs.width * (forward ? 0.8f : 0.2f), y}, to{vs.width * (forward ? 0.2f : 0.8f), y};
        // One swipe per pass; the page is read afresh afterwards, and the next press, even on the
        // icon, waits out kRetryAfter.
        drag(d, from, to, 8);
        return;
    }
    eng::Node* icon = pages->getChildByTag(game);
    if (!icon) {
        eng::log(kLog, "the home screen has no icon for game %d", game);
        finished_ = true;
        return;
    }
    tap(d, centreOf(icon));
}

void BotDriver::onGame(eng::Director& d, eng::Node& layer, double shown) {
    auto& game = static_cast<MiniGameScene&>(layer);
    if (!game.isGameStarted()) {
        if (shown < kOverlayPause || d.getTotalTime() - lastPressAt_ < kRetryAfter) return;
        eng::Node* overlay = game.getInstructionOverlay();
        if (!overlay) return;
        // The bot made here only answers whether one exists and is dropped at once; the one that
        // plays is made after the start. A game without a bot is still started unless the plan
        // merely visits such games.
        const bool play = plan_.makeBot(game.getGameNumber()) != nullptr || !plan_.visitGamesWithoutBot;
        if (eng::Node* button = findNodeNamed(overlay, play ? "play" : "home")) {
            leavingForHome_ = !play;
            tap(d, centreOf(button));
        }
        return;
    }
    if (!autoplayer_) {
        autoplayer_ = plan_.makeBot(game.getGameNumber());
        // makeBot is asked again every frame while it gives null, hence the flag that keeps the
        // log to one line per scene.
        if (!autoplayer_) {
            if (!noBotLogged_) eng::log(kLog, "game %d has no bot; it waits for the player", game.getGameNumber());
            noBotLogged_ = true;
            return;
        }
    }
    autoplayer_->beforeFrame(d, layer);
}

void BotDriver::onResults(eng::Director& d, eng::Node& layer, double shown) {
    if (shown < kResultsPause) return;
    // A plan with runs at 0 has no limit. The check precedes the retry wait and the press, so no
    // further round is started once the count is reached.
    if (plan_.runs > 0 && completedRuns() >= plan_.runs) {
        finished_ = true;
        return;
    }
    if (d.getTotalTime() - lastPressAt_ < kRetryAfter) return;
    if (eng::Node* button = findNodeNamed(&layer, plan_.restart ? "restart" : "home")) {
        // A restart leaves the visit index alone, so the same game stays current.
        leavingForHome_ = !plan_.restart;
        tap(d, centreOf(button));
    }
}

void BotDriver::advanceVisit() {
    if (plan_.games.empty()) return;
    // With three games the index goes 0, 1, 2 and back to 0; tourWrapped_ then stays set.
    if (++visit_ >= plan_.games.size()) {
        visit_ = 0;
        tourWrapped_ = true;
    }
}

}  // namespace octotap
