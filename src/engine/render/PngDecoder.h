#pragma once
// Decodes PNG bytes into a surface with libpng's incremental reader, which stops inflating the picture's
// data at the last row its header declares: a small picture whose compressed data would inflate to
// gigabytes costs no more than its own rows.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/SdlHandles.h"

namespace eng {

/// RGB24 for a picture without transparency, RGBA32 otherwise (palettes, grey and 16-bit samples are
/// expanded to 8-bit colour); null with the reason in `why` when the bytes are damaged or cut short before
/// the last row. Safe off the main thread.
[[nodiscard]] SurfacePtr decodePng(const uint8_t* data, size_t size, std::string& why);

/// How many pixels to keep of a picture of width x height, told once its header is read: its own size keeps
/// them all. Called on the decoding thread.
using KeptSize = std::function<SDL_Point(int width, int height)>;

/// The same, shrunk to `keptSize` (shrinkPicture's means) as the rows are decoded, so that a large picture's
/// own pixels are never all in memory: only an interlaced one is decoded whole first.
[[nodiscard]] SurfacePtr decodePng(const uint8_t* data, size_t size, std::string& why, const KeptSize& keptSize);

}  // namespace eng
