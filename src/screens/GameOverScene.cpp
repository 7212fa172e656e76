#include "screens/GameOverScene.h"

#include <string>

#include "app/GameCatalogue.h"
#include "app/GameFrame.h"
#include "app/Navigator.h"
#include "app/SoundHelper.h"
#include "common/ScreenFit.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Services.h"
#include "engine/Sprite.h"

namespace octotap {

namespace {
constexpr eng::LogTag kLog{"results"};
}  // namespace

namespace {

constexpr eng::Color4B kTeal{36, 141, 150, 255};
constexpr eng::Color4B kCaptionColour{39, 104, 141, 255};
constexpr eng::Color4B kNumberColour{229, 0, 79, 255};
// Full-screen advertisements start after this many finished games, on every even count.
constexpr int kAdsAfterGames = 10;

std::unique_ptr<eng::Label> label(const std::string& text, float size, eng::Color4B colour) {
    auto l = eng::Label::createWithSystemFont(text, "Arial", size);
    l->setTextColor(colour);
    return l;
}

}  // namespace

GameOverScene::GameOverScene() = default;
GameOverScene::~GameOverScene() = default;

std::unique_ptr<eng::Scene> GameOverScene::createScene(int gameNo, int score, std::optional<int> backgroundDraw) {
    currentGameNo = gameNo;
    currentNumberScore = score;
    auto scene = eng::Scene::create();
    auto layer = create(backgroundDraw);
    if (!layer) {
        eng::log(kLog, "cannot build the results screen of game %d", gameNo);
        return nullptr;
    }
    // Back (Escape) is the Home button.
    eng::Ref<eng::Node> results(layer.get());
    scene->setBackHandler([results] {
        if (auto* r = static_cast<GameOverScene*>(results.get())) r->menuHomeCallback(r);
        return true;
    });
    scene->addChild(std::move(layer), 0);
    return scene;
}

std::unique_ptr<GameOverScene> GameOverScene::create(std::optional<int> backgroundDraw) {
    auto layer = std::make_unique<GameOverScene>();
    layer->backgroundDraw_ = backgroundDraw;
    if (!layer->init()) return nullptr;
    return layer;
}

bool GameOverScene::init() {
    if (!initWithColor(kTeal)) return false;
    auto& director = eng::Director::instance();
    // The pixel-art games leave their own factor behind; the results are built at 1.0.
    director.setContentScaleFactor(1.0f);
    eng::FileUtils::instance().addSearchPath("particle");
    eng::FileUtils::instance().addSearchPath("res");

    const int finished = GameCatalogue::countFinishedGame();
    if (finished > kAdsAfterGames && finished % 2 == 0) eng::Services::showFullScreenAd();

    visibleSize = director.getVisibleSize();
    soundOn = GameCatalogue::isSoundOn();
    const float w = visibleSize.width, h = visibleSize.height;
    const int gameNo = currentGameNo;
    const int score = currentNumberScore;

    auto background = eng::Sprite::create();
    background->setPosition(w / 2, h / 2);
    background_ = eng::Ref(addChild(std::move(background), 1, "background"));

    auto panel = eng::Sprite::create("gameoverbg.png");
    panel->setPosition(w / 2, h / 2);
    // The panel, its labels, badge and buttons are drawn smaller together on a narrow screen.
    auto group = eng::Node::create();
    scaleAbout(*group, {w / 2, h / 2}, fitToScreen(panel->getContentSize().width, w));
    eng::Node* panelGroup = addChild(std::move(group), 10);
    const float top = h / 2 + panel->getContentSize().height / 2;  // every element hangs from the panel's top
    panelGroup->addChild(std::move(panel), 10, "panel");

    auto caption = label("SCORE", 60, kCaptionColour);
    caption->setPosition(w / 2, top - 270);
    panelGroup->addChild(std::move(caption), 11);

    auto scoreLabel = label(std::to_string(score), 200, kNumberColour);
    scoreLabel->setPosition(w / 2, top - 420);
    panelGroup->addChild(std::move(scoreLabel), 11, "score");

    auto bestCaption = label("BEST", 60, kCaptionColour);
    bestCaption->setPosition(w / 2, top - 620);
    panelGroup->addChild(std::move(bestCaption), 11);

    auto bestLabel = label("", 100, kNumberColour);
    bestLabel->setPosition(w / 2, top - 720);

    int best = GameCatalogue::bestScore(gameNo);
    frame_ = gameFrame(gameNo);
    if (const GameFrame* frame = frame_) {
        // The game's own background: the same picture kind, drawn anew when it has several.
        if (!frame->backgrounds.empty()) {
            backgroundPicture_ =
                backgroundPicture(*frame, backgroundDraw_ ? *backgroundDraw_ : drawResultsBackground(*frame));
            backgroundHold_ = eng::TextureCache::instance().hold({backgroundPicture_});
        }
    } else {
        eng::log(kLog, "results screen for unknown game %d: no background, no best score", gameNo);
    }

    // Strictly greater: equalling the best writes nothing and shows no badge.
    if (GameCatalogue::isGameNumber(gameNo) && score > best) {
        best = score;
        GameCatalogue::setBestScore(gameNo, best);
        if (soundOn) SoundHelper::playNewRecordSound();
        auto badge = eng::Sprite::create("newbest.png");
        badge->setPosition(w / 2 + 250, top - 720);
        badge->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.8f), eng::ScaleTo::create(0.2f, 0.85f))));
        panelGroup->addChild(std::move(badge), 11, "newbest");
    }
    bestLabel->setString(std::to_string(best));
    panelGroup->addChild(std::move(bestLabel), 11, "best");

    auto item = [this](const char* normal, const char* pressed, const char* name, float x, float y,
                       void (GameOverScene::*handler)(eng::Node*)) {
        auto i = eng::MenuItemImage::create(normal, pressed,
                                            [this, handler](eng::MenuItemImage* it) { (this->*handler)(it); });
        i->setName(name);
        i->setPosition(x, y);
        return i;
    };
    auto menu = eng::Menu::create(
        item("restart.png", "restart2.png", "restart", w / 2 + 200, top - 1260, &GameOverScene::menuRestartCallback),
        item("home.png", "home2.png", "home", w / 2 - 200, top - 1260, &GameOverScene::menuHomeCallback),
        item("more.png", "more2.png", "more", w / 2 - 330, top - 1020, &GameOverScene::menuMoreGamesCallback),
        item("review.png", "review2.png", "review", w / 2 + 330, top - 1020, &GameOverScene::menuReviewCallback));
    menu->setPosition(0, 0);
    panelGroup->addChild(std::move(menu), 11);
    return true;
}

void GameOverScene::onEnter() {
    eng::LayerColor::onEnter();
    if (!backgroundShown_) showBackground();
}

void GameOverScene::showBackground() {
    backgroundShown_ = true;
    eng::Sprite* bg = background_.get();
    const GameFrame* frame = frame_;
    if (!bg || !frame) return;
    if (!backgroundPicture_.empty()) bg->setTexture(backgroundPicture_);
    const float w = visibleSize.width, h = visibleSize.height;
    const eng::Size s = bg->getContentSize();
    if (frame->stretchBackground && s.width > 0 && s.height > 0) bg->setScale((w + 10) / s.width, h / s.height);
    bg->reachWidth(w);  // a window wider than the picture shows its plain edges drawn out, not black
}

void GameOverScene::click() const {
    if (soundOn) SoundHelper::playPushButtonSound();
}

void GameOverScene::menuRestartCallback(eng::Node*) {
    click();
    Navigator::openGame(currentGameNo);
}

void GameOverScene::menuHomeCallback(eng::Node*) {
    click();
    Navigator::openHome();
}

void GameOverScene::menuMoreGamesCallback(eng::Node*) { click(); }

void GameOverScene::menuReviewCallback(eng::Node*) { click(); }

}  // namespace octotap
