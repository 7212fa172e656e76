#include "screens/HomeScene.h"

#include <algorithm>
#include <string>

#include "app/AppIdentity.h"
#include "app/GameCatalogue.h"
#include "app/Navigator.h"
#include "app/SoundHelper.h"
#include "common/ScreenFit.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Services.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/store/FileUtils.h"
#include "engine/text/Label.h"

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
    // Back (Escape) answers an open review prompt with Later; with none open it lets the app quit (on the
    // desktop; a page stays as it is).
    eng::Ref<eng::Node> home(layer.get());
    scene->setBackHandler([home] {
        auto* h = static_cast<HomeScene*>(home.get());
        if (!h || !h->getReviewLayer() || h->reviewAnswered_) return false;
        h->menuLaterReviewCallback(h);
        return true;
    });
    // A new window shape lays the screen out again, on the page it shows, with the prompt as it is.
    scene->setRelayout([home](eng::Size visible) {
        if (auto* h = static_cast<HomeScene*>(home.get())) h->relayout(visible);
        return true;
    });
    scene->menuFocus().setItems([home] {
        auto* h = static_cast<HomeScene*>(home.get());
        return h ? h->focusableButtons() : std::vector<eng::Node*>{};
    });
    scene->menuFocus().setEdge([home](eng::Key arrow) {
        auto* h = static_cast<HomeScene*>(home.get());
        if (!h || h->getReviewLayer() || (arrow != eng::Key::Left && arrow != eng::Key::Right)) return false;
        return h->turnPage(arrow == eng::Key::Right ? 1 : -1);
    });
    scene->addChild(std::move(layer), 0);
    return scene;
}

std::vector<eng::Node*> HomeScene::focusableButtons() const {
    if (eng::Node* prompt = reviewLayer_.get()) {
        if (reviewAnswered_) return {};
        // Later first: the choice that sends nobody anywhere.
        for (eng::Node* card : prompt->getChildren())
            for (eng::Node* child : card->getChildren())
                if (eng::Node* later = child->getChildByName("later")) return {later, child->getChildByName("go")};
        return {};
    }
    std::vector<eng::Node*> items;
    if (eng::Node* pages = pagesLayer_.get())
        for (eng::Node* icon : pages->getChildren())
            if (const int gameNo = icon->getTag(); gameNo > 0 && (gameNo - 1) / kIconsPerPage + 1 == currentPage_)
                items.push_back(icon);
    if (eng::Node* sound = getChildByName(kSoundButtonName)) items.push_back(sound);
    return items;
}

bool HomeScene::turnPage(int by) {
    const int page = std::clamp(currentPage_ + by, 1, pageCount_);
    if (page == currentPage_) return false;
    currentPage_ = page;
    if (eng::Node* pages = pagesLayer_.get()) {
        pages->stopAllActions();
        pages->runAction(eng::MoveTo::create(0.2f, {visibleSize_.width * static_cast<float>(1 - currentPage_), 0}));
    }
    setUpPageDots();
    return true;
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

    visibleSize_ = director.getVisibleSize();
    soundOn_ = GameCatalogue::isSoundOn();
    language_ = eng::Services::languageCode();

    background_ = eng::Ref(addChild(eng::Sprite::create("homebg.png"), 1));

    auto sound = eng::Sprite::create(soundOn_ ? "soundon.png" : "soundoff.png");
    auto title = eng::Sprite::create(language_ == 1 ? "hometitlechs.png" : "hometitleen.png");
    // The wobble scales the title, so a narrow screen's smaller title is the scale of a group around it. The
    // wobble starts at once: its leading wait is zero.
    title->runAction(eng::RepeatForever::create(wobble(0, 8)));
    eng::Node* titleGroup = addChild(eng::Node::create(), 100);
    titleGroup_ = eng::Ref(titleGroup);
    title_ = eng::Ref<eng::Node>(titleGroup->addChild(std::move(title), 0, "title"));

    eng::Sprite* soundButton = addChild(std::move(sound), 101, kSoundButtonName);
    soundButton_ = eng::Ref<eng::Node>(soundButton);
    attachTouchForwarder(soundButton);

    currentPage_ = 1;
    pageCount_ = (GameCatalogue::kGameCount + kIconsPerPage - 1) / kIconsPerPage;
    setupGameIcons();
    setUpPageDots();

    snow_ = eng::Ref<eng::Node>(addChild(eng::ParticleSystem::create("snow_particle.plist"), 2, "snow"));

    setupReviewPrompt();
    relayout(visibleSize_);
    return true;
}

void HomeScene::relayout(eng::Size visible) {
    visibleSize_ = visible;
    setContentSize(visible);
    const float w = visible.width, h = visible.height;
    if (auto* bg = static_cast<eng::Sprite*>(background_.get())) {
        bg->setPosition(w / 2, h / 2);
        bg->reachWidth(w);  // a window wider than the picture shows its plain edges drawn out, not black
    }
    eng::Node* sound = soundButton_.get();
    if (sound) sound->setPosition(w - 90, h - 90);
    if (eng::Node* title = title_.get(); title && sound) {
        const eng::Vec2 titleAt{w / 2, h - 250};
        title->setPosition(titleAt);
        // The title, at the top of its wobble, keeps the margin from the sound switch on both sides.
        const float titleRoom = w - 2 * (90 + sound->getContentSize().width / 2 + kScreenSideMargin);
        scaleAbout(*titleGroup_.get(), titleAt, fitScale(title->getContentSize().width * kWobblePeak, titleRoom));
    }
    layoutPages();
    if (eng::Node* dots = pageDotsLayer_.get()) dots->setPosition(w / 2 - 30.0f * static_cast<float>(pageCount_), 80);
    if (eng::Node* snow = snow_.get()) snow->setPosition(w / 2, h);  // the top edge, centred
    if (eng::Node* shade = reviewShade_.get()) {
        const eng::Size ss = shade->getContentSize();
        if (ss.width > 0 && ss.height > 0) shade->setScale(w / ss.width, h / ss.height);
        shade->setPosition(w / 2, h / 2);
    }
    reviewCard_.layout(visible);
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
    eng::Node* p = addChild(eng::Node::create(), 10, "pages");
    pagesLayer_ = eng::Ref(p);

    // Last in the touch order: it takes every touch no icon or switch claimed, so drags anywhere page.
    attachTouchForwarder(this);

    for (int i = 0; i < pageCount_; ++i) {
        for (int j = 0; j < kIconsPerPage; ++j) {
            const int index = kIconsPerPage * i + j;
            if (index >= GameCatalogue::kGameCount) break;
            const int gameNo = index + 1;
            auto icon = eng::Sprite::create(GameCatalogue::iconPicture(gameNo));
            icon->setTag(gameNo);
            icon->setName("game" + std::to_string(gameNo));
            eng::Sprite* iconNode = p->addChild(std::move(icon), 10);
            attachTouchForwarder(iconNode);

            auto label = eng::Label::createWithSystemFont(GameCatalogue::title(gameNo, language_), "Arial", 60);
            label->setTextColor(eng::Color4B::WHITE);
            label->enableOutline(kIconTitleOutline, 6);
            label->setPosition(iconNode->getContentSize().width / 2, 80);
            iconNode->addChild(std::move(label), 2);
        }
    }
}

void HomeScene::layoutPages() {
    eng::Node* pages = pagesLayer_.get();
    if (!pages) return;
    const float w = visibleSize_.width, h = visibleSize_.height;
    // The page shown rests at x = 0 (a snap on its way is cut short).
    pages->stopAllActions();
    pages->setPosition(w * static_cast<float>(1 - currentPage_), 0);
    // Both columns, at the top of their wobble, keep the side margin: a tall phone draws the icons and the
    // gap between the columns smaller together; a wider screen keeps them as they are.
    const float scale = fitToScreen(kColumnGap + kIconWidth * kWobblePeak, w);
    const bool rescale = scale != iconScale_;
    iconScale_ = scale;
    const float columnGap = kColumnGap * scale;
    for (eng::Node* icon : pages->getChildren()) {
        const int index = icon->getTag() - 1;
        const int i = index / kIconsPerPage, j = index % kIconsPerPage;
        const int column = j % 2, row = j / 2;
        // Page i lies one visible width to the right of page i - 1.
        icon->setPosition(
            w * static_cast<float>(i) + w / 2 + (static_cast<float>(column * 2) * columnGap - columnGap) / 2,
            h - kFirstRowBelowTop - static_cast<float>(row) * kRowGap);
        if (!rescale) continue;
        // The wobble scales about the icon's own size, so a new size starts it again.
        icon->stopAllActions();
        icon->setScale(scale);
        icon->setOpacity(255);
        // Slots wobble one after another, a second apart, every 8.4 s.
        icon->runAction(
            eng::RepeatForever::create(wobble(static_cast<float>(j + 1), static_cast<float>(7 - j), scale)));
    }
}

void HomeScene::setUpPageDots() {
    eng::Node* dots = pageDotsLayer_.get();
    if (dots) {
        dots->removeAllChildren();
    } else {
        auto node = eng::Node::create();
        node->setPosition(0, 0);
        dots = addChild(std::move(node), 10, "pagedots");
        pageDotsLayer_ = eng::Ref(dots);
    }
    for (int i = 0; i < pageCount_; ++i) {
        auto dot = eng::Sprite::create("pagedot.png");
        if (i == currentPage_ - 1) dot->setTexture("currentpagedot.png");
        dot->setPosition(60.0f * static_cast<float>(i) + 30, 0);
        dots->addChild(std::move(dot));
    }
    dots->setPosition(visibleSize_.width / 2 - 30.0f * static_cast<float>(pageCount_), 80);
}

bool HomeScene::onTouchBegan(eng::Touch& touch, eng::Node* target) {
    // Every listener asked resets these, so the values are those of the one that claims.
    isMoved_ = false;
    lastTouchPoint_ = touch.getLocation();
    leftDistance_ = 0;
    rightDistance = 0;

    const eng::Vec2 p = target->convertToNodeSpace(touch.getLocation());
    const eng::Size s = target->getContentSize();
    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
    if (target->getTag() > 0) {
        target->runAction(pressedLook(iconScale_));
        // Decoded while the finger is down and the icon springs back, not in the frame that builds the game.
        eng::TextureCache::instance().prefetchGuess(GameCatalogue::firstPictures(target->getTag()));
    }
    touchedNode_ = eng::Ref(target);
    return true;
}

void HomeScene::onTouchMoved(eng::Touch& touch, eng::Node*) {
    isMoved_ = true;
    const float dx = touch.getLocation().x - lastTouchPoint_.x;
    if (dx > 0)
        rightDistance += dx;
    else
        leftDistance_ += -dx;
    // Whoever claimed the touch, the pages follow the finger.
    if (eng::Node* pages = pagesLayer_.get()) pages->setPositionX(pages->getPositionX() + dx);
    lastTouchPoint_ = touch.getLocation();
}

void HomeScene::onTouchEnded(eng::Touch&, eng::Node* target) {
    if (isMoved_) {
        // No minimum distance and no speed test: the larger total travel decides.
        if (leftDistance_ > rightDistance && currentPage_ < pageCount_)
            ++currentPage_;
        else if (leftDistance_ < rightDistance && currentPage_ > 1)
            --currentPage_;
        if (eng::Node* pages = pagesLayer_.get())
            pages->runAction(eng::MoveTo::create(0.2f, {visibleSize_.width * static_cast<float>(1 - currentPage_), 0}));
        setUpPageDots();
    } else if (target->getName() == kSoundButtonName) {
        eng::Ref<eng::Sprite> button(dynamic_cast<eng::Sprite*>(target));
        target->runAction(eng::Sequence::create(normalLook(1), eng::CallFunc::create([this, button] {
                                                    if (button) changeSoundStatus(button.get());
                                                })));
        // soundOn still holds the value before the switch: the click is heard only when switching off.
        if (soundOn_) SoundHelper::playPushButtonSound();
    } else if (target->getTag() > 0) {
        if (soundOn_) SoundHelper::playPushButtonSound();
        const int gameNo = target->getTag();
        target->runAction(eng::Sequence::create(normalLook(iconScale_),
                                                eng::CallFunc::create([this, gameNo] { startGame(gameNo); })));
    }
    // A pressed icon always gets its normal look back, also after a drag.
    if (eng::Node* touched = touchedNode_.get()) touched->runAction(normalLook(restingScale(touched)));
}

float HomeScene::restingScale(const eng::Node* node) const { return node->getTag() > 0 ? iconScale_ : 1.0f; }

void HomeScene::changeSoundStatus(eng::Sprite* soundButton) {
    if (soundOn_) {
        soundButton->setTexture("soundoff.png");
        soundOn_ = false;
        GameCatalogue::setSoundOn(false);
        SoundHelper::pauseBackgroundMusic();
    } else {
        soundButton->setTexture("soundon.png");
        soundOn_ = true;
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

    auto layer = eng::Node::create();
    layer->setPosition(0, 0);
    eng::Node* prompt = addChild(std::move(layer), 200, "review");
    reviewLayer_ = eng::Ref(prompt);

    auto shade = eng::Sprite::create("shblock.png");
    shade->setColor(eng::Color3B::BLACK);
    shade->setOpacity(220);
    reviewShade_ = eng::Ref<eng::Node>(prompt->addChild(std::move(shade), 1));

    // The panel and all on it, put in place together (from the screen's centre) and drawn smaller together
    // on a narrow screen.
    eng::Node* card = prompt->addChild(eng::Node::create(), 2);
    auto panel = eng::Sprite::create("askreviewbg.png");
    const float q = panel->getContentSize().height;
    reviewCard_.setGroup(card, panel->getContentSize().width);
    reviewCard_.place(card->addChild(std::move(panel), 2), {0, 0});

    auto text = eng::Label::createWithSystemFont(language_ == 1
                                                     ? "玩的爽吗,打赏个五星评论鼓励下奋斗中的开发者吧?"
                                                     : "Have fun, go review at Google Play to encourage the developer?",
                                                 "Arial", 54, 800, eng::TextAlign::Center);
    text->setTextColor(kPromptTextColour);
    const float textHeight = text->getContentSize().height;

    const bool zh = language_ == 1;
    auto later = eng::MenuItemImage::create(zh ? "laterchs.png" : "lateren.png", zh ? "laterchs2.png" : "lateren2.png",
                                            [this](eng::MenuItemImage* item) { menuLaterReviewCallback(item); });
    later->setName("later");
    auto go = eng::MenuItemImage::create(zh ? "goreviewchs.png" : "goreviewen.png",
                                         zh ? "goreviewchs2.png" : "goreviewen2.png",
                                         [this](eng::MenuItemImage* item) { menuGoReviewCallback(item); });
    go->setName("go");
    // The text and the buttons share the panel's body below its header band: the room left over is split
    // evenly above the text, between text and buttons, and below the buttons, whatever the language's lines.
    const float bodyTop = q / 2 - kReviewBandDepth, bodyBottom = -q / 2 + kReviewRimDepth;
    const float buttonHeight = go->getContentSize().height;
    const float gap = std::max(0.0f, (bodyTop - bodyBottom - textHeight - buttonHeight) / 3);
    reviewCard_.place(card->addChild(std::move(text), 3), {0, bodyTop - gap - textHeight / 2});
    const float buttonY = bodyBottom + gap + buttonHeight / 2;
    // Later's right edge is 40 units left of the middle, Go's left edge 40 units right of it.
    const eng::Vec2 laterAt{-40 - later->getContentSize().width / 2, buttonY};
    const eng::Vec2 goAt{40 + go->getContentSize().width / 2, buttonY};
    eng::Node* laterNode = later.get();
    eng::Node* goNode = go.get();
    auto menu = eng::Menu::create(std::move(later), std::move(go));
    menu->setPosition(0, 0);
    card->addChild(std::move(menu), 3);
    reviewCard_.place(laterNode, laterAt);
    reviewCard_.place(goNode, goAt);
}

void HomeScene::menuLaterReviewCallback(eng::Node*) {
    // The prompt is on its way out: a second press during its fade is swallowed and does nothing.
    if (reviewAnswered_) return;
    reviewAnswered_ = true;
    if (soundOn_) SoundHelper::playPushButtonSound();
    if (eng::Node* prompt = reviewLayer_.get())
        prompt->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
}

void HomeScene::menuGoReviewCallback(eng::Node*) {
    if (reviewAnswered_) return;
    reviewAnswered_ = true;
    if (soundOn_) SoundHelper::playPushButtonSound();
    if (eng::Node* prompt = reviewLayer_.get())
        prompt->runAction(eng::Sequence::create(eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
    eng::Services::openURL(AppIdentity::storePageUrl());
    // Written whatever becomes of the address: the prompt never comes back.
    GameCatalogue::setReviewed(true);
}

}  // namespace octotap
