#include "Autoplayer.h"

namespace octotap {

// The bot of this game is written with its play; until then the game has none.
std::unique_ptr<Autoplayer> makeBackToBankAutoplayer() { return nullptr; }

}  // namespace octotap
