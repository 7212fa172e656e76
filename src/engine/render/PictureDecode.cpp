#include "engine/render/PictureDecode.h"

#include <cstdint>
#include <semaphore>

#include "engine/render/PictureCheck.h"
#include "engine/render/PictureDetail.h"
#include "engine/render/PictureShrink.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {

bool isOpaque(SDL_Surface* s) {
    if (SDL_HasColorKey(s)) return false;
    if (const SDL_Palette* palette = s->format->palette) {
        for (int i = 0; i < palette->ncolors; ++i)
            if (palette->colors[i].a != 255) return false;
        return true;
    }
    return s->format->Amask == 0;
}

// A large picture decoded to be shrunk holds its full-size pixels until then: at most this many do at
// once (four side by side made the window's peak memory). Never destroyed, as the decoding threads.
std::counting_semaphore<>& largeDecodeTurns() {
    static auto* turns = new std::counting_semaphore<>(2);
    return *turns;
}

}  // namespace

SurfacePtr toKeptFormat(SurfacePtr surface) {
    if (!surface) return nullptr;
    const Uint32 wanted = isOpaque(surface.get()) ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    if (surface->format->format == wanted) return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), wanted, 0));
}

DecodedPicture decodePicture(const std::string& path, float detail) {
    DecodedPicture out;
    const bool shrinking = detail < 1 && declaredPixels(path) >= static_cast<uint64_t>(Texture::kDrawnDetailFromPixels);
    if (shrinking) largeDecodeTurns().acquire();
    struct Turn {
        bool taken;
        ~Turn() {
            if (taken) largeDecodeTurns().release();
        }
    } turn{shrinking};
    out.surface = toKeptFormat(loadCheckedPicture(path, out.why));
    if (!out.surface) return out;
    out.width = out.surface->w;
    out.height = out.surface->h;
    const float k = texelsFor(static_cast<long>(out.width) * out.height, detail);
    if (k < 1)
        if (SurfacePtr smaller =
                shrinkPicture(out.surface.get(), texelsAlong(out.width, k), texelsAlong(out.height, k))) {
            out.surface = std::move(smaller);
            out.texelsPerPixel = k;
        }
    return out;
}

}  // namespace eng
