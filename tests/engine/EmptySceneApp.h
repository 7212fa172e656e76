#pragma once
// An application whose launch shows one empty scene and which does nothing on going to or coming back from
// the background: for tests of the window and the run loop around it.
#include "engine/platform/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace enginetest {

struct EmptySceneApp : eng::Application {
    bool applicationDidFinishLaunching() override {
        eng::Director::instance().runWithScene(eng::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace enginetest
