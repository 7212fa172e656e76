#include "app/Navigator.h"

#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Texture.h"

namespace {
constexpr eng::LogTag kLog{"navigator"};
}  // namespace

namespace {

struct Slots {
    Navigator::HomeFactory home;
    Navigator::GameFactory game;
    Navigator::ResultsFactory results;
};

Slots& slots() {
    static Slots s;
    return s;
}

void open(std::unique_ptr<eng::Scene> scene) {
    if (scene) eng::Director::instance().replaceScene(std::move(scene), Navigator::kFadeSeconds);
}

// The next screen's pictures are decoded on worker threads during the fade's first half (most are under way
// already, since the finger landed on the icon); the screen is built once they are ready, so neither its
// building nor its play waits for a decode.
void openWhenDecoded(std::function<std::unique_ptr<eng::Scene>()> build, const std::vector<std::string>& pictures) {
    auto& cache = eng::TextureCache::instance();
    auto held = std::make_shared<eng::PictureHold>(cache.hold(pictures));
    // What the screens before left behind makes room for the new screen's pictures.
    cache.dropUnusedRecent();
    eng::Director::instance().replaceSceneWhenReady([build = std::move(build), held] { return build(); },
                                                    Navigator::kFadeSeconds, [held] { return held->isReady(); });
}

}  // namespace

void Navigator::setFactories(HomeFactory home, GameFactory game, ResultsFactory results) {
    slots() = {std::move(home), std::move(game), std::move(results)};
}

std::unique_ptr<eng::Scene> Navigator::homeScene() {
    if (!slots().home) {
        eng::log(kLog, "no home screen to open (slot not filled)");
        return nullptr;
    }
    return slots().home();
}

std::unique_ptr<eng::Scene> Navigator::gameScene(int gameNo) {
    if (!slots().game) {
        eng::log(kLog, "no game %d to open (slot not filled)", gameNo);
        return nullptr;
    }
    return slots().game(gameNo);
}

std::unique_ptr<eng::Scene> Navigator::resultsScene(int gameNo, int score) {
    if (!slots().results) {
        eng::log(kLog, "no results of game %d to open (slot not filled)", gameNo);
        return nullptr;
    }
    return slots().results(gameNo, score);
}

void Navigator::openHome() { open(homeScene()); }
void Navigator::openGame(int gameNo) {
    if (!slots().game) {
        eng::log(kLog, "no game %d to open (slot not filled)", gameNo);
        return;
    }
    openWhenDecoded([gameNo] { return gameScene(gameNo); }, GameCatalogue::scenePictures(gameNo));
}

// Built at once: the results screen stores the finished game's number and score as play ends. Its pictures
// were decoded during play (the game holds them from Play on).
void Navigator::openResults(int gameNo, int score) { open(resultsScene(gameNo, score)); }
