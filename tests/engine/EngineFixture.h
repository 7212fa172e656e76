#pragma once
// A clean headless engine for each test: 1536 x 2048 screen, no scene, nothing released pending.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& d = eng::Director::instance();
        d.reset();
        d.setFrameSize(1536, 2048);
        d.setDesignResolutionSize(1536, 2048);
    }
    void TearDown() override { eng::Director::instance().reset(); }

    /// Runs a fresh plain scene and returns it.
    eng::Scene* runScene() {
        auto s = eng::Scene::create();
        eng::Scene* raw = s.get();
        eng::Director::instance().runWithScene(std::move(s));
        return raw;
    }
    void step(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) eng::Director::instance().drawFrame(dt);
    }
};
