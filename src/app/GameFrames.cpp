// The frame table of each game. Adding a game's values here (and its row to the list) is all its frame needs.
#include "app/GameFrame.h"

#include <cstddef>
#include <string_view>

#include "app/GameList.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/store/FileUtils.h"

namespace octotap {

namespace {

// A list of exactly one picture is treated specially: picturesToDecode returns it with the rest,
// and drawGameBackground neither seeds nor draws a number for it.
constexpr const char* kSwipeFistBackground[] = {"swipefistbg.png"};
// The overlay's buttons, and the smoke puff most games show when something is hit or lost.
#define OVERLAY_BUTTONS "play.png", "play2.png", "home.png", "home2.png"
// This and the macros around it expand to bare comma-separated literals with no comma at the end,
// so each use inside a list needs its own comma after it.
#define SMOKE_PUFF "sfsmoke1.png", "sfsmoke2.png", "sfsmoke3.png", "sfsmoke4.png"
// The pixel games' overlay buttons, spikes, clouds and platforms, and the five heroes
// (one is drawn at random) with their pieces, jump dust and score digits with their edges.
#define PIXEL_FRAME                                                                                                    \
    "pixelplay.png", "pixelplay2.png", "pixelhome.png", "pixelhome2.png", "ding1.png", "ding2.png", "cloud.png",       \
        "cloud2.png", "platform1.png", "platform2.png", "platform3.png", "hero1small.png", "hero2small.png",           \
        "hero3small.png", "hero4small.png", "hero5small.png", "hero1si.png", "hero2si.png", "hero3si.png",             \
        "hero4si.png", "hero5si.png", "suikuai1.png", "suikuai2.png", "suikuai3.png", "suikuai4.png", "suikuai5.png",  \
        "jump1.png", "jump2.png", "jump3.png", "jump4.png", "jump5.png", "da0.png", "da1.png", "da2.png", "da3.png",   \
        "da4.png", "da5.png", "da6.png", "da7.png", "da8.png", "da9.png", "daedge0.png", "daedge1.png", "daedge2.png", \
        "daedge3.png", "daedge4.png", "daedge5.png", "daedge6.png", "daedge7.png", "daedge8.png", "daedge9.png",       \
        "particle_death.plist"

// The first entry is also the frame's instructionPicture, and the two are written separately, so
// renaming the picture means changing both. The .plist entry is not a picture: picturesToDecode
// swaps it for the texture it names.
constexpr const char* kSwipeFistAhead[] = {"tips1.png",           OVERLAY_BUTTONS,       SMOKE_PUFF,
                                           "sfbar.png",           "sfbarboard.png",      "sfblock.png",
                                           "sfblockdec.png",      "sfherofront1.png",    "sfherofront2.png",
                                           "sfheroback1.png",     "sfheroback2.png",     "sfheroleft1.png",
                                           "sfheroleft2.png",     "sfheroright1.png",    "sfheroright2.png",
                                           "sfenemyfront1.png",   "sfenemyfront2.png",   "sfenemyback1.png",
                                           "sfenemyback2.png",    "sfenemyleft1.png",    "sfenemyleft2.png",
                                           "sfattackeffect1.png", "sfattackeffect2.png", "sfattackeffect3.png",
                                           "sfpowerattack1.png",  "sfpowerattack2.png",  "sfpowerattack3.png",
                                           "sfpowerattack4.png",  "sfpowerattack5.png",  "fire_particle.plist"};
// The designated initialisers must stay in the order GameFrame declares its members, or the file
// does not compile. A member left out keeps the default from its declaration. The number and scene
// class are compared with the game's row of OCTOTAP_GAMES at compile time.
constexpr GameFrame kSwipeFistFrame{
    .gameNumber = 1,
    .sceneClass = "SwipeFistGameScene",
    .titleEnglish = "Deda Zarer",
    .titleChinese = "duva",
    .bestScoreKey = "SWIPEFISTBEST",
    .physics = true,
    .gravity = {0, -98},
    .backgrounds = kSwipeFistBackground,
    .decodeAhead = kSwipeFistAhead,
    .instructionPicture = "tips1.png",
    .instructionTextChinese = "划动屏幕攻击，打败来自四个方向的敌人",
    .instructionTextEnglish = "Swipe to defeat enemies",
};

constexpr const char* kBackToBankBackground[] = {"backtobankbg.png"};
// With the single background this makes seventeen picture names: the background, the instruction
// picture, four buttons, four smoke pictures and seven of the game's own. The plist adds one more
// when it yields a texture.
constexpr const char* kBackToBankAhead[] = {
    "tips2.png",    OVERLAY_BUTTONS, SMOKE_PUFF,   "btbbank1.png", "btbbank2.png",          "btbbird1.png",
    "btbbird2.png", "btbpig.png",    "btbpin.png", "btbstar.png",  "falloff_particle.plist"};
constexpr GameFrame kBackToBankFrame{
    .gameNumber = 2,
    .sceneClass = "BackToBankGameScene",
    .titleEnglish = "Devuv Aravaz",
    .titleChinese = "duzo",
    .bestScoreKey = "BACKTOBANKBEST",
    .physics = true,
    .gravity = {0, -98},
    .backgrounds = kBackToBankBackground,
    .decodeAhead = kBackToBankAhead,
    .instructionPicture = "tips2.png",
    .instructionTextChinese = "点击让小猪掉头，躲避乌鸦",
    .instructionTextEnglish = "Tap turn pig, avoid crow",
};

// One of four, drawn as the game opens: only the drawn one is decoded.
constexpr const char* kDragonBallBackgrounds[] = {"dragonballbg1.png", "dragonballbg2.png", "dragonballbg3.png",
                                                  "dragonballbg4.png"};
// The four backgrounds stay out of this list on purpose. picturesToDecode would return one named
// here at every call, whichever background was drawn.
constexpr const char* kDragonBallAhead[] = {"tips3.png",     OVERLAY_BUTTONS, SMOKE_PUFF,      "dbball.png",
                                            "dbfloor.png",   "dbdragon1.png", "dbdragon2.png", "dbdragon3.png",
                                            "dbdragon4.png", "dbcloud1.png",  "dbcloud2.png",  "dbcloud3.png"};
// With four backgrounds, opening the game reseeds the random generator and draws one. Cutting the
// list to a single picture would stop both and move that picture into picturesToDecode.
constexpr GameFrame kDragonBallFrame{
    .gameNumber = 3,
    .sceneClass = "DragonBallGameScene",
    .titleEnglish = "Vovaza Vivu",
    .titleChinese = "zoda",
    .bestScoreKey = "DRAGONBALLBEST",
    .physics = true,
    .gravity = {0, -5000},
    .backgrounds = kDragonBallBackgrounds,
    .decodeAhead = kDragonBallAhead,
    .instructionPicture = "tips3.png",
    .instructionTextChinese = "点击屏幕龙珠小跳，按住屏幕龙珠大跳",
    .instructionTextEnglish = "Tap for low jump, hold for high jump",
};

constexpr const char* kStepsHeroBackground[] = {"stepherobg.png"};
constexpr const char* kStepsHeroAhead[] = {"tips4.png",  OVERLAY_BUTTONS, SMOKE_PUFF,
                                           "shhero.png", "shstep.png",    "firefloor_particle.plist"};
// Physics and gravity are not set here, so this game runs with GameFrame's defaults for both.
constexpr GameFrame kStepsHeroFrame{
    .gameNumber = 4,
    .sceneClass = "StepsHeroGameScene",
    .titleEnglish = "Zuza Red",
    .titleChinese = "reza",
    .bestScoreKey = "STEPSHEROBEST",
    .backgrounds = kStepsHeroBackground,
    .decodeAhead = kStepsHeroAhead,
    .instructionPicture = "tips4.png",
    .instructionTextChinese = "点击屏幕左边往左跳，点击屏幕右边往右跳",
    .instructionTextEnglish = "Tap left screen jump left, Tap right jump right",
};

constexpr const char* kComeFlyBackground[] = {"comeflybg.png"};
constexpr const char* kComeFlyAhead[] = {"tips5.png",      OVERLAY_BUTTONS,    SMOKE_PUFF,    "cfbar.png",
                                         "cfbarboard.png", "cfbody.png",       "cfwing.png",  "cfcoin.png",
                                         "cfstar.png",     "cfpillbottle.png", "cfenemy.png", "star_particle.plist"};
// The instruction texts repeat those of kStepsHeroFrame as separate literals, so a change to one
// game's wording leaves the other's as it was.
constexpr GameFrame kComeFlyFrame{
    .gameNumber = 5,
    .sceneClass = "ComeFlyGameScene",
    .titleEnglish = "Zavi Zav",
    .titleChinese = "zozi",
    .bestScoreKey = "COMEFLYBEST",
    .physics = true,
    .gravity = {0, -5000},
    .backgrounds = kComeFlyBackground,
    .decodeAhead = kComeFlyAhead,
    .instructionPicture = "tips5.png",
    .instructionTextChinese = "点击屏幕左边往左跳，点击屏幕右边往右跳",
    .instructionTextEnglish = "Tap left screen jump left, Tap right jump right",
};

// The teal colour layer is the background.
constexpr const char* kStickHeroAhead[] = {"tips6.png", OVERLAY_BUTTONS, "shball.png", "shblock.png"};
// No background pictures are named. For a frame whose list is empty, backgroundPicture returns an
// empty string, both draws return 0 and picturesToDecode adds nothing beyond decodeAhead.
constexpr GameFrame kStickHeroFrame{
    .gameNumber = 6,
    .sceneClass = "StickHeroGameScene",
    .titleEnglish = "Veriz Uviv",
    .titleChinese = "zuzo",
    .bestScoreKey = "STICKHEROBEST",
    .layerColor = eng::Color4B{36, 141, 150, 255},
    .decodeAhead = kStickHeroAhead,
    .instructionPicture = "tips6.png",
    .instructionTextChinese = "按住屏幕棍子变长，架桥到下一柱子",
    .instructionTextEnglish = "Hold to make stick longer, bridge to next column",
};

// What both pixel games show comes in through PIXEL_FRAME, including particle_death.plist; only
// this game's own pictures are spelled out. A picture added to the macro is decoded for both
// games.
constexpr const char* kPixelSwordAhead[] = {
    "pixeltips7.png",   PIXEL_FRAME,         "hero1attack.png",   "hero2attack.png",
    "hero3attack.png",  "hero4attack.png",   "hero5attack.png",   "enemy1.png",
    "enemy2.png",       "enemy3.png",        "enemy4.png",        "enemy5.png",
    "suikuaienemy.png", "suikuaienemy3.png", "suikuaienemy4.png", "suikuaienemy5.png",
    "attack1.png",      "attack2.png",       "attack3.png",       "attack4.png",
    "hits.png",         "hitsattack1.png",   "hitsattack2.png",   "hitsattack3.png",
    "hitsattack4.png",  "000.png",           "001.png",           "002.png",
    "003.png",          "004.png",           "005.png",           "006.png",
    "007.png",          "008.png",           "009.png",           "particle_enemydeath.plist"};
constexpr const char* kPixelJumpAhead[] = {"pixeltips8.png", PIXEL_FRAME,  "banzi1.png", "banzi2.png",
                                           "banzi3.png",     "banzi4.png", "banzi5.png", "coin.png",
                                           "bar.png",        "bar2.png",   "pow.png"};

// pixelArt also decides where files are looked for: addSearchPaths gives such a frame the
// pixelgames folder in place of particle and res, so the names above have to be found there.
constexpr GameFrame kPixelSwordFrame{
    .gameNumber = 7,
    .sceneClass = "PixelSwordGameScene",
    .titleEnglish = "Zodod & Oriv",
    .titleChinese = "zodi",
    .bestScoreKey = "PIXELSWORDBEST",
    .physics = true,
    .gravity = {0, -5000},
    .substeps = 5,
    .backgrounds = kPixelColourFields,
    .stretchBackground = true,
    .decodeAhead = kPixelSwordAhead,
    .instructionPicture = "pixeltips7.png",
    .instructionTextChinese = "点击跳起杀敌，不要碰到顶部尖刺",
    .instructionTextEnglish = "Tap to jump kill, avoid top spikes",
    .pixelArt = true,
};

// Physics, gravity, substeps, backgrounds and stretching match kPixelSwordFrame, but each frame
// holds its own values. kPixelColourFields is the exception: one list serves both.
constexpr GameFrame kPixelJumpFrame{
    .gameNumber = 8,
    .sceneClass = "PixelJumpGameScene",
    .titleEnglish = "Rar Uziv",
    .titleChinese = "dari",
    .bestScoreKey = "PIXELJUMPBEST",
    .physics = true,
    .gravity = {0, -5000},
    .substeps = 5,
    .backgrounds = kPixelColourFields,
    .stretchBackground = true,
    .decodeAhead = kPixelJumpAhead,
    .instructionPicture = "pixeltips8.png",
    .instructionTextChinese = "按住积攒能量，松开跳起",
    .instructionTextEnglish = "Hold to power up, release to jump up",
    .pixelArt = true,
};

#undef OVERLAY_BUTTONS
#undef SMOKE_PUFF
#undef PIXEL_FRAME

// Index 0 is game 1; each frame's number and scene class are those its row of the list gives it.
#define OCTOTAP_FRAME_ROW(number, name) &k##name##Frame,
// Token pasting builds each entry from the row's name: X(3, DragonBall) becomes &kDragonBallFrame,
// at index 2. A row without a frame of that name does not compile.
constexpr const GameFrame* kFrames[] = {OCTOTAP_GAMES(OCTOTAP_FRAME_ROW)};
#undef OCTOTAP_FRAME_ROW
// The scene class is compared through string_view because == on two char pointers would compare
// addresses, not text. #name "GameScene" joins into one literal, so the row SwipeFist expects
// "SwipeFistGameScene".
#define OCTOTAP_CHECK_FRAME(number, name)                                                      \
    static_assert(k##name##Frame.gameNumber == (number), #name "'s frame has another number"); \
    static_assert(std::string_view(k##name##Frame.sceneClass) == #name "GameScene",            \
                  #name "'s frame names another scene");
// Each static_assert in the macro brings its own semicolon, so none follows here. The checks leave
// nothing to run.
OCTOTAP_GAMES(OCTOTAP_CHECK_FRAME)
#undef OCTOTAP_CHECK_FRAME

}  // namespace

// Subtracting 1 is right only because GameList.h asserts that the numbers run 1, 2, 3 in list
// order. With eight games, 8 gives kFrames[7], while 0 and 9 give null, which callers have to
// check for.
const GameFrame* gameFrame(int gameNo) { return gameNo >= 1 && gameNo <= kGameCount ? kFrames[gameNo - 1] : nullptr; }

// Takes any int, so callers pass the raw draw and keep it; the same number gives the same picture
// each time for a given frame.
const char* backgroundPicture(const GameFrame& frame, int r) {
    const auto n = static_cast<int>(frame.backgrounds.size());
    if (n == 0) return "";
    // The remainder of a negative number is negative or zero in C++, so n is added and the
    // remainder taken again. With four pictures, r = -1 gives -1, then 3, the last picture; r = 6
    // gives 2, then 6, then 2, the third.
    return frame.backgrounds[static_cast<size_t>(((r % n) + n) % n)];
}

// Only adds folders; nothing here takes away those added for an earlier frame.
void addSearchPaths(const GameFrame& frame) {
    auto& files = eng::FileUtils::instance();
    if (frame.pixelArt) {
        files.addSearchPath("pixelgames");
    } else {
        files.addSearchPath("particle");
        files.addSearchPath("res");
    }
}

// The cast keeps whole seconds, so two seedings within the same second start the same sequence.
void seedRandomWithClock() { eng::Random::seed(static_cast<unsigned>(eng::Clock::nowSeconds())); }

// Returns the raw random number, not an index; backgroundPicture folds it into the list. With
// fewer than two pictures there is nothing to choose, and the generator is left unseeded. Seeding
// must come before the draw, or the draw would still belong to the old sequence.
int drawGameBackground(const GameFrame& frame) {
    if (frame.backgrounds.size() < 2) return 0;
    seedRandomWithClock();
    return eng::Random::next();
}

// Does not reseed: the draw carries on from wherever the random sequence stands, and so moves it
// on by one when there are several backgrounds.
int drawResultsBackground(const GameFrame& frame) { return frame.backgrounds.size() < 2 ? 0 : eng::Random::next(); }

// The names come out in list order, the single background first, and repeated names are kept.
std::vector<std::string> picturesToDecode(const GameFrame& frame) {
    std::vector<std::string> names;
    // Several backgrounds are left out because the choice is not known yet; Navigator::openGame
    // waits for the drawn one separately at the fade's middle.
    if (frame.backgrounds.size() == 1) names.emplace_back(frame.backgrounds.front());
    for (std::string_view name : frame.decodeAhead) {
        // A particle file describes an effect and cannot be decoded as a picture, so its texture's
        // name goes in instead. When no texture name comes back, the entry is dropped, so no empty
        // name is added from it.
        if (!name.ends_with(".plist")) {
            names.emplace_back(name);
        } else if (std::string texture = eng::ParticleSystem::texturePicture(std::string(name)); !texture.empty()) {
            names.push_back(std::move(texture));
        }
    }
    return names;
}

}  // namespace octotap
