// Linked into the test binaries whose scenes hand over to other screens: the navigator opens the real home,
// game and results scenes, as after launch.
#include <gtest/gtest.h>

#include "shell/GameScenes.h"

namespace {

class RealScreens : public ::testing::Environment {
public:
    void SetUp() override { GameScenes::installNavigator(); }
};

const auto* const kRealScreens = ::testing::AddGlobalTestEnvironment(new RealScreens);

}  // namespace
