#pragma once
// A decoded picture's pixels kept packed as runs of equal pixels. Our pictures are drawn in flat colours: a
// 12 MB background packs to about 1 MB or less, and unpacks about as fast as memory fills, many times faster
// than decoding its file again.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/SdlHandles.h"

namespace eng {

class PackedPicture {
public:
    /// The pixels of `surface` (RGB24 or RGBA32, as pictures are kept) packed; null for another format, or
    /// when packing would not keep it in at most a quarter of its bytes (a picture of fine detail).
    [[nodiscard]] static std::shared_ptr<const PackedPicture> pack(const SDL_Surface* surface);
    /// A new surface with the same pixels, format and blend mode as the one packed; null when none can be
    /// made (out of memory).
    [[nodiscard]] SurfacePtr unpack() const;
    /// Bytes this packed copy takes.
    [[nodiscard]] size_t bytes() const { return data_.size(); }
    /// Size in pixels of the picture packed, and the bytes it takes unpacked.
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] size_t unpackedBytes() const;

private:
    PackedPicture() = default;
    std::vector<uint8_t> data_;
    int width_ = 0, height_ = 0;
    Uint32 format_ = 0;
    SDL_BlendMode blend_ = SDL_BLENDMODE_NONE;
};

}  // namespace eng
