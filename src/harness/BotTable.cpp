// The bot of each game, made from the list of games: a bot is its own <Name>GameSceneAutoplayer.cpp
// defining make<Name>Autoplayer(), and a game in the list without one fails to link.
#include "app/GameList.h"
#include "harness/Autoplayer.h"

namespace octotap {

#define OCTOTAP_DECLARE_BOT(number, name) std::unique_ptr<Autoplayer> make##name##Autoplayer();
OCTOTAP_GAMES(OCTOTAP_DECLARE_BOT)
#undef OCTOTAP_DECLARE_BOT

namespace {

using BotFactory = std::unique_ptr<Autoplayer> (*)();

// Index 0 is game 1.
#define OCTOTAP_BOT_ROW(number, name) &make##name##Autoplayer,
constexpr BotFactory kBots[] = {OCTOTAP_GAMES(OCTOTAP_BOT_ROW)};
#undef OCTOTAP_BOT_ROW

}  // namespace

std::unique_ptr<Autoplayer> makeAutoplayer(int gameNo) {
    return gameNo >= 1 && gameNo <= kGameCount ? kBots[gameNo - 1]() : nullptr;
}

}  // namespace octotap
