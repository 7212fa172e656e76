// The desktop window's view of a scene (window size changes, bands, touch mapping), the keys of a one-touch
// game, and what focus and visibility events do to the app.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/platform/Application.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "support/PictureFile.h"
#include "support/RowName.h"

using namespace eng;

namespace {

// A picture whose left and right columns are one colour and whose inside is another.
std::shared_ptr<Texture> framedPicture(int w, int h, SDL_Color edge, SDL_Color inside) {
    // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, and pixelAt relies
    // on the same order. The raw surface goes into a SurfacePtr in the return line, so nothing
    // here frees it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, inside.r, inside.g, inside.b, 255));
    // Each rectangle is one pixel wide and the full height, so the top and bottom rows are the
    // inside colour except for their two corner pixels. In a picture 1536 wide those corners shift
    // the mean of a row by less than a quarter of a colour step.
    SDL_Rect left{0, 0, 1, h}, right{w - 1, 0, 1, h};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, edge.r, edge.g, edge.b, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, edge.r, edge.g, edge.b, 255));
    return std::make_shared<Texture>(SurfacePtr(s), "framed");
}

// Reads four bytes as red, green, blue, alpha, so the surface must be in RGBA32 and x, y must lie
// inside it. Rows are stepped by pitch, not by width times 4, because SDL may pad them.
SDL_Color pixelAt(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& what, Vec2 at) {
        // Places are rounded to whole units, so a small float error in mapping pixels to the scene
        // does not change the text compared.
        lines.push_back(what + " " + std::to_string(static_cast<int>(std::lround(at.x))) + "," +
                        std::to_string(static_cast<int>(std::lround(at.y))));
    }
};

// A full-scene listener that writes each touch with its place in design units.
void listenEverywhere(Node* node, Journal& j) {
    // The callbacks hold the journal by reference, so it must outlive every step that can still
    // deliver a touch to this node.
    auto l = TouchListener::create();
    l->onTouchBegan = [&j](Touch& t) {
        j.add("down", t.getLocation());
        return true;
    };
    l->onTouchMoved = [&j](Touch& t) { j.add("move", t.getLocation()); };
    l->onTouchEnded = [&j](Touch& t) { j.add("up", t.getLocation()); };
    node->addTouchListener(std::move(l));
}

}  // namespace

using WindowViewTest = EngineTest;

namespace {

// What a 1536 x 2048 scene should look like in a w x h window: the smaller of w/1536 and h/2048 is
// the scale, and the space left over is halved into the offsets. At 1000 x 600 the scale is
// 600/2048, the scene is 450 pixels wide, and (1000 - 450) / 2 gives offsetX 275.
struct ResizedWindow {
    const char* name;
    int w, h;
    float scale, offsetX, offsetY;
    int bandX, bandY;  // a pixel in a band
    std::array<int, 3> band;
};

class WindowResizeTest : public EngineTest, public testing::WithParamInterface<ResizedWindow> {};

}  // namespace

TEST_P(WindowResizeTest, ASceneBuiltForOneWindowShowsWholeInAResizedOneWithBandsOfItsBackground) {
    const ResizedWindow& r = GetParam();
    auto& d = Director::instance();
    d.setFrameSize(600, 800);  // built for 1536 x 2048
    Scene* scene = runScene();
    Sprite* bg =
        scene->addChild(Sprite::createWithTexture(framedPicture(1536, 2048, {200, 40, 40, 255}, {30, 60, 200, 255})));
    // Centred, the picture covers the layout exactly, so its edge columns are the scene's own
    // edges, where the side bands get their colour.
    bg->setPosition(768, 1024);
    // Only the window changes here. The scene keeps the layout it was built with, which is why the
    // view has to scale it and leave bands.
    d.setFrameSize(r.w, r.h);
    const Director::View v = d.viewFor(scene->getLayoutSize());
    EXPECT_FLOAT_EQ(v.scale, r.scale);
    EXPECT_FLOAT_EQ(v.offsetX, r.offsetX);
    EXPECT_FLOAT_EQ(v.offsetY, r.offsetY);
    // A touch lands where the scene's point is shown.
    const Vec2 p = d.pixelToDesign(v.offsetX + 100 * v.scale, v.offsetY + (2048 - 300) * v.scale);
    // Pixels count down from the top while design units count up from the bottom, hence 2048 - 300
    // above. In the landscape case the point is pixel (304.3, 512.1), and it must map back to
    // (100, 300).
    EXPECT_NEAR(p.x, 100, 0.01);
    EXPECT_NEAR(p.y, 300, 0.01);

    enginetest::TempDir dir;
    const std::string png = (dir.path() / "shot.png").string();
    ASSERT_TRUE(d.saveScreenshot(png));
    const eng::SurfacePtr shot = loadRgbaPicture(png);
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = shot.get();
    // The band pixel has to lie inside the offset: x = 20 is within the 275 pixel left band, y =
    // 20 within the 400 pixel top one. The window's middle is always the picture's inside, since
    // the scene is centred.
    const SDL_Color band = pixelAt(rgba, r.bandX, r.bandY), middle = pixelAt(rgba, r.w / 2, r.h / 2);
    EXPECT_EQ((std::array<int, 3>{band.r, band.g, band.b}), r.band);
    EXPECT_EQ((std::array<int, 3>{middle.r, middle.g, middle.b}), (std::array<int, 3>{30, 60, 200}));
}

// Side bands take the picture's side columns; bands above and below the mean of its top and bottom rows.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowResizeTest,
    testing::Values(
        ResizedWindow{"landscape: bands left and right", 1000, 600, 600.0f / 2048, 275, 0, 20, 300, {200, 40, 40}},
        ResizedWindow{"tall: bands above and below", 600, 1600, 600.0f / 1536, 0, 400, 300, 20, {30, 60, 200}}),
    RowName());

// The layout is 2048 units high and as wide as the window's shape asks, rounded up: 600 x 800
// gives 1536, and 2048 x 1536 gives 2730.7, so 2731. A scene takes its size when it is created, so
// the frame size must be set first.
TEST_F(WindowViewTest, TheNextSceneLaysOutForTheWindowItIsBuiltIn) {
    auto& d = Director::instance();
    d.setFrameSize(600, 800);
    EXPECT_EQ(runScene()->getLayoutSize(), Size(1536, 2048));
    d.setFrameSize(2048, 1536);
    EXPECT_EQ(Scene::create()->getLayoutSize(), Size(2731, 2048));
    EXPECT_EQ(d.viewFor(d.getVisibleSize()).offsetX, 0);
}

namespace {

// visibleW is the layout width expected at a height of 2048. It is rounded up, as 1440 x 3120
// shows (945.2 becomes 946), and held between 877 and 3641: 300 x 2048 would give 300 and 3000 x
// 1000 would give 6144.
struct OddWindow {
    const char* name;
    int w, h;
    float visibleW;
    bool bandsAboveBelow, bandsBeside;
};

class WindowLayoutTest : public EngineTest, public testing::WithParamInterface<OddWindow> {};

}  // namespace

TEST_P(WindowLayoutTest, WindowsNarrowerOrWiderThanEveryScreenIsMadeForShowTheNearestLayoutWhole) {
    const OddWindow& r = GetParam();
    auto& d = Director::instance();
    d.setFrameSize(r.w, r.h);
    EXPECT_EQ(d.getVisibleSize(), Size(r.visibleW, 2048));
    const Director::View v = d.viewFor(d.getVisibleSize());
    // A false flag demands an offset of zero or less, so the rounded width must not cause a band.
    // Fitted by width alone, 946 units in 1440 x 3120 would cover only 3117.5 pixels of the
    // height.
    EXPECT_EQ(v.offsetY > 0, r.bandsAboveBelow);
    EXPECT_EQ(v.offsetX > 0, r.bandsBeside);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowLayoutTest,
                         testing::Values(OddWindow{"NarrowerThan21By9", 300, 2048, 877, true, false},
                                         OddWindow{"Phone21By9", 1080, 2520, 878, false, false},
                                         OddWindow{"Phone20By9", 1080, 2400, 922, false, false},
                                         OddWindow{"TallPhone", 1440, 3120, 946, false, false},
                                         OddWindow{"Widescreen16By9", 1920, 1080, 3641, false, false},
                                         OddWindow{"WiderThan16By9", 3000, 1000, 3641, false, true}),
                         RowName());

namespace {

struct ScreenSize {
    const char* name;
    int w, h;
};

class EdgePixelsTest : public EngineTest, public testing::WithParamInterface<ScreenSize> {};

// Where the screen's outermost rows and columns show black, as "row 2399" or "column 0".
std::vector<std::string> blackEdges(SDL_Surface* s) {
    std::vector<std::string> found;
    auto black = [&](int x, int y) {
        // All three channels must be under 8 to count as black. Both colours of the test picture
        // have a channel at 200, so neither can be mistaken for it.
        const SDL_Color c = pixelAt(s, x, y);
        return c.r < 8 && c.g < 8 && c.b < 8;
    };
    // Each edge is reported once, at its first black pixel. A black corner is found twice, as part
    // of its row and of its column.
    for (int y : {0, s->h - 1})
        for (int x = 0; x < s->w; ++x)
            if (black(x, y)) {
                found.push_back("row " + std::to_string(y));
                break;
            }
    for (int x : {0, s->w - 1})
        for (int y = 0; y < s->h; ++y)
            if (black(x, y)) {
                found.push_back("column " + std::to_string(x));
                break;
            }
    return found;
}

}  // namespace

TEST_P(EdgePixelsTest, NoBlackRowOrColumnWhetherTheSceneFillsTheScreenOrShowsWithBands) {
    const ScreenSize& r = GetParam();
    auto& d = Director::instance();
    enginetest::TempDir dir;
    for (const bool builtHere : {true, false}) {
        SCOPED_TRACE(builtHere ? "a scene built for this screen" : "a scene built for 1536 x 2048, then resized");
        d.reset();
        // The frame size has to be set before runScene, because the scene lays itself out for it.
        // For the 1536 x 2048 tablet both rounds come to the same thing.
        d.setFrameSize(builtHere ? r.w : 1536, builtHere ? r.h : 2048);
        Scene* scene = runScene();
        // A background that ends exactly at the edges of the scene's layout.
        const Size layout = scene->getLayoutSize();
        Sprite* bg =
            scene->addChild(Sprite::createWithTexture(framedPicture(64, 64, {200, 40, 40, 255}, {30, 60, 200, 255})));
        // Stretches the 64 pixel picture over the whole layout: for 1080 x 2400 the layout is 922
        // x 2048, so the scales are about 14.4 and 32.
        bg->setScale(layout.width / 64, layout.height / 64);
        bg->setPosition(layout.width / 2, layout.height / 2);
        d.setFrameSize(r.w, r.h);
        step();
        const std::string png = (dir.path() / "shot.png").string();
        ASSERT_TRUE(d.saveScreenshot(png));
        const eng::SurfacePtr shot = loadRgbaPicture(png);
        ASSERT_NE(shot, nullptr);
        // The size is checked first, so that the rows and columns examined are really the
        // outermost ones of the screen.
        ASSERT_EQ(shot->w, r.w);
        ASSERT_EQ(shot->h, r.h);
        EXPECT_EQ(blackEdges(shot.get()), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EdgePixelsTest,
                         testing::Values(ScreenSize{"Phone20By9", 1080, 2400}, ScreenSize{"Phone21By9", 1080, 2520},
                                         ScreenSize{"PhoneNarrowerThan21By9", 1000, 2600},
                                         ScreenSize{"TallPhone", 1440, 3120}, ScreenSize{"Phone", 1179, 2556},
                                         ScreenSize{"Tablet", 1536, 2048}, ScreenSize{"Laptop", 1366, 768},
                                         ScreenSize{"Widescreen", 1920, 1080}, ScreenSize{"Desktop", 2560, 1440},
                                         ScreenSize{"Ultrawide", 2560, 1080}, ScreenSize{"OddSizes", 1001, 677},
                                         ScreenSize{"SmallestWindow", 320, 480}),
                         RowName());

TEST_F(WindowViewTest, KeysAreTheTouchesOfAOneTouchGame) {
    auto& d = Director::instance();
    Scene* scene = runScene();  // 1536 x 2048
    Journal j;
    listenEverywhere(scene, j);
    d.queueKey(Key::Tap, true);
    step(3);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"down 768,1024"})) << "held while the key is down";
    // All these keys are handled in order within the one step below. Left and Right touch a
    // quarter and three quarters of the way across (384 and 1152). Up swipes 200 units upwards and
    // lifts in that same step, though its key is never released.
    d.queueKey(Key::Tap, false);
    d.queueKey(Key::Left, true);
    d.queueKey(Key::Left, false);
    d.queueKey(Key::Right, true);
    d.queueKey(Key::Right, false);
    d.queueKey(Key::Up, true);
    step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"down 768,1024", "up 768,1024", "down 384,1024", "up 384,1024",
                                                 "down 1152,1024", "up 1152,1024", "down 768,1024", "move 768,1224",
                                                 "up 768,1224"}));
    j.lines.clear();
    // The function gives the point where a swipe starts. Left then moves 200 units from it, 500 to
    // 300, instead of tapping the left half.
    scene->setSwipeKeys([] { return Vec2{500, 600}; });
    d.queueKey(Key::Left, true);
    d.queueKey(Key::Left, false);
    step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"down 500,600", "move 300,600", "up 300,600"}))
        << "in a swiping game the arrows swipe from the hero";
}

TEST_F(WindowViewTest, BackGoesToTheRunningSceneAndQuitsWhenItDoesNotTakeIt) {
    auto& d = Director::instance();
    Scene* scene = runScene();
    int asked = 0;
    bool takes = true;
    // The handler's result says whether the scene took the key. Here it does, so the app must not
    // quit, and the press and release together must ask only once.
    scene->setBackHandler([&] {
        ++asked;
        return takes;
    });
    d.queueKey(Key::Back, true);
    d.queueKey(Key::Back, false);
    step();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(d.isQuitRequested());
    d.replaceScene(Scene::create(), 0.5f);
    d.queueKey(Key::Back, true);
    step();
    EXPECT_FALSE(d.isQuitRequested()) << "no key during a scene change";
    // Lets the 0.5 second fade finish, since keys do not count until the new scene is running.
    step(40);
    d.queueKey(Key::Back, true);
    step();
    EXPECT_TRUE(d.isQuitRequested()) << "a scene without a back handler lets the app quit";
}

namespace {

struct CountingApp : Application {
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// The event is zeroed first, so the fields not set here, such as the window's id, hold 0 and no
// stray values.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

// Losing focus, being minimised and being hidden can overlap. The app hears of the background when
// the first begins and of the foreground when the last has ended, so the second and third events
// leave both counts alone.
TEST_F(WindowViewTest, HiddenMinimisedOrUnfocusedIsTheBackgroundOnceUntilAllAreOver) {
    CountingApp app;
    WindowEvents events(app, Director::instance(), nullptr, nullptr);
    struct Step {
        Uint8 event;
        bool away;
        // Running totals after the event, not changes, so a notice sent twice or missed shows up
        // in every later row as well.
        int background, foreground;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, true, 1, 0},   {SDL_WINDOWEVENT_MINIMIZED, true, 1, 0},
        {SDL_WINDOWEVENT_FOCUS_GAINED, true, 1, 0},  // still minimised
        {SDL_WINDOWEVENT_RESTORED, false, 1, 1},    {SDL_WINDOWEVENT_HIDDEN, true, 2, 1},
        {SDL_WINDOWEVENT_SHOWN, false, 2, 2},       {SDL_WINDOWEVENT_FOCUS_GAINED, false, 2, 2},
    };
    for (const Step& s : steps) {
        // The cast makes the trace print a number; a Uint8 would be streamed as a character.
        SCOPED_TRACE(static_cast<int>(s.event));
        EXPECT_TRUE(events.handle(windowEvent(s.event)));
        EXPECT_EQ(events.inBackground(), s.away);
        EXPECT_EQ(app.background, s.background);
        EXPECT_EQ(app.foreground, s.foreground);
    }
}

TEST_F(WindowViewTest, AFocusLossOrAFingerSdlNoLongerListsEndsTheTouchSoTheNextOneCounts) {
    auto& d = Director::instance();
    Scene* scene = runScene();  // 1536 x 2048, one pixel a unit
    Journal j;
    listenEverywhere(scene, j);
    // listenEverywhere sets no cancel callback, so it is added to the listener already on the
    // scene, before any event is sent.
    scene->touchListeners().front()->onTouchCancelled = [&j](Touch& t) { j.add("cancel", t.getLocation()); };
    CountingApp app;
    WindowEvents events(app, d, nullptr, nullptr);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The click is 48 pixels from the top, which is 2048 - 48 = 2000 in the scene's units.
    e.button.x = 100;
    e.button.y = 48;
    events.handle(e);
    // Delivers the press before the focus goes, so that there is a touch in progress to cancel.
    step();
    events.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    events.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // No touch device lists these fingers (none is attached), as when a finger's end was lost.
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 5;
    // SDL gives finger places as fractions of the window: 0.25 of 1536 is 384 and 0.5 of 2048 is
    // 1024.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.5f;
    events.handle(f);
    step();
    // Finger 5 never sends its end. The new finger must first cancel the old touch and then count
    // as a touch of its own, and both its down and its up reach the scene in one step.
    f.tfinger.fingerId = 6;
    f.tfinger.x = 0.75f;
    events.handle(f);
    f.type = SDL_FINGERUP;
    events.handle(f);
    step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"down 100,2000", "cancel 100,2000", "down 384,1024", "cancel 384,1024",
                                                 "down 1152,1024", "up 1152,1024"}));
}

TEST_F(WindowViewTest, ClicksAndKeysOfTheWindowReachTheSceneThroughItsView) {
    auto& d = Director::instance();
    Scene* scene = runScene();
    Journal j;
    listenEverywhere(scene, j);
    d.setFrameSize(2048, 1536);  // the window turned landscape: the scene shows at 0.75, 448 px from the left
    CountingApp app;
    WindowEvents events(app, d, nullptr, nullptr);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // Undoes the view: 75 pixels past the band at scale 0.75 are 100 units, and 150 pixels from
    // the bottom are 200 units.
    e.button.x = 448 + 75;
    e.button.y = 1536 - 150;
    events.handle(e);
    e.type = SDL_MOUSEBUTTONUP;
    events.handle(e);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    // Space is the tap key, which lands at the scene's centre, 768,1024, whatever the window's
    // shape.
    k.key.keysym.sym = SDLK_SPACE;
    events.handle(k);
    // SDL marks the key events of a held key with a nonzero repeat. This one must add no second
    // "down", and with no key release there is no "up" either.
    k.key.repeat = 1;
    events.handle(k);
    step();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"down 100,200", "up 100,200", "down 768,1024"}))
        << "a held key repeats nothing";
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A false result is how handle reports that the app should end; the window events in the tests
    // above return true.
    EXPECT_FALSE(events.handle(quit));
}
