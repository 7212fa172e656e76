// Launch, background and foreground of the application object.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/GameCatalogue.h"
#include "engine/platform/Application.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/store/FileUtils.h"
#include "screens/HomeScene.h"
#include "shell/GameApp.h"
#include "support/AppFixture.h"
#include "support/RowName.h"
#include "support/SoundRows.h"

using Kind = eng::AudioEvent::Kind;

namespace octotap {

// Checks what a launch leaves behind in the shared Director, FileUtils, TextureCache and audio
// log, and how going to the background and back affects frames and music. Sound setting, language
// and frame size are put in place before launchApp(), since the tests check how the launch
// responds to them. The audio tests then read the recorded events, where order matters as well as
// content. The parameterised fixtures derive from this one and run the same steps for each row.
class GameAppTest : public AppFixture {};

TEST_F(GameAppTest, LaunchSetsGeometryPathsAndShowsTheHomeScreen) {
    // An interval far from the expected one, so 1/60 below can only have been set by the launch.
    eng::Director::instance().setAnimationInterval(0.5);
    launchApp();
    auto& d = eng::Director::instance();
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(d.getDesignResolutionSize(), eng::Size(1536, 2048));
    // "sound" comes first; the home screen appends "particle" and "res" behind it.
    auto paths = eng::FileUtils::instance().searchPaths();
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_NE(paths[0].find("sound"), std::string::npos);
    EXPECT_NE(paths[1].find("particle"), std::string::npos);
    EXPECT_NE(paths[2].find("res"), std::string::npos);
    EXPECT_NE(layer<HomeScene>(), nullptr);
    EXPECT_FALSE(d.isInTransition()) << "the first scene runs without a fade";

    auto attrs = eng::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

// The home screen's pictures are decoded on worker threads from the very start of the launch, so the
// first frame decodes none of them itself, whatever the sound setting and language choose.
namespace {
struct LaunchSettings {
    const char* name;
    bool soundOn;
    int language;
};

class GameAppLaunchTest : public GameAppTest, public testing::WithParamInterface<LaunchSettings> {};
}  // namespace

// The cache is emptied first, so pictures left from earlier use cannot hide a decode. The counter
// is compared with a reading taken just before the launch, and the step brings the first frame
// into the count as well.
TEST_P(GameAppLaunchTest, LaunchDecodesTheOpeningPicturesAheadOfTheFirstFrame) {
    const LaunchSettings& row = GetParam();
    auto& cache = eng::TextureCache::instance();
    cache.removeAll();
    GameCatalogue::setSoundOn(row.soundOn);
    setLanguage(row.language);
    const long before = cache.mainThreadDecodes();
    launchApp();
    step();
    EXPECT_EQ(cache.mainThreadDecodes(), before) << testing::PrintToString(cache.lastMainThreadDecodes());
    EXPECT_EQ(layer<HomeScene>()->isSoundOn(), row.soundOn);
}

INSTANTIATE_TEST_SUITE_P(Settings, GameAppLaunchTest,
                         testing::Values(LaunchSettings{"sound on, English", true, 0},
                                         LaunchSettings{"sound off, Chinese", false, 1}),
                         RowName());

TEST_F(GameAppTest, LaunchPreloadsEverythingThenLoopsTheMusicAtThreeTenths) {
    launchApp();
    std::vector<std::string> preloaded;
    for (const auto& e : audio().events())
        if (e.kind == Kind::PreloadEffect) preloaded.push_back(e.fileName);
    // The whole list is compared, so a missing, extra, repeated or reordered sound fails. A sound
    // added to the launch must be entered here at its place in the order.
    const std::vector<std::string> expected = {
        "pushbutton.wav", "hit.wav",      "falloff.wav",  "slide.wav",    "swipe.wav",    "sword.wav",
        "eat.wav",        "coinget.wav",  "shorthit.wav", "powercry.wav", "deathcry.wav", "newrecord.wav",
        "manjump.wav",    "man2jump.wav", "man3jump.wav", "man4jump.wav", "man5jump.wav"};
    EXPECT_EQ(preloaded, expected);

    // Music is preloaded first, then started looping, then its volume set.
    const auto& ev = audio().events();
    // Gives the index of the first event of a kind. A kind that never occurs gives ev.size(),
    // which is above every real index, so it fails on the left side of the comparisons below.
    auto at = [&](Kind k) {
        return std::find_if(ev.begin(), ev.end(), [k](const eng::AudioEvent& e) { return e.kind == k; }) - ev.begin();
    };
    ASSERT_LT(at(Kind::PreloadMusic), at(Kind::PreloadEffect));
    ASSERT_LT(at(Kind::PreloadEffect), at(Kind::PlayMusic));
    ASSERT_LT(at(Kind::PlayMusic), at(Kind::SetMusicVolume));
    EXPECT_EQ(audio().currentMusic(), "backgroundmusic.mp3");
    EXPECT_TRUE(audio().musicLoops());
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.3f);
    EXPECT_TRUE(audio().isMusicPlaying()) << "a fresh install has sound on";
    // Preloading must not count as playing: no effect is heard during the launch.
    EXPECT_EQ(audio().effectCount(), 0);
}

TEST_F(GameAppTest, LaunchWithSoundOffStartsTheMusicAndPausesItAtOnce) {
    GameCatalogue::setSoundOn(false);
    launchApp();
    // One start is expected even with sound off: the silence comes from the pause, not from
    // leaving out the start.
    EXPECT_EQ(audio().events(Kind::PlayMusic).size(), 1u);
    EXPECT_TRUE(audio().isMusicPaused());
}

namespace {
class GameAppBackgroundTest : public GameAppTest, public testing::WithParamInterface<SoundSetting> {};
}  // namespace

TEST_P(GameAppBackgroundTest, BackgroundFreezesTheGameAndForegroundResumesMusicOnlyWithSoundOn) {
    const bool soundOn = GetParam().on;
    GameCatalogue::setSoundOn(soundOn);
    GameApp& app = launchApp();
    auto& d = eng::Director::instance();
    step(3);
    // Taken after three frames have run, as the baseline for both frame checks below.
    auto frames = d.getTotalFrames();

    app.applicationDidEnterBackground();
    EXPECT_TRUE(audio().isMusicPaused());
    step(30);
    EXPECT_EQ(d.getTotalFrames(), frames) << "no frame runs in the background";

    app.applicationWillEnterForeground();
    EXPECT_EQ(audio().isMusicPlaying(), soundOn) << "music the sound switch turned off stays off";
    step(1);
    // Exactly one more frame: the 30 steps spent in the background are not caught up.
    EXPECT_EQ(d.getTotalFrames(), frames + 1);
    EXPECT_NE(layer<HomeScene>(), nullptr) << "the running scene stays in place";
}

INSTANTIATE_TEST_SUITE_P(Sound, GameAppBackgroundTest, bothSoundSettings(), RowName());

namespace {
// A frame size in pixels and the visible width it should give. The height stays 2048 and the width
// is 2048 * w / h, rounded up: 1080 x 1920 gives 1152, 1440 x 3120 gives 945.2 and so 946, 2048 x
// 1536 gives 2730.7 and so 2731.
struct Screen {
    const char* name;
    int w, h;
    float visibleW;
};

class GameAppAspectTest : public GameAppTest, public testing::WithParamInterface<Screen> {};
}  // namespace

// The width follows the frame both ways: the tall phone's 946 is below the design width of 1536,
// the landscape's 2731 above it. The frame size is set before the launch, so the first layout
// already uses it.
TEST_P(GameAppAspectTest, PhoneAspectWidensOnlyTheVisibleWidth) {
    const Screen& c = GetParam();
    setFrameSize(c.w, c.h);
    launchApp();
    EXPECT_EQ(visibleSize(), eng::Size(c.visibleW, 2048));
}

INSTANTIATE_TEST_SUITE_P(Screens, GameAppAspectTest,
                         testing::Values(Screen{"FullHdPhone", 1080, 1920, 1152}, Screen{"Tablet", 1536, 2048, 1536},
                                         Screen{"TallPhone", 1440, 3120, 946}, Screen{"Landscape", 2048, 1536, 2731}),
                         RowName());

}  // namespace octotap
