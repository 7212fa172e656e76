#include "engine/render/PictureShrink.h"

#include <algorithm>
#include <array>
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
        [[nodiscard]] int last() const { return first + count - 1; }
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

struct PictureShrinker::Impl {
    int fromWidth, fromHeight;
    bool alpha;
    size_t channels;
    Taps across, down;
    SurfacePtr out;
    // The picture's rows under a new row, summed with their weights (with alpha, each colour times its
    // alpha / 256 and the alpha times 1): one sum per channel of each column. A picture row lies under at
    // most two new rows (it is no taller than a new row), so two sums, by the new row's parity, suffice.
    std::array<std::vector<uint32_t>, 2> sums;
    int rowsIn = 0, rowsOut = 0;

    Impl(int fromW, int fromH, bool withAlpha, int width, int height)
        : fromWidth(fromW),
          fromHeight(fromH),
          alpha(withAlpha),
          channels(withAlpha ? 4 : 3),
          across(fromW, width),
          down(fromH, height) {
        for (auto& sum : sums) sum.assign(static_cast<size_t>(fromW) * channels, 0u);
    }

    void addTo(std::vector<uint32_t>& sum, const uint8_t* src, uint32_t wy) const {
        uint32_t* acc = sum.data();
        const size_t values = sum.size();
        if (!alpha) {
            for (size_t i = 0; i < values; ++i) acc[i] += wy * src[i];
            return;
        }
        for (size_t i = 0; i < values; i += 4) {
            const uint32_t a = wy * src[i + 3];  // below 2^20
            acc[i] += (a >> 8) * src[i];
            acc[i + 1] += (a >> 8) * src[i + 1];
            acc[i + 2] += (a >> 8) * src[i + 2];
            acc[i + 3] += a;
        }
    }

    void put(int y, std::vector<uint32_t>& sum) {
        auto* dst = static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < out->w; ++x, dst += channels) {
            const Taps::Span& cols = across.spans[static_cast<size_t>(x)];
            uint64_t total[4] = {0, 0, 0, 0};
            const uint32_t* acc = sum.data() + static_cast<size_t>(cols.first) * channels;
            const uint32_t* weight = across.weights.data() + cols.weightsAt;
            for (int k = 0; k < cols.count; ++k, acc += channels) {
                const uint64_t wx = weight[k];
                total[0] += wx * acc[0];
                total[1] += wx * acc[1];
                total[2] += wx * acc[2];
                if (alpha) total[3] += wx * acc[3];
            }
            if (!alpha) {
                // Each total is the mean colour times kOne * kOne.
                for (size_t c = 0; c < 3; ++c) dst[c] = rounded(total[c], 2 * kWeightBits);
                continue;
            }
            // The colours' totals carry alpha / 256 where the alpha's carries alpha: the colour is their ratio.
            const uint64_t weightOfColour = total[3] >> 8;
            for (size_t c = 0; c < 3; ++c)
                dst[c] = weightOfColour ? static_cast<uint8_t>(
                                              std::min<uint64_t>(255, (total[c] + weightOfColour / 2) / weightOfColour))
                                        : 0;
            dst[3] = rounded(total[3], 2 * kWeightBits);
        }
        std::fill(sum.begin(), sum.end(), 0u);
    }
};

PictureShrinker::PictureShrinker(int fromWidth, int fromHeight, Uint32 format, int width, int height) {
    if (format != SDL_PIXELFORMAT_RGB24 && format != SDL_PIXELFORMAT_RGBA32) {
        SDL_SetError("cannot shrink a picture of format %s", SDL_GetPixelFormatName(format));
        return;
    }
    if (width <= 0 || height <= 0 || width > fromWidth || height > fromHeight) {
        SDL_SetError("cannot shrink a %d x %d picture to %d x %d", fromWidth, fromHeight, width, height);
        return;
    }
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, height, format == SDL_PIXELFORMAT_RGB24 ? 24 : 32, format));
    if (!out) return;
    impl_ = std::make_unique<Impl>(fromWidth, fromHeight, format == SDL_PIXELFORMAT_RGBA32, width, height);
    impl_->out = std::move(out);
}

PictureShrinker::~PictureShrinker() = default;

bool PictureShrinker::ok() const { return impl_ != nullptr; }

void PictureShrinker::addRow(const uint8_t* row) {
    if (!impl_ || impl_->rowsIn >= impl_->fromHeight) return;
    Impl& s = *impl_;
    const int r = s.rowsIn++;
    // The new rows this row lies under: the first not yet put, and perhaps the one after it.
    for (int y = s.rowsOut; y < s.out->h && y <= s.rowsOut + 1; ++y) {
        const Taps::Span& rows = s.down.spans[static_cast<size_t>(y)];
        if (r < rows.first) break;
        std::vector<uint32_t>& sum = s.sums[static_cast<size_t>(y) % 2];
        s.addTo(sum, row, s.down.weights[rows.weightsAt + static_cast<size_t>(r - rows.first)]);
        if (r == rows.last()) {
            s.put(y, sum);
            ++s.rowsOut;
        }
    }
}

SurfacePtr PictureShrinker::take() {
    if (!impl_ || impl_->rowsOut < impl_->out->h) return nullptr;
    return std::move(impl_->out);
}

SurfacePtr shrinkPicture(SDL_Surface* picture, int width, int height) {
    PictureShrinker shrinker(picture->w, picture->h, picture->format->format, width, height);
    if (!shrinker.ok()) return nullptr;
    const auto* pixels = static_cast<const uint8_t*>(picture->pixels);
    for (int y = 0; y < picture->h; ++y) shrinker.addRow(pixels + static_cast<ptrdiff_t>(y) * picture->pitch);
    return shrinker.take();
}

}  // namespace eng
