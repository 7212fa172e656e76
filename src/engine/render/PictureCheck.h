#pragma once
// The gate every picture passes before it is decoded: a damaged or hostile file is refused quickly,
// from its header and chunk layout alone, instead of hanging the decoder or allocating gigabytes.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/SdlHandles.h"
#include "engine/render/PngDecoder.h"

namespace eng {

/// Largest picture the game decodes: this many pixels on a side...
inline constexpr int kMaxPictureSide = 8192;
/// ...and at most this many bytes of decoded RGBA pixels.
inline constexpr size_t kMaxPictureBytes = size_t{64} << 20;

/// Why `size` bytes at `data` are not a picture the game will decode, or "" when they may be decoded.
/// Only PNG is accepted: the signature, an IHDR chunk first whose size is within the limits above, and
/// every chunk's declared length inside the data, up to IEND.
[[nodiscard]] std::string pictureProblem(const uint8_t* data, size_t size);

/// Decodes checked PNG bytes into a new surface (decodePng), or null with the reason in `why`.
/// Safe off the main thread.
[[nodiscard]] SurfacePtr decodeCheckedPicture(const uint8_t* data, size_t size, std::string& why,
                                              const KeptSize& keptSize = {});

/// Reads and decodes the picture file at `path` through the same checks, shrunk as it is decoded to
/// `keptSize` when one is given; null with the reason in `why`.
[[nodiscard]] SurfacePtr loadCheckedPicture(const std::string& path, std::string& why, const KeptSize& keptSize = {});

}  // namespace eng
