#pragma once
// Making a renderer's texture of a picture kept in memory.
#include <SDL.h>

#include "engine/base/SdlHandles.h"

namespace eng {

/// A new texture of `surface` for `renderer`; null with SDL's error
/// set when the renderer cannot make one. Opaque three-byte pictures are widened to the renderer's 32-bit
/// opaque format here, a band of rows at a time: SDL's own converter takes that path pixel by pixel, tens of
/// milliseconds for a background, on the frame that first shows it.
[[nodiscard]] SdlTexturePtr createDeviceTexture(SDL_Renderer* renderer, SDL_Surface* surface);

/// The same, `width` x `height` texels, at most the picture's own size: each texel is the mean of the
/// picture's pixels it covers (their colours weighted by alpha, so clear pixels darken no edge). Pictures
/// kept as RGB24 or RGBA32 are shrunk (shrinkPicture); any other format is made at its own size.
[[nodiscard]] SdlTexturePtr createDeviceTexture(SDL_Renderer* renderer, SDL_Surface* surface, int width, int height);

}  // namespace eng
