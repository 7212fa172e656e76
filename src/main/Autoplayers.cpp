#include "Autoplayer.h"

namespace octotap {

// One line per game that has a bot; each bot lives in its own <Game>Autoplayer.cpp.
std::unique_ptr<Autoplayer> makeAutoplayer(int gameNo) {
    switch (gameNo) {
        default: return nullptr;
    }
}

}  // namespace octotap
