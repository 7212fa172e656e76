#include "screens/HomeScene.h"

#include <algorithm>

#include "app/AppIdentity.h"
#include "app/GameCatalogue.h"
#include "app/Navigator.h"
#include "app/SoundHelper.h"
#include "common/ScreenFit.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/ParticleSystem.h"
#include "engine/Services.h"
#include "engine/Texture.h"

namespace octotap {

namespace {
constexpr eng::LogTag kLog{"home"};
}  // namespace

namespace {

constexpr int kIconsPerPage = 6;
constexpr float kColumnGap = 520;  // between the centres of the two icon columns
constexpr float kRowGap = 520;
constexpr float kFirstRowBelowTop = 650;
constexpr eng::Color4B kPromptTextColour{39, 104, 141, 255};
constexpr eng::Color4B kIconTitleOutline{164, 57, 57, 255};

// The short wobble of the title and the icons, and the pressed icon's size, as shares of their own size.
constexpr float kWobblePeak = 1.05f;
constexpr float kPressedScale = 1.02f;
// The icons' own size on the widest screen; narrower ones draw them smaller.
constexpr float kIconWidth = 440;
// The review panel's header band and its bottom rim, in units from its top and bottom edges.
constexpr float kReviewBandDepth = 46;
constexpr float kReviewRimDepth = 14;
// Each look scales about `size`, the node's own size (less than 1 for the icons of a narrow screen).
std::unique_ptr<eng::Sequence> wobble(float before, float after, float size = 1) {
    return eng::Sequence::create(eng::DelayTime::create(before), eng::ScaleTo::create(0.1f, size * kWobblePeak),
                                 eng::ScaleTo::create(0.1f, size), eng::ScaleTo::create(0.1f, size * 1.02f),
                                 eng::ScaleTo::create(0.1f, size), eng::DelayTime::create(after));
}

std::unique_ptr<eng::Spawn> pressedLook(float size) {
    return eng::Spawn::create(eng::ScaleTo::create(0.05f, size * kPressedScale), eng::FadeTo::create(0.05f, 200));
}

std::unique_ptr<eng::Spawn> normalLook(float size) {
    return eng::Spawn::create(eng::ScaleTo::create(0.1f, size), eng::FadeTo::create(0.1f, 255));
}

}  // namespace

HomeScene::HomeScene() = default;
HomeScene::~HomeScene() = default;

std::unique_ptr<HomeScene> HomeScene::create() {
    auto layer = std::make_unique<HomeScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

std::unique_ptr<eng::Scene> HomeScene::createScene() {
    auto scene = eng::Scene::create();
    auto layer = create();
    if (!layer) {
        eng::log(kLog, "cannot build the home screen layer");
        return nullptr;
    }
    // Back (Escape) answers an open review prompt with Later; with none open it lets the app quit.
    eng::Ref<eng::Node> home(layer.get());
    scene->setBackHandler([home] {
        auto* h = static_cast<HomeScene*>(home.get());
        if (!h || !h->getReviewLayer() || h->reviewAnswered_) return false;
        h->menuLaterReviewCallback(h);
        return true;
    });
    scene->addChild(std::move(layer), 0);
    return scene;
}

std::vector<std::string> HomeScene::openingPictures() {
    std::vector<std::string> names{"homebg.png", GameCatalogue::isSoundOn() ? "soundon.png" : "soundoff.png",
                                   eng::Services::languageCode() == 1 ? "hometitlechs.png" : "hometitleen.png",
                                   "pagedot.png", "currentpagedot.png",
                                   // The snow's flake, named by snow_particle.plist and found beside it.
                                   eng::FileUtils::instance().fullPathForFilename("snowflake.png", true)};
    for (int gameNo = 1; gameNo <= GameCatalogue::kGameCount; ++gameNo)
        names.push_back(GameCatalogue::iconPicture(gameNo));
    return names;
}

bool HomeScene::init() {
    auto& director = eng::Director::instance();
    setContentSize(director.getVisibleSize());
    // The pixel-art games leave their own factor behind; everything here is built at 1.0.
    director.setContentScaleFactor(1.0f);
    eng::FileUtils::instance().addSearchPath("particle");
    eng::FileUtils::instance().addSearchPath("res");
    // The game scenes show the banner; it goes away on the home screen only.
    eng::Services::hideBanner();

    visibleSize = director.getVisibleSize();
    soundOn = GameCatalogue::isSoundOn();
    language = eng::Services::languageCode();
    const float w = visibleSize.width, h = visibleSize.height;

    auto bg = eng::Sprite::create("homebg.png");
    bg->setPosition(w / 2, h / 2);
    bg->reachWidth(w);  // a window wider than the picture shows its plain edges drawn out, not black
    addChild(std::move(bg), 1);

    auto sound = eng::Sprite::create(soundOn ? "soundon.png" : "soundoff.png");
    sound->setPosition(w - 90, h - 90);

    auto title = eng::Sprite::create(language == 1 ? "hometitlechs.png" : "hometitleen.png");
    const eng::Vec2 titleAt{w / 2, h - 250};
    title->setPosition(titleAt);
    // The title, at the top of its wobble, keeps the margin from the sound switch on both sides; the wobble
    // scales the title, so a narrow screen's smaller title is the scale of a group around it.
    const float titleRoom = w - 2 * (90 + sound->getContentSize().width / 2 + kScreenSideMargin);
    auto titleGroup = eng::Node::create();
    scaleAbout(*titleGroup, titleAt, fitScale(title->getContentSize().width * kWobblePeak, titleRoom));
    title->runAction(eng::RepeatForever::create(wobble(0, 8)));
    // The wobble starts at once: its leading wait is zero.
    titleGroup->addChild(std::move(title), 0, "title");
    addChild(std::move(titleGroup), 100);

    eng::Sprite* soundButton = addChild(std::move(sound), 101, kSoundButtonName);
    attachTouchForwarder(soundButton);

    currentPage = 1;
    pageCount = 2;
    setupGameIcons();
    setUpPageDots();

    auto snow = eng::ParticleSystem::create("snow_particle.plist");
    snow->setPosition(w / 2, h);
    addChild(std::move(snow), 2, "snow");

    setupReviewPrompt();
    return true;
}

void HomeScene::attachTouchForwarder(eng::Node* target) {
    auto listener = eng::TouchListener::create();
    listener->swallowTouches = true;
    // The listener lives on target, which this layer owns, so `this` outlives every call.
    eng::Ref<eng::Node> node(target);
    listener->onTouchBegan = [this, node](eng::Touch& t) { return node && onTouchBegan(t, node.get()); };
    listener->onTouchMoved = [this, node](eng::Touch& t) {
        if (node) onTouchMoved(t, node.get());
    };
    listener->onTouchEnded = [this, node](eng::Touch& t) {
        if (node) onTouchEnded(t, node.get());
    };
    target->addTouchListener(std::move(listener));
}

void HomeScene::setupGameIcons() {
    const float w = visibleSize.width, h = visibleSize.height;
    auto pages = eng::Node::create();
    pages->setPosition(0, 0);
    eng::Node* p = addChild(std::move(pages), 10, "pages");
    pagesLayer = eng::Ref(p);

    // Last in the touch order: it takes every touch no icon or switch claimed, so drags anywhere page.
    attachTouchForwarder(this);

    // Both columns, at the top of their wobble, keep the side margin: a tall phone draws the icons and the
    // gap between the columns smaller together; a wider screen keeps them as they are.
    iconScale_ = fitToScreen(kColumnGap + kIconWidth * kWobblePeak, w);
    const float columnGap = kColumnGap * iconScale_;

    for (int i = 0; i < pageCount; ++i) {
        for (int j = 0; j < kIconsPerPage; ++j) {
            const int index = kIconsPerPage * i + j;
            if (index >= GameCatalogue::kGameCount) break;
            const int gameNo = index + 1;
            auto icon = eng::Sprite::create(GameCatalogue::iconPicture(gameNo));
            const int column = j % 2, row = j / 2;
            icon->setPosition(
                w * static_cast<float>(i) + w / 2 + (static_cast<float>(column * 2) * columnGap - columnGap) / 2,
                h - kFirstRowBelowTop - static_cast<float>(row) * kRowGap);
            icon->setScale(iconScale_);
            icon->setTag(gameNo);
            eng::Sprite* iconNode = p->addChild(std::move(icon), 10);
            attachTouchForwarder(iconNode);

            auto label = eng::Label::createWithSystemFont(GameCatalogue::title(gameNo, language), "Arial", 60);
            label->setTextColor(eng::Color4B::WHITE);
            label->enableOutline(kIconTitleOutline, 6);
            label->setPosition(iconNode->getContentSize().width / 2, 80);
            iconNode->addChild(std::move(label), 2);

            // Slots wobble one after another, a second apart, every 8.4 s.
            iconNode->runAction(
                eng::RepeatForever::create(wobble(static_cast<float>(j + 1), static_cast<float>(7 - j), iconScale_)));
        }
    }
}

void HomeScene::setUpPageDots() {
    eng::Node* dots = pageDotsLayer.get();
    if (dots) {
        dots->removeAllChildren();
    } else {
        auto node = eng::Node::create();
        node->setPosition(0, 0);
        dots = addChild(std::move(node), 10, "pagedots");
        pageDotsLayer = eng::Ref(dots);
    }
    for (int i = 0; i < pageCount; ++i) {
        auto dot = eng::Sprite::create("pagedot.png");
        if (i == currentPage - 1) dot->setTexture("currentpagedot.png");
        dot->setPosition(60.0f * static_cast<float>(i) + 30, 0);
        dots->addChild(std::move(dot));
    }
    dots->setPosition(visibleSize.width / 2 - 30.0f * static_cast<float>(pageCount), 80);
}

bool HomeScene::onTouchBegan(eng::Touch& touch, eng::Node* target) {
    // Every listener asked resets these, so the values are those of the one that claims.
    isMoved = false;
    lastTouchPoint = touch.getLocation();
    leftDistance = 0;
    rightDistance = 0;

    const eng::Vec2 p = target->convertToNodeSpace(touch.getLocation());
    const eng::Size s = target->getContentSize();
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
    if (target->getTag() > 0) {
        target->runAction(pressedLook(iconScale_));
        // Decoded while the finger is down and the icon springs back, not in the frame that builds the game.
        eng::TextureCache::instance().prefetch(GameCatalogue::firstPictures(target->getTag()));
    }
    touchedNode = eng::Ref(target);
    return true;
}

void HomeScene::onTouchMoved(eng::Touch& touch, eng::Node*) {
    isMoved = true;
    const float dx = touch.getLocation().x - lastTouchPoint.x;
    if (dx > 0)
        rightDistance += dx;
    else
        leftDistance += -dx;
    // Whoever claimed the touch, the pages follow the finger.
    if (eng::Node* pages = pagesLayer.get()) pages->setPositionX(pages->getPositionX() + dx);
    lastTouchPoint = touch.getLocation();
}

void HomeScene::onTouchEnded(eng::Touch&, eng::Node* target) {
    if (isMoved) {
        // No minimum distance and no speed test: the larger total travel decides.
        if (leftDistance > rightDistance && currentPage < pageCount)
            ++currentPage;
        else if (leftDistance < rightDistance && currentPage > 1)
            --currentPage;
        if (eng::Node* pages = pagesLayer.get())
            pages->runAction(eng::MoveTo::create(0.2f, {visibleSize.width * static_cast<float>(1 - currentPage), 0}));
        setUpPageDots();
    } else if (target->getName() == kSoundButtonName) {
        eng::Ref<eng::Sprite> button(dynamic_cast<eng::Sprite*>(target));
        target->runAction(eng::Sequence::create(normalLook(1), eng::CallFunc::create([this, button] {
                                                    if (button) changeSoundStatus(button.get());
                                                })));
        // soundOn still holds the value before the switch: the click is heard only when switching off.
        if (soundOn) SoundHelper::playPushButtonSound();
    } else if (target->getTag() > 0) {
        if (soundOn) SoundHelper::playPushButtonSound();
        const int gameNo = target->getTag();
        target->runAction(eng::Sequence::create(normalLook(iconScale_),
                                                eng::CallFunc::create([this, gameNo] { startGame(gameNo); })));
    }
    // A pressed icon always gets its normal look back, also after a drag.
    if (eng::Node* touched = touchedNode.get()) touched->runAction(normalLook(restingScale(touched)));
}

float HomeScene::restingScale(const eng::Node* node) const { return node->getTag() > 0 ? iconScale_ : 1.0f; }

void HomeScene::changeSoundStatus(eng::Sprite* soundButton) {
    if (soundOn) {
        soundButton->setTexture("soundoff.png");
        soundOn = false;
        GameCatalogue::setSoundOn(false);
        SoundHelper::pauseBackgroundMusic();
    } else {
        soundButton->setTexture("soundon.png");
        soundOn = true;
        GameCatalogue::setSoundOn(true);
        SoundHelper::resumeBackgroundMusic();
    }
}

void HomeScene::startGame(int gameNo) {
    // A scene that cannot be built is logged and the player stays here.
    Navigator::openGame(gameNo);
}

void HomeScene::setupReviewPrompt() {
    const bool reviewed = GameCatalogue::hasReviewed();
    // Every visit counts, before the decision and whether or not the prompt shows.
    const int count = GameCatalogue::countHomeVisit();
    if (count < 10 || count % 5 != 0 || reviewed) return;

    const float w = visibleSize.width, h = visibleSize.height;
    auto layer = eng::Node::create();
    layer->setPosition(0, 0);
    eng::Node* prompt = addChild(std::move(layer), 200, "review");
    reviewLayer = eng::Ref(prompt);

    auto shade = eng::Sprite::create("shblock.png");
    const eng::Size ss = shade->getContentSize();
    if (ss.width > 0 && ss.height > 0) shade->setScale(w / ss.width, h / ss.height);
    shade->setPosition(w / 2, h / 2);
    shade->setColor(eng::Color3B::BLACK);
    shade->setOpacity(220);
    prompt->addChild(std::move(shade), 1);

    // The panel and all on it, drawn smaller together on a narrow screen.
    auto cardNode = eng::Node::create();
    eng::Node* card = prompt->addChild(std::move(cardNode), 2);
    auto panel = eng::Sprite::create("askreviewbg.png");
    panel->setPosition(w / 2, h / 2);
    const float q = panel->getContentSize().height;
    scaleAbout(*card, {w / 2, h / 2}, fitToScreen(panel->getContentSize().width, w));
    card->addChild(std::move(panel), 2);

    auto text = eng::Label::createWithSystemFont(language == 1
                                                     ? "玩的爽吗,打赏个五星评论鼓励下奋斗中的开发者吧?"
                                                     : "Have fun, go review at Google Play to encourage the developer?",
                                                 "Arial", 54, 800, eng::TextAlign::Center);
    text->setTextColor(kPromptTextColour);
    const float textHeight = text->getContentSize().height;

    const bool zh = language == 1;
    auto later = eng::MenuItemImage::create(zh ? "laterchs.png" : "lateren.png", zh ? "laterchs2.png" : "lateren2.png",
                                            [this](eng::MenuItemImage* item) { menuLaterReviewCallback(item); });
    later->setName("later");
    later->setPosition(w / 2 - 40 - later->getContentSize().width / 2, h / 2 - 100);
    auto go = eng::MenuItemImage::create(zh ? "goreviewchs.png" : "goreviewen.png",
                                         zh ? "goreviewchs2.png" : "goreviewen2.png",
                                         [this](eng::MenuItemImage* item) { menuGoReviewCallback(item); });
    go->setName("go");
    // The text and the buttons share the panel's body below its header band: the room left over is split
    // evenly above the text, between text and buttons, and below the buttons, whatever the language's lines.
    const float bodyTop = h / 2 + q / 2 - kReviewBandDepth, bodyBottom = h / 2 - q / 2 + kReviewRimDepth;
    const float buttonHeight = go->getContentSize().height;
    const float gap = std::max(0.0f, (bodyTop - bodyBottom - textHeight - buttonHeight) / 3);
    text->setPosition(w / 2, bodyTop - gap - textHeight / 2);
    card->addChild(std::move(text), 3);
    const float buttonY = bodyBottom + gap + buttonHeight / 2;
    later->setPositionY(buttonY);
    go->setPosition(w / 2 + 40 + go->getContentSize().width / 2, buttonY);
    auto menu = eng::Menu::create(std::move(later), std::move(go));
    menu->setPosition(0, 0);
    card->addChild(std::move(menu), 3);
}

void HomeScene::menuLaterReviewCallback(eng::Node*) {
    // The prompt is on its way out: a second press during its fade is swallowed and does nothing.
    if (reviewAnswered_) return;
    reviewAnswered_ = true;
    if (soundOn) SoundHelper::playPushButtonSound();
    if (eng::Node* prompt = reviewLayer.get())
        prompt->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
}

void HomeScene::menuGoReviewCallback(eng::Node*) {
    if (reviewAnswered_) return;
    reviewAnswered_ = true;
    if (soundOn) SoundHelper::playPushButtonSound();
    if (eng::Node* prompt = reviewLayer.get())
        prompt->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
    eng::Services::openURL(AppIdentity::storePageUrl());
    // Written whatever becomes of the address: the prompt never comes back.
    GameCatalogue::setReviewed(true);
}

}  // namespace octotap
