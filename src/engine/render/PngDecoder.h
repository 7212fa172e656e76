#pragma once
// Decodes PNG bytes into a surface with libpng's incremental reader, which stops inflating the picture's
// data at the last row its header declares: a small picture whose compressed data would inflate to
// gigabytes costs no more than its own rows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/SdlHandles.h"

namespace eng {

/// RGB24 for a picture without transparency, RGBA32 otherwise (palettes, grey and 16-bit samples are
/// expanded to 8-bit colour); null with the reason in `why` when the bytes are damaged or cut short before
/// the last row. Safe off the main thread.
[[nodiscard]] SurfacePtr decodePng(const uint8_t* data, size_t size, std::string& why);

}  // namespace eng
