#include "games/MiniGameScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/GameCatalogue.h"
#include "app/Navigator.h"
#include "app/SoundHelper.h"
#include "common/ScorePop.h"
#include "common/ScreenFit.h"
#include "engine/base/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Services.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/store/FileUtils.h"
#include "engine/text/Label.h"
#include "games/PausePanel.h"

namespace octotap {

namespace {
constexpr eng::LogTag kLog{"game"};
}  // namespace

namespace {

constexpr int kOverlayZ = 1000;
constexpr float kTextFontSize = 60;
constexpr float kTextLineWidth = 780;
constexpr eng::Color4B kTextColour{39, 104, 141, 255};
// Units between the card's Play and Home buttons and its side and bottom edges.
constexpr float kCardButtonMargin = 70;
// Finished games after which every game scene asks for the banner.
constexpr int kBannerAfterGames = 10;

constexpr float kScoreFontSize = 200;
// A deep red-brown, wide enough to read as a border: the white digits stand out from a dark background, the
// outline from a light one (at least 3:1 against every background of every game).
constexpr eng::Color4B kScoreOutline{96, 28, 36, 255};
constexpr float kScoreOutlineWidth = 8;
// The flash that answers a death: white over the whole screen, fading out.
constexpr uint8_t kDeathFlashOpacity = 150;
constexpr float kDeathFlashSeconds = 0.3f;
// Under the instruction overlay, over everything of play.
constexpr int kDeathFlashZ = 999;

}  // namespace

MiniGameScene::MiniGameScene(const Frame& frame) : frame_(frame) {}

MiniGameScene::~MiniGameScene() = default;

std::unique_ptr<eng::Scene> MiniGameScene::makeScene(const Frame& frame) {
    if (!frame.physics) return eng::Scene::create();
    auto scene = eng::Scene::createWithPhysics();
    eng::PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity(frame.gravity);
    world->setSubsteps(frame.substeps);
    return scene;
}

std::unique_ptr<eng::Scene> MiniGameScene::makeSceneHolding(const Frame& frame, std::unique_ptr<MiniGameScene> layer,
                                                            LayerBuilder rebuild) {
    if (!layer) {
        eng::log(kLog, "cannot build the layer of game %d (%s)", frame.gameNumber, frame.sceneClass);
        return nullptr;
    }
    auto scene = makeScene(frame);
    // The scene's layer: the first, or one built for a new window shape before Play.
    auto game = std::make_shared<eng::Ref<MiniGameScene>>(layer.get());
    // Back (Escape) leaves a game for the home screen the way its Home button does, during play too; on
    // the pause panel it is Resume, as it closes any panel.
    scene->setBackHandler([game] {
        MiniGameScene* g = game->get();
        if (g && g->getPausePanel())
            g->resumePlay();
        else if (g)
            g->goHome();
        return true;
    });
    scene->setPauseHandler([game] {
        if (MiniGameScene* g = game->get()) g->pausePlay();
    });
    scene->menuFocus().setItems([game] {
        MiniGameScene* g = game->get();
        return g ? g->focusableButtons() : std::vector<eng::Node*>{};
    });
    if (layer->arrowKeySwipeOrigin())
        scene->setSwipeKeys([game, s = eng::Ref<eng::Scene>(scene.get())] {
            MiniGameScene* g = game->get();
            const auto origin = g ? g->arrowKeySwipeOrigin() : std::nullopt;
            if (origin) return g->toScreen(*origin);
            const eng::Size layout = s ? s.get()->getLayoutSize() : eng::Director::instance().getVisibleSize();
            return eng::Vec2{layout.width / 2, layout.height / 2};
        });
    if (rebuild)
        scene->setRelayout([game, rebuild = std::move(rebuild)](eng::Size) {
            // In play the game keeps the shape it was built for, until it ends; the overlay follows the window.
            MiniGameScene* old = game->get();
            eng::Node* holder = old ? old->getParent() : nullptr;
            if (!holder || old->gameStarted_ || old->handedOver_) return false;
            std::unique_ptr<MiniGameScene> fresh = rebuild(old->backgroundDraw_);
            if (!fresh) return false;
            *game = eng::Ref<MiniGameScene>(fresh.get());
            old->removeFromParent();
            holder->addChild(std::move(fresh), 0);
            return true;
        });
    scene->addChild(std::move(layer), 0);
    return scene;
}

bool MiniGameScene::init() {
    // 1. The base layer: a plain layer always initialises; a colour layer only needs its colour, drawn in draw().
    // It is the play column, centred on a screen wider than the design.
    auto& director = eng::Director::instance();
    const eng::Size screen = director.getVisibleSize();
    column_ = PlayColumn::of(screen.width);
    setContentSize({column_.width, screen.height});
    setPosition(column_.left, 0);

    // 2. Search paths, appended behind those already there.
    addSearchPaths(frame_);
    if (frame_.pixelArt) director.setContentScaleFactor(kPixelContentScale);

    // 3. The banner comes once the player has finished more than ten games; only the home screen hides it.
    if (GameCatalogue::finishedGames() > kBannerAfterGames) eng::Services::showBanner(0);

    // 4-6. Settings are read once; later changes are not seen by this scene.
    visibleSize_ = getContentSize();
    soundOn_ = GameCatalogue::isSoundOn();
    language_ = eng::Services::languageCode();

    // Everything the scene can show was decoded on worker threads during the fade and stays while the scene
    // lives. Of several backgrounds only the drawn one: the draw was made as the game opened, or is made now
    // when the scene is built directly, seeding the random numbers as the game's first draw.
    if (!frame_.backgrounds.empty()) {
        if (!backgroundDraw_) backgroundDraw_ = drawGameBackground(frame_);
        drawnBackground_ = backgroundPicture(frame_, *backgroundDraw_);
    }
    pictures_ = eng::TextureCache::instance().hold(picturesShown());

    // 7-8.
    setupBackground();
    setupInstruction();
    afterInstruction();
    return true;
}

void MiniGameScene::setupInstruction() {
    const float w = visibleSize_.width, h = visibleSize_.height;
    auto overlay = eng::Sprite::create();
    overlay->setPosition(0, 0);
    eng::Sprite* o = addChild(std::move(overlay), kOverlayZ);
    instructionOverlay_ = eng::Ref(o);

    auto tips = eng::Sprite::create(frame_.instructionPicture);
    tips->setPosition(w / 2, h / 2);
    const eng::Size tipsSize = tips->getContentSize();
    const float tipsH = tipsSize.height;
    // On a narrow screen the card, its text and its buttons are drawn smaller together.
    scaleAbout(*o, {w / 2, h / 2}, fitToScreen(tips->getContentSize().width, w));
    o->addChild(std::move(tips), 1);

    auto text =
        eng::Label::createWithSystemFont(language_ == 1 ? frame_.instructionTextChinese : frame_.instructionTextEnglish,
                                         "Arial", kTextFontSize, kTextLineWidth, eng::TextAlign::Center);
    text->setTextColor(kTextColour);
    text->setPosition(w / 2, h / 2 + tipsH / 2 - 380);
    o->addChild(std::move(text), 2);

    const bool pixel = frame_.pixelArt;
    auto play = eng::MenuItemImage::create(pixel ? "pixelplay.png" : "play.png", pixel ? "pixelplay2.png" : "play2.png",
                                           [this](eng::MenuItemImage* item) { menuPlayCallback(item); });
    play->setName("play");
    // Play and Home sit in the card's lower corners, as far from its sides as from its bottom edge.
    const eng::Size button = play->getContentSize();
    const float buttonX = std::max(0.0f, tipsSize.width / 2 - kCardButtonMargin - button.width / 2);
    const float buttonY = h / 2 - tipsH / 2 + kCardButtonMargin + button.height / 2;
    play->setPosition(w / 2 + buttonX, buttonY);
    auto home = eng::MenuItemImage::create(pixel ? "pixelhome.png" : "home.png", pixel ? "pixelhome2.png" : "home2.png",
                                           [this](eng::MenuItemImage* item) { menuHomeCallback(item); });
    home->setName("home");
    home->setPosition(w / 2 - buttonX, buttonY);

    auto menu = eng::Menu::create(std::move(play), std::move(home));
    menu->setPosition(0, 0);
    overlayMenu_ = eng::Ref(o->addChild(std::move(menu), 2));
}

void MiniGameScene::menuPlayCallback(eng::Node*) {
    // A second tap while the overlay fades lands here again and is ignored.
    if (gameStarted_) return;
    playSound(SoundHelper::playPushButtonSound);
    if (eng::Sprite* o = instructionOverlay_.get())
        o->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
    // Play begins in the same tap, while the overlay is still fading.
    gameStarted_ = true;
    startGame();
    registerTouchListener();
    registerUpdate();
    if (frame_.physics) registerContactListener();
    // The results screen's pictures are decoded during play and kept for it, not decoded in the frame that
    // ends play.
    resultsPictures_ = eng::TextureCache::instance().hold(GameCatalogue::resultsPictures());
}

void MiniGameScene::menuHomeCallback(eng::Node*) {
    // Home goes home even while the overlay fades out after Play.
    goHome();
}

void MiniGameScene::goHome() {
    playSound(SoundHelper::playPushButtonSound);
    // No results screen follows (the fade freezes play): its pictures make room for the home screen's.
    resultsPictures_ = {};
    Navigator::openHome();
}

void MiniGameScene::pausePlay() {
    eng::Scene* scene = getScene();
    if (!gameStarted_ || handedOver_ || pausePanel_ || !scene) return;
    setPaused(true);
    scene->setPhysicsPaused(true);
    auto panel = PausePanel::create(
        visibleSize_, language_, [this] { resumePlay(); },
        [this] {
            // Leaving from the panel: the game stays frozen through the fade.
            goHome();
        });
    pausePanel_ = eng::Ref<eng::Node>(scene->addChild(std::move(panel), kOverlayZ + 1));
}

void MiniGameScene::resumePlay() {
    eng::Node* panel = pausePanel_.get();
    if (!panel) return;
    playSound(SoundHelper::playPushButtonSound);
    panel->removeFromParent();
    pausePanel_.reset();
    setPaused(false);
    if (eng::Scene* scene = getScene()) scene->setPhysicsPaused(false);
}

std::vector<eng::Node*> MiniGameScene::focusableButtons() const {
    if (eng::Node* panel = pausePanel_.get()) return PausePanel::buttons(*panel);
    eng::Menu* menu = overlayMenu_.get();
    if (gameStarted_ || !menu) return {};
    return {menu->getChildByName("play"), menu->getChildByName("home")};
}

void MiniGameScene::gameOver() {
    if (handedOver_) return;
    handedOver_ = true;
    Navigator::openResults(frame_.gameNumber, score_);
}

void MiniGameScene::registerUpdate() { scheduleUpdate(); }

void MiniGameScene::registerTouchListener() {
    auto listener = eng::TouchListener::create();
    listener->swallowTouches = true;
    listener->onTouchBegan = [this](eng::Touch& t) {
        eng::Touch inLayer = inColumn(t);
        return onTouchBegan(inLayer);
    };
    listener->onTouchMoved = [this](eng::Touch& t) {
        eng::Touch inLayer = inColumn(t);
        onTouchMoved(inLayer);
    };
    listener->onTouchEnded = [this](eng::Touch& t) {
        eng::Touch inLayer = inColumn(t);
        onTouchEnded(inLayer);
    };
    listener->onTouchCancelled = [this](eng::Touch& t) {
        eng::Touch inLayer = inColumn(t);
        onTouchCancelled(inLayer);
    };
    addTouchListener(std::move(listener));
}

eng::Touch MiniGameScene::inColumn(const eng::Touch& onScreen) const {
    // The column's fixed place, not the layer's position, which a view shake moves for a moment.
    eng::Touch t = onScreen;
    const eng::Vec2 shift{column_.left, 0};
    t.location = t.location - shift;
    t.previousLocation = t.previousLocation - shift;
    t.startLocation = t.startLocation - shift;
    return t;
}

void MiniGameScene::registerContactListener() {
    eng::Scene* scene = getScene();
    eng::PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (!world) {
        eng::log(kLog, "game %d has no physics world: contact listener not registered", frame_.gameNumber);
        return;
    }
    auto listener = std::make_unique<eng::PhysicsContactListener>();
    listener->onContactBegin = [this](eng::PhysicsContact& c) {
        eng::PhysicsBody* a = c.getBodyA();
        eng::PhysicsBody* b = c.getBodyB();
        if (!a || !b) return true;
        if (a->getCategoryBitmask() > b->getCategoryBitmask()) std::swap(a, b);
        return onContactBegin(*a, *b);
    };
    world->addContactListener(this, std::move(listener));
}

void MiniGameScene::runViewShake(eng::Node* node, float waitSeconds, float leadSeconds) {
    if (!node) {
        gameOver();
        return;
    }
    auto shake = eng::Sequence::create(eng::MoveBy::create(0.05f, {kShakeReach, -kShakeReach}),
                                       eng::MoveBy::create(0.05f, {-kShakeReach, kShakeReach}));
    std::vector<eng::ActionPtr> steps;
    if (leadSeconds > 0) steps.push_back(eng::DelayTime::create(leadSeconds));
    steps.push_back(callIfAlive([this] { flashDeath(); }));
    steps.push_back(eng::Repeat::create(std::move(shake), 3));
    steps.push_back(eng::DelayTime::create(waitSeconds));
    steps.push_back(callIfAlive([this] { gameOver(); }));
    node->runAction(eng::Sequence::create(std::move(steps)));
}

std::unique_ptr<eng::CallFunc> MiniGameScene::callIfAlive(std::function<void()> fn) {
    eng::Ref<MiniGameScene> self(this);
    return eng::CallFunc::create([self, fn = std::move(fn)] {
        if (self.get()) fn();
    });
}

void MiniGameScene::callLater(float seconds, std::function<void()> fn) {
    runAction(eng::Sequence::create(eng::DelayTime::create(seconds), callIfAlive(std::move(fn))));
}

void MiniGameScene::playSound(const std::function<void()>& effect) const {
    if (soundOn_ && effect) effect();
}

std::string MiniGameScene::formatScore(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(value));
    return text;
}

eng::Label* MiniGameScene::addScoreLabel(eng::Vec2 position, int zOrder) {
    auto label = eng::Label::createWithSystemFont(formatScore(score_), "Arial", kScoreFontSize);
    label->setTextColor(eng::Color4B::WHITE);
    label->enableOutline(kScoreOutline, kScoreOutlineWidth);
    // The score changes all through play: drawn from glyphs, it rasterises nothing after its first digits.
    label->setDrawnFromGlyphs(true);
    label->setPosition(position);
    return addChild(std::move(label), zOrder);
}

void MiniGameScene::showScore(eng::Label* label) const {
    if (!label) return;
    label->setString(formatScore(score_));
    popScore(*label, 1, label->getPosition(), label->getPosition());
}

void MiniGameScene::flashDeath() {
    auto flash = eng::LayerColor::create({255, 255, 255, kDeathFlashOpacity});
    flash->runAction(eng::Sequence::create(eng::FadeOut::create(kDeathFlashSeconds), eng::RemoveSelf::create()));
    addChild(std::move(flash), kDeathFlashZ);
}

eng::Node* MiniGameScene::addWorldNode(int zOrder) {
    auto world = eng::Node::create();
    world->setPosition(0, 0);
    return addChild(std::move(world), zOrder);
}

eng::Sprite* MiniGameScene::addSmokePuff(eng::Node* parent, eng::Vec2 position, float secondsPerFrame, int zOrder) {
    if (!parent) return nullptr;
    auto puff = eng::Sprite::create("sfsmoke1.png");
    puff->setPosition(position);
    puff->runAction(eng::Sequence::create(
        eng::Animate::create({"sfsmoke1.png", "sfsmoke2.png", "sfsmoke3.png", "sfsmoke4.png"}, secondsPerFrame),
        eng::RemoveSelf::create()));
    return parent->addChild(std::move(puff), zOrder);
}

void MiniGameScene::setupBackground() {
    if (drawnBackground_.empty()) return;
    auto bg = eng::Sprite::create(drawnBackground_);
    const eng::Size s = bg->getContentSize();
    // A stretched field reaches as far past every edge as the end-of-game shake moves the layer, so the
    // shake never shows black along the left or the top edge.
    if (frame_.stretchBackground && s.width > 0 && s.height > 0)
        bg->setScale(sceneryWidth() / s.width, (visibleSize_.height + 2 * kShakeReach) / s.height);
    // Centred on the column, which is centred on the screen.
    bg->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
    // A window wider than the picture shows its plain edges drawn out to the screen's, shake included.
    bg->reachWidth(sceneryWidth());
    addChild(std::move(bg), 1);
}

void MiniGameScene::addBackgroundSides(float columns, float rowsFrom, float rowsTo, Beyond beyond, int zOrder) {
    if (drawnBackground_.empty()) return;
    const float w = visibleSize_.width, h = visibleSize_.height;
    for (const bool left : {true, false}) {
        auto side = eng::Sprite::create(drawnBackground_);
        const eng::Size full = side->getContentSize();
        if (full.width <= 0 || full.height <= 0) return;
        const float part = std::min(columns / full.width, 1.0f);
        side->showPart({left ? 0 : 1 - part, rowsFrom, part, rowsTo - rowsFrom});
        // Where the background (centred, see setupBackground) has these columns and rows.
        side->setAnchorPoint({left ? 0.0f : 1.0f, 0});
        const float pictureEdge = left ? w / 2 - full.width / 2 : w / 2 + full.width / 2;
        side->setPosition(pictureEdge, h / 2 - full.height / 2 + rowsFrom * full.height);
        const float beyondEdge =
            left ? pictureEdge - (screenLeft() - kShakeReach) : screenRight() + kShakeReach - pictureEdge;
        if (beyondEdge > 0) {
            const float shown = side->getContentSize().width;
            if (beyond == Beyond::DrawnOut) {
                side->setEdgeReach(left ? beyondEdge : 0, left ? 0 : beyondEdge);
            } else if (shown > 0) {
                const int copies = static_cast<int>(std::ceil(beyondEdge / shown));
                side->setSideCopies(left ? copies : 0, left ? 0 : copies);
            }
        }
        addChild(std::move(side), zOrder);
    }
}

std::vector<std::string> MiniGameScene::picturesShown() const {
    std::vector<std::string> shown = picturesToDecode(frame_);
    if (frame_.backgrounds.size() > 1) shown.push_back(drawnBackground_);
    for (std::string& picture : PausePanel::pictures(language_)) shown.push_back(std::move(picture));
    return shown;
}

void MiniGameScene::seedRandomWithClock() { octotap::seedRandomWithClock(); }

void MiniGameScene::draw(eng::DrawList& list, const eng::Affine& world, float opacity) {
    if (!frame_.layerColor || opacity <= 0) return;
    const eng::Color4B c = *frame_.layerColor;
    // The colour covers the whole screen, beside the column too.
    const eng::Affine fromScreenLeft = world * eng::Affine{1, 0, 0, 1, screenLeft(), 0};
    eng::drawTexturedQuad(list, eng::TextureCache::instance().white().get(), eng::BlendMode::Alpha, fromScreenLeft,
                          {column_.screenWidth(), getContentSize().height}, {c.r, c.g, c.b}, opacity * (c.a / 255.0f));
}

}  // namespace octotap
