#include "app/Navigator.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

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
void Navigator::openGame(int gameNo) { open(gameScene(gameNo)); }
void Navigator::openResults(int gameNo, int score) { open(resultsScene(gameNo, score)); }
