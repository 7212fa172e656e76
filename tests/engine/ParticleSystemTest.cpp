// Particle systems in a running scene, stepped by the director's frame loop: emission counts and rates,
// motion in units per second, particles left behind by a moving emitter, batched drawing and a picture.

#include "TempDir.h"
#include "engine/base/LogCapture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/store/FileUtils.h"
#include "support/PictureFile.h"
#include "support/RowName.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>

using eng::ParticleDescription;
using eng::ParticleSystem;
using eng::Vec2;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A still, white, square-particle emitter; each test changes what it is about.
ParticleDescription stillDescription(int maxParticles, float life) {
    ParticleDescription d;
    d.maxParticles = maxParticles;
    d.particleLifespan = life;
    d.startParticleSize = 20;
    d.finishParticleSize = -1;
    d.startColor = {1, 1, 1, 1};
    d.finishColor = {1, 1, 1, 1};
    return d;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& files = eng::FileUtils::instance();
        saved_ = files.searchPaths();
        files.clearSearchPaths();
        files.addSearchPath(std::string(OCTOTAP_TEST_DATA) + "/particles");
        files.purgeCachedEntries();
        files.resetNotFoundLog();
        auto& director = eng::Director::instance();
        director.reset();
        director.setFrameSize(384, 512);
        director.setDesignResolutionSize(1536, 2048);
        auto scene = eng::Scene::create();
        scene_ = scene.get();
        director.runWithScene(std::move(scene));
    }
    void TearDown() override {
        auto& director = eng::Director::instance();
        director.reset();
        director.setFrameSize(1536, 2048);
        director.setDesignResolutionSize(1536, 2048);
        auto& files = eng::FileUtils::instance();
        files.clearSearchPaths();
        for (const auto& p : saved_) files.addSearchPath(p);
        files.purgeCachedEntries();
    }
    static void step(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) eng::Director::instance().drawFrame(kFrame);
    }

    eng::Scene* scene_ = nullptr;
    std::vector<std::string> saved_;
};

TEST_F(ParticleSystemTest, EmitsAtMaxOverLifeUpToTheCountAndStopsAfterItsDuration) {
    // 20 particles living 2 s: 10 a second, never more than 20 alive.
    auto* ps = scene_->addChild(ParticleSystem::createWithDescription(stillDescription(20, 2.0f)));
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 10.0f);
    step(0.5f);
    EXPECT_NEAR(ps->getParticleCount(), 5, 1);
    step(3.0f);
    EXPECT_GE(ps->getParticleCount(), 19);
    EXPECT_LE(ps->getParticleCount(), 20);

    // The game trims a trail to fewer, shorter-lived particles.
    ps->setTotalParticles(4);
    EXPECT_EQ(ps->getParticleCount(), 4);
    ps->setLife(0.25f);
    ps->resetSystem();
    EXPECT_EQ(ps->getParticleCount(), 0);
    step(1.0f);
    EXPECT_LE(ps->getParticleCount(), 4);  // 10 a second living 0.25 s: two or three alive
    EXPECT_GE(ps->getParticleCount(), 2);

    // A limited duration stops emission; the system removes itself after its last particle.
    ps->setDuration(0.5f);
    ps->setAutoRemoveOnFinish(true);
    ps->resetSystem();
    eng::Ref<ParticleSystem> handle(ps);
    step(0.55f);
    EXPECT_FALSE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 0);
    step(0.5f);
    EXPECT_FALSE(handle) << "a finished system with auto-remove should be gone";
}

TEST_F(ParticleSystemTest, GravityEmitterMovesInUnitsPerSecond) {
    auto d = stillDescription(1, 10.0f);
    d.angle = 0;    // along +x
    d.speed = 120;  // units/s
    auto* ps = scene_->addChild(ParticleSystem::createWithDescription(d));
    ps->setPosition(300, 1000);
    ps->setGravity({0, -200});  // units/s², set from code
    ps->setEmissionRate(1000);  // born on the first frame
    step(1.0f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const Vec2 p = ps->particleWorldPositions().at(0);
    EXPECT_NEAR(p.x, 300 + 120 * 1.0f, 0.05f);
    // Half g t² below the start, give or take the frame stepping (one frame's worth of fall).
    EXPECT_NEAR(p.y, 1000 - 0.5f * 200 * 1.0f, 200 * kFrame * 1.0f);
}

TEST_F(ParticleSystemTest, RadialEmitterCirclesInwardsFromMaxToMinRadius) {
    auto d = stillDescription(1, 1.0f);
    d.emitterType = ParticleDescription::EmitterType::Radial;
    d.angle = 0;
    d.maxRadius = 100;
    d.minRadius = 0;
    d.rotatePerSecond = 90;
    auto* ps = scene_->addChild(ParticleSystem::createWithDescription(d));
    ps->setPosition(700, 700);
    ps->setEmissionRate(1000);
    step(0.5f);
    ASSERT_EQ(ps->getParticleCount(), 1);
    const Vec2 p = ps->particleWorldPositions().at(0) - Vec2(700, 700);
    EXPECT_NEAR(p.length(), 50.0f, 1.0f);  // halfway from 100 to 0
    EXPECT_NEAR(static_cast<double>(std::atan2(-p.y, -p.x)) * 180 / M_PI, 45.0f,
                1.0f);  // a quarter turn a second, half a second in
}

struct Positioning {
    const char* name;
    ParticleSystem::PositionType type;
    bool staysBehind;
};

class ParticlePositioningTest : public ParticleSystemTest, public testing::WithParamInterface<Positioning> {};

TEST_P(ParticlePositioningTest, EmittedParticlesStayBehindWhenTheEmitterMoves) {
    const Positioning& c = GetParam();
    auto* hero = scene_->addChild(eng::Node::create());
    hero->setPosition(100, 100);
    auto* ps = hero->addChild(ParticleSystem::createWithDescription(stillDescription(200, 10.0f)), -1);
    ps->setPosition(10, 0);
    ps->setPositionType(c.type);
    step(0.5f);
    const int before = ps->getParticleCount();
    ASSERT_GT(before, 0);
    for (const Vec2& p : ps->particleWorldPositions()) EXPECT_NEAR(p.distance({110, 100}), 0, 1e-3f);

    hero->setPosition(500, 100);
    step(kFrame * 3);
    const auto positions = ps->particleWorldPositions();
    ASSERT_GT(static_cast<int>(positions.size()), before);
    for (size_t i = 0; i < static_cast<size_t>(before); ++i) {
        EXPECT_NEAR(positions[i].distance(c.staysBehind ? Vec2(110, 100) : Vec2(510, 100)), 0, 1e-3f) << i;
    }
    // Births during the jump lie along the emitter's path, ending at its new place.
    EXPECT_NEAR(positions.back().distance({510, 100}), 0, 1e-3f);
    for (const Vec2& p : positions) {
        EXPECT_NEAR(p.y, 100, 1e-3f);
        EXPECT_GE(p.x, 110 - 1e-3f);
        EXPECT_LE(p.x, 510 + 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, ParticlePositioningTest,
                         testing::Values(Positioning{"Free", ParticleSystem::PositionType::Free, true},
                                         Positioning{"Grouped", ParticleSystem::PositionType::Grouped, false}),
                         RowName());

struct BadEffect {
    const char* name;
    const char* file;
};

class ParticleBadEffectTest : public ParticleSystemTest, public testing::WithParamInterface<BadEffect> {};

TEST_P(ParticleBadEffectTest, MissingOrBrokenDescriptionGivesAnEmptySystemThatDrawsNothing) {
    eng::forgetFailedParticleDescriptions();
    const char* file = GetParam().file;
    // A bad effect is reported the first time only, not again at every use.
    for (const size_t logLines : {size_t{1}, size_t{0}}) {
        SCOPED_TRACE(logLines ? "first use" : "second use");
        eng::LogCapture logs;
        auto* ps = scene_->addChild(ParticleSystem::create(file));
        EXPECT_EQ(logs.count(std::string("particle description '") + file + "'"), logLines);
        EXPECT_FALSE(ps->isValid());
        ps->setTotalParticles(50);
        ps->setLife(1);
        ps->setEmissionRate(100);
        step(0.5f);
        EXPECT_EQ(ps->getParticleCount(), 0);
        eng::Director::instance().buildDrawList();
        EXPECT_EQ(eng::Director::instance().drawList().quadCount(), 0);
        ps->removeFromParent();
        step(kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ParticleBadEffectTest,
                         testing::Values(BadEffect{"NoSuchFile", "no_such_effect.plist"},
                                         BadEffect{"CutShort", "broken_truncated.plist"}),
                         RowName());

TEST_F(ParticleSystemTest, DrawsOneBatchWithTheDescriptionsTextureBlendAndFade) {
    eng::TextureCache::instance().removeAll();
    auto* holder = scene_->addChild(eng::Node::create());
    auto* ps = holder->addChild(ParticleSystem::create("gravity_fire.plist"));
    ASSERT_TRUE(ps->isValid());
    ps->setPosition(768, 600);
    // dot4_embedded.png exists nowhere on disk: the picture is the one packed into the file.
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_FALSE(ps->getTexture()->isPlaceholder());
    EXPECT_EQ(ps->getTexture()->pixelWidth(), 4);
    EXPECT_EQ(ps->getBlendMode(), eng::BlendMode::Additive);  // source alpha, destination one
    step(0.5f);
    ASSERT_GT(ps->getParticleCount(), 50);

    auto& director = eng::Director::instance();
    director.buildDrawList();
    const auto& list = director.drawList();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, ps->getTexture());
    EXPECT_EQ(list.batches()[0].blend, eng::BlendMode::Additive);
    EXPECT_EQ(list.quadCount(), ps->getParticleCount());
    int alphaFull = 0;
    for (const auto& v : list.vertices()) alphaFull += v.color.a;

    // Opacity cascades from a parent: a fading node takes its particles with it.
    holder->setOpacity(128);
    director.buildDrawList();
    int alphaHalf = 0;
    for (const auto& v : director.drawList().vertices()) alphaHalf += v.color.a;
    EXPECT_NEAR(static_cast<double>(alphaHalf) / alphaFull, 128.0 / 255.0, 0.02);

    ps->setTexture("dot4.png");
    EXPECT_EQ(ps->getTexture()->pixelHeight(), 4);
    director.buildDrawList();
    EXPECT_EQ(director.drawList().batches()[0].texture, ps->getTexture());
}

TEST_F(ParticleSystemTest, HeadlessScreenshotShowsTheParticles) {
    auto d = stillDescription(300, 5.0f);
    d.startParticleSize = 48;
    d.startColor = {1.0f, 0.6f, 0.1f, 1.0f};
    d.finishColor = {1.0f, 0.1f, 0.0f, 0.4f};
    d.sourcePositionVarianceX = 300;
    d.sourcePositionVarianceY = 150;
    d.speed = 30;
    d.angleVariance = 180;
    auto* ps = scene_->addChild(ParticleSystem::createWithDescription(d));
    ps->setPosition(768, 1024);
    step(1.5f);

    enginetest::TempDir dir;
    const std::string path = (dir / "particles.png").string();
    ASSERT_TRUE(eng::Director::instance().saveScreenshot(path));
    const eng::SurfacePtr shot = loadRgbaPicture(path);
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = shot.get();
    // The emitter covers the middle of the 384 x 512 picture (design 1536 x 2048 at a quarter):
    // births over x 468..1068, y 874..1174 in design units, drifting at most 45 units plus half a particle,
    // so the middle holds orange and the margins stay black.
    int orangeInside = 0, litOutside = 0;
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            const uint8_t* p = px + y * rgba->pitch + x * 4;
            const bool lit = p[0] > 60;
            const bool inside = x > 100 && x < 284 && y > 200 && y < 312;
            if (inside && lit && p[0] > p[2] + 40) ++orangeInside;
            if (!inside && (x < 90 || x > 294 || y < 190 || y > 322) && lit) ++litOutside;
        }
    }
    EXPECT_GT(orangeInside, 184 * 112 / 4) << "too few particle pixels in " << path;
    EXPECT_EQ(litOutside, 0);
    if (const char* keep = std::getenv("OCTOTAP_KEEP_SCREENSHOTS")) {
        std::filesystem::copy_file(path, std::string(keep) + "/particles.png",
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
