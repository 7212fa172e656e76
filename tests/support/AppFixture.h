#pragma once
// GameTestFixture with the application object: launchApp() runs the launch as the platform would.
#include <memory>

#include "shell/GameApp.h"
#include "support/GameTestFixture.h"

namespace octotap {

class AppFixture : public GameTestFixture {
protected:
    void TearDown() override {
        // The scenes go before the application object, as at a real exit.
        eng::Director::instance().reset();
        app_.reset();
        GameTestFixture::TearDown();
    }

    GameApp& launchApp() {
        app_ = std::make_unique<GameApp>();
        app_->applicationWillFinishLaunching();
        app_->initGLContextAttrs();
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        return *app_;
    }
    [[nodiscard]] GameApp* app() const { return app_.get(); }

private:
    std::unique_ptr<GameApp> app_;
};

}  // namespace octotap
