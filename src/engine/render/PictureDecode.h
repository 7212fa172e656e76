#pragma once
// Decoding one picture file into the pixels a Texture keeps. Safe off the main thread.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/SdlHandles.h"
#include "engine/render/PackedPicture.h"

namespace eng {

/// The outcome of decoding one picture file: its pixels, or why there are none. A large picture decoded for
/// the display may be kept as fewer pixels than its own width x height.
struct DecodedPicture {
    SurfacePtr surface;
    std::string why;
    int width = 0, height = 0;
    float texelsPerPixel = 1;
    /// The same pixels packed, when the decoding was asked to pack them and they pack well.
    std::shared_ptr<const PackedPicture> packed;
};

/// `surface` in the format pictures are kept in: RGB24 when opaque (no alpha channel, no colour key, no
/// translucent palette entry), RGBA32 otherwise. The decoder's own RGB and RGBA outputs are already in
/// those formats, so most pictures are never copied. Null for null, or when the conversion fails.
[[nodiscard]] SurfacePtr toKeptFormat(SurfacePtr surface);

/// Decodes the picture file at `path` through the picture checks and brings it to the kept format, a large
/// one shrunk to what `detail` output pixels per picture pixel need (see texelsFor).
[[nodiscard]] DecodedPicture decodePicture(const std::string& path, float detail);

}  // namespace eng
