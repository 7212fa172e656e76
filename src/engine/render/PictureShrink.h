#pragma once
// Shrinking a picture to fewer pixels for a screen that shows it smaller than its own size: a whole picture,
// or one row at a time as a decoder hands its rows over, so its own pixels are never all in memory at once.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "engine/base/SdlHandles.h"

namespace eng {

/// Shrinks a `fromWidth` x `fromHeight` picture (RGB24 or RGBA32) to `width` x `height` pixels of the same
/// format, its rows given one at a time from the top: each new pixel is the mean of the pixels it covers;
/// with alpha the colours are weighted by it, so clear pixels darken no edge. Safe on any thread.
class PictureShrinker {
public:
    PictureShrinker(int fromWidth, int fromHeight, Uint32 format, int width, int height);
    ~PictureShrinker();
    PictureShrinker(const PictureShrinker&) = delete;
    PictureShrinker& operator=(const PictureShrinker&) = delete;
    /// False (with SDL's error set) for another format, a size larger than the picture's, or no memory.
    [[nodiscard]] bool ok() const;
    /// The picture's next row: fromWidth pixels of its format. Rows past its last are ignored.
    void addRow(const uint8_t* row);
    /// The shrunk picture once every row has come in, else null.
    [[nodiscard]] SurfacePtr take();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// `picture` (RGB24 or RGBA32) as `width` x `height` pixels of the same format (see PictureShrinker). Null
/// (with SDL's error set) for another format or a size larger than the picture's. Safe on any thread.
[[nodiscard]] SurfacePtr shrinkPicture(SDL_Surface* picture, int width, int height);

}  // namespace eng
