/*
 * Builds number sprites and hero pictures by composing file names from a style or tag. Numbers are
 * laid out digit by digit in equal cells sized from the style's zero picture, and the width method
 * uses the same cell, so the two agree. Unknown input yields an empty result: a bare sprite, zero
 * width, an empty name or null.
 */
#include "common/GameCommonHelper.h"

#include <cstdio>
#include <vector>

namespace octotap {

namespace {

/// A digit style: its pictures are "<prefix><digit>.png"; `exists` is false for an unknown style.
struct DigitStyle {
    // The digit is appended to this: style 1 shows 7 as "07.png", style 2 as "7.png" and style 4
    // as "007.png".
    const char* prefix = "";
    bool exists = false;
    bool translucent = false;
};

DigitStyle digitStyle(int style) {
    switch (style) {
        case 1:
            return {"0", true, false};
        case 2:
            return {"", true, false};
        case 3:
            return {"da", true, true};
        case 4:
            return {"00", true, false};
        default:
            return {};
    }
}

std::string digitPicture(const DigitStyle& s, char digit) { return std::string(s.prefix) + digit + ".png"; }

/// The zero picture's width: every digit's cell is this wide plus the 2-unit gap.
float cellWidth(const DigitStyle& s) {
    // Creates a sprite just to measure it, so the zero picture must exist for every style, even
    // when the number has no zero.
    return eng::Sprite::create(digitPicture(s, '0'))->getContentSize().width + 2.0f;
}

std::string numberText(int number) {
    // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 is
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%i", number);
    return text;
}

bool isHeroTag(int tag) { return tag >= 1 && tag <= 5; }

/// "<before><tag><after>" for a hero tag, "" for another tag.
std::string heroPicture(const char* before, int tag, const char* after) {
    if (!isHeroTag(tag)) return "";
    return before + std::to_string(tag) + after;
}

std::unique_ptr<eng::Sprite> heroSprite(const std::string& picture) {
    // The empty name of an unknown tag becomes null here, so callers must check the sprite before
    // using it.
    if (picture.empty()) return nullptr;
    return eng::Sprite::create(picture);
}

std::unique_ptr<eng::Animate> effectAnimation(const char* before, int frames) {
    std::vector<std::string> names;
    // Frame pictures count from 1: "attack" with 4 frames gives attack1.png to attack4.png.
    for (int i = 1; i <= frames; ++i) names.push_back(before + std::to_string(i) + ".png");
    return eng::Animate::create(std::move(names), GameCommonHelper::kHeroAnimationFrameSeconds);
}

}  // namespace

std::unique_ptr<eng::Sprite> GameCommonHelper::getNumberSpritebyNumber(int number, int style) {
    auto container = eng::Sprite::create();
    const DigitStyle s = digitStyle(style);
    if (!s.exists) return container;
    const float pitch = cellWidth(s);
    // Digits are anchored at their centres, so half a zero shifts the first one to start at x = 0.
    // With a zero 20 wide, the pitch is 22 and the centres fall at 10, 32 and 54.
    const float halfZero = (pitch - 2.0f) / 2.0f;
    const std::string text = numberText(number);
    for (size_t i = 0; i < text.size(); ++i) {
        auto digit = eng::Sprite::create(digitPicture(s, text[i]));
        digit->setAnchorPoint({0.5f, 0.5f});
        digit->setPosition(static_cast<float>(i) * pitch + halfZero, 0.0f);
        if (s.translucent) digit->setOpacity(100);
        container->addChild(std::move(digit));
    }
    return container;
}

float GameCommonHelper::getNumberSpriteWidthbyNumber(int number, int style) {
    const DigitStyle s = digitStyle(style);
    if (!s.exists) return 0.0f;
    // Counts the gap after the last digit too: three digits at pitch 22 give 66, though the last
    // zero ends at 64.
    return cellWidth(s) * static_cast<float>(numberText(number).size());
}

std::unique_ptr<eng::Sprite> GameCommonHelper::getSmallHeroSpritebyTag(int tag) {
    return heroSprite(getSmallHeroTextureName(tag));
}
std::unique_ptr<eng::Sprite> GameCommonHelper::getHeroSpritebyTag(int tag) {
    return heroSprite(heroPicture("hero", tag, ".png"));
}
std::unique_ptr<eng::Sprite> GameCommonHelper::getHeroNameChsSpritebyTag(int tag) {
    return heroSprite(heroPicture("name", tag, ".png"));
}
std::unique_ptr<eng::Sprite> GameCommonHelper::getHeroNameEnSpritebyTag(int tag) {
    return heroSprite(heroPicture("engname", tag, ".png"));
}

std::string GameCommonHelper::getSmallHeroTextureName(int tag) { return heroPicture("hero", tag, "small.png"); }
std::string GameCommonHelper::getHeroAttackTextureName(int tag) { return heroPicture("hero", tag, "attack.png"); }
std::string GameCommonHelper::getHeroDeathTextureName(int tag) { return heroPicture("hero", tag, "si.png"); }
std::string GameCommonHelper::getHeroSuiKuaiTextureName(int tag) { return heroPicture("suikuai", tag, ".png"); }

std::unique_ptr<eng::Animate> GameCommonHelper::getHeroAttackAnimation() { return effectAnimation("attack", 4); }
std::unique_ptr<eng::Animate> GameCommonHelper::getHeroHitsAttackAnimation() {
    return effectAnimation("hitsattack", 4);
}
std::unique_ptr<eng::Animate> GameCommonHelper::getHeroJumpAnimation() { return effectAnimation("jump", 5); }

}  // namespace octotap
