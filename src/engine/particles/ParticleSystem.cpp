/*
 * Runs a particle emitter as a scene node: a parsed description is turned into live particles that
 * are born, aged, moved and drawn as quads. Initialisation copies the description, derives the
 * emission rate and blend mode once, and picks a texture. Each accepted frame update then emits
 * first, steps the live particles, and erases the dead. Positions are kept in a simulation space
 * chosen by the position type; births and drawing must agree on that space, so both get it from
 * the same pair of helpers. A system whose description failed to load keeps its valid flag false,
 * which turns update and draw into no-ops.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/store/FileUtils.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace eng {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Clamping comes first because a byte would wrap: 1.2 * 255 = 306 would be stored as 50. Rounds to
// nearest, so 0.5 gives 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(clamp01(unit) * 255.0f)); }

// The error_code overload reports an unreadable or malformed path as false instead of throwing.
bool fileExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// The destination factor decides first, and the source matters only to tell premultiplied from
// plain alpha: (770, 1) is Additive, (1, 0) is None, (1, 771) is Premultiplied, (770, 771) is
// Alpha. Any unlisted pair also falls back to Alpha.
BlendMode blendModeFromFactors(int source, int destination) {
    constexpr int kZero = 0, kOne = 1, kOneMinusSrcAlpha = 771;
    // SDL's renderer offers four blend modes; each GL pair maps to the one that looks closest.
    if (destination == kOne) return BlendMode::Additive;
    if (destination == kZero) return BlendMode::None;
    if (source == kOne && destination == kOneMinusSrcAlpha) return BlendMode::Premultiplied;
    return BlendMode::Alpha;
}

// Registers for per-frame updates before init() has run; until then valid_ is false and update()
// returns at once.
ParticleSystem::ParticleSystem() { scheduleUpdate(); }

ParticleSystem::~ParticleSystem() = default;

// Returns a node even on failure, so callers test isValid() rather than the pointer.
std::unique_ptr<ParticleSystem> ParticleSystem::create(const std::string& descriptionName) {
    auto system = std::make_unique<ParticleSystem>();
    // loadParticleDescription logs the name and the reason when it fails.
    if (auto description = loadParticleDescription(descriptionName)) {
        system->init(*description, true);
    } else {
        system->init(ParticleDescription{}, false);
    }
    return system;
}

std::unique_ptr<ParticleSystem> ParticleSystem::createWithDescription(const ParticleDescription& description) {
    auto system = std::make_unique<ParticleSystem>();
    system->init(description, true);
    return system;
}

// The emission rate is taken from the description once, here, so later changes to life or maximum
// count leave it alone. maxParticles must not be negative: the cast to size_t would turn it into a
// huge reservation.
void ParticleSystem::init(const ParticleDescription& description, bool valid) {
    desc_ = description;
    valid_ = valid;
    emissionRate_ = desc_.emissionRate();
    blend_ = blendModeFromFactors(desc_.blendFuncSource, desc_.blendFuncDestination);
    particles_.reserve(static_cast<size_t>(desc_.maxParticles));
    if (valid_) loadTexture();
}

namespace {

// A picture beside the description wins, then one in the search paths; only when neither exists is the
// embedded copy used, so artists can override a packed texture with a file. "" when no file is found.
std::string textureFileOf(const ParticleDescription& desc) {
    const std::string& name = desc.textureFileName;
    if (name.empty()) return {};
    std::vector<std::filesystem::path> candidates;
    // Only a description read from a file has a folder to search; one parsed from memory goes
    // straight to the search paths.
    if (!desc.sourcePath.empty()) candidates.push_back(std::filesystem::path(desc.sourcePath).parent_path() / name);
    for (const std::string& folder : FileUtils::instance().searchPaths())
        candidates.push_back(std::filesystem::path(folder) / name);
    for (const auto& candidate : candidates)
        if (fileExists(candidate)) return candidate.string();
    return {};
}

}  // namespace

// Shares textureFileOf() with loadTexture(), so a picture decoded ahead under this name is the one
// the system later asks the cache for.
std::string ParticleSystem::texturePicture(const std::string& descriptionName) {
    const auto description = loadParticleDescription(descriptionName);
    return description ? textureFileOf(*description) : std::string();
}

// Tries a file on disk, then the embedded bytes, then the bare name. With no name and no usable
// embedded picture texture_ stays null, and draw() uses white squares.
void ParticleSystem::loadTexture() {
    auto& cache = TextureCache::instance();
    const std::string& name = desc_.textureFileName;
    if (const std::string file = textureFileOf(desc_); !file.empty()) {
        texture_ = cache.addImage(file);
        return;
    }
    if (!desc_.textureImageData.empty()) {
        // An unnamed embedded picture is keyed by its description's path, which keeps pictures
        // from different description files apart in the cache.
        const std::string key = name.empty() ? "embedded texture of " + desc_.sourcePath : name;
        // The cache decodes each embedded texture once and remembers one it refused, so every emitter of
        // a damaged description costs nothing after the first.
        texture_ = cache.addEncodedImage(key, desc_.textureImageData.data(), desc_.textureImageData.size());
        if (texture_) return;
    }
    // A named picture found nowhere: the cache logs it and hands out the visible placeholder.
    if (!name.empty()) texture_ = cache.addImage(name);
}

void ParticleSystem::setTexture(const std::string& pictureName) {
    texture_ = TextureCache::instance().addImage(pictureName);
}

void ParticleSystem::setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

void ParticleSystem::setGravity(Vec2 gravity) {
    desc_.gravityX = gravity.x;
    desc_.gravityY = gravity.y;
}

void ParticleSystem::setTotalParticles(int count) {
    desc_.maxParticles = std::clamp(count, 0, kMaxParticlesLimit);
    // Trimming keeps update()'s free room from going negative. Births are appended and erasing
    // keeps order, so the particles cut from the end are the newest.
    if (static_cast<int>(particles_.size()) > desc_.maxParticles)
        particles_.resize(static_cast<size_t>(desc_.maxParticles));
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
    // Without this, the first births after a reset would be strewn along the path from the
    // emitter's old position.
    haveLastEmitter_ = false;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

// Each call advances the generator, so adding, removing or reordering calls changes what a given
// seed produces.
float ParticleSystem::uniform() { return std::uniform_real_distribution<float>(-1.0f, 1.0f)(random_); }

Vec2 ParticleSystem::emitterPoint() const {
    switch (positionType_) {
        case PositionType::Free:
            return getNodeToWorldTransform().apply({0, 0});
        case PositionType::Relative:
            return getNodeToParentTransform().apply({0, 0});
        case PositionType::Grouped:
            break;
    }
    return {0, 0};
}

// Relative undoes the node's own step: nodeToWorld is parentToWorld * nodeToParent, so multiplying
// by the inverse on the right leaves parentToWorld. Must match the space emitterPoint() answers
// in.
Affine ParticleSystem::simulationToWorld(const Affine& nodeToWorld) const {
    switch (positionType_) {
        case PositionType::Free:
            return Affine{};
        case PositionType::Relative:
            return nodeToWorld * getNodeToParentTransform().inverse();
        case PositionType::Grouped:
            break;
    }
    return nodeToWorld;
}

Particle ParticleSystem::makeParticle(Vec2 at) {
    const ParticleDescription& d = desc_;
    Particle p;
    // A variance larger than the lifespan can give zero here; such a particle is removed in the
    // same update that emitted it.
    p.timeToLive = std::max(0.0f, d.particleLifespan + d.particleLifespanVariance * uniform());
    // Changes are spread over the particle's life; one that dies at once changes nothing.
    const float perSecond = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

    p.origin = at;
    p.position = at + Vec2(d.sourcePositionVarianceX * uniform(), d.sourcePositionVarianceY * uniform());

    const ParticleColor& s = d.startColor;
    const ParticleColor& sv = d.startColorVariance;
    const ParticleColor& f = d.finishColor;
    const ParticleColor& fv = d.finishColorVariance;
    p.r = clamp01(s.r + sv.r * uniform());
    p.g = clamp01(s.g + sv.g * uniform());
    p.b = clamp01(s.b + sv.b * uniform());
    p.a = clamp01(s.a + sv.a * uniform());
    // Both ends are clamped before the rate is taken, so the colour travels between valid values:
    // from 1 to 0 over a 2 second life is -0.5 per second.
    p.dr = (clamp01(f.r + fv.r * uniform()) - p.r) * perSecond;
    p.dg = (clamp01(f.g + fv.g * uniform()) - p.g) * perSecond;
    p.db = (clamp01(f.b + fv.b * uniform()) - p.b) * perSecond;
    p.da = (clamp01(f.a + fv.a * uniform()) - p.a) * perSecond;

    p.size = std::max(0.0f, d.startParticleSize + d.startParticleSizeVariance * uniform());
    // A negative finish size reuses the randomised start size, which makes deltaSize zero.
    const float endSize = d.finishParticleSize < 0
                              ? p.size
                              : std::max(0.0f, d.finishParticleSize + d.finishParticleSizeVariance * uniform());
    p.deltaSize = (endSize - p.size) * perSecond;

    p.rotation = d.rotationStart + d.rotationStartVariance * uniform();
    p.deltaRotation = (d.rotationEnd + d.rotationEndVariance * uniform() - p.rotation) * perSecond;

    const float angle = d.angle + d.angleVariance * uniform();
    if (d.emitterType == ParticleDescription::EmitterType::Gravity) {
        const float speed = d.speed + d.speedVariance * uniform();
        p.velocity = Vec2(std::cos(angle * kRadiansPerDegree), std::sin(angle * kRadiansPerDegree)) * speed;
        p.radialAccel = d.radialAcceleration + d.radialAccelerationVariance * uniform();
        p.tangentialAccel = d.tangentialAcceleration + d.tangentialAccelerationVariance * uniform();
        if (d.rotationIsDir && (p.velocity.x != 0 || p.velocity.y != 0)) {
            // atan2 measures counter-clockwise while rotation is clockwise, hence the minus: a
            // particle moving straight up gets -90. Zero velocity has no direction, so the
            // described start rotation is kept then.
            p.rotation = -std::atan2(p.velocity.y, p.velocity.x) / kRadiansPerDegree;
        }
    } else {
        p.radius = d.maxRadius + d.maxRadiusVariance * uniform();
        p.deltaRadius = (d.minRadius + d.minRadiusVariance * uniform() - p.radius) * perSecond;
        p.angle = angle;
        p.degreesPerSecond = d.rotatePerSecond + d.rotatePerSecondVariance * uniform();
        // Orbit angle 0 puts the particle on the emitter's left, as editors of this format show it.
        p.position = at - Vec2(std::cos(angle * kRadiansPerDegree), std::sin(angle * kRadiansPerDegree)) * p.radius;
    }
    return p;
}

void ParticleSystem::emit(int count, Vec2 from, Vec2 to) {
    // Spread one frame's births along the emitter's path, so a fast emitter leaves a trail, not clumps.
    for (int i = 1; i <= count; ++i) {
        // Starting at i = 1 puts the last birth exactly at `to` and none at `from`, where the
        // previous frame ended. Four births from 0 to 10 land at 2.5, 5, 7.5 and 10. A count of
        // zero never reaches the division.
        const float t = static_cast<float>(i) / static_cast<float>(count);
        particles_.push_back(makeParticle(from + (to - from) * t));
    }
}

void ParticleSystem::update(float dt) {
    // Written as !(dt > 0) so that NaN is rejected too; a NaN or infinite step would spoil the
    // positions and the counters.
    if (!valid_ || !(dt > 0) || !std::isfinite(dt)) return;

    const Vec2 here = emitterPoint();
    const Vec2 from = haveLastEmitter_ ? lastEmitter_ : here;
    if (active_) {
        const int room = desc_.maxParticles - static_cast<int>(particles_.size());
        int births = 0;
        if (emissionRate_ > 0 && room > 0) {
            // Time not yet spent on a birth is carried over: at 100 per second a frame of 0.025 s
            // gives two births and leaves 0.005 s for the next.
            const float interval = 1.0f / emissionRate_;
            emitCounter_ += dt;
            while (births < room && emitCounter_ > interval) {
                ++births;
                emitCounter_ -= interval;
            }
            // A full system does not bank births for later: it resumes at its steady rate.
            if (births == room) emitCounter_ = std::min(emitCounter_, interval);
        }
        emit(births, from, here);
        elapsed_ += dt;
        // Tested after emitting, so the frame that passes the duration still gives its births. A
        // negative duration never stops.
        if (desc_.duration >= 0 && elapsed_ > desc_.duration) stopSystem();
    }
    lastEmitter_ = here;
    haveLastEmitter_ = true;

    const Vec2 gravity = getGravity();
    const bool radial = desc_.emitterType == ParticleDescription::EmitterType::Radial;
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        // The dead are only skipped here and erased together after the loop, so the vector does
        // not change while it is iterated. Particles born this frame are stepped by the full dt as
        // well.
        if (p.timeToLive <= 0) continue;
        if (radial) {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.position = p.origin -
                         Vec2(std::cos(p.angle * kRadiansPerDegree), std::sin(p.angle * kRadiansPerDegree)) * p.radius;
        } else {
            Vec2 out = p.position - p.origin;
            const float length = out.length();
            // A particle exactly on its origin has no outward direction; the zero vector avoids
            // dividing by zero and leaves gravity alone to act.
            out = length > 0 ? out / length : Vec2();
            // `out` turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1), so positive
            // tangential acceleration pushes that way round.
            const Vec2 across(-out.y, out.x);
            p.velocity += (out * p.radialAccel + across * p.tangentialAccel + gravity) * dt;
            p.position += p.velocity * dt;
        }
        p.r += p.dr * dt;
        p.g += p.dg * dt;
        p.b += p.db * dt;
        p.a += p.da * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        if (!radial && desc_.rotationIsDir && (p.velocity.x != 0 || p.velocity.y != 0)) {
            p.rotation = -std::atan2(p.velocity.y, p.velocity.x) / kRadiansPerDegree;
        } else {
            p.rotation += p.deltaRotation * dt;
        }
    }
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });

    // Must stay the last statement: the parent owns this node, so removal may destroy it and no
    // member may be touched afterwards.
    if (autoRemove_ && !active_ && particles_.empty() && getParent() != nullptr) removeFromParent();
}

std::vector<Vec2> ParticleSystem::particleWorldPositions() const {
    const Affine toWorld = simulationToWorld(getNodeToWorldTransform());
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_) out.push_back(toWorld.apply(p.position));
    return out;
}

void ParticleSystem::draw(DrawList& list, const Affine& world, float opacity) {
    if (!valid_ || particles_.empty() || opacity <= 0) return;
    // Uses the transform handed to draw(), whereas particleWorldPositions() computes the node's
    // own.
    const Affine toWorld = simulationToWorld(world);
    // Free particles are in scene units already; they still shrink and grow with the emitter's scale.
    const float sizeScale =
        positionType_ == PositionType::Free ? std::sqrt(std::fabs(world.a * world.d - world.b * world.c)) : 1.0f;
    Texture* texture = texture_ ? texture_.get() : TextureCache::instance().white().get();
    const Color3B tint = getColor();
    // Listed in the order of `corners` below, bottom-left first; v is 1 at the bottom because the
    // picture's rows run downwards while y points up.
    static constexpr SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Particle& p : particles_) {
        const float half = p.size * sizeScale * 0.5f;
        const float alpha = clamp01(p.a) * opacity;
        if (half <= 0 || alpha <= 0) continue;
        // Clockwise rotation in a y-up space.
        const float c = std::cos(p.rotation * kRadiansPerDegree);
        const float s = std::sin(p.rotation * kRadiansPerDegree);
        const auto corner = [&](float x, float y) {
            // At 90 degrees the offset (0, 1) becomes (1, 0): up turns to the right.
            return toWorld.apply(p.position + Vec2(x * c + y * s, -x * s + y * c));
        };
        const Vec2 corners[4] = {corner(-half, -half), corner(half, -half), corner(half, half), corner(-half, half)};
        // The tint channels run 0..255, so dividing by 255 brings the product back to 0..1.
        // Colours may drift slightly past their ends while stepping; toByte() clamps them.
        const SDL_Color color{toByte(p.r * tint.r / 255.0f), toByte(p.g * tint.g / 255.0f),
                              toByte(p.b * tint.b / 255.0f), toByte(alpha)};
        list.addQuad(texture, blend_, corners, uv, color);
    }
}

}  // namespace eng
