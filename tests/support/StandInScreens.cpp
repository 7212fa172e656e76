/*
 * Fills the navigator with factories that note each request in one shared list and return a scene
 * whose only layer carries that request. The list tells what was built, the running scene's layer
 * what is showing. A test listener renews both before each test.
 */
#include "support/StandInScreens.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "app/Navigator.h"
#include "engine/scene/Director.h"

namespace octotap {

namespace {

std::vector<ScreenRequest>& built() {
    static std::vector<ScreenRequest> requests;
    return requests;
}

// The request counts once the scene is built, even if it never runs.
std::unique_ptr<eng::Scene> standIn(ScreenRequest request) {
    built().push_back(request);
    auto scene = eng::Scene::create();
    scene->addChild(std::make_unique<StandInScreen>(request));
    return scene;
}

class FreshStandIns : public ::testing::EmptyTestEventListener {
    // Comes before the fixture is constructed, so requests from its constructor or SetUp are kept.
    void OnTestStart(const ::testing::TestInfo&) override {
        StandInScreens::install();
        built().clear();
    }
};

// Initialised before main; GoogleTest then owns the listener.
const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStandIns);
    return true;
}();

}  // namespace

void PrintTo(const ScreenRequest& request, std::ostream* out) {
    switch (request.screen) {
        case ScreenRequest::Screen::Home:
            *out << "home";
            break;
        case ScreenRequest::Screen::Game:
            *out << "game " << request.gameNo;
            break;
        case ScreenRequest::Screen::Results:
            *out << "results of game " << request.gameNo << " with score " << request.score;
            break;
    }
}

void StandInScreens::install() {
    // The last int is dropped: results called with (4, 3, 7) records game 4, score 3.
    Navigator::setFactories([] { return standIn(ScreenRequest::home()); },
                            [](int gameNo, int) { return standIn(ScreenRequest::game(gameNo)); },
                            [](int gameNo, int score, int) { return standIn(ScreenRequest::results(gameNo, score)); });
}

const std::vector<ScreenRequest>& StandInScreens::requests() { return built(); }
void StandInScreens::clearRequests() { built().clear(); }

std::optional<ScreenRequest> StandInScreens::showing() {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return std::nullopt;
    // Only the first child is tried, where standIn puts its layer.
    const auto* screen = dynamic_cast<const StandInScreen*>(scene->getChildren().front());
    if (!screen) return std::nullopt;
    return screen->request();
}

}  // namespace octotap
