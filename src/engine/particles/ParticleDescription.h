#pragma once
// A particle effect as described in an XML property list (a <dict> of <key>/value pairs).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// RGBA colour with components 0..1.
struct ParticleColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

/// Everything a particle emitter needs, read from a description file; plain data, copyable.
/// Units: positions, sizes and radii in design units; speeds in units/s; accelerations in units/s²;
/// times in seconds; emission and orbit angles in degrees counter-clockwise from +x (90 = up, y up);
/// particle spin (rotation...) in degrees clockwise, like node rotation; spin rates in degrees/s.
/// The radial emitter puts a particle at emitter - radius * (cos a, sin a): orbit angle 0 is on the
/// emitter's left, as editors of this format show it.
/// Each "...Variance" is the half-width of a uniform spread around its value (value ± variance).
/// A key missing from the file keeps the default written here.
struct ParticleDescription {
    enum class EmitterType { Gravity = 0, Radial = 1 };

    int maxParticles = 0;  ///< particles alive at once at most
    float angle = 90.0f;   ///< emission direction, degrees
    float angleVariance = 0.0f;
    float duration = -1.0f;  ///< seconds the emitter runs; -1 = for ever
    EmitterType emitterType = EmitterType::Gravity;
    int blendFuncSource = 770;       ///< GL blend factor enum (770 = SRC_ALPHA, 1 = ONE, ...)
    int blendFuncDestination = 771;  ///< GL blend factor enum (771 = ONE_MINUS_SRC_ALPHA, ...)

    ParticleColor startColor;
    ParticleColor startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    ParticleColor finishColor{1.0f, 1.0f, 1.0f, 0.0f};
    ParticleColor finishColorVariance{0.0f, 0.0f, 0.0f, 0.0f};

    float startParticleSize = 0.0f;  ///< edge length of the particle's square, units
    float startParticleSizeVariance = 0.0f;
    float finishParticleSize = -1.0f;  ///< -1 = keeps its start size
    float finishParticleSizeVariance = 0.0f;

    float sourcePositionX = 0.0f;  ///< where the file's author placed the emitter (kept, not applied)
    float sourcePositionY = 0.0f;
    float sourcePositionVarianceX = 0.0f;  ///< spawn spread around the emitter, units
    float sourcePositionVarianceY = 0.0f;

    float rotationStart = 0.0f;  ///< particle spin at birth and at death, degrees
    float rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f;
    float rotationEndVariance = 0.0f;

    // Gravity emitter.
    float gravityX = 0.0f;  ///< units/s²
    float gravityY = 0.0f;
    float speed = 0.0f;  ///< units/s
    float speedVariance = 0.0f;
    float radialAcceleration = 0.0f;  ///< along the line from the emitter, units/s²
    float radialAccelerationVariance = 0.0f;
    float tangentialAcceleration = 0.0f;  ///< across that line, units/s²
    float tangentialAccelerationVariance = 0.0f;
    bool rotationIsDir = false;  ///< the particle turns to face where it moves

    // Radial emitter: particles circle the emitter, going from maxRadius to minRadius.
    float maxRadius = 0.0f;  ///< units
    float maxRadiusVariance = 0.0f;
    float minRadius = 0.0f;
    float minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;  ///< degrees/s around the emitter
    float rotatePerSecondVariance = 0.0f;

    float particleLifespan = 0.0f;  ///< seconds
    float particleLifespanVariance = 0.0f;

    std::string textureFileName;            ///< picture name, looked up like any picture ("" = none)
    std::vector<uint8_t> textureImageData;  ///< embedded picture file (PNG bytes), already inflated

    /// Where the file was read from ("" when parsed from memory); its folder is searched for the texture.
    std::string sourcePath;

    /// Particles started per second: as many as fit alive at once over one lifespan.
    [[nodiscard]] float emissionRate() const {
        return particleLifespan > 0.0f ? static_cast<float>(maxParticles) / particleLifespan : 0.0f;
    }
};

/// Upper bound on maxParticles; a description asking for more is rejected rather than exhausting memory.
inline constexpr int kMaxParticlesLimit = 20000;

/// Reads a description from XML text. Never throws, never crashes on any input.
/// Rules: the root is <plist> holding one <dict> (a bare <dict> root is accepted too); unknown keys
/// are ignored; a known key holding the wrong kind of value (a string for a number, a dict, a
/// non-finite or out-of-range number, an unknown blend factor or emitter type) is an error naming the
/// key, so a mistyped file is caught instead of silently running on defaults. Numbers may be <real>
/// or <integer>; rotationIsDir also takes <true/>/<false/> or a number (non-zero = true).
/// textureImageData is base64 of gzip or zlib compressed picture bytes (uncompressed PNG is kept too).
/// Returns nullopt and sets *error (when given) to a one-line reason on failure.
[[nodiscard]] std::optional<ParticleDescription> parseParticleDescription(std::string_view xml, std::string* error);

/// Forgets the descriptions read so far, failed or parsed, so the next use reads them again (after the files
/// change).
void forgetFailedParticleDescriptions();

/// Finds `name` through FileUtils' search paths and parses it, once: later calls for the same file hand out
/// the same description. A file over 4 MiB is refused unread. On failure logs a line naming the file and
/// the reason and returns nullopt.
[[nodiscard]] std::optional<ParticleDescription> loadParticleDescription(const std::string& name);

}  // namespace eng
