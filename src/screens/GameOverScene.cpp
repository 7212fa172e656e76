/*
 * Builds the screen shown when a game ends and answers its buttons. createScene() puts the game
 * number and score in two shared variables, which init() reads back while it counts the game, may
 * show an advertisement, compares the score with the stored best and assembles the panel.
 * Positions are registered with the centred card during init() and applied by relayout(), which
 * also serves later window changes. The background sprite stays without a picture until onEnter()
 * gives it one. The button handlers click if sound is on, and Restart and Home then leave through
 * Navigator.
 */
#include "screens/GameOverScene.h"

#include <string>

#include "app/GameCatalogue.h"
#include "app/GameFrame.h"
#include "app/Navigator.h"
#include "app/SoundHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/Services.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/store/FileUtils.h"
#include "engine/text/Label.h"

namespace octotap {

namespace {
constexpr eng::LogTag kLog{"results"};
}  // namespace

namespace {

constexpr eng::Color4B kTeal{36, 141, 150, 255};
constexpr eng::Color4B kCaptionColour{39, 104, 141, 255};
constexpr eng::Color4B kNumberColour{229, 0, 79, 255};
// More and Review sit this far either side of the panel's middle, inside its rim.
constexpr float kSideButtonX = 260;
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

// The two shared variables must be set before create(), because init() takes the game and score
// from them. They keep the new values even when the layer fails and null is returned.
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
    // The handlers share a Ref to the layer and test it on each call, since they belong to the
    // scene and not to the layer. It has to be made while `layer` still owns the node, before the
    // move into addChild() below.
    scene->setBackHandler([results] {
        if (auto* r = static_cast<GameOverScene*>(results.get())) r->menuHomeCallback(r);
        return true;
    });
    // A new window shape lays the screen out again: the score, the best and the badge stay as they are.
    scene->setRelayout([results](eng::Size visible) {
        if (auto* r = static_cast<GameOverScene*>(results.get())) r->relayout(visible);
        return true;
    });
    // The keyboard's focus starts on Restart: another go is what most players want.
    scene->menuFocus().setItems([results] {
        auto* r = static_cast<GameOverScene*>(results.get());
        return r ? r->focusableButtons() : std::vector<eng::Node*>{};
    });
    scene->addChild(std::move(layer), 0);
    return scene;
}

std::unique_ptr<GameOverScene> GameOverScene::create(std::optional<int> backgroundDraw) {
    auto layer = std::make_unique<GameOverScene>();
    // Set before init(), which picks the background from it.
    layer->backgroundDraw_ = backgroundDraw;
    if (!layer->init()) return nullptr;
    return layer;
}

// Meant to run once per layer: a second call would count another finished game. Anything that must
// be repeated for a new window size belongs in relayout() instead.
bool GameOverScene::init() {
    if (!initWithColor(kTeal)) return false;
    auto& director = eng::Director::instance();
    // The pixel-art games leave their own factor behind; the results are built at 1.0.
    director.setContentScaleFactor(1.0f);
    eng::FileUtils::instance().addSearchPath("particle");
    eng::FileUtils::instance().addSearchPath("res");

    const int finished = GameCatalogue::countFinishedGame();
    // 10 fails the first test and 11 the second, so 12 is the first count that shows an
    // advertisement, then 14.
    if (finished > kAdsAfterGames && finished % 2 == 0) eng::Services::showFullScreenAd();

    visibleSize_ = director.getVisibleSize();
    soundOn_ = GameCatalogue::isSoundOn();
    const int gameNo = currentGameNo;
    const int score = currentNumberScore;

    auto background = eng::Sprite::create();
    background_ = eng::Ref(addChild(std::move(background), 1, "background"));

    // The panel, its labels, badge and buttons are put in place together, and drawn smaller together on a
    // narrow screen; every element hangs from the panel's top edge.
    auto group = eng::Node::create();
    eng::Node* panelGroup = addChild(std::move(group), 10);
    auto panel = eng::Sprite::create("gameoverbg.png");
    const eng::Size panelSize = panel->getContentSize();
    panelCard_.setGroup(panelGroup, panelSize.width);
    const float top = panelSize.height / 2;  // from the screen's centre
    // Turns a distance below the panel's top edge into an offset from the centre, with y growing
    // upwards: on a panel 1400 units high `top` is 700, so an element hung at 420 gets y = 280.
    // The panel itself is hung at `top`, which gives 0.
    auto hang = [&](eng::Node* node, float x, float belowTop) { panelCard_.place(node, {x, top - belowTop}); };
    hang(panelGroup->addChild(std::move(panel), 10, "panel"), 0, top);

    hang(panelGroup->addChild(label("SCORE", 60, kCaptionColour), 11), 0, 270);
    hang(panelGroup->addChild(label(std::to_string(score), 200, kNumberColour), 11, "score"), 0, 420);
    hang(panelGroup->addChild(label("BEST", 60, kCaptionColour), 11), 0, 620);
    // Left empty for now: its text depends on whether this score beats the stored best, decided
    // further down.
    auto bestLabel = label("", 100, kNumberColour);

    int best = GameCatalogue::bestScore(gameNo);
    frame_ = gameFrame(gameNo);
    if (const GameFrame* frame = frame_) {
        // The game's own background: the same picture kind, drawn anew when it has several.
        if (!frame->backgrounds.empty()) {
            // Tests whether a draw was passed, not its value, so a draw of 0 is honoured too.
            backgroundPicture_ =
                backgroundPicture(*frame, backgroundDraw_ ? *backgroundDraw_ : drawResultsBackground(*frame));
            // Kept in a member so that the hold lasts from here until onEnter() uses the picture,
            // and on for the layer's life.
            backgroundHold_ = eng::TextureCache::instance().hold({backgroundPicture_});
        }
    } else {
        eng::log(kLog, "results screen for unknown game %d: no background, no best score", gameNo);
    }

    // Strictly greater: equalling the best writes nothing and shows no badge.
    if (GameCatalogue::isGameNumber(gameNo) && score > best) {
        // The local is raised as well because the BEST label takes its text from it: with 30
        // stored and a score of 31, both numbers on the panel read 31.
        best = score;
        GameCatalogue::setBestScore(gameNo, best);
        if (soundOn_) SoundHelper::playNewRecordSound();
        auto badge = eng::Sprite::create("newbest.png");
        badge->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 0.8f), eng::ScaleTo::create(0.2f, 0.85f))));
        hang(panelGroup->addChild(std::move(badge), 11, "newbest"), 250, 720);
    }
    bestLabel->setString(std::to_string(best));
    hang(panelGroup->addChild(std::move(bestLabel), 11, "best"), 0, 720);

    // Ties a button's two pictures to a name and a member function. The names are looked up again
    // below and in focusableButtons(), so a renamed button must change in all these places.
    auto item = [this](const char* normal, const char* pressed, const char* name,
                       void (GameOverScene::*handler)(eng::Node*)) {
        auto i = eng::MenuItemImage::create(normal, pressed,
                                            [this, handler](eng::MenuItemImage* it) { (this->*handler)(it); });
        i->setName(name);
        return i;
    };
    auto menu = eng::Menu::create(item("restart.png", "restart2.png", "restart", &GameOverScene::menuRestartCallback),
                                  item("home.png", "home2.png", "home", &GameOverScene::menuHomeCallback),
                                  item("more.png", "more2.png", "more", &GameOverScene::menuMoreGamesCallback),
                                  item("review.png", "review2.png", "review", &GameOverScene::menuReviewCallback));
    // With the menu at the group's origin, its buttons can be hung by the same offsets as the
    // panel's other elements.
    menu->setPosition(0, 0);
    eng::Node* buttons = panelGroup->addChild(std::move(menu), 11);
    menu_ = eng::Ref<eng::Node>(buttons);
    hang(buttons->getChildByName("restart"), 200, 1260);
    hang(buttons->getChildByName("home"), -200, 1260);
    hang(buttons->getChildByName("more"), -kSideButtonX, 1020);
    hang(buttons->getChildByName("review"), kSideButtonX, 1020);
    // Comes last, once the elements have been handed to the card and background_ is set.
    relayout(visibleSize_);
    return true;
}

// The size is stored first because layoutBackground() reads it from the member.
void GameOverScene::relayout(eng::Size visible) {
    visibleSize_ = visible;
    setContentSize(visible);  // the teal field
    panelCard_.layout(visible);
    layoutBackground();
}

std::vector<eng::Node*> GameOverScene::focusableButtons() const {
    std::vector<eng::Node*> items;
    if (eng::Node* menu = menu_.get())
        for (const char* name : {"restart", "home", "more", "review"}) items.push_back(menu->getChildByName(name));
    return items;
}

void GameOverScene::onEnter() {
    eng::LayerColor::onEnter();
    if (!backgroundShown_) showBackground();
}

void GameOverScene::showBackground() {
    // Set even when there is nothing to show, as for an unknown game, so entering the screen again
    // does not repeat the work.
    backgroundShown_ = true;
    eng::Sprite* bg = background_.get();
    const GameFrame* frame = frame_;
    if (!bg || !frame) return;
    if (!backgroundPicture_.empty()) bg->setTexture(backgroundPicture_);
    // The layout done in init() saw a sprite without its picture; the scale depends on the
    // picture's size, so it is worked out again.
    layoutBackground();
}

void GameOverScene::layoutBackground() {
    eng::Sprite* bg = background_.get();
    if (!bg) return;
    const float w = visibleSize_.width, h = visibleSize_.height;
    bg->setPosition(w / 2, h / 2);
    const eng::Size s = bg->getContentSize();
    // The size test avoids dividing by zero while the sprite has no picture. A 720 x 1280 picture
    // on a 1080 x 1920 screen is scaled by 1090 / 720, about 1.514, across and by 1.5 down, so it
    // reaches 5 units past each side.
    if (frame_ && frame_->stretchBackground && s.width > 0 && s.height > 0)
        bg->setScale((w + 10) / s.width, h / s.height);
    bg->reachWidth(w);  // a window wider than the picture shows its plain edges drawn out, not black
}

void GameOverScene::click() const {
    // soundOn_ is the setting as init() read it, not looked up again for each click.
    if (soundOn_) SoundHelper::playPushButtonSound();
}

void GameOverScene::menuRestartCallback(eng::Node*) {
    click();
    Navigator::openGame(currentGameNo);
}

// Also called by the scene's back handler, so Escape clicks just as the button does.
void GameOverScene::menuHomeCallback(eng::Node*) {
    click();
    Navigator::openHome();
}

void GameOverScene::menuMoreGamesCallback(eng::Node*) { click(); }

void GameOverScene::menuReviewCallback(eng::Node*) { click(); }

}  // namespace octotap
