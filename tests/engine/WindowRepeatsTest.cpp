// A seeded run plays the same game steps to the same score in a window as headless, however long its fades
// stand on black waiting for pictures and making textures: the real window loop, on SDL's dummy video driver
// (a software renderer on a window nobody sees), against the headless loop, with a scene switch between.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "support/RowName.h"

using namespace eng;

namespace {

constexpr long long kSwitchAt = 5, kSteps = 60;

// What a game step left behind: its number, whether the fade was on, and the score so far.
struct StepRecord {
    long long step = 0;
    bool inFade = false;
    unsigned long long score = 0;
    bool operator==(const StepRecord&) const = default;
};

std::ostream& operator<<(std::ostream& os, const StepRecord& r) {
    return os << "{step " << r.step << (r.inFade ? ", fading" : "") << ", score " << r.score << "}";
}

// The scene switched to is seeded by the game clock as it is built, as a game is; each step it plays draws
// from that seed into the score.
class SeededPlay : public Node {
public:
    explicit SeededPlay(unsigned long long& score) : score_(score) { scheduleUpdate(); }
    void update(float) override { score_ = score_ * 1000003 + static_cast<unsigned>(Random::next() % 1000); }

private:
    unsigned long long& score_;
};

// A large picture: at the window's half detail, one frame of texture making on black.
std::shared_ptr<Texture> largePicture() {
    SurfacePtr s = makeRgbaSurface(2048, 2048);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 40, 120, 200, 255));
    return std::make_shared<Texture>(std::move(s), "large");
}

struct SwitchApp : Application {
    unsigned long long score = 0;
    bool applicationDidFinishLaunching() override {
        Director::instance().runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Runs kSteps game steps of the app, switching scenes at step kSwitchAt; the new scene's pictures are
// ready only after `notReadyLooks` looks at them (a slow disk; headless never looks).
std::vector<StepRecord> run(bool window, int notReadyLooks) {
    SwitchApp app;
    int looks = 0;
    std::vector<StepRecord> records;
    // The clock of a seeded run, as the desktop sets it: a fixed start that advances with the game.
    Clock::setSource([] { return 1000.0 + Director::instance().getTotalTime(); });
    RunOptions o;
    o.headless = !window;
    o.runOnHiddenDriver = true;
    o.width = 768;
    o.height = 1024;
    o.frames = kSteps;
    o.beforeFrame = [&](long long step) {
        if (step != kSwitchAt) return;
        Director::instance().replaceSceneWhenReady(
            [&app] {
                Random::seed(static_cast<unsigned>(Clock::now() * 60));
                auto scene = Scene::create();
                for (int i = 0; i < 2; ++i)
                    scene->addChild(Sprite::createWithTexture(largePicture()))->setPosition(768, 1024);
                scene->addChild(std::make_unique<SeededPlay>(app.score));
                return scene;
            },
            0.2f, [&looks, notReadyLooks] { return ++looks > notReadyLooks; });
    };
    o.afterFrame = [&](long long step) {
        records.push_back({step, Director::instance().isInTransition(), app.score});
        return true;
    };
    const int code = runApplication(app, o);
    Clock::setSource(nullptr);
    Services::setAllowSystemCalls(false);
    EXPECT_EQ(code, 0);
    if (window) {
        EXPECT_GT(looks, std::min(notReadyLooks, Fade::kMaxBlackWaitFrames)) << "the fade waited for the pictures";
    }
    return records;
}

struct Waits {
    const char* name;
    int notReadyLooks;
};

class WindowRepeatsTest : public EngineTest, public testing::WithParamInterface<Waits> {};

}  // namespace

TEST_P(WindowRepeatsTest, ASeededRunPlaysTheSameStepsInAWindowAsHeadless) {
    const std::vector<StepRecord> headless = run(false, 0);
    ASSERT_EQ(headless.size(), static_cast<size_t>(kSteps));
    ASSERT_NE(headless.back().score, 0u) << "the new scene played";
    const std::vector<StepRecord> window = run(true, GetParam().notReadyLooks);
    EXPECT_EQ(window, headless);
}

INSTANTIATE_TEST_SUITE_P(Waits, WindowRepeatsTest,
                         testing::Values(Waits{"PicturesReadyAtOnce", 0}, Waits{"PicturesReadyAfterTenLooks", 10},
                                         Waits{"PicturesNeverReadyInTime", 1000}),
                         RowName());
