#include "DeviceTexture.h"

#include "PictureShrink.h"

#include <algorithm>
#include <cmath>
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

// A 32-bit texture format the renderer takes as it is, with where red and blue sit in a texel's value
// (green at 8, alpha or the unused byte at 24). ABGR8888 first: OpenGL takes its byte order (R, G, B, A)
// without reordering each texel.
struct TexelLayout {
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    int redShift = 0, blueShift = 16;
};

TexelLayout texelLayout(SDL_Renderer* renderer) {
    if (rendererTakes(renderer, SDL_PIXELFORMAT_ABGR8888)) return {SDL_PIXELFORMAT_ABGR8888, 0, 16};
    if (rendererTakes(renderer, SDL_PIXELFORMAT_RGB888)) return {SDL_PIXELFORMAT_RGB888, 16, 0};
    return {};
}

// The texture in bands of rows: `fill(top, rows, band)` writes rows [top, top + rows) of texels.
template <typename Fill>
SdlTexturePtr uploadInBands(SDL_Renderer* renderer, Uint32 format, int w, int h, Fill fill) {
    SdlTexturePtr texture(SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!texture) return nullptr;
    std::vector<uint32_t> band(static_cast<size_t>(w) * kBandRows);
    for (int top = 0; top < h; top += kBandRows) {
        const int rows = std::min(kBandRows, h - top);
        fill(top, rows, band.data());
        const SDL_Rect rect{0, top, w, rows};
        if (SDL_UpdateTexture(texture.get(), &rect, band.data(), w * 4) != 0) return nullptr;
    }
    return texture;
}

// An opaque RGB24 picture at its own size: each texel only widened.
SdlTexturePtr widened(SDL_Renderer* renderer, SDL_Surface* surface, TexelLayout layout) {
    const int w = surface->w;
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    return uploadInBands(renderer, layout.format, w, surface->h, [&](int top, int rows, uint32_t* band) {
        for (int y = 0; y < rows; ++y) {
            // RGB24 is the bytes R, G, B; both 32-bit formats are one value with the top byte opaque.
            const uint8_t* src = pixels + static_cast<ptrdiff_t>(top + y) * surface->pitch;
            uint32_t* dst = band + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x, src += 3)
                dst[x] = 0xFF000000u | uint32_t{src[0]} << layout.redShift | uint32_t{src[1]} << 8 |
                         uint32_t{src[2]} << layout.blueShift;
        }
    });
}

}  // namespace

SdlTexturePtr createDeviceTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    return createDeviceTexture(renderer, surface, surface->w, surface->h);
}

SdlTexturePtr createDeviceTexture(SDL_Renderer* renderer, SDL_Surface* surface, int width, int height) {
    if (width > 0 && height > 0 && width <= surface->w && height <= surface->h && (width < surface->w || height < surface->h))
        if (const SurfacePtr smaller = shrinkPicture(surface, width, height))
            return createDeviceTexture(renderer, smaller.get(), width, height);
    if (surface->format->format == SDL_PIXELFORMAT_RGB24) {
        const TexelLayout layout = texelLayout(renderer);
        if (layout.format != SDL_PIXELFORMAT_UNKNOWN) return widened(renderer, surface, layout);
    }
    return SdlTexturePtr(SDL_CreateTextureFromSurface(renderer, surface));
}

}  // namespace eng
