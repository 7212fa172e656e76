#include "engine/render/DeviceTexture.h"

#include "engine/render/PictureShrink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

namespace {

bool rendererTakes(SDL_Renderer* renderer, Uint32 format) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == format) return true;
    return false;
}

// Rows widened and handed over at once: big enough to keep the uploads few, small enough to stay in cache.
constexpr int kBandRows = 64;

}  // namespace

SdlTexturePtr createDeviceTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (surface->format->format != SDL_PIXELFORMAT_RGB24)
        return SdlTexturePtr(SDL_CreateTextureFromSurface(renderer, surface));
    // ABGR8888 first: OpenGL takes its byte order (R, G, B, A) without reordering each texel.
    Uint32 format = SDL_PIXELFORMAT_ABGR8888;
    int redShift = 0, blueShift = 16;
    if (!rendererTakes(renderer, format)) {
        format = SDL_PIXELFORMAT_RGB888;
        redShift = 16;
        blueShift = 0;
        if (!rendererTakes(renderer, format)) return SdlTexturePtr(SDL_CreateTextureFromSurface(renderer, surface));
    }
    const int w = surface->w, h = surface->h;
    SdlTexturePtr texture(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!texture) return nullptr;
    std::vector<uint32_t> band(static_cast<size_t>(w) * kBandRows);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    for (int top = 0; top < h; top += kBandRows) {
        const int rows = std::min(kBandRows, h - top);
        for (int y = 0; y < rows; ++y) {
            // RGB24 is the bytes R, G, B; both 32-bit formats are one value with the top byte opaque.
            const uint8_t* src = pixels + static_cast<ptrdiff_t>(top + y) * surface->pitch;
            uint32_t* dst = band.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x, src += 3)
                dst[x] =
                    0xFF000000u | uint32_t{src[0]} << redShift | uint32_t{src[1]} << 8 | uint32_t{src[2]} << blueShift;
        }
        const SDL_Rect rect{0, top, w, rows};
        if (SDL_UpdateTexture(texture.get(), &rect, band.data(), w * 4) != 0) return nullptr;
    }
    return texture;
}

SdlTexturePtr createDeviceTexture(SDL_Renderer* renderer, SDL_Surface* surface, int width, int height) {
    const bool smaller = width > 0 && height > 0 && width <= surface->w && height <= surface->h &&
                         (width < surface->w || height < surface->h);
    if (smaller)
        if (const SurfacePtr shrunk = shrinkPicture(surface, width, height))
            return createDeviceTexture(renderer, shrunk.get());
    return createDeviceTexture(renderer, surface);
}

}  // namespace eng
