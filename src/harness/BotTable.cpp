// Which game each bot plays. A bot is its own <Game>GameSceneAutoplayer.cpp and one row here:
//     X(7, PixelSword)   // makePixelSwordAutoplayer() in PixelSwordGameSceneAutoplayer.cpp
#include "harness/Autoplayer.h"

#define OCTOTAP_BOTS(X) \
    X(1, SwipeFist)     \
    X(2, BackToBank)    \
    X(3, DragonBall)    \
    X(4, StepsHero)     \
    X(5, ComeFly)       \
    X(6, StickHero)     \
    X(7, PixelSword)    \
    X(8, PixelJump)

namespace octotap {

#define OCTOTAP_DECLARE_BOT(number, name) std::unique_ptr<Autoplayer> make##name##Autoplayer();
OCTOTAP_BOTS(OCTOTAP_DECLARE_BOT)
#undef OCTOTAP_DECLARE_BOT

namespace {

struct BotRow {
    int gameNo;
    std::unique_ptr<Autoplayer> (*make)();
};

#define OCTOTAP_BOT_ROW(number, name) {number, &make##name##Autoplayer},
constexpr BotRow kBots[] = {OCTOTAP_BOTS(OCTOTAP_BOT_ROW)};
#undef OCTOTAP_BOT_ROW

}  // namespace

std::unique_ptr<Autoplayer> makeAutoplayer(int gameNo) {
    for (const BotRow& row : kBots)
        if (row.gameNo == gameNo) return row.make();
    return nullptr;
}

}  // namespace octotap
