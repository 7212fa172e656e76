/*
 * Stateless builders for scenery, score and effects, each of which makes its nodes and adds them
 * to a layer the caller passes in. The layer owns what is added, and the returned sprites are
 * plain pointers for the caller to keep track of. Bodies for the spikes and the start platform go
 * through one box builder, so they all report contact with the hero in the same way. Clouds and
 * bursts clean up after themselves, whereas the score number is replaced by passing the old one
 * back in.
 */
#include "games/PixelGameSetup.h"

#include "common/GameCommonHelper.h"
#include "common/ScorePop.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Actions.h"

namespace octotap {

namespace {

constexpr int kCloudZ = 2;
constexpr int kScoreZ = 2;
constexpr int kBurstZ = 4;
constexpr int kScoreStyle = 3;
// Each translucent digit's navy ring at full opacity, laid over it, so the score stands out from every colour
// field while its face stays see-through.
constexpr int kScoreEdgeZ = 1;

}  // namespace

// The contact test names the hero whatever `collision` says. A box with collision 0 therefore
// still reports him but lets him pass through.
std::unique_ptr<eng::PhysicsBody> PixelGameSetup::staticBox(eng::Size size, eng::Vec2 offset, float restitution,
                                                            uint32_t category, uint32_t collision) {
    eng::PhysicsMaterial material;
    material.restitution = restitution;
    return eng::PhysicsBody::createBox(size, {.material = material,
                                              .offset = offset,
                                              .category = category,
                                              .contactTest = kHeroCategory,
                                              .collision = collision,
                                              .dynamic = false,
                                              .gravity = false});
}

void PixelGameSetup::addCloudBatch(eng::Node& layer, eng::Size visible, float left, float width) {
    const float w = width, h = visible.height;
    const int n = eng::Random::next() % 4 + 2;
    for (int i = 0; i < n; ++i) {
        // All three numbers are drawn for each cloud whichever way it goes, so a batch of n clouds
        // uses 1 + 3n draws.
        const int a = eng::Random::next() % 17 + 4;
        const int s = eng::Random::next() % 3 + 3;
        const int side = eng::Random::next() % 2;
        auto cloud = eng::Sprite::create(i % 2 == 0 ? "cloud.png" : "cloud2.png");
        const float cw = cloud->getContentSize().width;
        // The height runs in steps of a twentieth from 4/20 to 20/20: on a screen 1000 high, from
        // 200 to 1000.
        const float y = h * static_cast<float>(a) / 20;
        if (side == 0) {
            // The cloud starts and ends one full width outside the scenery, so it neither appears
            // nor vanishes in view. With left 0, w 600 and cw 100 it goes from -100 to 700.
            cloud->setPosition(left - cw, y);
            cloud->runAction(eng::Sequence::create(eng::MoveBy::create(3.0f * static_cast<float>(s), {w + 2 * cw, 0}),
                                                   eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
        } else {
            cloud->setPosition(left + w + cw, y);
            cloud->runAction(eng::Sequence::create(eng::MoveBy::create(2.0f * static_cast<float>(s), {-w - 2 * cw, 0}),
                                                   eng::FadeOut::create(0.2f), eng::RemoveSelf::create()));
        }
        layer.addChild(std::move(cloud), kCloudZ);
    }
}

PixelGameSetup::Spikes PixelGameSetup::addSpikeRows(eng::Node& layer, eng::Size visible, float sceneryWidth,
                                                    const SpikeRows& style) {
    const float w = visible.width, h = visible.height;
    Spikes out;

    // The pictures start and end between two teeth, so whole pictures side by side make an even row.
    auto top = eng::Sprite::create("ding1.png");
    // Measured before the row is widened, so the body below is one picture wide in the middle,
    // however far the scenery reaches.
    const eng::Size ts = top->getContentSize();
    top->repeatToWidth(sceneryWidth);
    top->setAnchorPoint({0.5f, 1});
    top->setPosition(w / 2, h + 5);
    top->setPhysicsBody(
        staticBox({ts.width, ts.height / 2}, {0, ts.height / 4}, style.topRestitution, kTopSpikesCategory, kAllBits));
    out.top = layer.addChild(std::move(top), style.z);

    auto bottom = eng::Sprite::create("ding2.png");
    const eng::Size bs = bottom->getContentSize();
    bottom->repeatToWidth(sceneryWidth);
    bottom->setAnchorPoint({0.5f, 0});
    bottom->setPosition(w / 2, 0);
    // For a picture 100 high the box is 50 high and centred 10 above the middle. It covers 35 to
    // 85 from the bottom edge, and the tips stand 15 above it.
    bottom->setPhysicsBody(
        staticBox({bs.width, bs.height / 2}, {0, bs.height / 10}, 0, kBottomSpikesCategory, kAllBits));
    out.bottom = layer.addChild(std::move(bottom), style.z);
    return out;
}

eng::Sprite* PixelGameSetup::addStartPlatform(eng::Node& parent, eng::Size visible, int r) {
    const int type = r % 3 + 1;
    auto platform = eng::Sprite::create();
    platform->setTexture("platform" + std::to_string(type) + ".png");
    platform->setAnchorPoint({0.5f, 0});
    // This sprite is made only to measure the spikes and is dropped at once. With spikes 90 high
    // the platform's bottom edge sits at 60, sunk among them.
    const float spikesH = eng::Sprite::create("ding2.png")->getContentSize().height;
    platform->setPosition(visible.width / 2, 2 * spikesH / 3);
    // The body's place in the picture differs by type, so the hero stands on each slab's own surface.
    const eng::Vec2 offset = type == 1 ? eng::Vec2{0, -30} : type == 2 ? eng::Vec2{0, -6} : eng::Vec2{0, 0};
    platform->setPhysicsBody(staticBox(platform->getContentSize(), offset, eng::PhysicsMaterial{}.restitution,
                                       kStartPlatformCategory, kHeroCategory));
    return parent.addChild(std::move(platform), type == 2 ? 5 : 7);
}

eng::Sprite* PixelGameSetup::replaceScoreNumber(eng::Node& layer, eng::Node* previous, int score, eng::Size visible) {
    // From here on `previous` serves only as a flag for the pop and must not be dereferenced, as
    // its layer may have held the last ownership.
    if (previous) previous->removeFromParent();
    auto number = GameCommonHelper::getNumberSpritebyNumber(score, kScoreStyle);
    // The scale drops as digits are added: 99 is drawn at 1, 100 at 0.8, 1000 at 0.6 and 10000 at
    // 0.5.
    const float scale = score >= 10000 ? 0.5f : score >= 1000 ? 0.6f : score >= 100 ? 0.8f : 1.0f;
    const float width = GameCommonHelper::getNumberSpriteWidthbyNumber(score, kScoreStyle) * scale;
    const std::string text = std::to_string(score);
    // The list is a copy taken before the edges are added, so index i keeps meaning the i-th digit
    // while the loop adds children to the same node.
    const std::vector<eng::Node*> digits = number->getChildren();
    for (size_t i = 0; i < digits.size() && i < text.size(); ++i) {
        auto edge = eng::Sprite::create(std::string("daedge") + text[i] + ".png");
        edge->setPosition(digits[i]->getPosition());
        number->addChild(std::move(edge), kScoreEdgeZ);
    }
    const eng::Vec2 centre{visible.width / 2, visible.height / 2};
    // The number is placed by its left end, so it moves left by half its scaled width: 200 wide on
    // a screen 640 wide gives x 220.
    const eng::Vec2 rest{centre.x - width / 2, centre.y};
    number->setScale(scale);
    number->setPosition(rest);
    // A changed score pops about the screen's centre; the first one just appears.
    if (previous) popScore(*number, scale, rest, centre);
    return layer.addChild(std::move(number), kScoreZ);
}

void PixelGameSetup::addDeathBurst(eng::Node& layer, const std::string& texture, eng::Vec2 at,
                                   std::optional<eng::Vec2> gravity) {
    auto burst = eng::ParticleSystem::create("particle_death.plist");
    burst->setTexture(texture);
    if (gravity) burst->setGravity(*gravity);
    burst->setPosition(at);
    // The burst leaves the layer by itself once it has finished, so no pointer to it is returned.
    burst->setAutoRemoveOnFinish(true);
    layer.addChild(std::move(burst), kBurstZ);
}

}  // namespace octotap
