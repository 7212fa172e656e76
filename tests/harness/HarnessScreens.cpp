// The navigator of the harness tests: the real home and results screens, which the bot driver and the
// monkey find their way through, around the test game standing in for whichever game is opened. Filled
// as each test begins.
#include <gtest/gtest.h>

#include "HarnessTestScene.h"
#include "app/Navigator.h"
#include "screens/GameOverScene.h"
#include "screens/HomeScene.h"

namespace octotap {

namespace {

class HarnessScreens : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        Navigator::setFactories([] { return HomeScene::createScene(); },
                                [](int gameNo, int) { return HarnessTestScene::createScene(gameNo); },
                                [](int gameNo, int score, int backgroundDraw) {
                                    return GameOverScene::createScene(gameNo, score, backgroundDraw);
                                });
    }
};

const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HarnessScreens);
    return true;
}();

}  // namespace

}  // namespace octotap
