#pragma once
// Shrinking a picture to fewer pixels for a screen that shows it smaller than its own size.
#include <SDL.h>

#include "engine/base/SdlHandles.h"

namespace eng {

/// `picture` (RGB24 or RGBA32) as `width` x `height` pixels of the same format, each the mean of the
/// pixels it covers; with alpha the colours are weighted by it, so clear pixels darken no edge. Null (with
/// SDL's error set) for another format or a size larger than the picture's. Safe on any thread.
[[nodiscard]] SurfacePtr shrinkPicture(SDL_Surface* picture, int width, int height);

}  // namespace eng
