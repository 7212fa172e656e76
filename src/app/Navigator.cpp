#include "app/Navigator.h"

#include <string>
#include <utility>
#include <vector>

#include "app/GameCatalogue.h"
#include "app/GameFrame.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace octotap {

namespace {
constexpr eng::LogTag kLog{"navigator"};
}  // namespace

namespace {

struct Slots {
    Navigator::HomeFactory home;
    Navigator::GameFactory game;
    Navigator::ResultsFactory results;
    std::function<std::vector<std::string>()> homePictures;
};

Slots& slots() {
    static Slots s;
    return s;
}

// The next screen's pictures are decoded on worker threads during the fade's first half (most are under way
// already, since the finger landed on the icon); the screen comes in at the fade's middle once they are
// ready, so neither its building nor its play waits for a decode. `atMiddle`, when given, runs once at the
// middle, before the screen is built, and names more pictures to wait for (a background it drew).
void openWhenDecoded(std::function<std::unique_ptr<eng::Scene>()> build, const std::vector<std::string>& pictures,
                     std::function<std::vector<std::string>()> atMiddle = nullptr) {
    struct Waiting {
        eng::PictureHold pictures, drawn;
        std::function<std::vector<std::string>()> atMiddle;
        void reachMiddle() {
            if (auto at = std::exchange(atMiddle, nullptr)) drawn = eng::TextureCache::instance().hold(at());
        }
    };
    auto& cache = eng::TextureCache::instance();
    auto waiting = std::make_shared<Waiting>(Waiting{cache.hold(pictures), {}, std::move(atMiddle)});
    // What the screens before left behind makes room for the new screen's pictures.
    cache.dropUnusedRecent();
    eng::Director::instance().replaceSceneWhenReady(
        [build = std::move(build), waiting] {
            waiting->reachMiddle();
            return build();
        },
        Navigator::kFadeSeconds,
        [waiting] {
            waiting->reachMiddle();
            return waiting->pictures.isReady() && waiting->drawn.isReady();
        });
}

}  // namespace

void Navigator::setFactories(HomeFactory home, GameFactory game, ResultsFactory results) {
    slots() = Slots{std::move(home), std::move(game), std::move(results), {}};
}

std::unique_ptr<eng::Scene> Navigator::homeScene() {
    if (!slots().home) {
        eng::log(kLog, "no home screen to open (slot not filled)");
        return nullptr;
    }
    return slots().home();
}

std::unique_ptr<eng::Scene> Navigator::gameScene(int gameNo, int backgroundDraw) {
    if (!slots().game) {
        eng::log(kLog, "no game %d to open (slot not filled)", gameNo);
        return nullptr;
    }
    return slots().game(gameNo, backgroundDraw);
}

std::unique_ptr<eng::Scene> Navigator::resultsScene(int gameNo, int score, int backgroundDraw) {
    if (!slots().results) {
        eng::log(kLog, "no results of game %d to open (slot not filled)", gameNo);
        return nullptr;
    }
    return slots().results(gameNo, score, backgroundDraw);
}

void Navigator::setHomePictures(std::function<std::vector<std::string>()> pictures) {
    slots().homePictures = std::move(pictures);
}

void Navigator::openHome() {
    // Its pictures have mostly been let go while a game ran: decoded again ahead, not in the frame that builds it.
    const auto& pictures = slots().homePictures;
    openWhenDecoded([] { return homeScene(); }, pictures ? pictures() : std::vector<std::string>{});
}
void Navigator::openGame(int gameNo) {
    if (!slots().game) {
        eng::log(kLog, "no game %d to open (slot not filled)", gameNo);
        return;
    }
    // The background is drawn at the fade's middle, where the scene was always built: the game's seeding
    // reads the clock at the same moment, and only the drawn one of several backgrounds is decoded.
    auto draw = std::make_shared<int>(0);
    openWhenDecoded([gameNo, draw] { return gameScene(gameNo, *draw); }, GameCatalogue::scenePictures(gameNo),
                    [gameNo, draw]() -> std::vector<std::string> {
                        const GameFrame* frame = gameFrame(gameNo);
                        if (!frame) return {};
                        *draw = drawGameBackground(*frame);
                        if (frame->backgrounds.size() < 2) return {};
                        return {backgroundPicture(*frame, *draw)};
                    });
}

void Navigator::openResults(int gameNo, int score) {
    // Built now, as play ends: the results screen stores the finished game's number and score and makes its
    // draw at once. Its own pictures were decoded during play (the game holds them from Play on), a
    // background it drew among several is decoded during the fade's first half.
    const GameFrame* frame = gameFrame(gameNo);
    const int draw = frame ? drawResultsBackground(*frame) : 0;
    auto scene = std::make_shared<std::unique_ptr<eng::Scene>>(resultsScene(gameNo, score, draw));
    if (!*scene) return;
    std::vector<std::string> pictures = GameCatalogue::resultsPictures();
    if (frame && !frame->backgrounds.empty()) pictures.emplace_back(backgroundPicture(*frame, draw));
    openWhenDecoded([scene] { return std::move(*scene); }, pictures);
}

}  // namespace octotap
