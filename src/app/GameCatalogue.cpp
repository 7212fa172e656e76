#include "app/GameCatalogue.h"

#include <limits>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "games/BackToBankGameScene.h"
#include "games/ComeFlyGameScene.h"
#include "games/DragonBallGameScene.h"
#include "games/PixelJumpGameScene.h"
#include "games/PixelSwordGameScene.h"
#include "games/StepsHeroGameScene.h"
#include "games/StickHeroGameScene.h"
#include "games/SwipeFistGameScene.h"

int currentGameNo = 0;
int currentNumberScore = 0;

namespace {

struct GameEntry {
    const char* sceneClass;
    const char* titleEnglish;
    const char* titleChinese;
    const char* bestKey;
    std::unique_ptr<eng::Scene> (*createScene)();
};

// Index 0 is game 1. Restart on the results screen and the home icons both go through this table, so the
// two always open the same game for a number.
const GameEntry kGames[GameCatalogue::kGameCount] = {
    {"SwipeFistGameScene", "Deda Zarer", "duva", "SWIPEFISTBEST", &SwipeFistGameScene::createScene},
    {"BackToBankGameScene", "Devuv Aravaz", "duzo", "BACKTOBANKBEST", &BackToBankGameScene::createScene},
    {"DragonBallGameScene", "Vovaza Vivu", "zoda", "DRAGONBALLBEST", &DragonBallGameScene::createScene},
    {"StepsHeroGameScene", "Zuza Red", "reza", "STEPSHEROBEST", &StepsHeroGameScene::createScene},
    {"ComeFlyGameScene", "Zavi Zav", "zozi", "COMEFLYBEST", &ComeFlyGameScene::createScene},
    {"StickHeroGameScene", "Veriz Uviv", "zuzo", "STICKHEROBEST", &StickHeroGameScene::createScene},
    {"PixelSwordGameScene", "Zodod & Oriv", "zodi", "PIXELSWORDBEST", &PixelSwordGameScene::createScene},
    {"PixelJumpGameScene", "Rar Uziv", "dari", "PIXELJUMPBEST", &PixelJumpGameScene::createScene},
};

const GameEntry* entry(int gameNo) {
    return GameCatalogue::isGameNumber(gameNo) ? &kGames[gameNo - 1] : nullptr;
}

eng::UserDefault& store() { return eng::UserDefault::instance(); }

void writeBool(const char* key, bool value) {
    store().setBoolForKey(key, value);
    store().flush();
}

void writeInt(const char* key, int value) {
    store().setIntegerForKey(key, value);
    store().flush();
}

// Adds one to a counter and saves it; a counter at the largest int stays there instead of wrapping negative.
int countOne(const char* key) {
    const int now = store().getIntegerForKey(key, 0);
    const int next = now < std::numeric_limits<int>::max() ? now + 1 : now;
    writeInt(key, next);
    return next;
}

}  // namespace

bool GameCatalogue::isGameNumber(int gameNo) { return gameNo >= 1 && gameNo <= kGameCount; }

const char* GameCatalogue::sceneClassName(int gameNo) {
    const GameEntry* e = entry(gameNo);
    return e ? e->sceneClass : "";
}

const char* GameCatalogue::title(int gameNo, int language) {
    const GameEntry* e = entry(gameNo);
    if (!e) return "";
    return language == 1 ? e->titleChinese : e->titleEnglish;
}

std::string GameCatalogue::iconPicture(int gameNo) { return "gameicon" + std::to_string(gameNo) + ".png"; }

const char* GameCatalogue::bestScoreKey(int gameNo) {
    const GameEntry* e = entry(gameNo);
    return e ? e->bestKey : "";
}

std::unique_ptr<eng::Scene> GameCatalogue::createGameScene(int gameNo) {
    const GameEntry* e = entry(gameNo);
    if (!e) {
        eng::log("no game has the number %d (games are 1 to %d)", gameNo, kGameCount);
        return nullptr;
    }
    auto scene = e->createScene();
    if (!scene) eng::log("cannot build the scene of game %d (%s)", gameNo, e->sceneClass);
    return scene;
}

bool GameCatalogue::isSoundOn() { return store().getBoolForKey(kSoundKey, true); }
int GameCatalogue::finishedGames() { return store().getIntegerForKey(kGameTimesKey, 0); }
bool GameCatalogue::hasReviewed() { return store().getBoolForKey(kReviewKey, false); }
int GameCatalogue::homeVisits() { return store().getIntegerForKey(kAskReviewKey, 0); }

int GameCatalogue::bestScore(int gameNo) {
    const GameEntry* e = entry(gameNo);
    return e ? store().getIntegerForKey(e->bestKey, 0) : 0;
}

void GameCatalogue::setSoundOn(bool on) { writeBool(kSoundKey, on); }
void GameCatalogue::setFinishedGames(int count) { writeInt(kGameTimesKey, count); }
int GameCatalogue::countFinishedGame() { return countOne(kGameTimesKey); }
int GameCatalogue::countHomeVisit() { return countOne(kAskReviewKey); }
void GameCatalogue::setReviewed(bool reviewed) { writeBool(kReviewKey, reviewed); }
void GameCatalogue::setHomeVisits(int count) { writeInt(kAskReviewKey, count); }

void GameCatalogue::setBestScore(int gameNo, int best) {
    const GameEntry* e = entry(gameNo);
    if (!e) {
        eng::log("best score %d not stored: no game has the number %d", best, gameNo);
        return;
    }
    writeInt(e->bestKey, best);
}

std::vector<std::string> GameCatalogue::scenePictures(int gameNo) {
    // Game 3 draws one of four backgrounds at random and game 6 has none; the pixel games' pictures are
    // small and live in a folder only those games search.
    switch (gameNo) {
        case 1: return {"swipefistbg.png", "tips1.png"};
        case 2: return {"backtobankbg.png", "tips2.png"};
        case 3: return {"tips3.png"};
        case 4: return {"stepherobg.png", "tips4.png"};
        case 5: return {"comeflybg.png", "tips5.png"};
        case 6: return {"tips6.png"};
        default: return {};
    }
}
