// Feeds arbitrary bytes to the particle description reader: it must answer with a description or an
// error, never crash, hang or read out of bounds. A description it accepts must also be usable as is: an
// emitter made from it decodes its embedded picture and runs for a few frames.

#include "engine/particles/ParticleDescription.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto d = eng::parseParticleDescription(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!d) {
        if (error.empty()) std::abort();  // a rejection must always say why
        return 0;
    }
    if (!error.empty()) std::abort();
    // What the emitter relies on: a bounded count and numbers that stay finite in its arithmetic.
    if (d->maxParticles < 0 || d->maxParticles > eng::kMaxParticlesLimit) std::abort();
    if (!std::isfinite(d->emissionRate()) || !std::isfinite(d->speed * d->particleLifespan)) std::abort();

    // The embedded picture, not a file the input names (that could be any file of the machine).
    eng::ParticleDescription embedded = *d;
    embedded.textureFileName.clear();
    // Every input's embedded picture has the same cache key: each is decoded afresh.
    eng::TextureCache::instance().removeAll();
    const auto system = eng::ParticleSystem::createWithDescription(embedded);
    for (int frame = 0; frame < 6; ++frame) {
        system->update(1.0f / 60.0f);
        if (system->getParticleCount() > d->maxParticles) std::abort();
    }
    return 0;
}
