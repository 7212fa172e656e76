// The frame table of each game. Adding a game's values here is all its frame needs.
#include "app/GameFrame.h"

#include <cstddef>
#include <iterator>

namespace {

constexpr const char* kSwipeFistBackground[] = {"swipefistbg.png"};
constexpr const char* kSwipeFistAhead[] = {"swipefistbg.png", "tips1.png"};
constexpr GameFrame kSwipeFist{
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
constexpr const char* kBackToBankAhead[] = {"backtobankbg.png", "tips2.png"};
constexpr GameFrame kBackToBank{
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

// One of four, drawn when the scene is built: only the tips card is known ahead.
constexpr const char* kDragonBallBackgrounds[] = {"dragonballbg1.png", "dragonballbg2.png", "dragonballbg3.png",
                                                  "dragonballbg4.png"};
constexpr const char* kDragonBallAhead[] = {"tips3.png"};
constexpr GameFrame kDragonBall{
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
constexpr const char* kStepsHeroAhead[] = {"stepherobg.png", "tips4.png"};
constexpr GameFrame kStepsHero{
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
constexpr const char* kComeFlyAhead[] = {"comeflybg.png", "tips5.png"};
constexpr GameFrame kComeFly{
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
constexpr const char* kStickHeroAhead[] = {"tips6.png"};
constexpr GameFrame kStickHero{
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

// The pixel games' pictures are small and live in a folder only those games search: nothing ahead.
constexpr GameFrame kPixelSword{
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
    .instructionPicture = "pixeltips7.png",
    .instructionTextChinese = "点击跳起杀敌，不要碰到顶部尖刺",
    .instructionTextEnglish = "Tap to jump kill, avoid top spikes",
    .pixelArt = true,
};

constexpr GameFrame kPixelJump{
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
    .instructionPicture = "pixeltips8.png",
    .instructionTextChinese = "按住积攒能量，松开跳起",
    .instructionTextEnglish = "Hold to power up, release to jump up",
    .pixelArt = true,
};

// Index 0 is game 1.
constexpr const GameFrame* kFrames[] = {&kSwipeFist, &kBackToBank, &kDragonBall, &kStepsHero,
                                        &kComeFly,   &kStickHero,  &kPixelSword, &kPixelJump};

}  // namespace

const GameFrame* gameFrame(int gameNo) {
    constexpr int count = static_cast<int>(std::size(kFrames));
    return gameNo >= 1 && gameNo <= count ? kFrames[gameNo - 1] : nullptr;
}

const char* backgroundPicture(const GameFrame& frame, int r) {
    const auto n = static_cast<int>(frame.backgrounds.size());
    if (n == 0) return "";
    return frame.backgrounds[static_cast<size_t>(((r % n) + n) % n)];
}
