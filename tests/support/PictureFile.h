#pragma once
// Pictures the tests read back from PNG files (screenshots, assets), all in one pixel format.
#include <SDL_image.h>

#include <string>

#include "engine/base/SdlHandles.h"

/// The PNG file at `path` as RGBA32 pixels; null when it cannot be read.
inline eng::SurfacePtr loadRgbaPicture(const std::string& path) {
    const eng::SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return nullptr;
    return eng::SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}
