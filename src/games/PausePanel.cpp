/*
 * Builds the pause overlay as one node tree and hands its ownership to the caller. A dark shade
 * and a touch listener belong to the panel itself, while the background, title and buttons hang
 * from one card node so that a single scale fits them all to the screen. The list of pictures to
 * decode and the buttons take their file names from the same two helpers. Nothing is remembered
 * between calls: the buttons are found again later by node name.
 */
#include "games/PausePanel.h"

#include "common/ScreenFit.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/text/Label.h"

namespace octotap {

namespace {

constexpr eng::Color4B kTitleColour{39, 104, 141, 255};
constexpr float kTitleSize = 96;
// The card's header band is 40 deep; the title sits in its body's upper half, the buttons in the lower.
constexpr float kTitleAboveCentre = 90;
constexpr float kButtonsBelowCentre = 150;
constexpr float kButtonGap = 40;

const char* resumePicture(bool zh, bool pressed) {
    if (zh) return pressed ? "resumechs2.png" : "resumechs.png";
    return pressed ? "resumeen2.png" : "resumeen.png";
}

const char* homePicture(bool zh, bool pressed) {
    if (zh) return pressed ? "pausehomechs2.png" : "pausehomechs.png";
    return pressed ? "pausehomeen2.png" : "pausehomeen.png";
}

}  // namespace

// These names have to match the ones create() loads; a picture used there but absent here would
// not be decoded ahead.
std::vector<std::string> PausePanel::pictures(int language) {
    const bool zh = language == 1;
    return {"pausebg.png",           "shblock.png",          resumePicture(zh, false),
            resumePicture(zh, true), homePicture(zh, false), homePicture(zh, true)};
}

std::unique_ptr<eng::Node> PausePanel::create(eng::Size size, int language, std::function<void()> resume,
                                              std::function<void()> home) {
    const float w = size.width, h = size.height;
    const bool zh = language == 1;
    auto panel = eng::Node::create();
    panel->setContentSize(size);
    panel->setName(kName);

    auto shade = eng::Sprite::create("shblock.png");
    const eng::Size ss = shade->getContentSize();
    // A picture without a size would mean dividing by zero, so the shade then keeps its own scale.
    if (ss.width > 0 && ss.height > 0) shade->setScale(w / ss.width, h / ss.height);
    shade->setPosition(w / 2, h / 2);
    shade->setColor(eng::Color3B::BLACK);
    shade->setOpacity(170);
    panel->addChild(std::move(shade), 1);
    // Every touch the buttons leave ends here: the frozen game under the panel gets none.
    auto swallow = eng::TouchListener::create();
    swallow->swallowTouches = true;
    swallow->onTouchBegan = [](eng::Touch&) { return true; };
    panel->addTouchListener(std::move(swallow));

    // The card and all on it, drawn smaller together on a narrow screen.
    eng::Node* card = panel->addChild(eng::Node::create(), 2);
    auto bg = eng::Sprite::create("pausebg.png");
    bg->setPosition(w / 2, h / 2);
    // The card's children are placed in panel coordinates, so the card is scaled about the panel's
    // centre to keep them in the middle. The picture's width has to be read before bg is moved
    // away.
    scaleAbout(*card, {w / 2, h / 2}, fitToScreen(bg->getContentSize().width, w));
    card->addChild(std::move(bg), 1);

    auto title = eng::Label::createWithSystemFont(zh ? "暂停中" : "Paused", "Arial", kTitleSize);
    title->setTextColor(kTitleColour);
    title->setPosition(w / 2, h / 2 + kTitleAboveCentre);
    card->addChild(std::move(title), 2, "pausetitle");

    // The callback is copied into the button and so outlives this call. An empty one would throw
    // std::bad_function_call when pressed.
    auto resumeItem = eng::MenuItemImage::create(resumePicture(zh, false), resumePicture(zh, true),
                                                 [resume](eng::MenuItemImage*) { resume(); });
    resumeItem->setName(kResumeName);
    auto homeItem = eng::MenuItemImage::create(homePicture(zh, false), homePicture(zh, true),
                                               [home](eng::MenuItemImage*) { home(); });
    homeItem->setName(kHomeName);
    const float y = h / 2 - kButtonsBelowCentre;
    // A button 200 wide has its centre at w/2 - 140 and its inner edge at w/2 - 40, which leaves
    // 80 between the two buttons whatever their widths.
    homeItem->setPosition(w / 2 - kButtonGap - homeItem->getContentSize().width / 2, y);
    resumeItem->setPosition(w / 2 + kButtonGap + resumeItem->getContentSize().width / 2, y);
    auto menu = eng::Menu::create(std::move(homeItem), std::move(resumeItem));
    menu->setPosition(0, 0);
    card->addChild(std::move(menu), 3, "pausemenu");
    return panel;
}

// The menu is a grandchild of the panel, so each child is asked for it by name. The result is
// empty if no menu is found; the pointers own nothing and are good only while the panel lives.
std::vector<eng::Node*> PausePanel::buttons(eng::Node& panel) {
    eng::Node* menu = nullptr;
    for (eng::Node* child : panel.getChildren())
        if (eng::Node* m = child->getChildByName("pausemenu")) menu = m;
    if (!menu) return {};
    return {menu->getChildByName(kResumeName), menu->getChildByName(kHomeName)};
}

}  // namespace octotap
