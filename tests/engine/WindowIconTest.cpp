// The window shows the game's icon, read through the picture cache (which headless keeps only packed): the
// real window loop, on SDL's dummy video driver.
#include <gtest/gtest.h>

#include "EmptySceneApp.h"
#include "EngineFixture.h"
#include "engine/base/LogCapture.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/Application.h"
#include "engine/platform/Services.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

using namespace eng;

using WindowIconTest = EngineTest;

TEST_F(WindowIconTest, TheIconIsReadEvenWhenTheCacheKeepsItPackedOnly) {
    auto& cache = TextureCache::instance();
    cache.removeAll();
    const std::string icon = std::string(OCTOTAP_SOURCE_ASSETS) + "/res/appicon.png";
    // Decoded and packed ahead while nothing shows pictures, then asked for headless: kept packed only.
    {
        PictureHold held = cache.hold({icon});
        while (!held.isReady()) SDL_Delay(1);
        ASSERT_FALSE(cache.addImage(icon)->isPlaceholder());
    }
    LogCapture logs;
    enginetest::EmptySceneApp app;
    RunOptions o;
    o.runOnHiddenDriver = true;
    o.width = 300;
    o.height = 400;
    o.frames = 2;
    o.iconPath = icon;
    EXPECT_EQ(runApplication(app, o), 0);
    Services::setAllowSystemCalls(false);
    EXPECT_EQ(logs.count("no window icon"), 0u);
    cache.removeAll();
}
