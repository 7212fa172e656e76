/*
 * Carries one desktop run from its command line to its exit code. open() prepares the output files
 * and the bot or monkey, then watch() hangs callbacks on the run options: before a frame they
 * queue the script touches that are due and let the bot or monkey act, after it they decide
 * whether the run goes on. Observers installed on the director at frame 1 feed the touch
 * recording, the statistics and the log. finish() writes the summary and turns a failed write or a
 * stuck driver into an exit code. Whether an optional member is filled tells the later steps which
 * helpers take part.
 */
#include "DesktopSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/GameCatalogue.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace octotap {

namespace {

constexpr eng::LogTag kLog{"desktop"};

/// Milliseconds since the process started: since OCTOTAP_LAUNCH_NS (CLOCK_MONOTONIC nanoseconds taken by
/// a launcher just before it started us, for cold-start measurements), else since `fallback`.
double msSinceLaunch(const timespec& fallback) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double nowNs = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
    double startNs = static_cast<double>(fallback.tv_sec) * 1e9 + static_cast<double>(fallback.tv_nsec);
    if (const char* env = std::getenv("OCTOTAP_LAUNCH_NS")) {
        char* end = nullptr;
        const double v = std::strtod(env, &end);
        // The launcher's value counts when the whole text is a number above zero and no later than
        // now. Otherwise the fallback stands, so a bad value cannot give a negative time.
        if (end && *end == 0 && v > 0 && v <= nowNs) startNs = v;
    }
    return (nowNs - startNs) / 1e6;
}

}  // namespace

DesktopSession::DesktopSession(const CommandLine& cl, std::vector<ScriptedTouch> script, timespec launched)
    : cl_(cl), script_(std::move(script)), launched_(launched) {}

std::string DesktopSession::open() {
    if (!cl_.record.empty()) {
        record_.open(cl_.record);
        if (!record_) return "--record " + cl_.record + ": cannot be written";
    }
    if (!cl_.stats.empty()) {
        // Append mode tests that the file can be written without emptying an existing one; the
        // summary itself is written in finish().
        std::ofstream probe(cl_.stats, std::ios::app);
        if (!probe) return "--stats " + cl_.stats + ": cannot be written";
    }
    if (cl_.bot) {
        BotPlan plan;
        if (cl_.game) plan.games = {cl_.game};
        plan.runs = cl_.runs;
        plan.restart = cl_.afterRun == "restart";
        if (cl_.tour) {
            // A tour overrides the chosen game and the restart setting: the list becomes 1 to
            // kGameCount in order, while plan.runs keeps the command line's value.
            plan.games.clear();
            for (int game = 1; game <= GameCatalogue::kGameCount; ++game) plan.games.push_back(game);
            plan.restart = false;
            plan.visitGamesWithoutBot = true;
            plan.stopAfterTour = true;
        }
        bot_.emplace(plan);
    }
    if (cl_.monkey > 0) {
        // With no seed given, the nanosecond part of the launch time varies it between runs; the
        // log line gives the number needed to ask for it again.
        const uint64_t seed = cl_.seed ? static_cast<uint64_t>(*cl_.seed) : static_cast<uint64_t>(launched_.tv_nsec);
        eng::log(kLog, "monkey: %lld events, seed %llu", cl_.monkey, static_cast<unsigned long long>(seed));
        monkey_.emplace(seed, cl_.monkey);
    }
    if (!cl_.stats.empty()) stats_.emplace();
    return {};
}

void DesktopSession::onSceneChanged(eng::Scene* s) {
    auto& director = eng::Director::instance();
    eng::logDebug(kLog, "scene: %s", Monkey::layerName(s).c_str());
    if (screenKindOf(s) == ScreenKind::Results) {
        // The results screen has just stored the finished game's number and score.
        eng::log(kLog, "run %d: game %d score %d", ++runsSeen_, currentGameNo, currentNumberScore);
        if (stats_) stats_->addRun(currentGameNo, currentNumberScore);
    }
    if (monkey_) monkey_->onSceneChanged(s, director.getTotalTime());
    if (stats_) stats_->sceneEntered(Monkey::layerName(s));
}

void DesktopSession::onFirstFrame() {
    auto& director = eng::Director::instance();
    if (monkey_) {
        monkey_->onSceneChanged(director.getRunningScene(), 0);
        // The monkey is the device: it alone knows which of its touches are still down.
        director.setTouchStillDown([this](int id) { return monkey_->isDown(id); });
    }
    // The first scene was run at launch, before the observer below existed.
    if (eng::Scene* first = director.getRunningScene())
        eng::logDebug(kLog, "scene: %s", Monkey::layerName(first).c_str());
    director.setSceneObserver([this](eng::Scene* s) { onSceneChanged(s); });
    if (record_.is_open())
        director.setTouchObserver([this](eng::TouchPhase p, int id, eng::Vec2 at, uint64_t f) {
            ScriptedTouch t{static_cast<long long>(f), static_cast<int>(p), id, at.x, at.y};
            record_ << formatTouch(t) << '\n';
        });
    if (stats_) director.setStepObserver([this](const eng::FrameTimings& t) { stats_->addStep(t); });
    if (stats_)
        director.setFrameObserver(
            [this, &director, last = std::chrono::steady_clock::now()](const eng::FrameTimings& t) mutable {
                stats_->addFrame(t);
                const auto now = std::chrono::steady_clock::now();
                stats_->addPresent(t, director.isInTransition(),
                                   std::chrono::duration<double, std::milli>(now - last).count());
                last = now;
            });
}

void DesktopSession::watch(eng::RunOptions& options) {
    options.beforeFrame = [this](long long frame) {
        auto& director = eng::Director::instance();
        // Hooking in before the script is read lets the recorder see touches queued for frame 1 as
        // well.
        if (frame == 1) onFirstFrame();
        // The <= sends overdue entries too, and the loop stops at the first one not yet due: with
        // frames 1, 5, 3 the last waits behind the second and both go out at frame 5.
        while (nextScripted_ < script_.size() && script_[nextScripted_].frame <= frame) {
            const ScriptedTouch& t = script_[nextScripted_++];
            director.queueTouch(static_cast<eng::TouchPhase>(t.phase), t.id, {t.x, t.y});
        }
        if (bot_) bot_->beforeFrame(director);
        if (monkey_) monkey_->beforeFrame(director);
    };
    options.afterFrame = [this](long long frame) {
        framesRun_ = frame;
        if (frame == 1 && stats_) stats_->setFirstFrameMs(msSinceLaunch(launched_));
        if (bot_ && bot_->finished()) return false;
        if (monkey_ && monkey_->done()) return false;
        return true;
    };
    // In the browser the page ends the run long after runApplication has handed the loop over, so the
    // end of the run is also reached from there.
    options.onExit = [this](int code) { eng::log(kLog, "exit code %d", finish(code)); };
}

// The files are dealt with before the early return, so a run that failed still gets its recording
// closed and its summary written. A failed summary turns 0 into 1 but keeps an earlier nonzero
// code; either way the stuck checks, which give 3, are then skipped.
int DesktopSession::finish(int code) {
    record_.close();
    std::string error;
    if (stats_ && !stats_->write(cl_.stats, error)) {
        std::fprintf(stderr, "octotap: --stats %s\n", error.c_str());
        if (code == 0) code = 1;
    }
    if (code != 0) return code;
    if (monkey_) {
        eng::log(kLog, "%s", monkey_->summary(framesRun_).c_str());
        if (monkey_->stuck()) return 3;
    }
    if (bot_ && bot_->stuck()) return 3;
    // Frames ran out during a long run: a good bot, not a fault.
    if (bot_ && cl_.runs > 0 && bot_->completedRuns() < cl_.runs)
        eng::log(kLog, "bot: %d of %d runs completed in %lld frames", bot_->completedRuns(), cl_.runs, framesRun_);
    return code;
}

}  // namespace octotap
