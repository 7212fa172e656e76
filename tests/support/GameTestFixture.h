#pragma once
// A clean, headless game for each test, and the means to drive it through the engine's own input and
// clock: frames of 1/60 s, touches in design units, nodes found by name, tag or picture, the settings store
// in a fresh folder, sound into a recording, a fixed clock and scriptable random draws, log lines captured.
//
//     class MyGameTest : public GameTestFixture {};
//     TEST_F(MyGameTest, PlayStarts) {
//         runScene(StickHeroGameScene::createScene());
//         tapNode(findByName("play"));
//         EXPECT_TRUE(layer<StickHeroGameScene>()->isGameStarted());
//     }
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/LogCapture.h"
#include "engine/base/Random.h"
#include "engine/platform/Services.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/FileUtils.h"
#include "engine/store/UserDefault.h"

namespace octotap {

class GameTestFixture : public ::testing::Test {
public:
    /// Length of one frame, seconds.
    static constexpr float kFrame = 1.0f / 60.0f;
    /// What the injected clock reads at the start of each test (seconds since the epoch).
    static constexpr double kClockStart = 1'700'000'000.0;

protected:
    void SetUp() override {
        logs_.emplace();
        auto& d = eng::Director::instance();
        d.reset();
        setFrameSize(1536, 2048);
        d.setDesignResolutionSize(1536, 2048);

        auto& files = eng::FileUtils::instance();
        files.setAssetRoot(OCTOTAP_SOURCE_ASSETS);
        files.clearSearchPaths();
        files.purgeCachedEntries();
        files.resetNotFoundLog();
        files.addSearchPath("sound");  // as the launch does, before any scene adds its own folders

        makeDataDir();
        eng::UserDefault::instance().setDataDir(dataDir_);

        auto recording = std::make_unique<eng::RecordingAudioBackend>();
        audio_ = recording.get();
        audio_->setClock([] { return eng::Director::instance().getTotalTime(); });
        previousAudio_ = eng::AudioEngine::instance().setBackend(std::move(recording));

        setClock(kClockStart);
        eng::Random::setSource(nullptr);
        eng::Random::seed(1);
        eng::Services::clearRequests();
        eng::Services::setLanguageOverride(0);
        currentGameNo = 0;
        currentNumberScore = 0;
    }

    void TearDown() override {
        eng::Director::instance().reset();
        eng::AudioEngine::instance().setBackend(std::move(previousAudio_));
        audio_ = nullptr;
        eng::Clock::setSource(nullptr);
        eng::Random::setSource(nullptr);
        eng::Services::setLanguageOverride(std::nullopt);
        eng::Services::clearRequests();
        eng::FileUtils::instance().clearSearchPaths();
        eng::UserDefault::instance().waitForWrites();  // before its folder goes
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
        // A failing test shows what the game logged; a passing one stays quiet.
        if (HasFailure())
            for (const auto& line : logs_->lines()) std::fprintf(stderr, "  log: %s\n", line.c_str());
        logs_.reset();
    }

    // --- set-up ---

    /// Screen size in pixels; the visible size follows (height 2048, width by the aspect ratio).
    void setFrameSize(int widthPx, int heightPx) { eng::Director::instance().setFrameSize(widthPx, heightPx); }
    [[nodiscard]] eng::Size visibleSize() const { return eng::Director::instance().getVisibleSize(); }
    /// 1 Chinese, 0 English (the default of these tests).
    void setLanguage(int code) { eng::Services::setLanguageOverride(code); }
    /// The clock reads `seconds` (since the epoch) from now on.
    void setClock(double seconds) {
        eng::Clock::setSource([seconds] { return seconds; });
    }
    /// Every random draw comes from `draws`, in order, starting over when they run out.
    void scriptRandom(std::vector<int> draws) {
        auto index = std::make_shared<size_t>(0);
        eng::Random::setSource([draws = std::move(draws), index] {
            int v = draws.empty() ? 0 : draws[*index % draws.size()];
            ++*index;
            return v;
        });
    }

    // --- scenes ---

    /// Launches the game as the desktop program does (launch sequence, home screen, music).
    eng::Scene* runScene(std::unique_ptr<eng::Scene> scene) {
        EXPECT_NE(scene, nullptr) << "the scene could not be built";
        if (!scene) return nullptr;
        eng::Scene* raw = scene.get();
        eng::Director::instance().runWithScene(std::move(scene));
        step();
        return raw;
    }
    [[nodiscard]] eng::Scene* scene() const { return eng::Director::instance().getRunningScene(); }
    /// The running scene's first child as T (the screen or game layer), or null when it is another class.
    template <class T>
    [[nodiscard]] T* layer() const {
        eng::Scene* s = scene();
        if (!s || s->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<T*>(s->getChildren().front());
    }
    /// Steps until no scene fade is going on (at most `maxSeconds`).
    void finishTransition(float maxSeconds = 2.0f) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kFrame) && eng::Director::instance().isInTransition(); ++i)
            step();
        // The old scene is released at the end of the fade's last frame.
        step();
    }

    // --- time ---

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::instance().drawFrame(kFrame);
    }
    /// Steps whole frames covering `seconds`.
    void stepSeconds(float seconds) { step(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f))); }

    // --- touches (design units, y up); each call queues one event and runs the frame that delivers it ---

    void touchDown(float x, float y, int id = 0) { queue(eng::TouchPhase::Down, id, {x, y}); }
    void touchMove(float x, float y, int id = 0) { queue(eng::TouchPhase::Move, id, {x, y}); }
    void touchUp(float x, float y, int id = 0) { queue(eng::TouchPhase::Up, id, {x, y}); }
    void touchCancel(float x, float y, int id = 0) { queue(eng::TouchPhase::Cancel, id, {x, y}); }
    /// Finger down, then up one frame later, at the same place.
    void tap(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
    }
    void tap(eng::Vec2 p) { tap(p.x, p.y); }
    /// Taps the centre of a node (a button, an icon); fails the test when node is null.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr) << "no node to tap";
        tap(centreOf(node));
    }
    /// Finger down at `from`, `moves` equal moves to `to`, up at `to`.
    void drag(eng::Vec2 from, eng::Vec2 to, int moves = 5) {
        touchDown(from.x, from.y);
        for (int i = 1; i <= moves; ++i) {
            eng::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves));
            touchMove(p.x, p.y);
        }
        touchUp(to.x, to.y);
    }
    /// Centre of a node's content in screen design units.
    [[nodiscard]] static eng::Vec2 centreOf(const eng::Node* node) {
        eng::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    // --- finding nodes in the running scene ---

    /// Every node below root (the running scene by default), parents before children, for which pred holds.
    [[nodiscard]] std::vector<eng::Node*> findAll(const std::function<bool(eng::Node*)>& pred,
                                                  eng::Node* root = nullptr) const {
        std::vector<eng::Node*> out;
        if (!root) root = scene();
        if (root) walk(root, pred, out);
        return out;
    }
    [[nodiscard]] eng::Node* findByName(const std::string& name, eng::Node* root = nullptr) const {
        auto all = findAll([&](eng::Node* n) { return n->getName() == name; }, root);
        return all.empty() ? nullptr : all.front();
    }
    [[nodiscard]] eng::Node* findByTag(int tag, eng::Node* root = nullptr) const {
        auto all = findAll([&](eng::Node* n) { return n->getTag() == tag; }, root);
        return all.empty() ? nullptr : all.front();
    }
    /// Sprites showing the picture of that file name (placeholders of missing pictures show no name).
    [[nodiscard]] std::vector<eng::Sprite*> findSprites(const std::string& picture, eng::Node* root = nullptr) const {
        std::vector<eng::Sprite*> out;
        for (eng::Node* n : findAll([&](eng::Node* n) { return pictureOf(n) == picture; }, root))
            out.push_back(static_cast<eng::Sprite*>(n));
        return out;
    }
    [[nodiscard]] eng::Sprite* findSprite(const std::string& picture, eng::Node* root = nullptr) const {
        auto all = findSprites(picture, root);
        return all.empty() ? nullptr : all.front();
    }
    /// File name of the picture a sprite shows ("" for other nodes, empty sprites and placeholders).
    [[nodiscard]] static std::string pictureOf(const eng::Node* node) {
        auto* s = dynamic_cast<const eng::Sprite*>(node);
        if (!s || !s->getTexture() || s->getTexture()->isPlaceholder()) return "";
        return s->getTexture()->name();
    }

    // --- what the game did ---

    [[nodiscard]] eng::UserDefault& store() const { return eng::UserDefault::instance(); }
    /// The settings file as it is on disk ("" when it was never written).
    [[nodiscard]] std::string storeFileText() const {
        eng::UserDefault::instance().waitForWrites();
        std::ifstream in(eng::UserDefault::instance().filePath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// True when the settings file on disk has a line for `key`.
    [[nodiscard]] bool storeFileHasKey(const std::string& key) const {
        std::istringstream in(storeFileText());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + "=", 0) == 0) return true;
        return false;
    }
    [[nodiscard]] eng::RecordingAudioBackend& audio() const { return *audio_; }
    [[nodiscard]] eng::LogCapture& logs() { return *logs_; }
    /// The advertisement and open-URL requests so far, oldest first.
    [[nodiscard]] const std::vector<std::string>& serviceRequests() const { return eng::Services::requests(); }
    [[nodiscard]] int countRequests(const std::string& line) const {
        int n = 0;
        for (const auto& r : serviceRequests()) n += r == line;
        return n;
    }

    /// Renders the running scene now into a PNG at the frame size (folders are made); true when written.
    bool screenshot(const std::string& path) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        return eng::Director::instance().saveScreenshot(path);
    }
    /// The fresh folder of this test's settings file.
    [[nodiscard]] const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    void queue(eng::TouchPhase phase, int id, eng::Vec2 p) {
        eng::Director::instance().queueTouch(phase, id, p);
        step();
    }
    static void walk(eng::Node* n, const std::function<bool(eng::Node*)>& pred, std::vector<eng::Node*>& out) {
        if (pred(n)) out.push_back(n);
        for (eng::Node* c : n->getChildren()) walk(c, pred, out);
    }
    void makeDataDir() {
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            dataDir_ = base / ("octotap-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
            if (std::filesystem::create_directory(dataDir_)) break;
        }
    }

    std::optional<eng::LogCapture> logs_;
    eng::RecordingAudioBackend* audio_ = nullptr;  // owned by AudioEngine while installed
    std::unique_ptr<eng::AudioBackend> previousAudio_;
    std::filesystem::path dataDir_;
};

}  // namespace octotap
