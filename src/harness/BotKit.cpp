/*
 * Derives a bot's random seed from engine time and frame count.
 */
#include "harness/BotKit.h"

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"

namespace octotap::bot {

uint32_t clockSeed(uint32_t spread) {
    // The cast drops fractions of a second; product and sum wrap modulo 2^32.
    return static_cast<uint32_t>(eng::Clock::nowSeconds()) * spread +
           static_cast<uint32_t>(eng::Director::instance().getTotalFrames());
}

}  // namespace octotap::bot
