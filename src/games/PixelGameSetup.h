#pragma once
// What the two pixel-art games build alike: the drifting clouds, the rows of spikes along the top and bottom
// edges, the start platform standing on the bottom spikes, the big translucent score in the middle of the
// screen and the burst of a hero that dies on the spikes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Sprite.h"

namespace octotap {

class PixelGameSetup {
public:
    PixelGameSetup() = delete;

    /// Physics categories both games give these bodies.
    static constexpr uint32_t kHeroCategory = 1, kBottomSpikesCategory = 8, kTopSpikesCategory = 16,
                              kStartPlatformCategory = 32;
    static constexpr uint32_t kAllBits = 0xFFFFFFFFu;

    /// Seconds between two batches of clouds during play.
    static constexpr float kCloudSeconds = 15;

    /// A static box of `size` design units, `offset` from the centre of its node's picture, that reports its
    /// touches with the hero and pushes the bodies its `collision` mask names.
    [[nodiscard]] static std::unique_ptr<eng::PhysicsBody> staticBox(eng::Size size, eng::Vec2 offset,
                                                                     float restitution, uint32_t category,
                                                                     uint32_t collision);

    /// A batch of 2 to 5 clouds drifting across `layer` at z 2 at heights of `visible`, some left to right (9
    /// to 15 s), some right to left (6 to 10 s), across the scenery from layer x `left` over `width` units
    /// (the screen's width, which is wider than the column on a wide screen); each fades and removes itself at
    /// the far side. Draws 1 + 3 per cloud.
    static void addCloudBatch(eng::Node& layer, eng::Size visible, float left, float width);

    /// How the spike rows of a game differ.
    struct SpikeRows {
        float topRestitution = 0;
        int z = 0;
    };
    struct Spikes {
        eng::Sprite* top = nullptr;
        eng::Sprite* bottom = nullptr;
    };
    /// "ding1.png" hanging from just above the top edge and "ding2.png" along the bottom edge, centred on the
    /// column, each with a static body over the half of the picture that points at the play (categories above,
    /// reporting contacts with the hero). Each row is drawn as whole pictures side by side, never stretched,
    /// as far as `sceneryWidth` (the screen's width and the shake's reach) needs.
    static Spikes addSpikeRows(eng::Node& layer, eng::Size visible, float sceneryWidth, const SpikeRows& style);

    /// Platform of type r % 3 + 1 ("platform1.png" ... "platform3.png"), bottom-centred at (w/2, 2/3 of the
    /// bottom spikes' height) in `parent`, with its static body (offset by type) that only the hero meets.
    /// Type 2 sits behind the hero (z 5), the others in front of it (z 7).
    static eng::Sprite* addStartPlatform(eng::Node& parent, eng::Size visible, int r);

    /// Removes `previous` (if any) and adds the digit-image number of `score` (translucent style 3, each digit
    /// with its solid edge "daedge<d>.png" over it) to `layer`, centred at (w/2, h/2), z 2, smaller for longer
    /// numbers; it pops when it replaces a previous one. Returns the new number.
    static eng::Sprite* replaceScoreNumber(eng::Node& layer, eng::Node* previous, int score, eng::Size visible);

    /// The hero's broken pieces ("particle_death.plist" with `texture`) bursting at `at` in `layer`, z 4;
    /// `gravity` replaces the description's particle gravity when given.
    static void addDeathBurst(eng::Node& layer, const std::string& texture, eng::Vec2 at,
                              std::optional<eng::Vec2> gravity = std::nullopt);
};

}  // namespace octotap
