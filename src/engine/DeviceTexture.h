#pragma once
// Making a renderer's texture of a picture kept in memory.
#include <SDL.h>

#include "engine/SdlHandles.h"

namespace eng {

/// A new texture of `surface` for `renderer`; null with SDL's error
/// set when the renderer cannot make one. Opaque three-byte pictures are widened to the renderer's 32-bit
/// opaque format here, a band of rows at a time: SDL's own converter takes that path pixel by pixel, tens of
/// milliseconds for a background, on the frame that first shows it.
[[nodiscard]] SdlTexturePtr createDeviceTexture(SDL_Renderer* renderer, SDL_Surface* surface);

}  // namespace eng
