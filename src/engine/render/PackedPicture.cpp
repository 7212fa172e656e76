#include "engine/render/PackedPicture.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {

// Each row is a list of segments, each a 16-bit header (low byte first) and its pixels: with the top bit set,
// one pixel repeated (count) times; without it, (count) pixels as they are. count - 1 is in the low 15 bits.
constexpr uint16_t kRepeated = 0x8000;
constexpr size_t kMostPerSegment = 0x8000;
// Shorter runs of one colour stay among the pixels as they are: a header costs two bytes.
constexpr size_t kShortestRun = 3;

size_t bytesPerPixel(Uint32 format) {
    if (format == SDL_PIXELFORMAT_RGB24) return 3;
    if (format == SDL_PIXELFORMAT_RGBA32) return 4;
    return 0;
}

bool samePixel(const uint8_t* a, const uint8_t* b, size_t bpp) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && (bpp == 3 || a[3] == b[3]);
}

void putHeader(std::vector<uint8_t>& out, size_t count, bool repeated) {
    const auto header = static_cast<uint16_t>((count - 1) | (repeated ? kRepeated : 0));
    out.push_back(static_cast<uint8_t>(header & 0xFF));
    out.push_back(static_cast<uint8_t>(header >> 8));
}

void putAsTheyAre(std::vector<uint8_t>& out, const uint8_t* pixels, size_t count, size_t bpp) {
    while (count > 0) {
        const size_t n = std::min(count, kMostPerSegment);
        putHeader(out, n, false);
        out.insert(out.end(), pixels, pixels + n * bpp);
        pixels += n * bpp;
        count -= n;
    }
}

// Fills `count` pixels at `to` with the pixel at `pixel`, doubling what is filled at each copy.
void fillPixels(uint8_t* to, const uint8_t* pixel, size_t count, size_t bpp) {
    const size_t total = count * bpp;
    std::memcpy(to, pixel, bpp);
    for (size_t done = bpp; done < total;) {
        const size_t n = std::min(done, total - done);
        std::memcpy(to + done, to, n);
        done += n;
    }
}

}  // namespace

std::shared_ptr<const PackedPicture> PackedPicture::pack(const SDL_Surface* surface) {
    if (!surface || !surface->pixels || surface->w <= 0 || surface->h <= 0) return nullptr;
    auto* s = const_cast<SDL_Surface*>(surface);  // SDL's getters take no const surface
    const size_t bpp = bytesPerPixel(surface->format->format);
    if (bpp == 0 || SDL_HasColorKey(s) || SDL_MUSTLOCK(s)) return nullptr;
    const auto width = static_cast<size_t>(surface->w), height = static_cast<size_t>(surface->h);
    const size_t most = width * height * bpp / 4;
    std::shared_ptr<PackedPicture> packed(new PackedPicture);
    std::vector<uint8_t>& out = packed->data_;
    out.reserve(most + width * (bpp + 2));  // grown once, not copied again and again while it grows
    for (size_t y = 0; y < height; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * static_cast<size_t>(surface->pitch);
        size_t asTheyAre = 0;  // where the pixels not yet written start
        for (size_t x = 0; x < width;) {
            size_t run = 1;
            while (x + run < width && run < kMostPerSegment && samePixel(row + (x + run) * bpp, row + x * bpp, bpp))
                ++run;
            if (run >= kShortestRun) {
                putAsTheyAre(out, row + asTheyAre * bpp, x - asTheyAre, bpp);
                putHeader(out, run, true);
                out.insert(out.end(), row + x * bpp, row + (x + 1) * bpp);
                asTheyAre = x + run;
            }
            x += run;
        }
        putAsTheyAre(out, row + asTheyAre * bpp, width - asTheyAre, bpp);
        if (out.size() > most) return nullptr;
    }
    out.shrink_to_fit();
    packed->width_ = surface->w;
    packed->height_ = surface->h;
    packed->format_ = surface->format->format;
    SDL_GetSurfaceBlendMode(s, &packed->blend_);
    return packed;
}

size_t PackedPicture::unpackedBytes() const {
    const size_t rowBytes = (static_cast<size_t>(width_) * bytesPerPixel(format_) + 3) / 4 * 4;  // SDL's pitch
    return rowBytes * static_cast<size_t>(height_);
}

SurfacePtr PackedPicture::unpack() const {
    const size_t bpp = bytesPerPixel(format_);
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, static_cast<int>(bpp * 8), format_));
    if (!surface) return nullptr;
    SDL_SetSurfaceBlendMode(surface.get(), blend_);
    const uint8_t* in = data_.data();
    const uint8_t* const end = in + data_.size();
    for (size_t y = 0; y < static_cast<size_t>(height_); ++y) {
        uint8_t* to = static_cast<uint8_t*>(surface->pixels) + y * static_cast<size_t>(surface->pitch);
        for (size_t left = static_cast<size_t>(width_); left > 0;) {
            if (end - in < 2) return nullptr;
            const auto header = static_cast<uint16_t>(in[0] | (in[1] << 8));
            in += 2;
            const bool repeated = (header & kRepeated) != 0;
            const size_t count = (header & 0x7FFFu) + size_t{1};
            const size_t bytes = (repeated ? 1 : count) * bpp;
            if (count > left || static_cast<size_t>(end - in) < bytes) return nullptr;
            if (repeated)
                fillPixels(to, in, count, bpp);
            else
                std::memcpy(to, in, bytes);
            in += bytes;
            to += count * bpp;
            left -= count;
        }
    }
    return surface;
}

}  // namespace eng
