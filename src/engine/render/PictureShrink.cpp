#include "engine/render/PictureShrink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

namespace {

// Which pixels (or rows) of the picture one new pixel covers, and how much of each: an area mean in fixed
// point, the weights of one new pixel summing to kOne.
constexpr int kWeightBits = 12;
constexpr uint32_t kOne = 1u << kWeightBits;

struct Taps {
    struct Span {
        int first, count;
        size_t weightsAt;
    };
    std::vector<Span> spans;
    std::vector<uint32_t> weights;

    Taps(int from, int to) {
        const double ratio = static_cast<double>(from) / to;
        spans.reserve(static_cast<size_t>(to));
        for (int i = 0; i < to; ++i) {
            const double start = i * ratio, end = std::min<double>(from, (i + 1) * ratio);
            const int first = static_cast<int>(start);
            const int last = std::clamp(static_cast<int>(std::ceil(end)) - 1, first, from - 1);
            spans.push_back({first, last - first + 1, weights.size()});
            uint32_t given = 0;
            for (int j = first; j <= last; ++j) {
                const double covered = std::min<double>(end, j + 1) - std::max<double>(start, j);
                // The last tap takes what rounding left, so a plain colour stays exactly that colour.
                const uint32_t w =
                    j == last ? kOne - given : static_cast<uint32_t>(std::lround(covered / (end - start) * kOne));
                weights.push_back(w);
                given += w;
            }
        }
    }
};

uint8_t rounded(uint64_t sum, int bits) { return static_cast<uint8_t>((sum + (uint64_t{1} << (bits - 1))) >> bits); }

}  // namespace

SurfacePtr shrinkPicture(SDL_Surface* picture, int width, int height) {
    const Uint32 format = picture->format->format;
    if (format != SDL_PIXELFORMAT_RGB24 && format != SDL_PIXELFORMAT_RGBA32) {
        SDL_SetError("cannot shrink a picture of format %s", SDL_GetPixelFormatName(format));
        return nullptr;
    }
    if (width <= 0 || height <= 0 || width > picture->w || height > picture->h) {
        SDL_SetError("cannot shrink a %d x %d picture to %d x %d", picture->w, picture->h, width, height);
        return nullptr;
    }
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, format == SDL_PIXELFORMAT_RGB24 ? 24 : 32, format));
    if (!out) return nullptr;
    const bool alpha = format == SDL_PIXELFORMAT_RGBA32;
    const size_t channels = alpha ? 4 : 3;
    const Taps across(picture->w, width), down(picture->h, height);
    // The picture's rows under one new row, summed with their weights (with alpha, each colour times its
    // alpha / 256 and the alpha times 1): one sum per channel of each column.
    std::vector<uint32_t> row(static_cast<size_t>(picture->w) * channels);
    const auto* pixels = static_cast<const uint8_t*>(picture->pixels);
    for (int y = 0; y < height; ++y) {
        std::fill(row.begin(), row.end(), 0u);
        const Taps::Span& rows = down.spans[static_cast<size_t>(y)];
        for (int k = 0; k < rows.count; ++k) {
            const uint32_t wy = down.weights[rows.weightsAt + static_cast<size_t>(k)];
            const uint8_t* src = pixels + static_cast<ptrdiff_t>(rows.first + k) * picture->pitch;
            uint32_t* acc = row.data();
            const size_t values = row.size();
            if (!alpha) {
                for (size_t i = 0; i < values; ++i) acc[i] += wy * src[i];
            } else {
                for (size_t i = 0; i < values; i += 4) {
                    const uint32_t a = wy * src[i + 3];  // below 2^20
                    acc[i] += (a >> 8) * src[i];
                    acc[i + 1] += (a >> 8) * src[i + 1];
                    acc[i + 2] += (a >> 8) * src[i + 2];
                    acc[i + 3] += a;
                }
            }
        }
        auto* dst = static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < width; ++x, dst += channels) {
            const Taps::Span& cols = across.spans[static_cast<size_t>(x)];
            uint64_t sum[4] = {0, 0, 0, 0};
            const uint32_t* acc = row.data() + static_cast<size_t>(cols.first) * channels;
            const uint32_t* weight = across.weights.data() + cols.weightsAt;
            for (int k = 0; k < cols.count; ++k, acc += channels) {
                const uint64_t wx = weight[k];
                sum[0] += wx * acc[0];
                sum[1] += wx * acc[1];
                sum[2] += wx * acc[2];
                if (alpha) sum[3] += wx * acc[3];
            }
            if (!alpha) {
                // Each sum is the mean colour times kOne * kOne.
                for (size_t c = 0; c < 3; ++c) dst[c] = rounded(sum[c], 2 * kWeightBits);
                continue;
            }
            // The colours' sums carry alpha / 256 where the alpha's carries alpha: the colour is their ratio.
            const uint64_t weightOfColour = sum[3] >> 8;
            for (size_t c = 0; c < 3; ++c)
                dst[c] =
                    weightOfColour
                        ? static_cast<uint8_t>(std::min<uint64_t>(255, (sum[c] + weightOfColour / 2) / weightOfColour))
                        : 0;
            dst[3] = rounded(sum[3], 2 * kWeightBits);
        }
    }
    return out;
}

}  // namespace eng
