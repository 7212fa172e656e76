#pragma once
// A node that emits, moves and draws particles as described by a particle description file.

#include "engine/particles/ParticleDescription.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace eng {

class Texture;

/// One live particle. Position is in the system's simulation space (see PositionType).
struct Particle {
    Vec2 position;  ///< centre, design units
    Vec2 origin;    ///< where it was emitted (radial acceleration and orbits are around it)
    Vec2 velocity;  ///< gravity emitter: units/s
    float radialAccel = 0, tangentialAccel = 0;  ///< units/s²
    float angle = 0, degreesPerSecond = 0;       ///< radial emitter: orbit angle (degrees) and its rate
    float radius = 0, deltaRadius = 0;           ///< radial emitter: units and units/s
    float r = 1, g = 1, b = 1, a = 1;            ///< colour 0..1
    float dr = 0, dg = 0, db = 0, da = 0;        ///< colour change per second
    float size = 0, deltaSize = 0;               ///< edge length (units) and its change per second
    float rotation = 0, deltaRotation = 0;       ///< degrees clockwise, and degrees/s
    float timeToLive = 0;                        ///< seconds left
};

/// Particle emitter node; owned by its parent like any node. It steps itself once per frame while in
/// the running scene (per-frame update) and draws its particles as one batch of textured quads.
/// The emitter sits at the node's origin (its position in the parent); its content size is zero.
class ParticleSystem : public Node {
public:
    /// Which space the particles live in once emitted.
    enum class PositionType {
        Free,      ///< the scene's: particles stay where they were emitted when the emitter moves (default)
        Relative,  ///< the parent's: they follow the parent but not the emitter's own moves
        Grouped,   ///< the emitter's: they move with it
    };

    /// A system from the description file `descriptionName` (found through the search paths). A missing
    /// or broken file is logged with its name and gives an empty system that emits and draws nothing.
    [[nodiscard]] static std::unique_ptr<ParticleSystem> create(const std::string& descriptionName);
    /// The picture file a system made from `descriptionName` would draw, as the picture cache names it
    /// (the file beside the description or in the search paths); "" when it draws an embedded picture,
    /// none, or the description cannot be read. For decoding the picture ahead.
    [[nodiscard]] static std::string texturePicture(const std::string& descriptionName);
    /// A system from a description already in memory.
    [[nodiscard]] static std::unique_ptr<ParticleSystem> createWithDescription(const ParticleDescription& description);

    ParticleSystem();
    ~ParticleSystem() override;

    /// False for the empty system made from a missing or broken description.
    [[nodiscard]] bool isValid() const { return valid_; }
    /// The description as adjusted by the setters below.
    [[nodiscard]] const ParticleDescription& description() const { return desc_; }

    /// The particles' picture, by file name (placeholder and a log line when missing) or as a texture.
    void setTexture(const std::string& pictureName);
    void setTexture(std::shared_ptr<Texture> texture);
    /// The picture drawn (null: plain white squares).
    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    [[nodiscard]] BlendMode getBlendMode() const { return blend_; }

    /// Emission direction, degrees counter-clockwise from +x (90 = up), and its spread.
    void setAngle(float degrees) { desc_.angle = degrees; }
    [[nodiscard]] float getAngle() const { return desc_.angle; }
    void setAngleVar(float degrees) { desc_.angleVariance = degrees; }
    /// Gravity emitter's acceleration on every particle, units/s².
    void setGravity(Vec2 gravity);
    [[nodiscard]] Vec2 getGravity() const { return {desc_.gravityX, desc_.gravityY}; }
    void setSpeed(float unitsPerSecond) { desc_.speed = unitsPerSecond; }
    void setSpeedVar(float unitsPerSecond) { desc_.speedVariance = unitsPerSecond; }
    /// Lifetime of new particles, seconds, and its spread; the emission rate stays as it is.
    void setLife(float seconds) { desc_.particleLifespan = seconds; }
    [[nodiscard]] float getLife() const { return desc_.particleLifespan; }
    void setLifeVar(float seconds) { desc_.particleLifespanVariance = seconds; }
    /// Most particles alive at once (0 .. kMaxParticlesLimit); extra live ones are dropped at once.
    void setTotalParticles(int count);
    [[nodiscard]] int getTotalParticles() const { return desc_.maxParticles; }
    /// Seconds the emitter keeps emitting after a reset; -1 = for ever.
    void setDuration(float seconds) { desc_.duration = seconds; }
    [[nodiscard]] float getDuration() const { return desc_.duration; }
    /// Particles started per second (the description gives maxParticles / life).
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }
    [[nodiscard]] float getEmissionRate() const { return emissionRate_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    [[nodiscard]] PositionType getPositionType() const { return positionType_; }
    /// Removes the node once it has stopped emitting and its last particle is gone.
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    /// Seeds this system's own random generator (the same seed gives the same particles).
    void setRandomSeed(uint32_t seed) { random_.seed(seed); }

    /// Kills every particle and starts emitting again from time zero.
    void resetSystem();
    /// Stops emitting; live particles run out their lives.
    void stopSystem();
    /// True while emitting.
    [[nodiscard]] bool isActive() const { return active_; }
    /// Live particles.
    [[nodiscard]] int getParticleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    /// Centres of the live particles in world (scene) design units.
    [[nodiscard]] std::vector<Vec2> particleWorldPositions() const;

    /// Emits and moves the particles by dt seconds (the per-frame update).
    void update(float dt) override;

protected:
    void draw(DrawList& list, const Affine& world, float opacity) override;

private:
    void init(const ParticleDescription& description, bool valid);
    void loadTexture();
    void emit(int count, Vec2 from, Vec2 to);
    [[nodiscard]] Particle makeParticle(Vec2 emitterPoint);
    /// Emitter's origin in the simulation space.
    [[nodiscard]] Vec2 emitterPoint() const;
    /// Simulation space to world.
    [[nodiscard]] Affine simulationToWorld(const Affine& nodeToWorld) const;
    [[nodiscard]] float uniform();  // -1 .. 1

    ParticleDescription desc_;
    bool valid_ = false;
    std::vector<Particle> particles_;
    std::shared_ptr<Texture> texture_;
    BlendMode blend_ = BlendMode::Alpha;
    PositionType positionType_ = PositionType::Free;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
    bool haveLastEmitter_ = false;
    Vec2 lastEmitter_;
    std::minstd_rand random_{20240501u};
};

/// The engine blend mode closest to a pair of GL blend factors from a description (770/771 = alpha).
[[nodiscard]] BlendMode blendModeFromFactors(int source, int destination);

}  // namespace eng
