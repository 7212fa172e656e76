#pragma once
// What the two pixel-art games share: numbers drawn from one picture per digit, and the five pixel heroes
// with their pictures and effect animations. Static functions only; nothing here holds state.
#include <memory>
#include <string>

#include "engine/scene/Actions.h"
#include "engine/scene/Sprite.h"

namespace octotap {

class GameCommonHelper {
public:
    GameCommonHelper() = delete;

    // --- digit-image numbers ---
    // Styles: 1 "00.png".."09.png", 2 "0.png".."9.png", 3 "da0.png".."da9.png" (translucent, opacity 100),
    // 4 "000.png".."009.png". Every digit sits in a cell as wide as the style's zero picture plus 2 units.

    /// A new empty container whose children are the digit sprites of `number` (>= 0), left to right: its
    /// origin is the left end of the number on the digits' centre line. Another style gives an empty
    /// container. Owned by the caller.
    [[nodiscard]] static std::unique_ptr<eng::Sprite> getNumberSpritebyNumber(int number, int style);
    /// Width of that number in design units: (zero picture width + 2) per digit, the gap after the last
    /// digit included; 0 for another style.
    [[nodiscard]] static float getNumberSpriteWidthbyNumber(int number, int style);

    // --- hero catalogue, by hero tag 1 to 5; another tag gives "" and null ---

    [[nodiscard]] static std::unique_ptr<eng::Sprite> getSmallHeroSpritebyTag(int tag);
    [[nodiscard]] static std::unique_ptr<eng::Sprite> getHeroSpritebyTag(int tag);
    [[nodiscard]] static std::unique_ptr<eng::Sprite> getHeroNameChsSpritebyTag(int tag);
    [[nodiscard]] static std::unique_ptr<eng::Sprite> getHeroNameEnSpritebyTag(int tag);
    /// The in-game picture ("heroNsmall.png"), the one the hero shows while standing and falling.
    [[nodiscard]] static std::string getSmallHeroTextureName(int tag);
    [[nodiscard]] static std::string getHeroAttackTextureName(int tag);
    [[nodiscard]] static std::string getHeroDeathTextureName(int tag);
    /// The broken-pieces picture: the texture of the hero's death burst.
    [[nodiscard]] static std::string getHeroSuiKuaiTextureName(int tag);

    // --- effect animations, the same for every hero; each stays on its last frame ---

    /// Seconds each frame of the effect animations shows.
    static constexpr float kHeroAnimationFrameSeconds = 0.12857142f;
    /// "attack1.png" .. "attack4.png".
    [[nodiscard]] static std::unique_ptr<eng::Animate> getHeroAttackAnimation();
    /// "hitsattack1.png" .. "hitsattack4.png".
    [[nodiscard]] static std::unique_ptr<eng::Animate> getHeroHitsAttackAnimation();
    /// "jump1.png" .. "jump5.png".
    [[nodiscard]] static std::unique_ptr<eng::Animate> getHeroJumpAnimation();
};

}  // namespace octotap
