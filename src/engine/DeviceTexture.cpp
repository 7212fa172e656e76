#include "DeviceTexture.h"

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

TexelLayout texelLayout(SDL_Renderer* renderer, bool alpha) {
    if (rendererTakes(renderer, SDL_PIXELFORMAT_ABGR8888)) return {SDL_PIXELFORMAT_ABGR8888, 0, 16};
    const Uint32 other = alpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    if (rendererTakes(renderer, other)) return {other, 16, 0};
    return {};
}

// Which source pixels (or rows) one texel covers, and how much of each: an area mean.
struct Taps {
    struct Span {
        int first, count;
        size_t weightsAt;
    };
    std::vector<Span> spans;
    std::vector<float> weights;

    Taps(int from, int to) {
        const double ratio = static_cast<double>(from) / to;
        spans.reserve(static_cast<size_t>(to));
        for (int i = 0; i < to; ++i) {
            const double start = i * ratio, end = std::min<double>(from, (i + 1) * ratio);
            const int first = static_cast<int>(start);
            const int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
            spans.push_back({first, last - first + 1, weights.size()});
            for (int j = first; j <= last; ++j) {
                const double covered = std::min<double>(end, j + 1) - std::max<double>(start, j);
                weights.push_back(static_cast<float>(covered / (end - start)));
            }
        }
    }
};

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

uint8_t channel(float v) { return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); }

// The picture (RGB24 or RGBA32) shrunk to w x h texels of `layout`.
SdlTexturePtr resampled(SDL_Renderer* renderer, SDL_Surface* surface, int w, int h, TexelLayout layout) {
    const bool alpha = surface->format->format == SDL_PIXELFORMAT_RGBA32;
    const int bytes = alpha ? 4 : 3, srcW = surface->w;
    const Taps across(srcW, w), down(surface->h, h);
    // One texel row's source rows summed, alpha-weighted: red, green, blue, alpha of each source column.
    std::vector<float> row(static_cast<size_t>(srcW) * 4);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);
    return uploadInBands(renderer, layout.format, w, h, [&](int top, int rows, uint32_t* band) {
        for (int y = 0; y < rows; ++y) {
            std::fill(row.begin(), row.end(), 0.0f);
            const Taps::Span& rowsIn = down.spans[static_cast<size_t>(top + y)];
            for (int k = 0; k < rowsIn.count; ++k) {
                const float wy = down.weights[rowsIn.weightsAt + static_cast<size_t>(k)];
                const uint8_t* src = pixels + static_cast<ptrdiff_t>(rowsIn.first + k) * surface->pitch;
                float* acc = row.data();
                for (int x = 0; x < srcW; ++x, src += bytes, acc += 4) {
                    const float a = alpha ? wy * src[3] / 255.0f : wy;
                    acc[0] += a * src[0];
                    acc[1] += a * src[1];
                    acc[2] += a * src[2];
                    acc[3] += a;
                }
            }
            uint32_t* dst = band + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int x = 0; x < w; ++x) {
                const Taps::Span& cols = across.spans[static_cast<size_t>(x)];
                float r = 0, g = 0, b = 0, a = 0;
                const float* acc = row.data() + static_cast<size_t>(cols.first) * 4;
                for (int k = 0; k < cols.count; ++k, acc += 4) {
                    const float wx = across.weights[cols.weightsAt + static_cast<size_t>(k)];
                    r += wx * acc[0];
                    g += wx * acc[1];
                    b += wx * acc[2];
                    a += wx * acc[3];
                }
                const float unweight = a > 0 ? 1.0f / a : 0.0f;
                dst[x] = uint32_t{alpha ? channel(a * 255.0f) : uint8_t{255}} << 24 |
                         uint32_t{channel(r * unweight)} << layout.redShift | uint32_t{channel(g * unweight)} << 8 |
                         uint32_t{channel(b * unweight)} << layout.blueShift;
            }
        }
    });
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
    const Uint32 format = surface->format->format;
    const bool opaque = format == SDL_PIXELFORMAT_RGB24;
    const bool smaller = width > 0 && height > 0 && (width < surface->w || height < surface->h);
    if (opaque || (smaller && format == SDL_PIXELFORMAT_RGBA32)) {
        const TexelLayout layout = texelLayout(renderer, !opaque);
        if (layout.format != SDL_PIXELFORMAT_UNKNOWN) {
            if (!smaller) return widened(renderer, surface, layout);
            return resampled(renderer, surface, std::min(width, surface->w), std::min(height, surface->h), layout);
        }
    }
    return SdlTexturePtr(SDL_CreateTextureFromSurface(renderer, surface));
}

}  // namespace eng
