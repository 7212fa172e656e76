#pragma once
// The games, by number: the one list every table of games is made from. Each row names a game's number and
// its name, from which its pieces are named: the frame table k<Name>Frame (app/GameFrames.cpp), the scene
// class <Name>GameScene (games/, its factory in shell/GameScenes.cpp) and the bot make<Name>Autoplayer()
// (harness/<Name>GameSceneAutoplayer.cpp, listed in harness/BotTable.cpp). A game left out of one of those
// tables fails to build; tests/CMakeLists.txt reads its rows from here too.
#define OCTOTAP_GAMES(X) \
    X(1, SwipeFist)      \
    X(2, BackToBank)     \
    X(3, DragonBall)     \
    X(4, StepsHero)      \
    X(5, ComeFly)        \
    X(6, StickHero)      \
    X(7, PixelSword)     \
    X(8, PixelJump)

namespace octotap {

#define OCTOTAP_COUNT_GAME(number, name) +1
/// How many games there are; they are numbered 1 to kGameCount in the order of the list.
inline constexpr int kGameCount = 0 OCTOTAP_GAMES(OCTOTAP_COUNT_GAME);
#undef OCTOTAP_COUNT_GAME

namespace gamelist_detail {
#define OCTOTAP_GAME_NUMBER(number, name) number,
inline constexpr int kNumbers[] = {OCTOTAP_GAMES(OCTOTAP_GAME_NUMBER)};
#undef OCTOTAP_GAME_NUMBER
constexpr bool numberedInOrder() {
    for (int i = 0; i < kGameCount; ++i)
        if (kNumbers[i] != i + 1) return false;
    return true;
}
static_assert(numberedInOrder(), "the games are numbered 1, 2, 3, ... in the order of the list");
}  // namespace gamelist_detail

}  // namespace octotap
