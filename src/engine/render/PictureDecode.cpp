#include "engine/render/PictureDecode.h"

#include "engine/render/PictureCheck.h"
#include "engine/render/PictureDetail.h"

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

}  // namespace

SurfacePtr toKeptFormat(SurfacePtr surface) {
    if (!surface) return nullptr;
    const Uint32 wanted = isOpaque(surface.get()) ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    if (surface->format->format == wanted) return surface;
    return SurfacePtr(SDL_ConvertSurfaceFormat(surface.get(), wanted, 0));
}

DecodedPicture decodePicture(const std::string& path, float detail) {
    DecodedPicture out;
    // A large picture is shrunk for the display as its rows come in: its own pixels are never all kept.
    float k = 1;
    out.surface = toKeptFormat(loadCheckedPicture(path, out.why, [&](int width, int height) {
        out.width = width;
        out.height = height;
        k = texelsFor(static_cast<long>(width) * height, detail);
        return k < 1 ? SDL_Point{texelsAlong(width, k), texelsAlong(height, k)} : SDL_Point{width, height};
    }));
    if (!out.surface) return out;
    // Kept at its own size when it could not be shrunk.
    if (k < 1 && out.surface->w < out.width) out.texelsPerPixel = k;
    return out;
}

}  // namespace eng
