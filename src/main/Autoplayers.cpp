/*
 * Maps a game number from 1 to 8 to a newly made bot by calling that game's own factory. A null
 * result means that the number is out of range or that the factory itself returned null, as
 * makeBackToBankAutoplayer does for game 2, so callers must test the pointer.
 */
#include "Autoplayer.h"

namespace octotap {

// Each bot lives in its own <Game>Autoplayer.cpp.
std::unique_ptr<Autoplayer> makeSwipeFistAutoplayer();
std::unique_ptr<Autoplayer> makeBackToBankAutoplayer();
std::unique_ptr<Autoplayer> makeDragonBallAutoplayer();
std::unique_ptr<Autoplayer> makeStepsHeroAutoplayer();
std::unique_ptr<Autoplayer> makeComeFlyAutoplayer();
std::unique_ptr<Autoplayer> makeStickHeroAutoplayer();
std::unique_ptr<Autoplayer> makePixelSwordAutoplayer();
std::unique_ptr<Autoplayer> makePixelJumpAutoplayer();

std::unique_ptr<Autoplayer> makeAutoplayer(int gameNo) {
    switch (gameNo) {
        case 1: return makeSwipeFistAutoplayer();
        case 2: return makeBackToBankAutoplayer();
        case 3: return makeDragonBallAutoplayer();
        case 4: return makeStepsHeroAutoplayer();
        case 5: return makeComeFlyAutoplayer();
        case 6: return makeStickHeroAutoplayer();
        case 7: return makePixelSwordAutoplayer();
        case 8: return makePixelJumpAutoplayer();
        default: return nullptr;
    }
}

}  // namespace octotap
