#pragma once
// The panel a paused game shows over its frozen play: a shade, a card saying the game is paused, and the
// Resume and Home buttons (in the player's language). It swallows every touch, so a click that only
// brings the window back never reaches the game underneath.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace octotap {

class PausePanel {
public:
    PausePanel() = delete;

    /// Node names of the panel and its two buttons.
    static constexpr const char* kName = "pausepanel";
    static constexpr const char* kResumeName = "resume";
    static constexpr const char* kHomeName = "pausehome";

    /// The panel for a screen of `size` design units, its buttons calling `resume` and `home`; language 1
    /// is Chinese.
    [[nodiscard]] static std::unique_ptr<eng::Node> create(eng::Size size, int language, std::function<void()> resume,
                                                           std::function<void()> home);
    /// Its buttons, Resume first (where the keyboard's focus starts).
    [[nodiscard]] static std::vector<eng::Node*> buttons(eng::Node& panel);
    /// The pictures it shows in `language`, to be decoded ahead.
    [[nodiscard]] static std::vector<std::string> pictures(int language);
};

}  // namespace octotap
